// Linked into the fuzz-style test programs: in the sanitizer tree a single
// allocation above the largest legal layer (67,108,864 pixels of 4 bytes, plus
// room for a codec's row buffers) fails the program, so that a size taken from
// a file before it is bounded shows.  ASAN_OPTIONS given by hand still win.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=320:allocator_may_return_null=0";
}
#endif
