// Linked into every test program. glibc keeps the parsed LOCPATH of setlocale for the process
// lifetime; that is not a leak of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}
