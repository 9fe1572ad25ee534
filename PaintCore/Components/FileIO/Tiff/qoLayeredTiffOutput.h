#pragma once

#include "qoTiffMessages.h"

class qoAtomicOutputFile;
struct tiff;

// A libtiff handle that writes into an atomic output it does not own.
// Closing flushes and reports whether everything reached the output; the
// output itself stays open for its commit.
class qoLayeredTiffOutput
{
public:
    explicit qoLayeredTiffOutput(qoAtomicOutputFile& output);
    ~qoLayeredTiffOutput();
    qoLayeredTiffOutput(const qoLayeredTiffOutput&) = delete;
    qoLayeredTiffOutput& operator=(const qoLayeredTiffOutput&) = delete;

    // Null when libtiff could not start the file.
    tiff* get() const { return m_tiff; }
    // Flushes and closes the handle; false when a write failed.
    bool close();
    qoTiffMessages& messages() { return m_messages; }

private:
    qoTiffMessages m_messages;
    qoAtomicOutputFile& m_output;
    tiff* m_tiff = nullptr;
};
