#include "qoLayeredTiffInput.h"

#include <tiffio.h>

#include "qoLayeredTiffIO.h"

qoLayeredTiffInput::qoLayeredTiffInput(const char* path)
{
    if (!path)
        return;
    qoLayeredTiffIO::initTiffLib();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    m_messages.install(options);
    m_tiff = TIFFOpenExt(path, "r", options);
    TIFFOpenOptionsFree(options);
}

void qoLayeredTiffInput::close()
{
    if (m_tiff)
        TIFFClose(m_tiff);
    m_tiff = nullptr;
}
