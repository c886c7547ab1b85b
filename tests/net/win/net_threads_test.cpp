// The network threads' lifetimes against the library's own objects: thrown
// callbacks, closes from a callback, and destruction while threads run.
// Linked with the library's objects, so a callback's exception is one the
// threads can catch and CNet can count its objects.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "ZelkCore.h"
#include "ZelkNet.h"
#include "net/win/net.h"
#include "tests/net/win/net_test_util.h"

using namespace zelk::test;

namespace {

std::atomic<int> g_reads{0}, g_closes{0};

long ThrowingRead(iNet*, long) {
  ++g_reads;
  throw std::runtime_error("game callback failed");
}
long CountClose(iNet*, long) {
  ++g_closes;
  return 0;
}
long CloseFromRead(iNet* net, long) {
  ++g_reads;
  net->Close();  // on the worker's own thread
  return 0;
}

class NetThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reads = 0;
    g_closes = 0;
    baseObjects_ = CNet::LiveCount();
    baseThreads_ = ThreadCount();
  }
  void TearDown() override {
    EXPECT_EQ(CNet::LiveCount(), baseObjects_) << "connection objects left";
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= baseThreads_; }, 3000)) << "threads left";
  }
  WinSock winsock_;
  long baseObjects_ = 0;
  int baseThreads_ = 0;
};

// "网络数据服务线程异常！" and "网络线程异常访问！": what the catch-alls log.
const std::string kServiceFault =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb7\xfe\xce\xf1\xcf\xdf\xb3\xcc\xd2\xec\xb3\xa3\xa3\xa1";
const std::string kWorkerFault = "\xcd\xf8\xc2\xe7\xcf\xdf\xb3\xcc\xd2\xec\xb3\xa3\xb7\xc3\xce\xca\xa3\xa1";

TEST_F(NetThreads, ServiceThreadGoesOnAfterACallbackThrows) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  int port = 0;
  iNet* server = StartServer(&port, nullptr, ThrowingRead, CountClose);
  ASSERT_NE(server, nullptr);
  iNet* first = ConnectClient(port);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->SendPackage("one", 3), 0);
  ASSERT_TRUE(WaitFor([&] { return g_reads >= 1; }));
  // The thread still services: a second client's data and the first's close.
  iNet* second = ConnectClient(port);
  ASSERT_NE(second, nullptr);
  int before = g_reads;
  ASSERT_EQ(second->SendPackage("two", 3), 0);
  EXPECT_TRUE(WaitFor([&] { return g_reads > before; }));
  delete first;
  EXPECT_TRUE(WaitFor([&] { return g_closes == 1 && server->GetClientNumber() == 1; }));
  delete second;
  delete server;
  ReleaseDebugMessageOutput();
  // Each caught exception is an error line, not only a trace the log drops.
  EXPECT_EQ(Occurrences(ReadFileBytes("Debug.htm"), ErrorLine(kServiceFault)), static_cast<size_t>(g_reads.load()));
}

TEST_F(NetThreads, WorkerGoesOnAfterACallbackThrows) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  int port = 0;
  iNet* server = StartServer(&port);
  ASSERT_NE(server, nullptr);
  iNet* client = ConnectClient(port, ThrowingRead, CountClose);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 1; }));
  iNet* accepted = server->GetClientList()->at(0);
  accepted->SendPackage("a", 1);
  ASSERT_TRUE(WaitFor([&] { return g_reads >= 1; }));
  server->Close();  // the peer's close still reaches the worker
  EXPECT_TRUE(WaitFor([&] { return g_closes == 1 && client->IsClosed(); }));
  delete client;
  delete server;
  ReleaseDebugMessageOutput();
  EXPECT_GE(Occurrences(ReadFileBytes("Debug.htm"), ErrorLine(kWorkerFault)), 1u);
}

TEST_F(NetThreads, CloseFromTheWorkersOwnCallbackEndsIt) {
  int port = 0;
  iNet* server = StartServer(&port);
  ASSERT_NE(server, nullptr);
  iNet* client = ConnectClient(port, CloseFromRead);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 1; }));
  server->GetClientList()->at(0)->SendPackage("a", 1);
  ASSERT_TRUE(WaitFor([&] { return client->GetSocket() == INVALID_SOCKET; }));
  EXPECT_TRUE(client->IsClosed());
  EXPECT_EQ(g_reads, 1);
  // The server drops its end, and the client can connect again.
  EXPECT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }));
  ASSERT_EQ(client->Create(kLoopback, port, SOCK_STREAM), 0);
  ASSERT_EQ(client->Connect(), 0);
  EXPECT_TRUE(WaitFor([&] { return client->IsConnected(); }));
  delete client;
  delete server;
}

TEST_F(NetThreads, DestroyingAServerFreesItsConnectionsAndThreads) {
  int port = 0;
  iNet* server = StartServer(&port, nullptr, nullptr, CountClose);
  ASSERT_NE(server, nullptr);
  iNet* clients[3];
  for (iNet*& c : clients) {
    c = ConnectClient(port, nullptr, CountClose);
    ASSERT_NE(c, nullptr);
  }
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 3; }));
  EXPECT_EQ(CNet::LiveCount(), baseObjects_ + 7);
  delete server;  // its connections go with it, unclosed
  EXPECT_EQ(CNet::LiveCount(), baseObjects_ + 3);
  for (iNet* c : clients) EXPECT_TRUE(WaitFor([&] { return c->IsClosed(); }));
  EXPECT_EQ(g_closes, 3) << "only the clients' close callbacks: the server is gone";
  for (iNet* c : clients) delete c;
}

TEST_F(NetThreads, DestroyingObjectsWhileTheirWorkersRunIsSafe) {
  int port = 0;
  iNet* server = StartServer(&port);
  ASSERT_NE(server, nullptr);
  for (int i = 0; i < 40; ++i) {
    iNet* c = CreateClientNet();
    ASSERT_EQ(c->Create(kLoopback, port, SOCK_STREAM), 0);
    ASSERT_EQ(c->Connect(), 0);
    if (i % 2) Sleep(1);
    delete c;  // connecting, or just connected
  }
  EXPECT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }));
  delete server;
}

}  // namespace
