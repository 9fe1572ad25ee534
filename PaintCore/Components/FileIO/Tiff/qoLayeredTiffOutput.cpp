/*
 * Lets libtiff write a TIFF into a qoAtomicOutputFile, which travels as the opaque client handle
 * that the callbacks cast back. The output must outlive this object, since the destructor may
 * still flush through it.
 */
#include "qoLayeredTiffOutput.h"

#include <tiffio.h>

#include <cstdint>

#include "qoAtomicOutputFile.h"

namespace {

qoAtomicOutputFile& outputOf(thandle_t handle) { return *static_cast<qoAtomicOutputFile*>(handle); }

tmsize_t readBack(thandle_t handle, void* data, tmsize_t size)
{
    return tmsize_t(outputOf(handle).read(data, size_t(size)));
}

tmsize_t writeAll(thandle_t handle, void* data, tmsize_t size)
{
    // libtiff expects a byte count, so success reports the full size and failure -1.
    return outputOf(handle).write(data, size_t(size)) ? size : -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    const std::int64_t at = outputOf(handle).seek(std::int64_t(offset), whence);
    return at < 0 ? toff_t(-1) : toff_t(at);
}

// TIFFClose calls this; doing nothing leaves the output open for its owner.
int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return toff_t(outputOf(handle).size()); }

// Returning 0 says that no mapping is available, so libtiff uses readBack instead.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

} // namespace

qoLayeredTiffOutput::qoLayeredTiffOutput(qoAtomicOutputFile& output) : m_output(output)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    m_messages.install(options);
    m_tiff = TIFFClientOpenExt("layered TIFF", "w", static_cast<thandle_t>(&m_output), readBack, writeAll, seekTo,
                               closeNothing, sizeOf, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
}

qoLayeredTiffOutput::~qoLayeredTiffOutput() { close(); }

bool qoLayeredTiffOutput::close()
{
    if (!m_tiff)
        return false;
    // Flushed separately because TIFFClose returns no result.
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    return flushed && !m_output.failed();
}
