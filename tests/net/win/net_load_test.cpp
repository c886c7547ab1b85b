// Load on one server over loopback: 200 clients connect at once and send
// packets of random sizes (1 byte to 64 KiB) split at random points; some
// close abruptly mid-packet, some send hostile lengths. Every well-formed
// packet must arrive whole and in order, the hostile connections must be
// dropped, the server must keep serving, and when everyone has left no
// connection object and no thread may be left.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ZelkNet.h"
#include "net/win/net.h"
#include "tests/net/win/net_test_util.h"

using namespace zelk::test;

namespace {

constexpr int kClients = 200;
constexpr int kPacketsPerClient = 24;
constexpr int kMaxPayload = 65536;
constexpr DWORD kTimeLimitMs = 80000;

// The payload byte i of packet seq of a client: both ends compute it.
uint8_t ByteAt(uint32_t client, uint32_t seq, uint32_t i) {
  uint32_t x = client * 0x9E3779B1u ^ seq * 0x85EBCA77u ^ i * 0xC2B2AE3Du;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  return static_cast<uint8_t>(x);
}

enum class Kind { kNormal, kAbrupt, kHostile };

struct Client {
  int id = 0;
  Kind kind = Kind::kNormal;
  iNet* net = nullptr;
  std::vector<int> sizes;  // of the packets it sends whole
  std::string stream;      // every byte it sends, in order
  size_t sent = 0;
  int port = 0;            // its local port, which the server sees
};

// What the server saw of each client, by the client's port.
struct Seen {
  std::mutex m;
  std::map<int, int> clientOfPort;
  std::map<int, int> packets;  // by client id: whole, correct packets in order
  long long payloadBytes = 0;
  int wrong = 0;               // a packet out of order or with a wrong byte
  std::map<int, const Client*> byId;
} g;

long OnServerRead(iNet* conn, long) {
  static thread_local std::vector<char> buf(kMaxPayload);
  long n = 0;
  while (conn->GetPackageLength(&n) == 1) {
    int room = static_cast<int>(buf.size());
    if (conn->ReceivePackage(buf.data(), &room) != 0) break;
    std::lock_guard<std::mutex> l(g.m);
    auto port = g.clientOfPort.find(conn->GetPort());
    if (port == g.clientOfPort.end()) {
      ++g.wrong;
      continue;
    }
    int id = port->second;
    int seq = g.packets[id];
    const Client* c = g.byId[id];
    bool ok = seq < static_cast<int>(c->sizes.size()) && room == c->sizes[seq];
    for (int i = 0; ok && i < room; ++i) ok = static_cast<uint8_t>(buf[i]) == ByteAt(id, seq, i);
    if (!ok) {
      ++g.wrong;
      continue;
    }
    g.packets[id] = seq + 1;
    g.payloadBytes += room;
  }
  return 0;
}

// Presses Cancel on any fatal box of this process and counts them: a box
// would otherwise stop a network thread for good.
class FatalBoxWatch {
 public:
  FatalBoxWatch() : thread_([this] { Run(); }) {}
  ~FatalBoxWatch() {
    stop_ = true;
    thread_.join();
  }
  int count() const { return count_; }

