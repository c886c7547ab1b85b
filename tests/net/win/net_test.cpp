// Connections, servers, packets and the packet-coder plug-in through
// Zelk.dll, on real loopback sockets (127.0.0.1 only) under Wine.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ZelkCore.h"
#include "ZelkNet.h"
#include "tests/net/win/net_test_util.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;

namespace {

// ---- What the callbacks saw --------------------------------------------------

struct Call {
  // The tests only compare this pointer and never call through it, because the server may already
  // have dropped the connection when they look.
  iNet* net;
  long error;
};

// Callbacks run on the workers' threads while the test polls from its own, so m guards the lists
// and both flags. There is one global instance because a callback gets just a connection and an
// error, with no room for a context pointer.
struct Recorder {
  std::mutex m;
  std::vector<Call> accepts, connects, reads, writes, closes;
  // Payloads the read callback took out of the queue, per connection.
  std::vector<std::pair<iNet*, std::string>> packets;
  // Off by default, so that received bytes stay in the queue and a test can look at them with
  // QueueBytes.
  bool drain = false;  // the read callback takes whole packets out
  // Has an effect only together with drain, because the sending back happens inside DrainPackets.
  bool echo = false;   // and sends each back

  void Reset() {
    std::lock_guard<std::mutex> l(m);
    accepts.clear(), connects.clear(), reads.clear(), writes.clear(), closes.clear(), packets.clear();
    drain = echo = false;
  }
  // Takes m itself, so the caller must not hold it: std::mutex cannot be locked twice by one
  // thread. The argument is just a reference; the list is first read under the lock.
  size_t Count(std::vector<Call>& v) {
    std::lock_guard<std::mutex> l(m);
    return v.size();
  }
  // The copy is made before the lock is released, so a test can walk through it while workers go
  // on recording.
  std::vector<Call> Copy(std::vector<Call>& v) {
    std::lock_guard<std::mutex> l(m);
    return v;
  }
} g;

// Takes every whole packet out of the queue.
void DrainPackets(iNet* net) {
  long n = 0;
  // One read event can bring several packets or part of one, so this goes on until the head of the
  // queue is no longer a whole packet. A remainder waits for the next read.
  while (net->GetPackageLength(&n) == 1) {
    // n counts the payload without the five bytes of head: A0 03 00 00 00 gives 3.
    std::string payload(n, '\0');
    int room = n;
    // A refused packet stays in the queue, so trying again would meet the same one forever.
    if (net->ReceivePackage(&payload[0], &room) != 0) break;
    // ReceivePackage takes the room in this cell and leaves the payload's size there.
    payload.resize(room);
    bool echo;
    {
      // The lock covers the list and the copy of the flag and ends before SendPackage, so a slow
      // send does not hold up other callbacks or the polling test.
      std::lock_guard<std::mutex> l(g.m);
      g.packets.push_back({net, payload});
      echo = g.echo;
    }
    if (echo) net->SendPackage(payload.data(), static_cast<long>(payload.size()));
  }
}

// Records the call in one of the lists and returns a value of its own.
template <std::vector<Call> Recorder::*list, long result>
long Record(iNet* n, long e) {
  // The list is a template argument, a pointer to member, so each instance is a plain function
  // that fits NetEventCallback and needs no captured state.
  std::lock_guard<std::mutex> l(g.m);
  (g.*list).push_back({n, e});
  return result;
}
// Each callback returns its own number, 11 to 15 with 13 for reads, so a test can tell that a
// handler passed on the result of the right one.
const NetEventCallback RecordAccept = Record<&Recorder::accepts, 11>;
const NetEventCallback RecordConnect = Record<&Recorder::connects, 12>;
const NetEventCallback RecordWrite = Record<&Recorder::writes, 14>;
const NetEventCallback RecordClose = Record<&Recorder::closes, 15>;
long RecordRead(iNet* n, long e) {
  Record<&Recorder::reads, 13>(n, e);
  bool drain;
  {
    // The flag is copied and m released before DrainPackets runs, because that function takes the
    // same lock.
    std::lock_guard<std::mutex> l(g.m);
    drain = g.drain;
  }
  if (drain) DrainPackets(n);
  return 13;
}

// Both ends of a Pair live in this process and record into the same list, so the packets are
// picked out by connection. They keep the order in which they arrived.
std::vector<std::string> PacketsOf(iNet* net) {
  std::lock_guard<std::mutex> l(g.m);
  std::vector<std::string> out;
  for (auto& p : g.packets)
    if (p.first == net) out.push_back(p.second);
  return out;
}

class NetTest : public ::testing::Test {
 protected:
  // The recorder is global and outlives a test, so lists and flags left by one test would
  // otherwise show up in the next.
  void SetUp() override { g.Reset(); }
  void TearDown() override { g.Reset(); }
  // A member, so it is built before the test body and destroyed after it. It therefore outlasts
  // the connections the body creates, including a Pair on its stack.
  WinSock winsock_;
};

// A server with recording callbacks and one connected client.
struct Pair {
  int port = 0;
  iNet* server = nullptr;
  iNet* client = nullptr;
  iNet* accepted = nullptr;  // the server's connection to the client

