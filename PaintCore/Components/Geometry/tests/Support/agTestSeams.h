#pragma once

#include "agStream.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ag_point;

// Puts stream hooks over a byte buffer in place of the library's for its
// lifetime; the stream handle to pass is handle().  Writes append, reads take
// whole items from the read position on.
class agMemoryStream
{
public:
    agMemoryStream();
    explicit agMemoryStream(std::vector<std::uint8_t> bytes);
    ~agMemoryStream();
    agMemoryStream(const agMemoryStream&) = delete;
    agMemoryStream& operator=(const agMemoryStream&) = delete;

    void* handle() { return this; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t position() const { return m_position; }
    // Writes fail once the buffer would pass this many bytes.
    void limitWrites(std::size_t bytes) { m_writeLimit = bytes; }

private:
    static std::size_t read(void* buffer, std::size_t size, std::size_t count, void* stream);
    static std::size_t write(const void* buffer, std::size_t size, std::size_t count, void* stream);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    std::size_t m_writeLimit = SIZE_MAX;
    agReadHook m_savedRead;
    agWriteHook m_savedWrite;
};

// Collects everything printed through the print hook during its lifetime.
class agPrintCapture
{
public:
    agPrintCapture();
    ~agPrintCapture();
    agPrintCapture(const agPrintCapture&) = delete;
    agPrintCapture& operator=(const agPrintCapture&) = delete;

    const std::string& text() const;
    void clear();
};

// A point object with these coordinates (and a box when asked), made as the
// class's create makes it.
ag_point* agMakePoint(std::initializer_list<double> coordinates, bool withBox = false);
