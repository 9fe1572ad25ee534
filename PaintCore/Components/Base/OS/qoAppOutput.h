#pragma once

#include <cstdio>
#include <memory>

#include "qoCString.h"

namespace qoOS {

struct AppOutputStreamImpl;

// A leveled console stream.  It writes nothing until a destination is set; the
// program sets none, so its output is discarded.
class AppOutputStream
{
public:
    explicit AppOutputStream(bool noFlush);
    ~AppOutputStream();
    AppOutputStream(AppOutputStream const&) = delete;
    AppOutputStream& operator=(AppOutputStream const&) = delete;

    // Writes when the level is not above the threshold.
    void operator()(int level, char const* fmt, ...) const __attribute__((format(printf, 3, 4)));

    // An owned destination is closed with the stream.
    void setDestination(FILE* destination, bool owned);
    void setThreshold(int level);
    // With a positive indentation every line starts with the prefix.
    void setIndentation(int count);
    void setPrefix(qoString::CString const& prefix);

    static char const* aBool(bool b) { return b ? "true" : "false"; }

private:
    std::unique_ptr<AppOutputStreamImpl> m_impl;
};

// The process's console streams; the user-interface toolkit's dumps go to the
// fourth.
class AppOutput
{
public:
    enum { kStreamCount = 4, kUIStream = 3 };

    static AppOutput* getInstance();
    AppOutputStream& stream(int index) { return m_streams[index]; }

private:
    AppOutput();

    AppOutputStream m_streams[kStreamCount];
};

} // namespace qoOS