  // A constructor cannot fail the test with ASSERT, so a failed step just leaves accepted null and
  // the test checks ok() next.
  explicit Pair(NetEventCallback clientRead = RecordRead, NetEventCallback clientClose = RecordClose) {
    server = StartServer(&port, RecordAccept, RecordRead, RecordClose);
    if (!server) return;
    client = ConnectClient(port, clientRead, clientClose);
    // The server's worker accepts on its own thread, so the client may be connected before the
    // server lists it. The list is read only once it holds one entry.
    if (client && WaitFor([&] { return server->GetClientNumber() == 1; })) accepted = server->GetClientList()->at(0);
  }
  // Pointers not reached by the constructor are null, and deleting null does nothing. The accepted
  // connection is in the server's list and is not deleted here.
  ~Pair() {
    delete client;
    delete server;
  }
  // A non-null accepted implies that server and client were made too, so one check covers the
  // three pointers.
  bool ok() const { return accepted != nullptr; }
};

// Takes ints because 0xA0 in a list of char would be a narrowing error. Zero bytes are kept, which
// a string built from a plain literal would cut off.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// ---- The interface's slots ---------------------------------------------------

template <typename M>
int SlotOf(M member) {
  // A template, because the operations have different signatures and each one is a different
  // member pointer type.
  return zelk::test::VirtualSlot(member);
}

TEST(NetInterface, OperationsSitInTheirSlots) {
  // The order of this table is what is being tested: entry i must sit in slot i + 1, so Create is
  // in slot 1 and ReceivePackage in slot 50. Programs built against the interface call by slot, so
  // moving an operation would make them call the wrong one.
  const int slots[] = {
      SlotOf(&iNet::Create), SlotOf(&iNet::Connect), SlotOf(&iNet::Listen), SlotOf(&iNet::Accept),
      SlotOf(&iNet::Close), SlotOf(&iNet::Send), SlotOf(&iNet::Recv), SlotOf(&iNet::GetReceivableSize),
      SlotOf(&iNet::GetReceiveQueue), SlotOf(&iNet::GetClientNumber), SlotOf(&iNet::GetClientList),
      SlotOf(&iNet::IsClosed), SlotOf(&iNet::SetClosed), SlotOf(&iNet::IsConnectFailed),
      SlotOf(&iNet::SetConnectFailed), SlotOf(&iNet::IsConnected), SlotOf(&iNet::SetConnected),
      SlotOf(&iNet::GetUserFlag), SlotOf(&iNet::SetUserFlag), SlotOf(&iNet::GetAddress), SlotOf(&iNet::GetType),
      SlotOf(&iNet::GetPort), SlotOf(&iNet::GetSocket), SlotOf(&iNet::GetEvents), SlotOf(&iNet::GetEvent),
      SlotOf(&iNet::SetAcceptCallback), SlotOf(&iNet::SetConnectCallback), SlotOf(&iNet::SetReadCallback),
      SlotOf(&iNet::SetWriteCallback), SlotOf(&iNet::SetCloseCallback), SlotOf(&iNet::GetAcceptCallback),
      SlotOf(&iNet::GetConnectCallback), SlotOf(&iNet::GetReadCallback), SlotOf(&iNet::GetWriteCallback),
      SlotOf(&iNet::GetCloseCallback), SlotOf(&iNet::SetNetPackageDecoder), SlotOf(&iNet::SetNetPackageEncoder),
      SlotOf(&iNet::SetGetDefaultLength), SlotOf(&iNet::SetGetDecoderLength), SlotOf(&iNet::SetGetEncoderLength),
      SlotOf(&iNet::OnAccept), SlotOf(&iNet::OnConnect), SlotOf(&iNet::OnRead), SlotOf(&iNet::OnWrite),
      SlotOf(&iNet::OnClose), SlotOf(&iNet::LoadNetPackageCoder), SlotOf(&iNet::SendPackage),
      SlotOf(&iNet::GetPackageLength), SlotOf(&iNet::GetDecodedLength), SlotOf(&iNet::ReceivePackage),
  };
  // The bound must match the number of entries above. A larger one would read past the table, a
  // smaller one would leave the last operations unchecked.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(slots[i], i + 1) << "operation " << i + 1;
}

// ---- The connection object ---------------------------------------------------

TEST_F(NetTest, NewObjectsStartClosedWithDefaults) {
  // Both factories have to give the same defaults, so one body checks the two objects.
  for (iNet* net : {CreateNet(), CreateClientNet()}) {
    EXPECT_TRUE(net->IsClosed());
    EXPECT_FALSE(net->IsConnected());
    EXPECT_FALSE(net->IsConnectFailed());
    EXPECT_FALSE(net->GetUserFlag());
    EXPECT_STREQ(net->GetAddress(), "NULL");
    EXPECT_EQ(net->GetPort(), 5555);
    EXPECT_EQ(net->GetType(), 1);
    EXPECT_EQ(net->GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(net->GetClientNumber(), 0);
    EXPECT_EQ(net->GetClientList(), nullptr);
    // Without a socket these give -1 and show nothing (a box would block here).
    char buf[4];
    EXPECT_EQ(net->Send("abc", 3), -1);
    EXPECT_EQ(net->Recv(buf, 4), -1);
    EXPECT_EQ(net->Connect(), -1);
    EXPECT_EQ(net->Listen(), -1);
    EXPECT_EQ(net->SendPackage("abc", 3), -1);
    EXPECT_NE(net->GetEvent(0), nullptr);
    EXPECT_NE(net->GetEvent(1), nullptr);
    EXPECT_EQ(net->GetEvent(0), net->GetEvents()[0]);
    EXPECT_EQ(net->GetEvent(1), net->GetEvents()[1]);
    // There are two events, with indexes 0 and 1; an index on either side of them gives null.
    EXPECT_EQ(net->GetEvent(2), nullptr);
    EXPECT_EQ(net->GetEvent(-1), nullptr);
    delete net;
  }
}

TEST_F(NetTest, AccessorsReadAndWriteTheirOwnField) {
  iNet* net = CreateNet();
  // The values set here are the opposite of the defaults a new object has, so a setter that did
  // nothing would be noticed.
  net->SetClosed(false);
  net->SetConnectFailed(true);
  net->SetConnected(true);
  net->SetUserFlag(true);
  EXPECT_FALSE(net->IsClosed());
  EXPECT_TRUE(net->IsConnectFailed());
  EXPECT_TRUE(net->IsConnected());
  EXPECT_TRUE(net->GetUserFlag());
  // Clearing one flag must leave its neighbour alone, which would fail if two accessors shared a
  // field.
  net->SetConnected(false);
  EXPECT_TRUE(net->IsConnectFailed());
  net->SetClosed(true);  // closed again: nothing to end

  net->SetAcceptCallback(RecordAccept);
  net->SetConnectCallback(RecordConnect);
  net->SetReadCallback(RecordRead);
  net->SetWriteCallback(RecordWrite);
  net->SetCloseCallback(RecordClose);
  EXPECT_EQ(net->GetAcceptCallback(), RecordAccept);
  EXPECT_EQ(net->GetConnectCallback(), RecordConnect);
  EXPECT_EQ(net->GetReadCallback(), RecordRead);
  EXPECT_EQ(net->GetWriteCallback(), RecordWrite);
  EXPECT_EQ(net->GetCloseCallback(), RecordClose);
  delete net;
}

TEST_F(NetTest, HandlersCallTheirCallbackOrGiveZero) {
  // The handlers are called directly, without sockets. Passing a second object shows that the
  // callback gets the handler's argument and not the object the handler was called on.
  iNet* net = CreateNet();
  iNet* other = CreateNet();
  // Unset callbacks: 0.
  EXPECT_EQ(net->OnAccept(other, 0), 0);
  EXPECT_EQ(net->OnConnect(other, 0), 0);
  EXPECT_TRUE(net->IsConnected());  // error 0 sets the flag
  // An error clears the flag that the successful call before it had set, and the flag belongs to
  // net, not to the argument.
  EXPECT_EQ(net->OnConnect(other, WSAECONNREFUSED), 0);
  EXPECT_FALSE(net->IsConnected());
  EXPECT_EQ(net->OnWrite(other, 0), 0);
  EXPECT_EQ(net->OnClose(other, 0), 0);

  net->SetAcceptCallback(RecordAccept);
  net->SetConnectCallback(RecordConnect);
  net->SetWriteCallback(RecordWrite);
  net->SetCloseCallback(RecordClose);
  // A nonzero error goes on to the callback. With error 0 the handler tries to accept first, and
  // if that fails the callback is skipped, as FailedAcceptLeavesNoSocketAndNoConnection shows.
  EXPECT_EQ(net->OnAccept(other, 1), 11);
  EXPECT_EQ(net->OnConnect(other, 0), 12);
  EXPECT_TRUE(net->IsConnected());
  EXPECT_EQ(net->OnWrite(other, 3), 14);
  EXPECT_EQ(net->OnClose(other, 4), 15);
  // The lists are read without the lock here because nothing in this test listens or connects, so
  // no worker is recording.
  ASSERT_EQ(g.accepts.size(), 1u);
  EXPECT_EQ(g.accepts[0].net, other);
  EXPECT_EQ(g.accepts[0].error, 1);
  ASSERT_EQ(g.connects.size(), 1u);
  EXPECT_EQ(g.connects[0].error, 0);
  EXPECT_EQ(g.writes[0].error, 3);
  EXPECT_EQ(g.closes[0].error, 4);
  delete net;
  delete other;
}

TEST_F(NetTest, CloseTwiceMakesNewEventsAndGivesZero) {
  iNet* net = CreateNet();
  // Create opens the socket but contacts nobody, so it does not matter whether anything listens on
  // port 1.
  ASSERT_EQ(net->Create(kLoopback, 1, SOCK_STREAM), 0);
  EXPECT_FALSE(net->IsClosed());
  EXPECT_NE(net->GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(net->Close(), 0);
  EXPECT_TRUE(net->IsClosed());
  EXPECT_EQ(net->GetSocket(), INVALID_SOCKET);
  HANDLE first = net->GetEvent(0);
  // The second Close finds no socket. It must still give 0 and leave the object with usable
  // events.
  EXPECT_EQ(net->Close(), 0);
  EXPECT_EQ(net->GetEvent(0), net->GetEvents()[0]);
  EXPECT_NE(net->GetEvent(0), nullptr);
  (void)first;
  char buf[4];
  EXPECT_EQ(net->Send("x", 1), -1);
  EXPECT_EQ(net->Recv(buf, 4), -1);
  delete net;
}

TEST_F(NetTest, CreateCutsLongAddressesToTheField) {
  iNet* net = CreateNet();
  // 40 characters do not fit the address field: 31 are kept, followed by the terminator. Create
  // does not look the name up, so it succeeds with a name that means nothing.
  std::string longName(40, 'a');
  ASSERT_EQ(net->Create(longName.c_str(), 80, SOCK_STREAM), 0);
  EXPECT_EQ(std::string(net->GetAddress()), std::string(31, 'a'));
  // The port is checked as well, because an address written past its field could overwrite what
  // lies next to it.
  EXPECT_EQ(net->GetPort(), 80);
  delete net;
}

// ---- Loopback: connect, accept, packets both ways, close ---------------------

TEST_F(NetTest, ClientAndServerExchangePackets) {
  Pair p;
  ASSERT_TRUE(p.ok());
  EXPECT_TRUE(p.client->IsConnected());
  EXPECT_EQ(g.Count(g.connects), 0u) << "a successful connect calls no callback";

  // The accepted connection: the peer's address and port, the server's read
  // callback and nothing else of its own.
  iNet* a = p.accepted;
  auto accepts = g.Copy(g.accepts);
  ASSERT_EQ(accepts.size(), 1u);
  EXPECT_EQ(accepts[0].net, a);
  EXPECT_STREQ(a->GetAddress(), "127.0.0.1");
  // The accepted connection reports the port the system gave the client's socket, not the port the
  // server listens on.
  EXPECT_EQ(a->GetPort(), BoundPort(p.client->GetSocket()));
  EXPECT_EQ(a->GetType(), 1);
  // The flag is set on the side that connects; an accepted connection is open without it.
  EXPECT_FALSE(a->IsConnected());
  EXPECT_FALSE(a->IsClosed());
  EXPECT_EQ(a->GetReadCallback(), RecordRead);
  EXPECT_EQ(a->GetAcceptCallback(), nullptr);
  EXPECT_EQ(a->GetConnectCallback(), nullptr);
  EXPECT_EQ(a->GetWriteCallback(), nullptr);
  EXPECT_EQ(a->GetCloseCallback(), nullptr);

  // 01 02 03 goes out as A0 03 00 00 00 01 02 03.
  EXPECT_EQ(p.client->SendPackage("\x01\x02\x03", 3), 0);
  // Eight bytes are five of head and three of payload. Waiting for at least eight lets surplus
  // bytes show up in the comparison below and not as a timeout.
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(a).size() >= 8; }));
  EXPECT_EQ(QueueBytes(a), Bytes({0xA0, 3, 0, 0, 0, 1, 2, 3}));
  EXPECT_GE(g.Count(g.reads), 1u);
  long n = 0;
  EXPECT_EQ(a->GetPackageLength(&n), 1);
  EXPECT_EQ(n, 3);
  // Without a decoder the decoded length is the payload length from the head.
  EXPECT_EQ(a->GetDecodedLength(), 3);
  char buf[8] = {};
  int room = sizeof buf;
  EXPECT_EQ(a->ReceivePackage(buf, &room), 0);
  EXPECT_EQ(room, 3);
  EXPECT_EQ(std::string(buf, 3), "\x01\x02\x03");
  EXPECT_TRUE(a->GetReceiveQueue()->empty());

