#include "ilSmartImageCheck.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ilSmartImageCheck {

namespace {

void toStandardOutput(const char* text)
{
    std::fputs(text, stdout);
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n')
        std::fputc('\n', stdout);
    std::fflush(stdout);
}

Sink g_sink = &toStandardOutput;

} // namespace

void fail()
{
    if (active())
        ilSmartImageFlags::GoingDown = 1;
}

bool verify(bool ok)
{
    if (!ok)
        fail();
    return ok;
}

void report(const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    if (std::size_t(length) < sizeof line) {
        g_sink(line);
        return;
    }
    std::vector<char> longer(std::size_t(length) + 1);
    va_start(arguments, format);
    std::vsnprintf(longer.data(), longer.size(), format, arguments);
    va_end(arguments);
    g_sink(longer.data());
}

Sink setSink(Sink sink)
{
    const Sink previous = g_sink;
    g_sink = sink ? sink : &toStandardOutput;
    return previous;
}

} // namespace ilSmartImageCheck
