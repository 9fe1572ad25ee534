#pragma once

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

struct TIFFOpenOptions;

// libtiff's warnings and errors about one handle, that is one job: each is
// printed in the form "Tiff Library Message - Module: %s\n" and the text, in
// one piece so that jobs on other threads cannot split it, and kept here for
// the job.  Handlers given per handle never see another job's messages.
class qoTiffMessages
{
public:
    qoTiffMessages() = default;
    qoTiffMessages(const qoTiffMessages&) = delete;
    qoTiffMessages& operator=(const qoTiffMessages&) = delete;

    // Sends the messages of the handle opened with options here.
    void install(TIFFOpenOptions* options);
    // A message of the job's own (a refusal libtiff reports as text).
    void add(const char* module, const char* text, bool error);

    // Every message so far, the module and the text.
    std::vector<std::string> messages() const;
    int errorCount() const;

private:
    static int onError(struct tiff*, void* self, const char* module, const char* format, va_list arguments);
    static int onWarning(struct tiff*, void* self, const char* module, const char* format, va_list arguments);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
    int m_errors = 0;
};
