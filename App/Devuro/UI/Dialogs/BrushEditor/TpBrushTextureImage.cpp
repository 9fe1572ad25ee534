/*
 * Turns a picture file into pixels a brush can use, in two independent steps. Loading checks the
 * declared size, decodes, then checks the result against the declaration, and reports each failure
 * itself, so callers only test for null. Normalising scales and pads, and fails silently.
 */
#include "TpBrushTextureImage.h"

#include <algorithm>
#include <cstring>

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpDevuroWindowController.h"
#include "qoAlertMessage.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"

void TpBrushTextureImage::showOpenFailure(const qoString::IString& path)
{
    qoString::IString details;
    const qoString::IString title = TpDevuroWindowController::getMessageForFailureToOpen(path, details);
    qoAlertMessage::showMessageDialog(title, details, qoAlertMessage::kInformation, qoAlertMessage::kOKOnly,
                                      qoAlertMessage::kOK, qoString::IString());
}

qo::Reference<ilVQMemoryImg> TpBrushTextureImage::load(const qoString::IString& path)
{
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    context.m_workingPath = TpDevuroDocument::GetWorkingPath();
    qoFileMetadata metadata;
    qoImageFileManager* files = qoImageFileManager::makeMeTheOne();
    // The size is read and bounded before decoding, so an oversized picture never reaches
    // openFlattenedImageFile.
    const bool sized = files->getFileMetadata(context, metadata) &&
                       PaintCore.isValidSize(metadata.m_width, metadata.m_height) &&
                       metadata.m_width <= kMaxPictureSide && metadata.m_height <= kMaxPictureSide;
    if (!sized || !files->openFlattenedImageFile(context) || !context.m_image) {
        showOpenFailure(path);
        return nullptr;
    }
    const qo::Reference<ilVQMemoryImg> image = context.m_image;
    const ilSize size = image->getSize();
    if (size.x != metadata.m_width || size.y != metadata.m_height || size.c != 4) {
        showOpenFailure(path);
        return nullptr;
    }
    return image;
}

qo::Reference<ilVQMemoryImg> TpBrushTextureImage::normalise(ilVQMemoryImg* image)
{
    if (!image)
        return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    // A square already within limits is returned as the same image, not a copy.
    if (w == h && w >= kMinTextureSide && w <= kMaxTextureSide)
        return image;
    const int longer = std::max(w, h);
    qo::Reference<ilVQMemoryImg> scaled = image;
    float factor = 1;
    // A 4096 x 2048 picture gets factor 0.25 and becomes 1024 x 512; 8 x 4 gets factor 2 and
    // becomes 16 x 8. A 100 x 50 picture keeps factor 1 and is only padded.
    if (longer > kMaxTextureSide)
        factor = float(kMaxTextureSide) / float(longer);
    else if (longer < kMinTextureSide)
        factor = float(kMinTextureSide) / float(longer);
    if (factor != 1) {
        scaled = ScaleImageBilinear(image, factor, factor);
        if (!scaled)
            return nullptr;
    }
    const int sw = scaled->getWidth(), sh = scaled->getHeight();
    if (sw == sh)
        return scaled;
    const int side = std::max(sw, sh);
    qo::Reference<ilVQMemoryImg> square(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    uint8_t* to = square->getData();
    const uint8_t* from = scaled->getData();
    if (!to || !from)
        return nullptr;
    // For 1024 x 512 this gives left 0 and bottom 256. The row copy below assumes four bytes per
    // pixel and rows without padding, so the input must have that layout.
    const int left = (side - sw) / 2, bottom = (side - sh) / 2;
    for (int row = 0; row < sh; ++row)
        std::memcpy(to + 4 * (size_t(row + bottom) * side + left), from + 4 * size_t(row) * sw, 4 * size_t(sw));
    return square;
}
