// What the keyboard and mouse logic needs from a DirectInput device, as pure
// interfaces: the glue implements them over DirectInput 8, the host tests
// over scripted results. Results are DirectInput's own HRESULT values.
#ifndef ZELK_INPUT_PORT_H
#define ZELK_INPUT_PORT_H

#include <stdint.h>

namespace zelk::input {

// The DirectInput results the logic acts on (the glue checks they match).
constexpr int32_t kDiOk = 0;
constexpr int32_t kDiBufferOverflow = 1;  // DI_BUFFEROVERFLOW (S_FALSE)
constexpr int32_t kDiErrInputLost = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t kDiErrNotAcquired = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t kDiErrNotInitialized = static_cast<int32_t>(0x80070015u);
constexpr int32_t kDiErrInvalidParam = static_cast<int32_t>(0x80070057u);

inline bool IsFailure(int32_t result) { return result < 0; }

// Buffered records the devices are set up to hold, and read at most per update.
constexpr uint32_t kKeyboardBufferSize = 64;
constexpr uint32_t kMouseBufferSize = 16;

// A read that keeps reporting the input lost is given up after this many tries.
constexpr int kMaxInputLostRetries = 8;

// One buffered record: the object's offset in the data format (for the
// keyboard its scan code) and its data (bit 7 set = pressed).
struct DeviceRecord {
  uint32_t offset;
  uint32_t data;
};

// The part of DIMOUSESTATE2 the mouse keeps (same layout, 20 bytes).
struct MouseDeviceState {
  int32_t lX;
  int32_t lY;
  int32_t lZ;
  uint8_t buttons[8];
};
static_assert(sizeof(MouseDeviceState) == 20, "DIMOUSESTATE2 layout");

class DevicePort {
 public:
  virtual ~DevicePort() = default;
  // False when set-up made no device: nothing is read then.
  virtual bool HasDevice() = 0;
  virtual int32_t Acquire() = 0;
  // Up to *count records into `records`; *count becomes the number read.
  virtual int32_t ReadRecords(DeviceRecord* records, uint32_t* count) = 0;
  // An error line for the debug log.
  virtual void LogError(const char* text) = 0;
};

class KeyboardPort : public DevicePort {
 public:
  // The 256-byte key table, in scan-code order.
  virtual int32_t ReadState(uint8_t table[256]) = 0;
};

class MousePort : public DevicePort {
 public:
  virtual int32_t ReadState(MouseDeviceState* state) = 0;
  // The cursor in screen coordinates; false when it cannot be read.
  virtual bool CursorPos(int32_t* x, int32_t* y) = 0;
};

}  // namespace zelk::input

#endif
