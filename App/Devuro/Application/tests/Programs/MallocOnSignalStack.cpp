// Preloaded into a crashing program: any malloc, calloc, realloc or free made
// while the calling thread runs on its alternate signal stack (that is, inside
// the crash handler) ends the process loudly with status 99.

#include <csignal>
#include <cstddef>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

void refuseOnSignalStack(const char* what, size_t length)
{
    stack_t stack;
    if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_ONSTACK))
        return;
    (void)!write(STDERR_FILENO, "MallocOnSignalStack: ", 21);
    (void)!write(STDERR_FILENO, what, length);
    (void)!write(STDERR_FILENO, " on the signal stack\n", 21);
    _exit(99);
}

} // namespace

extern "C" {

void* malloc(size_t size)
{
    refuseOnSignalStack("malloc", 6);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    refuseOnSignalStack("calloc", 6);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    refuseOnSignalStack("realloc", 7);
    return __libc_realloc(block, size);
}

void free(void* block)
{
    refuseOnSignalStack("free", 4);
    __libc_free(block);
}

} // extern "C"
