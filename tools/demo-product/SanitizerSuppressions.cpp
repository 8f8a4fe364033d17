// In sanitized builds, the session-bus client that SDL's video start-up loads keeps a buffer that
// the leak checker reports at exit. It is not the product's to free, and a leak report would make
// every windowed run end in an abort; the leak checker reads this list on its own.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
