// CServerNet: a listener that accepts each incoming connection into a new
// CNet, keeps them in its list and services them on a thread of its own.
#ifndef ZELK_NET_SERVER_NET_H
#define ZELK_NET_SERVER_NET_H

#include <atomic>

#include "net/win/net.h"

class CServerNet : public CNet {
 public:
  CServerNet();
  ~CServerNet() override;

  long Close() override;
  long GetClientNumber() override;
  NetClientList* GetClientList() override { return &m_ClientList; }
  long OnAccept(iNet* listener, long error) override;

  // The data-service thread goes on while this is set.
  bool IsRunning() const { return m_bRunning; }

 private:
  HANDLE m_hServiceThread = nullptr;
  DWORD m_dwServiceThreadId = 0;
  std::atomic<bool> m_bRunning{true};
  NetClientList m_ClientList;
  // What the accepted connections together hold received but not yet taken.
  zelk::net::QueueBudget m_QueueBudget{NET_SERVER_QUEUE_BUDGET};
};

#endif
