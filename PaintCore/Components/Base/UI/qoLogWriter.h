#ifndef QOLOGWRITER_H
#define QOLOGWRITER_H

#include <cstdarg>

// Prints the messages of the log.
class qoLogWriter {
public:
    virtual ~qoLogWriter();
    virtual void log(const char* category, const char* format, va_list arguments) = 0;
    // The wide message follows the foundation's wide formatting ("%S" for a wide
    // string argument).
    virtual void wlog(const char* category, const wchar_t* format, va_list arguments) = 0;
};

// Prints "category - message" lines on standard output.
class qoConsoleLogWriter : public qoLogWriter {
public:
    void log(const char* category, const char* format, va_list arguments) override;
    // The wide message is written as UTF-8 on the narrow stream: a C stream has one
    // orientation, and wide writes on a narrow stream are dropped.
    void wlog(const char* category, const wchar_t* format, va_list arguments) override;
};

#endif
