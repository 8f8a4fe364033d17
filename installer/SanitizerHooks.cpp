// In sanitized builds only. A run whose real and effective users differ (started by root as
// another user, as the tests of administrator rights do) is made undumpable by the kernel: the
// leak checker cannot stop its threads and would end the run with a fatal error of its own
// instead of its outcome. The leak check is skipped for such runs and only for them.

#if defined(__SANITIZE_ADDRESS__)
#include <unistd.h>

extern "C" int __lsan_is_turned_off() { return ::getuid() != ::geteuid() ? 1 : 0; }
#endif
