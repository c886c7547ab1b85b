// Linked into every native test and fuzz target: the first report of either
// sanitizer ends the program with a failure, so no undefined behaviour, the
// library's own included, can pass a test. Allocations that cannot be met
// return null, so that the readers' refusal of sizes a process cannot hold
// is tested as it happens on Windows. The environment can still add options.
extern "C" const char* __asan_default_options() {
  return "halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=1";
}
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