 private:
  static BOOL CALLBACK Find(HWND hwnd, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (pid == GetCurrentProcessId() && kFatalTitle == title) *reinterpret_cast<HWND*>(p) = hwnd;
    return TRUE;
  }
  void Run() {
    while (!stop_) {
      HWND box = nullptr;
      EnumWindows(Find, reinterpret_cast<LPARAM>(&box));
      if (box) {
        ++count_;
        SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
      }
      Sleep(20);
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::thread thread_;
};

void AppendPacket(Client& c, int seq, int size) {
  std::string p(5 + size, '\0');
  p[0] = static_cast<char>(0xA0);
  for (int b = 0; b < 4; ++b) p[1 + b] = static_cast<char>(size >> (8 * b));
  for (int i = 0; i < size; ++i) p[5 + i] = static_cast<char>(ByteAt(c.id, seq, i));
  c.stream += p;
}

TEST(NetLoad, TwoHundredClientsAtOnce) {
  WinSock ws;
  const int baseThreads = ThreadCount();
  std::mt19937 rng(20240601);
  std::vector<Client> clients(kClients);
  // Hostile heads: a negative length, a length of 0, one far past the
  // limit, and a wrong marker.
  const std::string hostile[] = {std::string("\xA0\xFF\xFF\xFF\xFF", 5), std::string("\xA0\0\0\0\0", 5),
                                 std::string("\xA0\xFF\xFF\xFF\x7F", 5), std::string("\x5A\x01\0\0\0", 5)};
  for (int i = 0; i < kClients; ++i) {
    Client& c = clients[i];
    c.id = i;
    c.kind = i % 10 == 3 ? Kind::kAbrupt : i % 10 == 7 ? Kind::kHostile : Kind::kNormal;
    int whole = c.kind == Kind::kNormal ? kPacketsPerClient : static_cast<int>(rng() % kPacketsPerClient);
    for (int s = 0; s < whole; ++s) {
      int size = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 16) : 1 + static_cast<int>(rng() % kMaxPayload);
      if (i == 0) size = s % 2 ? kMaxPayload : 1;  // both extremes
      c.sizes.push_back(size);
      AppendPacket(c, s, size);
    }
    if (c.kind == Kind::kAbrupt) {
      // Part of one more packet: at least its first byte, never all of it.
      Client tail;
      tail.id = c.id;
      int size = 1 + static_cast<int>(rng() % kMaxPayload);
      AppendPacket(tail, whole, size);
      c.stream += tail.stream.substr(0, 1 + rng() % (tail.stream.size() - 1));
    } else if (c.kind == Kind::kHostile) {
      c.stream += hostile[i / 10 % 4] + std::string(100, 'x');
    }
    g.byId[c.id] = &c;
  }

  FatalBoxWatch boxes;
  int port = 0;
  iNet* server = StartServer(&port, nullptr, OnServerRead);
  ASSERT_NE(server, nullptr);
  const DWORD start = GetTickCount();

  // Everyone connects at once.
  for (Client& c : clients) {
    c.net = CreateClientNet();
    ASSERT_EQ(c.net->Create(kLoopback, port, SOCK_STREAM), 0);
    ASSERT_EQ(c.net->Connect(), 0);
  }
  for (Client& c : clients) {
    ASSERT_TRUE(WaitFor([&] { return c.net->IsConnected() || c.net->IsConnectFailed(); }, 30000));
    ASSERT_TRUE(c.net->IsConnected()) << c.id;
    c.port = BoundPort(c.net->GetSocket());
    std::lock_guard<std::mutex> l(g.m);
    g.clientOfPort[c.port] = c.id;
  }
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == kClients; }, 30000));

  // Round by round, each client sends its next piece of random size, so
  // heads and payloads are split anywhere.
  long long wireBytes = 0;
  for (bool busy = true; busy;) {
    busy = false;
    for (Client& c : clients) {
      if (c.sent == c.stream.size()) continue;
      size_t n = rng() % 3 == 0 ? 1 + rng() % 7 : 1 + rng() % 24000;
      if (n > c.stream.size() - c.sent) n = c.stream.size() - c.sent;
      long r = c.net->Send(c.stream.data() + c.sent, static_cast<long>(n));
      // A hostile client may already be dropped while it sends.
      if (c.kind != Kind::kHostile) {
        ASSERT_EQ(r, 0) << c.id;
      }
      c.sent += n;
      wireBytes += n;
      if (c.sent < c.stream.size()) {
        busy = true;
      } else if (c.kind == Kind::kNormal) {
        c.net->Close();
      } else if (c.kind == Kind::kAbrupt) {
        linger hard = {1, 0};  // reset, not an orderly close
        setsockopt(c.net->GetSocket(), SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&hard), sizeof hard);
        c.net->Close();
      }
    }
    ASSERT_LT(GetTickCount() - start, kTimeLimitMs);
  }

  // The hostile ones are dropped by the server; the others leave themselves.
  ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }, kTimeLimitMs - (GetTickCount() - start)))
      << server->GetClientNumber() << " still connected";
  for (Client& c : clients) {
    if (c.kind == Kind::kHostile) {
      EXPECT_TRUE(WaitFor([&] { return c.net->IsClosed(); }, 10000)) << c.id;
    }
  }
  const DWORD elapsed = GetTickCount() - start;

  long long packets = 0;
  {
    std::lock_guard<std::mutex> l(g.m);
    EXPECT_EQ(g.wrong, 0);
    for (Client& c : clients) {
      int got = g.packets[c.id];
      packets += got;
      if (c.kind == Kind::kAbrupt) {
        EXPECT_LE(got, static_cast<int>(c.sizes.size())) << c.id;  // a reset may drop what was in flight
      } else {
        EXPECT_EQ(got, static_cast<int>(c.sizes.size())) << c.id;
      }
    }
  }

  // The server still serves.
  {
    Client late;
    late.id = kClients;
    late.sizes = {4096};
    AppendPacket(late, 0, 4096);
    g.byId[late.id] = &late;
    iNet* net = ConnectClient(port);
    ASSERT_NE(net, nullptr);
    {
      std::lock_guard<std::mutex> l(g.m);
      g.clientOfPort[BoundPort(net->GetSocket())] = late.id;
    }
    ASSERT_EQ(net->Send(late.stream.data(), static_cast<long>(late.stream.size())), 0);
    EXPECT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> l(g.m);
      return g.packets[late.id] == 1;
    }));
    delete net;
    ASSERT_TRUE(WaitFor([&] { return server->GetClientNumber() == 0; }));
  }

  for (Client& c : clients) delete c.net;
  delete server;
  EXPECT_EQ(CNet::LiveCount(), 0) << "connection objects left";
  EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= baseThreads + 1; }, 5000))  // +1: the box watch
      << ThreadCount() << " threads, " << baseThreads << " before";
  EXPECT_EQ(boxes.count(), 0) << "fatal boxes shown";

  printf("[ load     ] clients %d (+1 late), packets %lld, payload bytes %lld, wire bytes %lld, seconds %.2f\n",
         kClients, packets + 1, g.payloadBytes, wireBytes, elapsed / 1000.0);
  ::testing::Test::RecordProperty("clients", kClients);
  ::testing::Test::RecordProperty("packets", static_cast<int>(packets + 1));
  ::testing::Test::RecordProperty("milliseconds", static_cast<int>(elapsed));
}

}  // namespace
