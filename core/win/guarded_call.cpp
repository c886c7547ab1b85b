#include "core/win/guarded_call.h"

#include <windows.h>

namespace zelk {

namespace {

// An exception registration record on the stack, with where to resume.
struct GuardFrame {
  EXCEPTION_REGISTRATION_RECORD record;
  void* resume[5];  // __builtin_setjmp buffer
};

EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* exception, void* establisher, CONTEXT*, void*) {
  if (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
  GuardFrame* frame = static_cast<GuardFrame*>(establisher);
  // Unwinds the handlers the plug-in installed below ours; ours is then the
  // head of the chain again.
  RtlUnwind(frame, nullptr, exception, nullptr);
  __builtin_longjmp(frame->resume, 1);
}

EXCEPTION_REGISTRATION_RECORD* ChainHead() {
  return reinterpret_cast<EXCEPTION_REGISTRATION_RECORD*>(__readfsdword(0));
}
void SetChainHead(EXCEPTION_REGISTRATION_RECORD* r) { __writefsdword(0, reinterpret_cast<DWORD>(r)); }

// Kept out of line so that its frame, and the registration record in it,
// live exactly as long as the call.
__attribute__((noinline)) bool RunInFrame(void (*fn)(void*), void* context) {
  volatile GuardFrame frame;
  GuardFrame* f = const_cast<GuardFrame*>(&frame);
  f->record.Next = ChainHead();
  f->record.Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(GuardHandler);
  SetChainHead(&f->record);
  volatile bool ok = false;
  if (__builtin_setjmp(f->resume) == 0) {
    try {
      fn(context);
      ok = true;
    } catch (...) {
    }
  }
  SetChainHead(f->record.Next);
  return ok;
}

}  // namespace

bool CallGuarded(void (*fn)(void*), void* context) { return RunInFrame(fn, context); }

}  // namespace zelk