  // Server to client: a packet of 64 KiB arrives whole.
  std::string big(65536, '\0');
  // The second term shifts the pattern by one for each block of 256 bytes: byte 0 is 0, byte 256
  // is 1. With i * 7 alone the blocks would be equal, and a lost or swapped one could go
  // unnoticed.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
  {
    std::lock_guard<std::mutex> l(g.m);
    // Draining starts only now, because the checks above needed the bytes to stay in the queue.
    g.drain = true;
  }
  EXPECT_EQ(a->SendPackage(big.data(), static_cast<long>(big.size())), 0);
  // The data may arrive in many reads, but it is recorded once, when the last byte has made the
  // packet whole.
  ASSERT_TRUE(WaitFor([&] { return PacketsOf(p.client).size() == 1; }));
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 64 KiB.
  EXPECT_TRUE(PacketsOf(p.client)[0] == big);

  // The client leaves: the server's close callback gets the connection.
  size_t closesBefore = g.Count(g.closes);
  p.client->Close();
  ASSERT_TRUE(WaitFor([&] { return p.server->GetClientNumber() == 0; }));
  auto closes = g.Copy(g.closes);
  ASSERT_EQ(closes.size(), closesBefore + 1);
  EXPECT_EQ(closes.back().net, a);
}

TEST_F(NetTest, PeerCloseReachesTheClientOnceAndEndsItsWorker) {
  Pair p;
  ASSERT_TRUE(p.ok());
  // Counted after the pair is up, so the workers that should end are already included.
  int threads = ThreadCount();
  p.accepted->SendPackage("bye", 3);
  // The packet must be in the client's queue before the server closes, because the last check
  // expects the queue to survive the close.
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(p.client).size() == 8; }));
  p.server->Close();  // closes the accepted connection too; it stays listed
  EXPECT_EQ(p.server->GetClientNumber(), 1);
  ASSERT_TRUE(WaitFor([&] { return p.client->IsClosed(); }));
  ASSERT_TRUE(WaitFor([&] { return ThreadCount() <= threads - 2; })) << "client and listener workers end";
  auto closes = g.Copy(g.closes);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].net, p.client);
  EXPECT_TRUE(p.client->IsConnected()) << "the connected flag stays";
  EXPECT_EQ(QueueBytes(p.client).size(), 8u) << "the queue stays";
}

