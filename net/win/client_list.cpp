// NetClientList: a server's accepted connections behind their lock.
#include "ZelkNet.h"

#include <algorithm>
#include <vector>

#include "net/win/lock.h"

using zelk::net::Hold;

namespace {
typedef std::vector<iNet*> Items;
Items& List(void* items) { return *static_cast<Items*>(items); }
}  // namespace

NetClientList::NetClientList() : m_pItems(new Items) { InitializeCriticalSection(&m_Lock); }

NetClientList::~NetClientList() {
  // The cast gives delete the real type, so the vector's destructor runs. The connections
  // themselves are not deleted.
  delete static_cast<Items*>(m_pItems);
  DeleteCriticalSection(&m_Lock);
}

// A critical section can be entered again by the thread that holds it, so a caller may keep Lock
// across several calls of the methods below.
void NetClientList::Lock() { EnterCriticalSection(&m_Lock); }
void NetClientList::Unlock() { LeaveCriticalSection(&m_Lock); }

unsigned long NetClientList::size() {
  Hold hold(m_Lock);
  return static_cast<unsigned long>(List(m_pItems).size());
}

bool NetClientList::empty() {
  Hold hold(m_Lock);
  return List(m_pItems).empty();
}

// Null past the end: the list may shrink between a caller's size() and this call.
iNet* NetClientList::at(unsigned long i) {
  Hold hold(m_Lock);
  return i < List(m_pItems).size() ? List(m_pItems)[i] : nullptr;
}

void NetClientList::push_back(iNet* net) {
  Hold hold(m_Lock);
  List(m_pItems).push_back(net);
}

// Returns how many entries went: removing a from a, b, a gives 2, an absent pointer 0.
unsigned long NetClientList::remove(iNet* net) {
  Hold hold(m_Lock);
  size_t before = List(m_pItems).size();
  List(m_pItems).erase(std::remove(List(m_pItems).begin(), List(m_pItems).end(), net), List(m_pItems).end());
  return static_cast<unsigned long>(before - List(m_pItems).size());
}

void NetClientList::clear() {
  Hold hold(m_Lock);
  List(m_pItems).clear();
}
