// Hostile peers against a server over loopback, through Zelk.dll: many peers
// each holding a packet of the largest size, a peer that never reads, a
// receive that blocks while the game closes the object, and a server that
// runs out of address space while a peer sends. Each is bounded in time.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZelkCore.h"
#include "ZelkNet.h"
#include "tests/net/win/net_test_util.h"

using namespace zelk::test;

namespace {

// "服务器网络数据总量超出上限，断开连接！"
const std::string kBudgetExceeded =
    "\xb7\xfe\xce\xf1\xc6\xf7\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xd7\xdc\xc1\xbf\xb3\xac\xb3\xf6"
    "\xc9\xcf\xcf\xde\xa3\xac\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";
// "网络发送超时，对方不接收数据，断开连接！"
const std::string kSendTimedOut =
    "\xcd\xf8\xc2\xe7\xb7\xa2\xcb\xcd\xb3\xac\xca\xb1\xa3\xac\xb6\xd4\xb7\xbd\xb2\xbb\xbd\xd3"
    "\xca\xd5\xca\xfd\xbe\xdd\xa3\xac\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";
// "网络数据队列内存不足，断开连接！"
const std::string kQueueOutOfMemory =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb6\xd3\xc1\xd0\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac"
    "\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";

uint8_t PayloadByte(size_t i) { return static_cast<uint8_t>(i * 131 + (i >> 9)); }

// One packet on the wire: the head, then n payload bytes of the pattern.
std::string Packet(size_t n) {
  std::string p(5 + n, '\0');
  p[0] = static_cast<char>(0xA0);
  for (int b = 0; b < 4; ++b) p[1 + b] = static_cast<char>(n >> (8 * b));
  for (size_t i = 0; i < n; ++i) p[5 + i] = static_cast<char>(PayloadByte(i));
  return p;
}

bool IsPattern(const char* payload, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint8_t>(payload[i]) != PayloadByte(i)) return false;
  return true;
}

std::atomic<int> g_closes{0};
long CountClose(iNet*, long) {
  ++g_closes;
  return 0;
}

class NetHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    g_closes = 0;
    CreateDebugMessageOutput();
  }
  void TearDown() override { ReleaseDebugMessageOutput(); }
  std::string Log() {
    ReleaseDebugMessageOutput();
    std::string log = ReadFileBytes("Debug.htm");
    CreateDebugMessageOutput();
    return log;
  }
  ScopedTempDir dir_;
  WinSock winsock_;
};

TEST_F(NetHostile, EightyPeersAtSixteenMiBStayWithinTheServerBudget) {
  constexpr int kPeers = 80;
  constexpr size_t kPayload = NET_PACKAGE_MAX_LENGTH;
  // Whole packets the budget holds; every later peer is dropped.
  constexpr int kKept = static_cast<int>(NET_SERVER_QUEUE_BUDGET / (kPayload + 5));
  static_assert(kKept == 15, "256 MiB holds 15 packets of 16 MiB and their heads");
  const DWORD start = GetTickCount();
  int port = 0;
  iNet* server = StartServer(&port, nullptr, nullptr, CountClose);
  ASSERT_NE(server, nullptr);
  std::vector<iNet*> peers;
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(ConnectClient(port));
    ASSERT_NE(peers.back(), nullptr) << i;
  }
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == kPeers; }));

  // The game takes nothing meanwhile: each peer's packet stays queued.
  const std::string packet = Packet(kPayload);
  for (iNet* p : peers) {
    long r = p->Send(packet.data(), static_cast<long>(packet.size()));
    EXPECT_TRUE(r == 0 || r == 10) << r;  // 10: dropped while it sent
  }
  ASSERT_TRUE(WaitFor([&] { return g_closes == kPeers - kKept; }, 30000)) << g_closes;
  EXPECT_EQ(server->GetClientNumber(), kKept);

  // Those kept hold their whole packets, each unmixed.
  NetClientList* list = server->GetClientList();
  auto whole = [&] {
    list->Lock();
    bool all = true;
    for (unsigned long i = 0; i < list->size(); ++i) {
      long n = 0;
      all = all && list->at(i)->GetPackageLength(&n) == 1 && n == static_cast<long>(kPayload);
    }
    list->Unlock();
    return all;
  };
  ASSERT_TRUE(WaitFor(whole, 30000));
  std::vector<char> out(kPayload);
  list->Lock();
  for (unsigned long i = 0; i < list->size(); ++i) {
    int room = static_cast<int>(out.size());
    ASSERT_EQ(list->at(i)->ReceivePackage(out.data(), &room), 0);
    ASSERT_EQ(room, static_cast<int>(kPayload));
    EXPECT_TRUE(IsPattern(out.data(), kPayload)) << "connection " << i;
    EXPECT_EQ(list->at(i)->GetReceiveQueue()->size(), 0u);
  }
  list->Unlock();
  EXPECT_EQ(Occurrences(Log(), ErrorLine(kBudgetExceeded)), static_cast<size_t>(kPeers - kKept));

  // With the packets taken the budget is free again: a late peer is served.
  iNet* late = ConnectClient(port);
  ASSERT_NE(late, nullptr);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == kKept + 1; }));
  ASSERT_EQ(late->Send(packet.data(), static_cast<long>(packet.size())), 0);
  EXPECT_TRUE(WaitFor(
      [&] {
        list->Lock();
        long n = 0;
        bool got = list->size() == kKept + 1 && list->at(kKept)->GetPackageLength(&n) == 1;
        list->Unlock();
        return got;
      },
      30000));
  delete late;
  for (iNet* p : peers) delete p;
  delete server;
  printf("[ budget   ] %d peers, %d kept, seconds %.2f\n", kPeers, kKept, (GetTickCount() - start) / 1000.0);
}

