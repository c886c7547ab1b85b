// Zelk networking: TCP connections, listeners and servers on WinSock, the
// length-prefixed packet, the received-byte queue and the packet-coder
// plug-in.
//
// Threads: iNet::Connect and iNet::Listen start one worker thread for their
// object, and every server runs one data-service thread for the connections
// it accepted. The game's callbacks run on those threads. A callback may use
// any connection but must not delete the object whose event it reports.
// Closing or destroying an object waits for its worker (and a server's
// data-service thread) to finish the callback it is in, so nothing runs on
// a freed object; the game must not hold up those callbacks meanwhile.
#ifndef ZELK_NET_H
#define ZELK_NET_H

// Before windows.h, so that the WinSock 1 header never comes in.
#include <winsock2.h>

#include "ZelkPlatform.h"

class iNet;

// A game callback for one network event: the connection concerned and the
// WinSock error of the event (0: none).
typedef long(__cdecl* NetEventCallback)(iNet* net, long error);

// The five exports of a packet-coder plug-in (C calling convention).
// Decoder: a copy of a received payload and its length, then the two values
// the game gave iNet::ReceivePackage. 0 on success.
typedef int(__cdecl* NetPackageDecoderFunc)(const char* payload, int length, char* out, int* outLength);
// Encoder: the game's bytes, their length, the room behind the packet head,
// and a cell holding the room's size on entry and the encoded size on return.
typedef int(__cdecl* NetPackageEncoderFunc)(const char* data, int length, char* out, int* outLength);
// The size to use when a length function answers 0.
typedef int(__cdecl* GetDefaultLengthFunc)();
// The decoded size of a payload, or 0 for the default.
typedef int(__cdecl* GetDecoderLengthFunc)(const char* payload, int length);
// The encoded size of the game's bytes, or 0 for the default.
typedef int(__cdecl* GetEncoderLengthFunc)(const char* data, int length);

// ---- The packet ---------------------------------------------------------------

#define NET_PACKAGE_MARKER 0xA0
#define NET_PACKAGE_HEAD_SIZE 5
// Payloads above this size are refused when sent and treated as malformed
// when received.
#define NET_PACKAGE_MAX_LENGTH (16 * 1024 * 1024)
// The most bytes that the connections of one server together hold received
// but not yet taken from their queues. A connection whose received bytes
// would pass it is dropped, as a peer sending a malformed packet is: one
// error line in the debug log, the server's close callback, and it leaves
// the server's list. A connection that cannot get the memory for what it
// received is dropped the same way; nothing of such bytes is queued.
#define NET_SERVER_QUEUE_BUDGET (256 * 1024 * 1024)
// The longest a send waits, in milliseconds, while the peer's socket takes
// nothing. Then the peer is reported once in the debug log and dropped like
// a malformed one, and the send gives its failure value (10), so that one
// peer that never reads cannot hold up the thread that sends to it.
#define NET_SEND_TIMEOUT_MS 3000

#pragma pack(push, 1)
// The first five bytes of every packet: 0xA0, then the payload length n
// (signed 32-bit, little-endian, valid above 0). n payload bytes follow.
struct tagNetPackageHead {
  unsigned char marker;
  int length;
};
struct NetPackage {
  tagNetPackageHead head;
  char payload[1];  // head.length bytes on the wire
};
#pragma pack(pop)

namespace zelk::net {
class ByteQueue;
}

// A connection's received bytes in arrival order. The network thread appends
// to it while the game reads it: every call takes the queue's lock, and
// Lock()/Unlock() hold it across several calls.
class ZELK_API NetReceiveQueue {
 public:
  NetReceiveQueue();
  ~NetReceiveQueue();
  NetReceiveQueue(const NetReceiveQueue&) = delete;
  NetReceiveQueue& operator=(const NetReceiveQueue&) = delete;

  void Lock();
  void Unlock();
  unsigned long size();
  bool empty();
  // Byte i from the front; 0 when i is past the end.
  unsigned char at(unsigned long i);
  // Copies up to count bytes from offset bytes after the front; returns how many.
  unsigned long Peek(unsigned long offset, void* out, unsigned long count);
  void Append(const void* data, unsigned long count);
  // Removes up to count bytes from the front; returns how many went.
  unsigned long Discard(unsigned long count);
  void clear();

  // The bytes themselves, for the library's readers (hold the lock).
  zelk::net::ByteQueue& Bytes() { return *m_pBytes; }

 private:
  CRITICAL_SECTION m_Lock;
  zelk::net::ByteQueue* m_pBytes;
};

// A server's accepted connections in the order of acceptance. The server's
// threads change it while the game reads it: every call takes the list's
// lock, and Lock()/Unlock() hold it across several calls. The server owns
// the connections; the game never deletes them. A pointer taken from the
// list stays valid while the game holds the list's lock; the connection
// given to a server's read or close callback stays valid until that
// callback returns (they run on the server's data-service thread, the one
// that deletes connections). Otherwise a connection may be gone as soon as
// the call that gave it returns.
class ZELK_API NetClientList {
 public:
  NetClientList();
  ~NetClientList();
  NetClientList(const NetClientList&) = delete;
  NetClientList& operator=(const NetClientList&) = delete;

  void Lock();
  void Unlock();
  unsigned long size();
  bool empty();
  // Connection i in the order of acceptance; null when i is past the end.
  iNet* at(unsigned long i);
  void push_back(iNet* net);
  // Removes every entry of net; returns how many went.
  unsigned long remove(iNet* net);
  void clear();

 private:
  CRITICAL_SECTION m_Lock;
  void* m_pItems;
};