TEST_F(NetTest, ReadAndCloseTogetherDeliverTheDataFirst) {
  Pair p;
  ASSERT_TRUE(p.ok());
  {
    std::lock_guard<std::mutex> l(g.m);
    g.drain = true;
  }
  // Several packets, then the close at once: the client's worker may see
  // FD_READ and FD_CLOSE in one query.
  for (int i = 0; i < 20; ++i) {
    // Each packet has its own length and letter, from 1000 times 'a' to 1019 times 't', so a lost,
    // merged or reordered one is visible.
    std::string s(1000 + i, static_cast<char>('a' + i));
    ASSERT_EQ(p.accepted->SendPackage(s.data(), static_cast<long>(s.size())), 0);
  }
  p.server->Close();
  ASSERT_TRUE(WaitFor([&] { return p.client->IsClosed(); }));
  // There is no second wait: once the client reports itself closed, the data sent before the close
  // must already have been delivered.
  auto got = PacketsOf(p.client);
  ASSERT_EQ(got.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(got[i], std::string(1000 + i, static_cast<char>('a' + i)));
  EXPECT_EQ(g.Count(g.closes), 1u);
}

TEST_F(NetTest, RefusedConnectionCallsTheConnectCallbackOnce) {
  int port = 0;
  // Starting a server and deleting it gives a port number that was just in use and now has no
  // listener, so the connect is refused.
  iNet* gone = StartServer(&port);
  ASSERT_NE(gone, nullptr);
  delete gone;  // nothing listens on the port now

  iNet* client = CreateClientNet();
  client->SetConnectCallback(RecordConnect);
  ASSERT_EQ(client->Create(kLoopback, port, SOCK_STREAM), 0);
  // Connect gives 0 because the attempt has only been started. The refusal comes later through the
  // worker, hence the waits below.
  ASSERT_EQ(client->Connect(), 0);
  ASSERT_TRUE(WaitFor([&] { return client->IsConnectFailed(); }));
  ASSERT_TRUE(WaitFor([&] { return client->IsClosed(); }));
  auto connects = g.Copy(g.connects);
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0].net, client);
  EXPECT_EQ(connects[0].error, WSAECONNREFUSED);
  EXPECT_FALSE(client->IsConnected());
  delete client;
}

TEST_F(NetTest, ConnectsToLocalhostByNameAndKeepsTheLocalAddresses) {
  long count = GetLocalIPNumber();
  std::vector<std::string> before;
  // The index starts at 1: the valid range is 1 to count, and 0, -1 and count + 1 give null.
  for (long i = 1; i <= count; ++i) {
    ASSERT_NE(GetLocalIP(i), nullptr);
    EXPECT_NE(inet_addr(GetLocalIP(i)), INADDR_NONE) << GetLocalIP(i);
    // Stored as a copy of the text. Keeping the pointer would compare the library's buffer with
    // itself later on.
    before.push_back(GetLocalIP(i));
  }
  EXPECT_EQ(GetLocalIP(0), nullptr);
  EXPECT_EQ(GetLocalIP(-1), nullptr);
  EXPECT_EQ(GetLocalIP(count + 1), nullptr);

  int port = 0;
  iNet* server = StartServer(&port);
  ASSERT_NE(server, nullptr);
  iNet* client = CreateClientNet();
  ASSERT_EQ(client->Create("localhost", port, SOCK_STREAM), 0);
  ASSERT_EQ(client->Connect(), 0);
  EXPECT_TRUE(WaitFor([&] { return client->IsConnected(); }));
  // Another lookup, and another dotted text, change nothing of ours.
  in_addr other;
  // This is 127.0.0.2. inet_ntoa writes into a buffer that Winsock reuses, so an address list that
  // kept pointers to it would now show this text.
  other.s_addr = htonl(0x7F000002);
  inet_ntoa(other);
  ASSERT_EQ(GetLocalIPNumber(), count);
  for (long i = 1; i <= count; ++i) EXPECT_EQ(before[i - 1], GetLocalIP(i));
  delete client;
  delete server;
}

TEST_F(NetTest, ClosingWakesABlockedWorkerAndWaitsForIt) {
  Pair p;
  ASSERT_TRUE(p.ok());
  int threads = ThreadCount();
  DWORD start = GetTickCount();
  EXPECT_EQ(p.client->Close(), 0);  // its worker sleeps in its wait
  // The bound shows that Close wakes the worker and does not sit out a long wait. The unsigned
  // subtraction also holds when the tick counter wraps.
  EXPECT_LT(GetTickCount() - start, 1000u);
  // Checked without WaitFor on purpose: Close itself has to wait for the worker, so the count must
  // already be lower.
  EXPECT_EQ(ThreadCount(), threads - 1) << "the worker has ended when Close returns";
  // The object can be created and connected again.
  ASSERT_EQ(p.client->Create(kLoopback, p.port, SOCK_STREAM), 0);
  ASSERT_EQ(p.client->Connect(), 0);
  EXPECT_TRUE(WaitFor([&] { return p.client->IsConnected(); }));
}

TEST_F(NetTest, SignallingTheStopEventEndsTheWorkerAndLeavesTheObjectOpen) {
  Pair p;
  ASSERT_TRUE(p.ok());
  int threads = ThreadCount();
  // Event 1 is the one that tells the worker to stop. Setting it by hand ends the thread without
  // the rest of what Close does.
  SetEvent(p.client->GetEvent(1));
  ASSERT_TRUE(WaitFor([&] { return ThreadCount() == threads - 1; }));
  EXPECT_FALSE(p.client->IsClosed());
  size_t reads = g.Count(g.reads);
  p.accepted->SendPackage("x", 1);
  // A callback that must not come cannot be waited for, so the test gives it a fixed time to
  // appear.
  Sleep(100);
  EXPECT_EQ(g.Count(g.reads), reads) << "nobody services the client now";
}

TEST_F(NetTest, ServerDropsOnlyTheConnectionWhosePeerClosed) {
  int port = 0;
  iNet* server = StartServer(&port, RecordAccept, RecordRead, RecordClose);
  ASSERT_NE(server, nullptr);
  iNet* c1 = ConnectClient(port);
  iNet* c2 = ConnectClient(port);
  ASSERT_TRUE(c1 && c2);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 2; }));
  // Both pointers are noted while both connections are listed. Which one belongs to c1 is left
  // open, so the checks below accept either.
  iNet* first = server->GetClientList()->at(0);
  iNet* second = server->GetClientList()->at(1);
  delete c1;
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 1; }));
  auto closes = g.Copy(g.closes);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_TRUE(closes[0].net == first || closes[0].net == second);
  iNet* left = server->GetClientList()->at(0);
  // The connection still listed must be the one that was not reported as closed.
  EXPECT_NE(left, closes[0].net);
  delete c2;
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }));
  delete server;
}

TEST_F(NetTest, ReceivePackageWithoutRoomKeepsThePacket) {
  iNet* net = CreateNet();
  // The queue is filled by hand, so no socket is needed. The literal is split because 'a', 'b' and
  // 'c' are hex digits and would become part of the last \x escape. The size is given because the
  // text contains zero bytes.
  net->GetReceiveQueue()->Append("\xA0\x03\x00\x00\x00" "abc", 8);
  char small[2];
  int room = 2;
  // On refusal the result is 1 and the cell changes from the room offered, 2, to the size needed,
  // 3. A caller can enlarge its buffer and call again, as the lines below do.
  EXPECT_EQ(net->ReceivePackage(small, &room), 1);
  EXPECT_EQ(room, 3) << "the size it needs";
  EXPECT_EQ(net->GetReceiveQueue()->size(), 8u);
  // Exactly the payload's size is enough, because no terminator is written.
  char buf[3];
  room = 3;
  EXPECT_EQ(net->ReceivePackage(buf, &room), 0);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_TRUE(net->GetReceiveQueue()->empty());
  delete net;
}

