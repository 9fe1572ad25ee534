/*
 * Connects the IFF readers to the image file framework: the constructor registers the extension,
 * and requests for the size or the picture go on to qoIFFUtils, whose failures come back as false.
 */
#include "qoIffFileIO.h"

#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoIFFUtils.h"

qoIffFileIO::qoIffFileIO()
{
    m_readFilters.append(qoString::IString(L"IFF Files (*.iff)|*.iff|"));
    m_readExtensions.append(qoString::IString(L".iff"));
}

bool qoIffFileIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    int width = 0, height = 0;
    if (!qoIFFUtils::getImageSize(context.m_filename, width, height))
        return false;
    metadata.m_width = width;
    metadata.m_height = height;
    metadata.m_layerCount = 1;
    return true;
}

bool qoIffFileIO::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    return qoIFFUtils::getImageSize(file, width, height);
}

bool qoIffFileIO::readFlattenedImage(qoFileIOContext& context)
{
    context.m_image = qoIFFUtils::openImg(context.m_filename);
    // An empty reference means the read failed; by then it has replaced the context's earlier
    // image.
    return context.m_image.get() != nullptr;
}