// ---- Connections ------------------------------------------------------------

// One TCP endpoint: a connection to a server, a listener, or a connection
// accepted from a listener. Results: 0 success, -1 no socket, and per step
// 1 (accept, resolve, size query), 4 socket, 5 thread, 6 bind, 7 event
// selection, 8 listen, 10 send, 11 receive.
class ZELK_API iNet {
 public:
  iNet();
  iNet(const iNet&);
  virtual ~iNet();
  iNet& operator=(const iNet&);  // copies nothing

  // Takes a new socket of the type (1: stream) for the address (host name or
  // dotted IPv4, at most 31 characters) and port.
  virtual long Create(const char* address, long port, long type) = 0;
  // Starts connecting; the worker learns the outcome (IsConnected, or the
  // connect callback with the error).
  virtual long Connect() = 0;
  virtual long Listen() = 0;
  // Makes this object the endpoint of a connection waiting on the listener.
  virtual long Accept(iNet* listener) = 0;
  // Ends the connection and its worker (waiting for it, unless called from
  // the worker's own callback); the object can be created again.
  virtual long Close() = 0;
  // Sends every byte, waiting while the socket is full, but at most
  // NET_SEND_TIMEOUT_MS while it takes nothing.
  virtual long Send(const char* data, long length) = 0;
  // One receive of at most size bytes.
  virtual long Recv(char* buffer, long size) = 0;
  virtual long GetReceivableSize(unsigned long* count) = 0;
  virtual NetReceiveQueue* GetReceiveQueue() = 0;
  virtual long GetClientNumber() = 0;
  virtual NetClientList* GetClientList() = 0;
  virtual bool IsClosed() = 0;
  virtual void SetClosed(bool closed) = 0;
  virtual bool IsConnectFailed() = 0;
  virtual void SetConnectFailed(bool failed) = 0;
  virtual bool IsConnected() = 0;
  virtual void SetConnected(bool connected) = 0;
  virtual bool GetUserFlag() = 0;
  virtual void SetUserFlag(bool flag) = 0;
  virtual char* GetAddress() = 0;
  virtual long GetType() = 0;
  virtual long GetPort() = 0;
  virtual SOCKET GetSocket() = 0;
  // The network event (0) and the stop event (1).
  virtual HANDLE* GetEvents() = 0;
  virtual HANDLE GetEvent(long index) = 0;
  virtual void SetAcceptCallback(NetEventCallback callback) = 0;
  virtual void SetConnectCallback(NetEventCallback callback) = 0;
  virtual void SetReadCallback(NetEventCallback callback) = 0;
  virtual void SetWriteCallback(NetEventCallback callback) = 0;
  virtual void SetCloseCallback(NetEventCallback callback) = 0;
  virtual NetEventCallback GetAcceptCallback() = 0;
  virtual NetEventCallback GetConnectCallback() = 0;
  virtual NetEventCallback GetReadCallback() = 0;
  virtual NetEventCallback GetWriteCallback() = 0;
  virtual NetEventCallback GetCloseCallback() = 0;
  virtual void SetNetPackageDecoder(NetPackageDecoderFunc decoder) = 0;
  virtual void SetNetPackageEncoder(NetPackageEncoderFunc encoder) = 0;
  virtual void SetGetDefaultLength(GetDefaultLengthFunc function) = 0;
  virtual void SetGetDecoderLength(GetDecoderLengthFunc function) = 0;
  virtual void SetGetEncoderLength(GetEncoderLengthFunc function) = 0;
  virtual long OnAccept(iNet* net, long error) = 0;
  virtual long OnConnect(iNet* net, long error) = 0;
  // Moves the waiting bytes into the queue, then calls the read callback.
  virtual long OnRead(iNet* net, long error) = 0;
  virtual long OnWrite(iNet* net, long error) = 0;
  virtual long OnClose(iNet* net, long error) = 0;
  // Loads a packet-coder plug-in by file name: 0, or 1 on failure.
  virtual long LoadNetPackageCoder(const char* fileName) = 0;
  // Sends one packet of the bytes (encoded when the connection has an
  // encoder). 0 when sent; -1 for a length of 0 or less, above
  // NET_PACKAGE_MAX_LENGTH or an encoding that cannot be sent; else Send's
  // result.
  virtual long SendPackage(const char* data, long length) = 0;
  // 1 when a whole packet heads the queue (its payload length in *length), else 0.
  virtual long GetPackageLength(long* length) = 0;
  // The decoded size of the head packet's payload (the payload's own size
  // without a decoder), or 0.
  virtual long GetDecodedLength() = 0;
  // Takes the head packet: the decoder gets its payload and the two values.
  // Without a decoder, out receives the payload when *outLength (its room)
  // holds it, and *outLength the payload's size; a packet that does not fit
  // stays queued and gives 1. 0 when taken or when no whole packet is there,
  // 1 for a bad packet.
  virtual long ReceivePackage(char* out, int* outLength) = 0;
};

ZELK_API iNet* CreateNet();
ZELK_API iNet* CreateClientNet();
// Starts the server's data-service thread at once.
ZELK_API iNet* CreateServerNet();

// WinSock 1.1 start-up, and the local host's IPv4 addresses it learns.
ZELK_API long InitWinSocket();
ZELK_API long ReleaseWinSocket();
ZELK_API long GetLocalIPNumber();
// The n-th local address (from 1) as dotted text, kept by the library; null
// when n is not between 1 and GetLocalIPNumber().
ZELK_API char* GetLocalIP(long n);

#endif