TEST_F(NetTest, SendPackageRefusesEmptyNegativeAndOversizedPackets) {
  Pair p;
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.client->SendPackage("abc", 0), -1);
  EXPECT_EQ(p.client->SendPackage("abc", -5), -1);
  EXPECT_EQ(p.client->SendPackage(nullptr, 3), -1);
  // One byte over the limit, which applies to the payload without its head.
  std::string huge(NET_PACKAGE_MAX_LENGTH + 1, 'h');
  EXPECT_EQ(p.client->SendPackage(huge.data(), static_cast<long>(huge.size())), -1);
  // Nothing went out: the next packet is the first on the wire.
  ASSERT_EQ(p.client->SendPackage("k", 1), 0);
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(p.accepted).size() >= 6; }));
  EXPECT_EQ(QueueBytes(p.accepted), Bytes({0xA0, 1, 0, 0, 0, 'k'}));
}

// ---- The queue readers and malformed packets ----------------------------------

const std::string kQueueError =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb6\xd3\xc1\xd0\xb4\xe6\xd4\xda\xb2\xbb\xbf\xc9\xd4\xa4\xb2\xe2"
    "\xb4\xed\xce\xf3\xa3\xa1";  // 网络数据队列存在不可预测错误！
// The literal is broken before the digit 0 because it would otherwise be read as part of the hex
// escape in front of it.
const std::string kLengthNotPositive =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb0\xfc\xb3\xa4\xb6\xc8\xd0\xa1\xd3\xda\xb5\xc8\xd3\xda"
    "0\xa3\xac\xd2\xec\xb3\xa3\xcf\xfb\xcf\xa2\xb0\xfc\xa3\xa1";  // 网络数据包长度小于等于0，异常消息包！
const std::string kLengthTooLarge =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb0\xfc\xb3\xa4\xb6\xc8\xb3\xac\xb3\xf6\xc9\xcf\xcf\xde\xa3\xac"
    "\xd2\xec\xb3\xa3\xcf\xfb\xcf\xa2\xb0\xfc\xa3\xa1";  // 网络数据包长度超出上限，异常消息包！

struct ReaderCase {
  std::string queued;
  long length, decoded, receive;  // the three readers' results
  std::string line;               // the log's error line, or empty
  // The two rounds make six reader calls. With 1 the fault is reported a single time and the later
  // calls stay quiet; an incomplete packet is reported again, 4 times in all.
  size_t lines;                   // how often it appears after two rounds
};

TEST_F(NetTest, ReadersAnswerEachHeadAndLogInsteadOfABox) {
  // The length is a signed 32-bit number, low byte first. FF FF FF FF is -1 and counts as not
  // positive; FF FF FF 7F is 2147483647 and is over the limit. ReceivePackage also gives 0 for
  // short heads and for lengths that are not positive, so its 0 alone does not mean that a packet
  // came out.
  const ReaderCase cases[] = {
      {Bytes({0xA0, 3, 0, 0}), 0, 0, 0, "", 0},                            // 4 bytes: silent
      {Bytes({0xA0, 3, 0, 0, 0, 1, 2}), 0, 0, 1, kQueueError, 4},          // 7 of 8: not a fault of the peer
      {Bytes({0x41, 3, 0, 0, 0, 1, 2, 3}), 0, 0, 1, kQueueError, 1},       // bad marker: once
      {Bytes({0xA0, 0, 0, 0, 0}), 0, 0, 0, kLengthNotPositive, 1},         // length 0
      {Bytes({0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 9}), 0, 0, 0, kLengthNotPositive, 1},
      {Bytes({0xA0, 0xFF, 0xFF, 0xFF, 0x7F}), 0, 0, 1, kLengthTooLarge, 1},
  };
  for (const ReaderCase& c : cases) {
    // Each case gets a fresh directory, so the lines counted in Debug.htm come from this case
    // alone.
    ScopedTempDir dir;
    CreateDebugMessageOutput();
    iNet* net = CreateNet();
    net->GetReceiveQueue()->Append(c.queued.data(), static_cast<unsigned long>(c.queued.size()));
    for (int round = 0; round < 2; ++round) {
      // No reader produces -7, so finding it unchanged shows that the cell was not written.
      long n = -7;
      char out[16];
      int room = sizeof out;
      EXPECT_EQ(net->GetPackageLength(&n), c.length);
      EXPECT_EQ(n, -7) << "the cell is written only for a whole packet";
      EXPECT_EQ(net->GetDecodedLength(), c.decoded);
      EXPECT_EQ(net->ReceivePackage(out, &room), c.receive);
      EXPECT_EQ(QueueBytes(net), c.queued) << "nothing is removed";
    }
    delete net;
    // The log is released before it is read, so that the file holds what the readers reported.
    ReleaseDebugMessageOutput();
    std::string log = ReadFileBytes("Debug.htm");
    if (c.line.empty()) {
      // A silent case must have no error line of whatever text, so this looks for the prefix that
      // error lines share.
      EXPECT_EQ(Occurrences(log, "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: "), 0u);
    } else {
      EXPECT_EQ(Occurrences(log, ErrorLine(c.line)), c.lines) << c.queued.size();
    }
  }
}

TEST_F(NetTest, WholePacketsComeOutOneAtATime) {
  iNet* net = CreateNet();
  NetReceiveQueue* q = net->GetReceiveQueue();
  // Eleven bytes: a whole packet of 8 and the first 3 bytes of the next one's head.
  q->Append("\xA0\x03\x00\x00\x00" "abc" "\xA0\x01\x00", 11);
  long n = 0;
  EXPECT_EQ(net->GetPackageLength(&n), 1);
  EXPECT_EQ(n, 3);
  char out[4];
  int room = 4;
  EXPECT_EQ(net->ReceivePackage(out, &room), 0);
  EXPECT_EQ(q->size(), 3u) << "exactly the 8 bytes of the first packet went";
  EXPECT_EQ(net->GetPackageLength(&n), 0);
  // The two missing length bytes and the payload. With the 3 bytes left over they make A0 01 00 00
  // 00 'z', a whole packet.
  q->Append("\x00\x00" "z", 3);
  EXPECT_EQ(net->GetPackageLength(&n), 1);
  EXPECT_EQ(n, 1);
  delete net;
}

// A peer that sends a malformed head is logged once and dropped; the good
// packet before it still arrives.
struct Hostile {
  // Sent as it stands right after a good packet, so the fault lies at the head of the queue once
  // that packet is taken out.
  std::string bytes;
  std::string line;
};

