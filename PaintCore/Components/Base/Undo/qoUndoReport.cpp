/*
 * Writes formatted trace lines to one global stream that owns its file, and writes nothing while
 * none is set.
 */
#include "qoUndoReport.h"

#include "qoFormat.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

qoUndoReportStream qoUndoReportFile;

qoUndoReportStream::~qoUndoReportStream()
{
    setStream(nullptr);
}

void qoUndoReportStream::setStream(std::FILE* stream)
{
    // Setting the stream already held must not close it, as it stays in use.
    if (m_stream && m_stream != stream)
        std::fclose(m_stream);
    m_stream = stream;
}

void qoUndoReport(char const* format, ...)
{
    std::FILE* stream = qoUndoReportFile.getStream();
    if (!stream)
        return;
    char line[1024];
    line[0] = '\0';
    va_list args;
    va_start(args, format);
    // A line too long for the buffer is written cut, not dropped.
    const int n = qoString::ZV_vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0 && errno != EOVERFLOW)
        return;
    std::fwrite(line, 1, std::strlen(line), stream);
    // Flushed on each call, so that a crash does not lose lines still buffered.
    std::fflush(stream);
}
