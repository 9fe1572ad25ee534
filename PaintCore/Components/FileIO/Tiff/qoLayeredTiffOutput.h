#pragma once

#include "qoTiffMessages.h"

struct tiff;

// A libtiff handle that writes to a descriptor it does not own (the
// temporary file of an atomic output).  Closing flushes and reports whether
// everything reached the descriptor; the descriptor itself stays open.
class qoLayeredTiffOutput
{
public:
    explicit qoLayeredTiffOutput(int descriptor);
    ~qoLayeredTiffOutput();
    qoLayeredTiffOutput(const qoLayeredTiffOutput&) = delete;
    qoLayeredTiffOutput& operator=(const qoLayeredTiffOutput&) = delete;

    // Where the handle's writes go.
    struct Sink
    {
        int descriptor = -1;
        bool failed = false;
    };

    // Null when the descriptor could not be opened for libtiff.
    tiff* get() const { return m_tiff; }
    // Flushes and closes the handle; false when a write failed.
    bool close();
    qoTiffMessages& messages() { return m_messages; }

private:
    qoTiffMessages m_messages;
    Sink m_sink;
    tiff* m_tiff = nullptr;
};