TEST_F(NetTest, ServerDropsAPeerThatSendsAMalformedPacket) {
  // Read low byte first, the lengths are -1, 0 and 40000000 hex (1073741824). The third case fails
  // on its first byte, which is not the marker A0.
  const Hostile cases[] = {
      {Bytes({0xA0, 0xFF, 0xFF, 0xFF, 0xFF}), kLengthNotPositive},
      {Bytes({0xA0, 0, 0, 0, 0}), kLengthNotPositive},
      {Bytes({0x13, 0x37, 0, 0, 0, 0}), kQueueError},
      {Bytes({0xA0, 0, 0, 0, 0x40}), kLengthTooLarge},
  };
  for (const Hostile& h : cases) {
    ScopedTempDir dir;
    CreateDebugMessageOutput();
    // The cases share one test, so SetUp does not clear the recorder between them.
    g.Reset();
    {
      std::lock_guard<std::mutex> l(g.m);
      // Set before the connection exists, so the first read callback already takes packets out.
      g.drain = true;
    }
    Pair p;
    ASSERT_TRUE(p.ok());
    iNet* a = p.accepted;
    std::string wire = Bytes({0xA0, 2, 0, 0, 0}) + "ok" + h.bytes + std::string(50, 'x');
    // Send puts the bytes on the wire as they are. SendPackage would put a correct head in front
    // of them.
    ASSERT_EQ(p.client->Send(wire.data(), static_cast<long>(wire.size())), 0);
    ASSERT_TRUE(WaitFor([&] { return p.server->GetClientNumber() == 0; }));
    auto closes = g.Copy(g.closes);
    // The client uses the same close callback and may have added its own entry by now. The first
    // one must be the server's, because the client closes in answer to it.
    ASSERT_GE(closes.size(), 1u);
    EXPECT_EQ(closes[0].net, a);
    // This code marks a connection dropped from our side because of its data.
    EXPECT_EQ(closes[0].error, WSAECONNABORTED);
    auto got = PacketsOf(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "ok");
    EXPECT_TRUE(WaitFor([&] { return p.client->IsClosed(); })) << "the peer sees the close";
    ReleaseDebugMessageOutput();
    EXPECT_EQ(Occurrences(ReadFileBytes("Debug.htm"), ErrorLine(h.line)), 1u);
  }
}

TEST_F(NetTest, ClientDropsAServerThatSendsAMalformedPacket) {
  Pair p;
  ASSERT_TRUE(p.ok());
  // FE FF FF FF is -2 as a signed length, so the head alone is enough to be refused.
  std::string wire = Bytes({0xA0, 0xFE, 0xFF, 0xFF, 0xFF});
  ASSERT_EQ(p.accepted->Send(wire.data(), 5), 0);
  ASSERT_TRUE(WaitFor([&] { return p.client->IsClosed(); }));
  auto closes = g.Copy(g.closes);
  bool clientClosed = false;
  // Both ends record into the same list and the server's end closes too, so the client's entry is
  // looked for and not expected at a fixed place.
  for (auto& c : closes) clientClosed |= c.net == p.client && c.error == WSAECONNABORTED;
  EXPECT_TRUE(clientClosed);
  EXPECT_TRUE(WaitFor([&] { return p.server->GetClientNumber() == 0; }));
}

// ---- Failures shown in boxes ------------------------------------------------

// The LastError boxes, then the fatal box, answered with Cancel.
struct FatalAnswer {
  // Must be constructed before the call that fails: a message box blocks the calling thread until
  // something else answers it.
  BoxAnswerer code{"Error information", IDOK};
  BoxAnswerer text{"Error", IDOK};
  BoxAnswerer fatal{kFatalTitle, IDCANCEL};
};

TEST_F(NetTest, FailedSocketRequestGivesFourAndStaysClosed) {
  iNet* net = CreateNet();
  FatalAnswer boxes;
  // 99 is not a socket type, so the system refuses the request and Create gives 4.
  EXPECT_EQ(net->Create(kLoopback, 1, 99), 4);
  auto seen = boxes.fatal.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, FatalText("WinSocket Create Error!"));
  EXPECT_EQ(boxes.code.Wait().size(), 1u);
  // After the failure the object looks like a new one: closed and without a socket.
  EXPECT_TRUE(net->IsClosed());
  EXPECT_EQ(net->GetSocket(), INVALID_SOCKET);
  delete net;
}

TEST_F(NetTest, UnresolvedNameGivesOneAfterItsBox) {
  iNet* net = CreateClientNet();
  // Two dots in a row: refused by the resolver without asking any server.
  ASSERT_EQ(net->Create("a..b", 80, SOCK_STREAM), 0);
  // Just the fatal box is expected here, so there are no answerers for the LastError boxes as in
  // FatalAnswer.
  BoxAnswerer fatal(kFatalTitle, IDCANCEL);
  // The name is looked up inside Connect, so this failure is returned at once. A refused
  // connection is different: Connect gives 0 and the worker reports the error.
  EXPECT_EQ(net->Connect(), 1);
  auto seen = fatal.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, FatalText("\xce\xde\xb7\xa8\xbd\xe2\xce\xf6\xc4\xbf\xb1\xea\xb5\xd8\xd6\xb7\xa3\xa1"));
  delete net;
}

TEST_F(NetTest, ListenOnATakenPortGivesSix) {
  int port = 0;
  iNet* first = StartServer(&port);
  ASSERT_NE(first, nullptr);
  iNet* second = CreateServerNet();
  ASSERT_EQ(second->Create("", port, SOCK_STREAM), 0);
  FatalAnswer boxes;
  // The port is claimed in Listen and not in Create, so the second object could be created without
  // trouble and the clash shows only now.
  EXPECT_EQ(second->Listen(), 6);
  auto seen = boxes.fatal.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, FatalText("WinSocket Bind Error!"));
  delete second;
  delete first;
}

TEST_F(NetTest, FailedAcceptLeavesNoSocketAndNoConnection) {
  int port = 0;
  iNet* server = StartServer(&port, RecordAccept);
  ASSERT_NE(server, nullptr);
  // Nobody is waiting: the accept fails at once (the listener does not
  // block), which is the peer's side of things: a log line, no box.
  iNet* net = CreateNet();
  EXPECT_EQ(net->Accept(server), 1);
  EXPECT_FALSE(net->IsClosed()) << "Accept clears the closed flag first";
  EXPECT_EQ(net->GetSocket(), INVALID_SOCKET);
  delete net;
  // The same failure through the handler: the 1 from the failed accept is returned, and the new
  // connection is not put in the list.
  EXPECT_EQ(server->OnAccept(server, 0), 1);
  EXPECT_EQ(server->GetClientNumber(), 0);
  EXPECT_EQ(g.Count(g.accepts), 0u) << "the accept callback is not called";
  delete server;
}

TEST(NetStartUp, ReleasingWinSockThatIsNotStartedWarns) {
  BoxAnswerer code("Error information", IDOK);
  BoxAnswerer text("Error", IDOK);
  BoxAnswerer warning("Zelk Game Engine <Warning>", IDOK);
  // A plain TEST and not TEST_F, because the fixture's WinSock member would have started Winsock
  // and the release would succeed.
  EXPECT_EQ(ReleaseWinSocket(), 1);
  auto seen = warning.Wait();
  ASSERT_EQ(seen.size(), 1u);
  // 警告: 无法正常释放Winsocket\n按 OK 继续程序的执行。
  EXPECT_EQ(seen[0].text,
            "\xbe\xaf\xb8\xe6: \xce\xde\xb7\xa8\xd5\xfd\xb3\xa3\xca\xcd\xb7\xc5Winsocket\n\xb0\xb4 OK "
            "\xbc\xcc\xd0\xf8\xb3\xcc\xd0\xf2\xb5\xc4\xd6\xb4\xd0\xd0\xa1\xa3");
  EXPECT_EQ(code.Wait().size(), 1u);
  // The failed release must not upset later use: starting and releasing in the right order both
  // give 0, and Winsock is left released again.
  EXPECT_EQ(InitWinSocket(), 0);
  EXPECT_EQ(ReleaseWinSocket(), 0);
}

