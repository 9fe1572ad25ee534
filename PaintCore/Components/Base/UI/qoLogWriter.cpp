#include "qoLogWriter.h"

#include "qoIString.h"

#include <cstdio>

qoLogWriter::~qoLogWriter() = default;

void qoConsoleLogWriter::log(const char* category, const char* format, va_list arguments)
{
    // One line is one hold on the stream, so lines that worker threads log at the
    // same time never run into each other.
    flockfile(stdout);
    std::printf("%s - ", category);
    std::vprintf(format, arguments);
    std::printf("\n");
    funlockfile(stdout);
}

void qoConsoleLogWriter::wlog(const char* category, const wchar_t* format, va_list arguments)
{
    qoString::IString message;
    message.vformat(format, arguments);
    const char* bytes = message.asUTF8(nullptr);
    std::printf("%s - %s\n", category, bytes ? bytes : "");
}
