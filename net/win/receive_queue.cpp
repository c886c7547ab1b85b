// NetReceiveQueue: the byte queue behind its lock.
#include "ZelkNet.h"

#include "net/byte_queue.h"
#include "net/win/lock.h"

using zelk::net::Hold;

NetReceiveQueue::NetReceiveQueue() : m_pBytes(new zelk::net::ByteQueue) { InitializeCriticalSection(&m_Lock); }

NetReceiveQueue::~NetReceiveQueue() {
  delete m_pBytes;
  DeleteCriticalSection(&m_Lock);
}

// The critical section is recursive, so a thread that holds Lock may still call size, Peek or
// Discard. Each Lock needs its own Unlock on the same thread.
void NetReceiveQueue::Lock() { EnterCriticalSection(&m_Lock); }
void NetReceiveQueue::Unlock() { LeaveCriticalSection(&m_Lock); }

unsigned long NetReceiveQueue::size() {
  Hold hold(m_Lock);
  return static_cast<unsigned long>(m_pBytes->size());
}

bool NetReceiveQueue::empty() {
  Hold hold(m_Lock);
  return m_pBytes->empty();
}

// Past the end the result is 0, the same as a stored zero byte, so only size tells them apart.
unsigned char NetReceiveQueue::at(unsigned long i) {
  Hold hold(m_Lock);
  return i < m_pBytes->size() ? (*m_pBytes)[i] : 0;
}

// Copies without removing. A caller that peeks and then discards holds Lock across both, or
// another reader may take the bytes in between.
unsigned long NetReceiveQueue::Peek(unsigned long offset, void* out, unsigned long count) {
  Hold hold(m_Lock);
  return static_cast<unsigned long>(m_pBytes->Copy(offset, static_cast<uint8_t*>(out), count));
}

// Bytes added here do not pass through the connection's m_StreamCheck, unlike those OnRead queues.
void NetReceiveQueue::Append(const void* data, unsigned long count) {
  Hold hold(m_Lock);
  m_pBytes->Append(static_cast<const uint8_t*>(data), count);
}

unsigned long NetReceiveQueue::Discard(unsigned long count) {
  Hold hold(m_Lock);
  return static_cast<unsigned long>(m_pBytes->Discard(count));
}

void NetReceiveQueue::clear() {
  Hold hold(m_Lock);
  m_pBytes->Clear();
}