// ---- A peer that never reads ----------------------------------------------------

long Echo(iNet* conn, long) {
  static thread_local std::vector<char> buf(70000);
  long n = 0;
  while (conn->GetPackageLength(&n) == 1) {
    int room = static_cast<int>(buf.size());
    if (conn->ReceivePackage(buf.data(), &room) != 0) break;
    conn->SendPackage(buf.data(), room);
  }
  return 0;
}

// Small socket buffers on the server's side, so a peer that never reads
// fills them at once.
long SmallBuffers(iNet* conn, long) {
  int size = 8192;
  setsockopt(conn->GetSocket(), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&size), sizeof size);
  return 0;
}

struct Echoes {
  std::mutex m;
  std::vector<DWORD> at;  // arrival of each echo, in order
} g_echoes;

long TakeEcho(iNet* conn, long) {
  char buf[64];
  long n = 0;
  while (conn->GetPackageLength(&n) == 1) {
    int room = sizeof buf;
    if (conn->ReceivePackage(buf, &room) != 0) break;
    std::lock_guard<std::mutex> l(g_echoes.m);
    g_echoes.at.push_back(GetTickCount());
  }
  return 0;
}

TEST_F(NetHostile, APeerThatNeverReadsIsDroppedAndOthersAreStillServed) {
  g_echoes.at.clear();
  int port = 0;
  iNet* server = StartServer(&port, SmallBuffers, Echo, CountClose);
  ASSERT_NE(server, nullptr);

  // The slow peer: a plain socket with a small receive buffer that sends
  // packets to be echoed and never reads one.
  SOCKET slow = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(slow, INVALID_SOCKET);
  int small = 4096;
  setsockopt(slow, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&small), sizeof small);
  sockaddr_in to = LoopbackAddress(port);
  ASSERT_EQ(connect(slow, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 1; }));
  iNet* good = ConnectClient(port, TakeEcho);
  ASSERT_NE(good, nullptr);
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 2; }));

  std::atomic<bool> stop{false};
  std::thread flood([&] {
    const std::string p = Packet(60000);
    const DWORD begin = GetTickCount();
    while (!stop && GetTickCount() - begin < 20000)
      if (send(slow, p.data(), static_cast<int>(p.size()), 0) == SOCKET_ERROR) break;  // dropped
  });

  // The good peer sends a packet every 50 ms and times each echo.
  std::vector<DWORD> sentAt;
  DWORD droppedAt = 0;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < NET_SEND_TIMEOUT_MS + 4000) {
    sentAt.push_back(GetTickCount());
    ASSERT_EQ(good->SendPackage("ping", 4), 0);
    Sleep(50);
    if (!droppedAt && g_closes == 1) droppedAt = GetTickCount();
    if (droppedAt && GetTickCount() - droppedAt > 1500) break;
  }
  ASSERT_NE(droppedAt, 0u) << "the peer that never reads was not dropped";
  EXPECT_LE(droppedAt - start, static_cast<DWORD>(NET_SEND_TIMEOUT_MS + 3000));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> l(g_echoes.m);
    return g_echoes.at.size() == sentAt.size();
  }));
  {
    std::lock_guard<std::mutex> l(g_echoes.m);
    for (size_t i = 0; i < sentAt.size(); ++i) {
      const DWORD waited = g_echoes.at[i] - sentAt[i];
      // While the server waited on the slow peer, at most that wait; after
      // it was dropped, within a second.
      if (sentAt[i] > droppedAt) {
        EXPECT_LT(waited, 1000u) << "packet " << i;
      } else {
        EXPECT_LT(waited, static_cast<DWORD>(NET_SEND_TIMEOUT_MS + 1000)) << "packet " << i;
      }
    }
  }
  stop = true;
  flood.join();
  closesocket(slow);
  EXPECT_EQ(server->GetClientNumber(), 1);
  EXPECT_EQ(Occurrences(Log(), ErrorLine(kSendTimedOut)), 1u);
  delete good;
  delete server;
}

// ---- A receive that blocks ----------------------------------------------------------

