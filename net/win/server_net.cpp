#include "net/win/server_net.h"

#include <vector>

#include "ZelkCore.h"
#include "core/library_text.h"
#include "net/net_texts.h"
#include "net/win/net_threads.h"

using zelk::Text;

CServerNet::CServerNet() {
  m_hServiceThread =
      CreateThread(nullptr, 0, NetServiceThreadProc, static_cast<iNet*>(this), 0, &m_dwServiceThreadId);
  if (!m_hServiceThread) {
    LastError();
    Failed(Text("%s"), zelk::net::kThreadError);
  }
}

CServerNet::~CServerNet() {
  // The listener's worker accepts no more, and the data-service thread ends,
  // before the connections they use go.
  SetClosed(true);
  StopWorker();
  m_bRunning = false;
  if (m_hServiceThread) {
    if (GetCurrentThreadId() != m_dwServiceThreadId) WaitForSingleObject(m_hServiceThread, INFINITE);
    CloseHandle(m_hServiceThread);
  }
  std::vector<iNet*> connections;
  m_ClientList.Lock();
  for (unsigned long i = 0, n = m_ClientList.size(); i < n; ++i) connections.push_back(m_ClientList.at(i));
  m_ClientList.clear();
  m_ClientList.Unlock();
  for (iNet* c : connections) delete c;  // each closes its own socket
  // The plug-in library goes with the CNet part, after the connections that used it.
}

long CServerNet::OnAccept(iNet* listener, long error) {
  CNet* conn = new CNet;
  if (conn->Accept(listener) != 0) {
    delete conn;
    return 1;
  }
  conn->SetReadCallback(listener->GetReadCallback());
  GiveCoderTo(conn);
  conn->SetQueueBudget(&m_QueueBudget);
  m_ClientList.push_back(conn);
  return CNet::OnAccept(conn, error);
}

long CServerNet::Close() {
  m_ClientList.Lock();
  for (unsigned long i = 0, n = m_ClientList.size(); i < n; ++i)
    if (iNet* c = m_ClientList.at(i)) c->Close();  // they stay listed
  m_ClientList.Unlock();
  CNet::Close();
  return 0;
}

long CServerNet::GetClientNumber() { return static_cast<long>(m_ClientList.size()); }

iNet* CreateServerNet() { return new CServerNet; }