// ---- The packet-coder plug-in -----------------------------------------------

std::string Plugin(const char* name) { return ProgramFolder() + "\\" + name; }
const std::string kCoderLoadFailed =
    "\xbc\xd3\xd4\xd8\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xcd\xa8\xd1\xb6\xb6\xaf\xcc\xac\xb1\xe0\xc2\xeb"
    "\xc2\xeb\xbf\xe2\xca\xa7\xb0\xdc\xa3\xa1";  // 加载网络数据通讯动态编码码库失败！

TEST_F(NetTest, PluginEncodesOnTheWireAndDecodesOnArrival) {
  Pair p;
  ASSERT_TRUE(p.ok());
  // A coder belongs to the object it is loaded into, so client and server each load their own.
  ASSERT_EQ(p.client->LoadNetPackageCoder(Plugin("net_test_coder.dll").c_str()), 0);
  ASSERT_EQ(p.server->LoadNetPackageCoder(Plugin("net_test_coder.dll").c_str()), 0);
  // The connection accepted before the load has no coder: hand it over as
  // the server does for those it accepts later.
  iNet* late = ConnectClient(p.port);
  ASSERT_NE(late, nullptr);
  ASSERT_TRUE(WaitFor([&] { return p.server->GetClientNumber() == 2; }));
  // The list is in the order of acceptance, so index 1 is the connection accepted after the server
  // loaded its coder.
  iNet* a = p.server->GetClientList()->at(1);
  // Nobody hands a coder to the connecting side, so late has to load it before it sends.
  ASSERT_EQ(late->LoadNetPackageCoder(Plugin("net_test_coder.dll").c_str()), 0);

  // "hi" encodes as 7E, 'h'^5A, 'i'^5A: three bytes of payload.
  ASSERT_EQ(late->SendPackage("hi", 2), 0);
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(a).size() >= 8; }));
  // The length in the head counts encoded bytes, 3 for the two of "hi". 'h' is 68 and becomes 32,
  // 'i' is 69 and becomes 33, so the wire shows A0 03 00 00 00 7E 32 33.
  EXPECT_EQ(QueueBytes(a), Bytes({0xA0, 3, 0, 0, 0, 0x7E, 'h' ^ 0x5A, 'i' ^ 0x5A}));
  EXPECT_EQ(a->GetDecodedLength(), 2);
  char out[8] = {};
  int room = sizeof out;
  EXPECT_EQ(a->ReceivePackage(out, &room), 0);
  EXPECT_EQ(room, 2);
  EXPECT_EQ(std::string(out, 2), "hi");

  // Data starting with 'D': the length functions answer 0 and the default
  // length (70000) gives the room; the decoded size is the default too.
  ASSERT_EQ(late->SendPackage("Dz", 2), 0);
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(a).size() >= 8; }));
  EXPECT_EQ(a->GetDecodedLength(), 70000);
  // The cell has to be filled again, because the previous call left the payload's size, 2, in it.
  room = sizeof out;
  EXPECT_EQ(a->ReceivePackage(out, &room), 0);
  EXPECT_EQ(std::string(out, 2), "Dz");
  // The Pair does not know this connection, so the test deletes it.
  delete late;
}

TEST_F(NetTest, MissingPluginGivesOneAfterItsBox) {
  iNet* net = CreateNet();
  BoxAnswerer fatal(kFatalTitle, IDCANCEL);
  EXPECT_EQ(net->LoadNetPackageCoder(Plugin("no_such_coder.dll").c_str()), 1);
  auto seen = fatal.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, FatalText(kCoderLoadFailed));
  delete net;
}

