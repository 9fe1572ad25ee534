#include "qoLayeredTiffOutput.h"

#include <tiffio.h>
#include <unistd.h>

#include <cerrno>

namespace {

using Sink = qoLayeredTiffOutput::Sink;

tmsize_t readNothing(thandle_t, void*, tmsize_t) { return 0; }

tmsize_t writeAll(thandle_t handle, void* data, tmsize_t size)
{
    const Sink* sink = static_cast<const Sink*>(handle);
    const char* at = static_cast<const char*>(data);
    tmsize_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(sink->descriptor, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            static_cast<Sink*>(handle)->failed = true;
            return -1;
        }
        at += n;
        left -= n;
    }
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    const off_t at = ::lseek(static_cast<Sink*>(handle)->descriptor, off_t(offset), whence);
    return at < 0 ? toff_t(-1) : toff_t(at);
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle)
{
    const int descriptor = static_cast<Sink*>(handle)->descriptor;
    const off_t here = ::lseek(descriptor, 0, SEEK_CUR);
    const off_t end = ::lseek(descriptor, 0, SEEK_END);
    ::lseek(descriptor, here, SEEK_SET);
    return end < 0 ? 0 : toff_t(end);
}

int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

} // namespace

qoLayeredTiffOutput::qoLayeredTiffOutput(int descriptor)
{
    m_sink.descriptor = descriptor;
    if (descriptor < 0)
        return;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    m_messages.install(options);
    m_tiff = TIFFClientOpenExt("layered TIFF", "w", static_cast<thandle_t>(&m_sink), readNothing, writeAll, seekTo,
                               closeNothing, sizeOf, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
}

qoLayeredTiffOutput::~qoLayeredTiffOutput() { close(); }

bool qoLayeredTiffOutput::close()
{
    if (!m_tiff)
        return false;
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    return flushed && !m_sink.failed;
}
