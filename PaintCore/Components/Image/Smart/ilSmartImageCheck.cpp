/*
 * Formats diagnostics in full before sending them to one stream shared by all callers, and records
 * failed checks in a latch that stays set here.
 */
#include "ilSmartImageCheck.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "qoAppOutput.h"

namespace ilSmartImageCheck {

namespace {

struct StandardOutput : qoOS::AppOutputStream {
    StandardOutput() : AppOutputStream(false) { setDestination(stdout, false); }
};

} // namespace

void fail()
{
    // A latch that is already nonzero keeps its value.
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
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up arguments, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    std::vector<char> text(size_t(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    const bool endsLine = length > 0 && text[size_t(length) - 1] == '\n';
    // Passing the finished text through %s keeps any percent sign in it from being formatted
    // again.
    Messages()(0, endsLine ? "%s" : "%s\n", text.data());
}

qoOS::AppOutputStream& Messages()
{
    static StandardOutput stream;
    return stream;
}

} // namespace ilSmartImageCheck
