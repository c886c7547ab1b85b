// Ports that give scripted DirectInput results, for the branches a real
// device under Wine never takes (the input lost, a device not initialised).
#ifndef ZELK_TESTS_INPUT_SCRIPTED_PORT_H
#define ZELK_TESTS_INPUT_SCRIPTED_PORT_H

#include <string.h>

#include <deque>
#include <string>
#include <vector>

#include "input/input_port.h"

namespace zelk::input::test {

constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80070005u);  // DIERR_OTHERAPPHASPRIO
constexpr int32_t kGeneric = static_cast<int32_t>(0x80004005u);       // DIERR_GENERIC
constexpr int32_t kNotBuffered = static_cast<int32_t>(0x80040207u);   // DIERR_NOTBUFFERED
constexpr int32_t kAlreadyAcquired = 1;                               // S_FALSE

// A result list: taken front first; the last one repeats.
struct Script {
  std::deque<int32_t> results;
  int calls = 0;
  int32_t Next() {
    ++calls;
    int32_t r = results.empty() ? kDiOk : results.front();
    if (results.size() > 1) results.pop_front();
    return r;
  }
};

// What the next buffered read gives.
struct RecordRead {
  int32_t result = kDiOk;
  std::vector<DeviceRecord> records;
  bool touchCount = true;  // false: leave the caller's count as it was (a failed read)
};

template <class Base>
class ScriptedPortBase : public Base {
 public:
  bool device = true;
  Script acquire;
  std::deque<RecordRead> reads;
  int readCalls = 0;
  std::vector<std::string> logs;

  bool HasDevice() override { return device; }
  int32_t Acquire() override { return acquire.Next(); }
  int32_t ReadRecords(DeviceRecord* records, uint32_t* count) override {
    ++readCalls;
    if (reads.empty()) {
      *count = 0;
      return kDiOk;
    }
    RecordRead r = reads.front();
    reads.pop_front();
    if (r.touchCount) {
      uint32_t n = 0;
      for (; n < r.records.size() && n < *count; ++n) records[n] = r.records[n];
      *count = n;
    }
    return r.result;
  }
  void LogError(const char* text) override { logs.push_back(text); }
};

class ScriptedKeyboard : public ScriptedPortBase<KeyboardPort> {
 public:
  Script state;
  uint8_t table[256] = {};  // what a successful state read gives
  int32_t ReadState(uint8_t out[256]) override {
    int32_t r = state.Next();
    if (r == kDiOk) memcpy(out, table, 256);
    return r;
  }
};

class ScriptedMouse : public ScriptedPortBase<MousePort> {
 public:
  Script state;
  MouseDeviceState next = {};
  bool cursorOk = true;
  int32_t cursorX = 0, cursorY = 0;
  int32_t ReadState(MouseDeviceState* out) override {
    int32_t r = state.Next();
    if (r == kDiOk) *out = next;
    return r;
  }
  bool CursorPos(int32_t* x, int32_t* y) override {
    if (!cursorOk) return false;
    *x = cursorX;
    *y = cursorY;
    return true;
  }
};

}  // namespace zelk::input::test

#endif
