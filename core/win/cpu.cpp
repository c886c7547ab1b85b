// Processor facts from CPUID and the time-stamp counter.
#include "ZelkCore.h"

#include <cpuid.h>
#include <mmsystem.h>
#include <string.h>
#include <x86intrin.h>

#include "core/processor_features.h"

namespace {

char g_cpuName[13];

uint32_t Leaf1Edx() { return zelk::ProcessorFeatureBits(); }

}  // namespace

char* GetCPUName() {
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  // The vendor text lies in EBX, EDX, ECX order, so d is copied before c.
  memcpy(g_cpuName + 0, &b, 4);
  memcpy(g_cpuName + 4, &d, 4);
  memcpy(g_cpuName + 8, &c, 4);
  g_cpuName[12] = '\0';
  return g_cpuName;
}

unsigned long GetCPUCaps() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  if (info.dwProcessorType == PROCESSOR_INTEL_386 || info.dwProcessorType == PROCESSOR_INTEL_486) return 0;
  return Leaf1Edx();
}

int GetCPUSpeed() {
  // Bit 4 reports the time-stamp counter; __rdtsc needs it.
  if (!(GetCPUCaps() & (1u << 4))) return -1;
  DWORD start = timeGetTime();
  DWORD t;
  // Waits for the tick to change, so the timed second starts on a fresh one.
  while ((t = timeGetTime()) == start) {
  }
  int64_t c0 = static_cast<int64_t>(__rdtsc());
  // Unsigned subtraction stays right when timeGetTime wraps to 0.
  while (timeGetTime() - t < 1000) {
  }
  int64_t c1 = static_cast<int64_t>(__rdtsc());
  // Cycles in about one second become MHz: 3,000,000,000 gives 3000.
  return static_cast<int>((c1 - c0) / 1000000);
}

bool IsMMX() { return (Leaf1Edx() & zelk::kFeatureMmx) != 0; }
bool IsSIMD() { return (Leaf1Edx() & zelk::kFeatureSse) != 0; }
