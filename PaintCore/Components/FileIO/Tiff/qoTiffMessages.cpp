/*
 * Collects libtiff's messages for one handle. The static handlers get the object back through the
 * user pointer, expand the format and pass the text to add, which prints it and stores it under
 * the mutex that the readers also take.
 */
#include "qoTiffMessages.h"

#include <tiffio.h>

#include <cstdio>

namespace {

std::string formatted(const char* format, va_list arguments)
{
    // Longer messages are cut to 1023 characters and the terminating null.
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", arguments);
    return text;
}

} // namespace

void qoTiffMessages::install(TIFFOpenOptions* options)
{
    // Registers this object's address, so it must outlive every handle opened with these options.
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
}

void qoTiffMessages::add(const char* module, const char* text, bool error)
{
    const std::string message =
        std::string("Tiff Library Message - Module: ") + (module ? module : "") + "\n" + (text ? text : "") + "\n";
    // One write: lines of jobs on other threads cannot fall between.
    std::fputs(message.c_str(), stdout);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back(message);
    if (error)
        ++m_errors;
}

std::vector<std::string> qoTiffMessages::messages() const
{
    // Returns a copy made under the lock, so the caller can walk it while messages still arrive.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

int qoTiffMessages::errorCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

int qoTiffMessages::onError(tiff*, void* self, const char* module, const char* format, va_list arguments)
{
    static_cast<qoTiffMessages*>(self)->add(module, formatted(format, arguments).c_str(), true);
    return 1; // handled: the process-wide handler stays silent
}

int qoTiffMessages::onWarning(tiff*, void* self, const char* module, const char* format, va_list arguments)
{
    static_cast<qoTiffMessages*>(self)->add(module, formatted(format, arguments).c_str(), false);
    return 1;
}
