/*
 * Moves flat images between files and premultiplied memory images. Reading loads the whole file,
 * finds the format from its content, then either asks for the size alone or decodes the pixels,
 * brings their alpha into the memory form and fills in the metadata. Writing goes through an
 * atomic output that is opened only after the image and type are accepted, and is then committed
 * or discarded as a whole.
 */
#include "qoQuickTimeImageIO.h"

#include "qoAtomicOutputFile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageCodec.h"
#include "qoPathText.h"

namespace {

using qoImageCodec::Bytes;
using qoImageCodec::Format;

constexpr double kDefaultResolution = 72;

// The file name plays no part here: a PNG named walk.bmp is still decoded as PNG. Content that
// matches no format gives false and leaves out as it was.
bool decode(const Bytes& bytes, qoImageCodec::Decoded& out)
{
    switch (qoImageCodec::sniff(bytes.data(), bytes.size())) {
    case Format::kPNG:
        return qoImageCodec::decodePNG(bytes, out);
    case Format::kJPEG:
        return qoImageCodec::decodeJPEG(bytes, out);
    case Format::kGIF:
        return qoImageCodec::decodeGIF(bytes, out);
    case Format::kBMP:
        return qoImageCodec::decodeBMP(bytes, out);
    case Format::kTIFF:
        return qoImageCodec::decodeTIFF(bytes, out);
    case Format::kUnknown:
        break;
    }
    return false;
}

// Must list the same formats as decode(), or a file could open and yet have no known size.
bool readSize(const Bytes& bytes, int& width, int& height)
{
    switch (qoImageCodec::sniff(bytes.data(), bytes.size())) {
    case Format::kPNG:
        return qoImageCodec::sizePNG(bytes, width, height);
    case Format::kJPEG:
        return qoImageCodec::sizeJPEG(bytes, width, height);
    case Format::kGIF:
        return qoImageCodec::sizeGIF(bytes, width, height);
    case Format::kBMP:
        return qoImageCodec::sizeBMP(bytes, width, height);
    case Format::kTIFF:
        return qoImageCodec::sizeTIFF(bytes, width, height);
    case Format::kUnknown:
        break;
    }
    return false;
}

} // namespace

qoQuickTimeImageIO::qoQuickTimeImageIO()
{
    for (const wchar_t* ext : {L".bmp", L".jpeg", L".gif", L".png", L".tiff"})
        m_readExtensions.append(qoString::IString(ext));
    for (const wchar_t* ext : {L".bmp", L".jpeg", L".png", L".tiff"})
        m_writeExtensions.append(qoString::IString(ext));
}

bool qoQuickTimeImageIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    // Set before the size is read, so the layer count is 1 even when the call returns false.
    metadata.m_layerCount = 1;
    int width = 0, height = 0;
    if (!getImageDimension(context.m_filename.path, width, height))
        return false;
    metadata.m_width = width;
    metadata.m_height = height;
    return true;
}

bool qoQuickTimeImageIO::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    return getImageDimension(file.path, width, height);
}

bool qoQuickTimeImageIO::readFlattenedImage(qoFileIOContext& context)
{
    context.m_image = toIlVQMemoryImg(context.m_filename.path, context.m_metadata);
    return context.m_image.get() != nullptr;
}

bool qoQuickTimeImageIO::getImageDimension(const qoString::IString& path, int& width, int& height)
{
    Bytes bytes;
    // The size is read into locals and handed over only after success, which is what keeps the
    // caller's values intact on failure.
    int w = 0, h = 0;
    if (!qoImageCodec::readFile(qoOS::toUTF8(path).c_str(), bytes) || !readSize(bytes, w, h))
        return false;
    width = w;
    height = h;
    return true;
}

qo::Reference<ilVQMemoryImg> qoQuickTimeImageIO::toIlVQMemoryImg(const qoString::IString& path,
                                                                 qoFileMetadata* metadata)
{
    Bytes bytes;
    qoImageCodec::Decoded decoded;
    if (!qoImageCodec::readFile(qoOS::toUTF8(path).c_str(), bytes) || !decode(bytes, decoded))
        return nullptr;
    // Drops the file's bytes once the pixels exist, so that a large file is not held in memory
    // through the steps below.
    bytes = Bytes();

    // Opaque images skip both branches, since alpha 255 leaves colour unchanged. Otherwise a
    // straight 200 at alpha 128 becomes about 100.
    if (decoded.straightAlpha && !decoded.opaque) {
        // Files store straight colour; the image store's pixels carry colour
        // premultiplied by alpha.
        qoImageCodec::premultiply(*decoded.image);
    } else if (!decoded.opaque) {
        // Associated alpha from a file can still hold colour above alpha.
        decoded.image->ForceAlphaValid();
    }
    if (metadata) {
        // The counts are swapped into a default object which then replaces the caller's, so a
        // field added to the struct later is reset without a change here.
        qoFileMetadata fresh;
        fresh.m_blendModeCounts.swap(metadata->m_blendModeCounts);
        *metadata = std::move(fresh);
        // Both axes must be positive to count as stated: a file giving 300 by 0 is recorded as 72
        // by 72.
        const bool stated = decoded.xResolution > 0 && decoded.yResolution > 0;
        metadata->m_xResolution = float(stated ? decoded.xResolution : kDefaultResolution);
        metadata->m_yResolution = float(stated ? decoded.yResolution : kDefaultResolution);
        metadata->m_resolutionUnit = 2;
    }
    return decoded.image;
}

bool qoQuickTimeImageIO::saveImage(const qoString::IString& path, ilVQMemoryImg* image, unsigned int,
                                   FileType type, void*, qoFileMetadata*)
{
    // These checks come before the output is opened, so a refused image or type never reaches the
    // destination. Refusing kGIF here means its case in the switch below is there only to complete
    // the enum.
    if (!image || !image->getData() || image->getNumChans() != 4 || image->getWidth() <= 0 ||
        image->getHeight() <= 0 || type == kGIF || type > kPNG)
        return false;
    qoAtomicOutputFile output{qoOS::Filename(path)};
    if (!output.open())
        return false;
    qoImageCodec::RowSource source(image);
    bool written = false;
    switch (type) {
    case kTIFF:
        written = qoImageCodec::encodeTIFF(output, source);
        break;
    case kBMP:
        written = qoImageCodec::encodeBMP(output.stream(), source);
        break;
    case kJPEG:
        written = qoImageCodec::encodeJPEG(output.stream(), source, kJPEGQuality);
        break;
    case kPNG:
        written = qoImageCodec::encodePNG(output.stream(), source);
        break;
    case kGIF:
        break;
    }
    if (!written) {
        output.discard();
        return false;
    }
    // The result is that of the commit: encoding can succeed and the save still fail when the file
    // is put in place.
    return output.commit();
}