// The broken plug-in's functions, taken the way the library takes them.
struct Broken {
  // Functions taken from the module may be called only while this object lives, because its
  // destructor unloads the library.
  HMODULE module = LoadLibraryA(Plugin("net_broken_coder.dll").c_str());
  template <typename F>
  F Get(const char* name) {
    // The step through void* keeps the compiler from warning about a cast between unrelated
    // function types. GetProcAddress gives null for a name the library does not export.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  ~Broken() { FreeLibrary(module); }
};
// Used in place of the function the broken plug-in lacks, so that its encoder can be set up piece
// by piece.
int __cdecl DefaultLength() { return 64; }

TEST_F(NetTest, PluginWithoutDefaultLengthLeavesNoEncoder) {
  Pair p;
  ASSERT_TRUE(p.ok());
  BoxAnswerer fatal(kFatalTitle, IDCANCEL);
  EXPECT_EQ(p.client->LoadNetPackageCoder(Plugin("net_broken_coder.dll").c_str()), 1);
  auto seen = fatal.Wait();
  ASSERT_EQ(seen.size(), 1u);
  // The name of the function that was not found follows the general message in brackets.
  EXPECT_EQ(seen[0].text, FatalText(kCoderLoadFailed + "(DefaultLength)"));
  // No encoder: the bytes go out unchanged (the broken encoder would fail on 'E').
  ASSERT_EQ(p.client->SendPackage("Exy", 3), 0);
  ASSERT_TRUE(WaitFor([&] { return QueueBytes(p.accepted).size() >= 8; }));
  EXPECT_EQ(QueueBytes(p.accepted), Bytes({0xA0, 3, 0, 0, 0, 'E', 'x', 'y'}));
}

struct CoderFault {
  // Three bytes of payload; the first letter tells the broken encoder which way to misbehave.
  const char* data;
  std::string box;  // empty: no box
  std::string wire;  // what goes out, empty: nothing
};

TEST_F(NetTest, EncoderFailuresAreReportedAndNeverSendPastTheBuffer) {
  const std::string kEncoderResult =
      "\xb1\xe0\xc2\xeb\xb4\xa6\xc0\xed\xce\xb4\xd5\xfd\xb3\xa3\xb7\xb5\xbb\xd8\xa3\xa1";  // 编码处理未正常返回！
  const std::string kEncoderFault =
      "\xcd\xf8\xc2\xe7\xb1\xe0\xc2\xeb\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed\xa3\xa1";  // 网络编码模块出错！
  // Three bytes give an encoder buffer of 3 + 1. For 'E', 'T' and 'V' the length cell still says
  // 3, so three bytes go out despite the report. For 'B' it says 103, more than the buffer holds,
  // so nothing is sent and the result is -1.
  const CoderFault cases[] = {
      {"Eab", kEncoderResult, Bytes({0xA0, 3, 0, 0, 0}) + "Eab"},  // sent with the cell's length
      {"Tab", kEncoderFault, Bytes({0xA0, 3, 0, 0, 0}) + "Tab"},   // the cell still holds the room (3)
      {"Vab", kEncoderFault, Bytes({0xA0, 3, 0, 0, 0}) + "Vab"},
      {"Bab", kEncoderResult, ""},  // claims 103 bytes of a room of 3 + 1
      {"okk", "", Bytes({0xA0, 3, 0, 0, 0}) + "okk"},
  };
  Pair p;
  ASSERT_TRUE(p.ok());
  Broken broken;
  // Set one by one, because loading this plug-in as a whole fails and leaves no encoder.
  p.client->SetNetPackageEncoder(broken.Get<NetPackageEncoderFunc>("NetPackageEncoder"));
  p.client->SetGetEncoderLength(broken.Get<GetEncoderLengthFunc>("GetEncoderLength"));
  p.client->SetGetDefaultLength(DefaultLength);
  for (const CoderFault& c : cases) {
    std::vector<BoxSeen> seen;
    long result;
    {
      // Where no box is expected the wait has to run out, so it is kept at 300 ms. An expected box
      // gets 15 seconds to appear.
      BoxAnswerer fatal(kFatalTitle, IDCANCEL, 1, c.box.empty() ? 300 : 15000);
      result = p.client->SendPackage(c.data, 3);
      seen = fatal.Wait();
    }
    if (c.box.empty()) {
      EXPECT_TRUE(seen.empty()) << c.data;
    } else {
      ASSERT_EQ(seen.size(), 1u) << c.data;
      EXPECT_EQ(seen[0].text, FatalText(c.box));
    }
    // A reported fault can still end in 0: the result says whether bytes went out, not whether the
    // encoder succeeded.
    EXPECT_EQ(result, c.wire.empty() ? -1 : 0) << c.data;
    // A marker packet after each shows exactly what went out before it.
    const std::string marker = Bytes({0xA0, 1, 0, 0, 0}) + "!";
    // Sent raw, so the marker does not go through the broken encoder.
    ASSERT_EQ(p.client->Send(marker.data(), 6), 0);
    // TCP keeps the order, so once the marker is at the end, whatever was sent before it has
    // arrived as well.
    ASSERT_TRUE(WaitFor([&] {
      std::string q = QueueBytes(p.accepted);
      return q.size() >= 6 && q.substr(q.size() - 6) == marker;
    })) << c.data;
    EXPECT_EQ(QueueBytes(p.accepted), c.wire + marker) << c.data;
    // The marker was the last thing sent, so the next case starts with an empty queue.
    p.accepted->GetReceiveQueue()->clear();
  }
}

TEST_F(NetTest, DecoderFailuresAreReportedAndThePacketStillGoes) {
  const std::string kDecoderResult =
      "\xbd\xe2\xc2\xeb\xb4\xa6\xc0\xed\xce\xb4\xd5\xfd\xb3\xa3\xb7\xb5\xbb\xd8\xa3\xa1";  // 解码处理未正常返回！
  const std::string kDecoderFault =
      "\xcd\xf8\xc2\xe7\xbd\xe2\xc2\xeb\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed\xa3\xa1";  // 网络解码模块出错！
  const std::pair<const char*, std::string> cases[] = {
      {"Eab", kDecoderResult}, {"Tab", kDecoderFault}, {"Vab", kDecoderFault}};
  Broken broken;
  iNet* net = CreateNet();
  net->SetNetPackageDecoder(broken.Get<NetPackageDecoderFunc>("NetPackageDecoder"));
  for (auto& c : cases) {
    // A good packet follows the bad one, so the check at the end shows that exactly the 8 bytes of
    // the bad one were removed.
    std::string packet = Bytes({0xA0, 3, 0, 0, 0}) + c.first + Bytes({0xA0, 1, 0, 0, 0}) + "n";
    net->GetReceiveQueue()->clear();
    net->GetReceiveQueue()->Append(packet.data(), static_cast<unsigned long>(packet.size()));
    BoxAnswerer fatal(kFatalTitle, IDCANCEL);
    char out[8];
    int room = sizeof out;
    // The result is 0 although the decoder failed, and the packet is used up. Too little room is
    // different: there the result is 1 and the packet stays.
    EXPECT_EQ(net->ReceivePackage(out, &room), 0);
    auto seen = fatal.Wait();
    ASSERT_EQ(seen.size(), 1u) << c.first;
    EXPECT_EQ(seen[0].text, FatalText(c.second));
    EXPECT_EQ(QueueBytes(net), Bytes({0xA0, 1, 0, 0, 0}) + "n") << "the bad packet is gone";
  }
  delete net;
}

// ---- Across two processes ---------------------------------------------------

const char kPortVariable[] = "ZELK_NET_TEST_PORT";

// The child: connects to the parent's server, sends 30 packets and checks
// that each comes back whole, in order.
TEST(NetChild, DISABLED_EchoClient) {
  // The DISABLED_ prefix keeps this out of a normal run; the parent starts it by name in a process
  // of its own. It is not a fixture test, so it makes its own WinSock.
  WinSock ws;
  const char* portText = getenv(kPortVariable);
  // The port comes from the parent through the environment, so running this test alone stops here.
  ASSERT_NE(portText, nullptr);
  g.Reset();
  {
    std::lock_guard<std::mutex> l(g.m);
    g.drain = true;
  }
  iNet* client = ConnectClient(atoi(portText), RecordRead, RecordClose);
  ASSERT_NE(client, nullptr);
  std::vector<std::string> sent;
  for (int i = 0; i < 30; ++i) {
    // Sizes vary from 1 to 19941 bytes: i = 0 gives 1, i = 1 gives 998, i = 21 wraps to 938. The 1
    // in front ensures that there is a first byte to overwrite below.
    std::string s(1 + i * 997 % 20000, static_cast<char>('A' + i % 26));
    // The letters repeat after 26 packets, so the index in the first byte keeps all 30 apart.
    s[0] = static_cast<char>(i);
    sent.push_back(s);
    ASSERT_EQ(client->SendPackage(s.data(), static_cast<long>(s.size())), 0);
  }
  ASSERT_TRUE(WaitFor([&] { return PacketsOf(client).size() == sent.size(); }));
  // Compares content and order at once; in EXPECT_TRUE, so that a failure does not print the
  // packets.
  EXPECT_TRUE(PacketsOf(client) == sent);
  delete client;
}

TEST_F(NetTest, EchoesPacketsToAnotherProcess) {
  {
    std::lock_guard<std::mutex> l(g.m);
    g.drain = true;
    // Both flags are needed and are set before the server starts, so the child's first packet is
    // already sent back.
    g.echo = true;
  }
  int port = 0;
  iNet* server = StartServer(&port, RecordAccept, RecordRead, RecordClose);
  ASSERT_NE(server, nullptr);
  // Set before the child is started, because a process gets a copy of its parent's environment at
  // that moment.
  SetEnvironmentVariableA(kPortVariable, std::to_string(port).c_str());
  // The exit code of a googletest program is 0 when its tests passed, so the child's own checks
  // count here too.
  DWORD code = RunChild("NetChild.DISABLED_EchoClient");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(g.Count(g.accepts), 1u);
  {
    std::lock_guard<std::mutex> l(g.m);
    // These are the packets the parent received; the child has its own recorder in its own
    // process.
    EXPECT_EQ(g.packets.size(), 30u);
  }
  // The end of the connection reaches the server's worker on its own thread, possibly after the
  // child has exited.
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }));
  EXPECT_EQ(g.Count(g.closes), 1u);
  delete server;
}

}  // namespace
