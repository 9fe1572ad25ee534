#ifndef QOUNDOREPORT_H
#define QOUNDOREPORT_H

#include <cstdio>

// Trace of the undo manager's work, for diagnosing a history that misbehaves.
// Nothing is written unless a stream has been given to `qoUndoReportFile`.

class qoUndoReportStream {
public:
    qoUndoReportStream() = default;
    ~qoUndoReportStream();
    qoUndoReportStream(const qoUndoReportStream&) = delete;
    qoUndoReportStream& operator=(const qoUndoReportStream&) = delete;

    // Takes ownership of stream (may be null); a previous stream is closed.
    void setStream(std::FILE* stream);
    std::FILE* getStream() const { return m_stream; }

private:
    std::FILE* m_stream = nullptr;
};

// The stream every report line goes to; closed at exit when set.
extern qoUndoReportStream qoUndoReportFile;

// Formats at most 1023 characters, writes them and flushes.
void qoUndoReport(char const* format, ...) __attribute__((format(printf, 1, 2)));

#endif
