#ifndef QOCAPTUREOUTPUT_H
#define QOCAPTUREOUTPUT_H

#include <cstdio>
#include <string>
#include <unistd.h>

// Sends one standard stream to a temporary file while it lives; `text` returns what
// was written to it so far.
class CaptureOutput {
public:
    explicit CaptureOutput(FILE* stream) : m_stream(stream), m_fd(fileno(stream))
    {
        std::fflush(m_stream);
        m_saved = dup(m_fd);
        m_file = std::tmpfile();
        dup2(fileno(m_file), m_fd);
    }
    ~CaptureOutput()
    {
        std::fflush(m_stream);
        dup2(m_saved, m_fd);
        close(m_saved);
        std::fclose(m_file);
    }
    CaptureOutput(const CaptureOutput&) = delete;
    CaptureOutput& operator=(const CaptureOutput&) = delete;

    std::string text()
    {
        std::fflush(m_stream);
        std::string result;
        std::rewind(m_file);
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            result.append(buffer, n);
        return result;
    }

private:
    FILE* m_stream;
    int m_fd;
    int m_saved;
    FILE* m_file;
};

#endif
