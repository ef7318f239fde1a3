// Sanitizer settings for programs that embed the Java VM, built into each of them.
#if defined(__SANITIZE_ADDRESS__)
#define MR_DESKTOP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_DESKTOP_ASAN 1
#endif
#endif

#ifdef MR_DESKTOP_ASAN
// The VM uses SIGSEGV, SIGBUS and SIGFPE for its own checks: those stay with it. Its own
// allocations show as leaks at exit.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif
