#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

namespace qoOS {
class Filename;
}

// IFF images as flat memory images: 8-bit RGBA, colour clamped to alpha,
// file row 0 as image row 0.
namespace qoIFFUtils {

// Empty on any failure.
qo::Reference<ilVQMemoryImg> openImg(const qoOS::Filename& file);
// True when the file opened and its header gave the size.
bool getImageSize(const qoOS::Filename& file, int& width, int& height);

} // namespace qoIFFUtils
