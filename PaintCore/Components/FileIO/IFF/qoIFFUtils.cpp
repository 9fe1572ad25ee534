/*
 * Reads IFF images through the IL calls: one function decodes each row into a new RGBA memory
 * image, the other stops once the size is known. Both hold the open file in an owner that closes
 * it on every return.
 */
#include "qoIFFUtils.h"

#include <memory>

#include "ILImageFile.h"
#include "qoFilename.h"
#include "qoPathText.h"

namespace {

struct CloseImage
{
    void operator()(ILfile* image) const { ILclose(image); }
};
using ImageFile = std::unique_ptr<ILfile, CloseImage>;

} // namespace

qo::Reference<ilVQMemoryImg> qoIFFUtils::openImg(const qoOS::Filename& file)
{
    ImageFile image(ILopenRead(qoOS::toUTF8(file.path).c_str()));
    int width = 0, height = 0;
    if (!image || FLerror() != 0 || ILgetsize(image.get(), &width, &height) != 0)
        return nullptr;
    ILctrl(image.get(), IL_OPT_PACKED, false);
    ILctrl(image.get(), IL_OPT_16BIT, false);
    ILsetbpp(image.get(), 1);
    if (FLerror() != 0)
        return nullptr;

    qo::Reference<ilVQMemoryImg> result(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* pixels = result->getData();
    if (!pixels)
        return nullptr;
    // The offset is counted in size_t because int is too small for big images: 30000 by 30000
    // pixels take 3.6 billion bytes.
    const size_t rowBytes = size_t(width) * 4;
    for (int row = 0; row < height; ++row) {
        if (ILreadline(image.get(), pixels + rowBytes * size_t(row), nullptr) != 0)
            return nullptr;
    }
    // The rows are taken as blue, green, red, alpha, while callers are promised RGBA.
    result->SwapBGRAToRGBA();
    result->ForceAlphaValid();
    return result;
}

bool qoIFFUtils::getImageSize(const qoOS::Filename& file, int& width, int& height)
{
    ImageFile image(ILopenRead(qoOS::toUTF8(file.path).c_str()));
    int w = 0, h = 0;
    if (!image || ILgetsize(image.get(), &w, &h) != 0)
        return false;
    width = w;
    height = h;
    return true;
}
