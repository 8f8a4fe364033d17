// In sanitized builds, the font sets and patterns that fontconfig builds while pango resolves the
// bundled faces stay in fontconfig's own caches until the process ends. They are not this test
// program's to free; the leak checker reads this list on its own.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