TEST_F(NetHostile, CloseWakesAReceiveBlockedOnAnotherThread) {
  int port = 0;
  iNet* server = StartServer(&port);
  ASSERT_NE(server, nullptr);
  // Created, then connected by the game itself: the socket blocks.
  iNet* net = CreateNet();
  ASSERT_EQ(net->Create(kLoopback, port, SOCK_STREAM), 0);
  sockaddr_in to = LoopbackAddress(port);
  ASSERT_EQ(connect(net->GetSocket(), reinterpret_cast<sockaddr*>(&to), sizeof to), 0);

  std::atomic<bool> received{false};
  std::thread reader([&] {
    char buf[16];
    net->Recv(buf, sizeof buf);  // nothing comes: it blocks
    received = true;
  });
  Sleep(200);
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    net->Close();
    closed = true;
  });
  const bool closeReturned = WaitFor([&] { return closed.load(); }, 3000);
  const bool receiveReturned = WaitFor([&] { return received.load(); }, 3000);
  EXPECT_TRUE(closeReturned) << "Close waited for the blocked receive";
  EXPECT_TRUE(receiveReturned) << "the receive was not woken";
  if (!closeReturned || !receiveReturned) {
    // Nothing more can be done with them: leave the threads behind.
    closer.detach();
    reader.detach();
    return;
  }
  closer.join();
  reader.join();
  EXPECT_EQ(net->GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(net->Recv(nullptr, 0), -1);
  delete net;
  delete server;
}

// ---- A server out of address space ------------------------------------------------------

std::atomic<int> g_whole{0}, g_mixed{0};
char g_payload[NET_PACKAGE_MAX_LENGTH];  // the game's buffer, there before memory runs out

long TakeWhole(iNet* conn, long) {
  long n = 0;
  while (conn->GetPackageLength(&n) == 1) {
    int room = sizeof g_payload;
    if (conn->ReceivePackage(g_payload, &room) != 0) break;
    if (IsPattern(g_payload, static_cast<size_t>(room)))
      ++g_whole;
    else
      ++g_mixed;
  }
  return 0;
}

// The child, in the folder it was started in: a server that has all but no
// address space left when the peer's largest packet arrives. Writes its
// port to port.txt once ready and full.txt once the space is taken, and
// waits for the peer to be dropped.
TEST(NetHostileChild, DISABLED_ServerOutOfAddressSpace) {
  WinSock winsock;
  CreateDebugMessageOutput();
  int port = 0;
  iNet* server = StartServer(&port, nullptr, TakeWhole, CountClose);
  ASSERT_NE(server, nullptr);
  // Written whole, then named: the parent never reads half of it.
  ASSERT_TRUE(WriteFileBytes("port.part", std::to_string(port)));
  ASSERT_TRUE(MoveFileA("port.part", "port.txt"));
  ASSERT_TRUE(WaitFor([&] { return g_whole == 1; }, 20000)) << "the first small packet";
  // Reserve the address space from the largest free blocks down, then give
  // a few small ones back for the threads' own small needs.
  std::vector<void*> held;
  for (size_t size = size_t(1) << 30; size >= (64u << 10); size /= 2)
    while (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) held.push_back(p);
  for (int i = 0; i < 48 && !held.empty(); ++i) {
    VirtualFree(held.back(), 0, MEM_RELEASE);
    held.pop_back();
  }
  ASSERT_TRUE(WriteFileBytes("full.txt", "1"));
  const bool dropped = WaitFor([&] { return g_closes == 1; }, 20000);
  for (void* p : held) VirtualFree(p, 0, MEM_RELEASE);
  EXPECT_TRUE(dropped) << "the peer whose bytes could not be held was not dropped";
  EXPECT_EQ(server->GetClientNumber(), 0);
  EXPECT_EQ(g_whole, 1) << "only the first packet arrives";
  EXPECT_EQ(g_mixed, 0) << "a packet reached the game mixed";
  delete server;
  ReleaseDebugMessageOutput();
}

TEST_F(NetHostile, AServerOutOfMemoryDropsThePeerAndDeliversNothingHalfQueued) {
  ScopedTempDir child;
  DWORD exitCode = 1;
  std::thread run(
      [&] { exitCode = RunChild("NetHostileChild.DISABLED_ServerOutOfAddressSpace", child.path(), "", IDOK, nullptr, 60000); });
  // The child ends by itself (its waits are bounded): joined on every path.
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{run};
  ASSERT_TRUE(WaitFor([&] { return FileExists(child.File("port.txt")); }, 30000));
  const int port = atoi(ReadFileBytes(child.File("port.txt")).c_str());
  ASSERT_GT(port, 0);
  std::unique_ptr<iNet> peer(ConnectClient(port, nullptr, nullptr, 20000));
  ASSERT_NE(peer, nullptr);
  const std::string small = Packet(64), large = Packet(NET_PACKAGE_MAX_LENGTH);
  ASSERT_EQ(peer->Send(small.data(), static_cast<long>(small.size())), 0);
  ASSERT_TRUE(WaitFor([&] { return FileExists(child.File("full.txt")); }, 30000));
  peer->Send(large.data(), static_cast<long>(large.size()));  // dropped on the way
  EXPECT_TRUE(WaitFor([&] { return peer->IsClosed(); }, 30000));
  peer.reset();
  run.join();
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(Occurrences(ReadFileBytes(child.File("Debug.htm")), ErrorLine(kQueueOutOfMemory)), 1u);
}

}  // namespace
