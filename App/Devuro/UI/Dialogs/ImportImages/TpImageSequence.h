#pragma once

#include <vector>

#include "qoIString.h"

// Numbered image files ("shot_0007.png", "shot_0008.png", ...) and the
// fitting of an image's size into a frame, for the import of images as
// flipbook frames.
namespace TpImageSequence {

// The most digits read as a frame number: more could overflow 64 bits, and
// such a run (a time stamp, a hash) is no frame number.
constexpr size_t kMostDigits = 18;

// The name of path without folder and extension, split into the text before
// its trailing digits and those digits.  Either is left as it was when the
// name has no such part.
void splitFileName(const qoString::IString& path, qoString::IString& prefix, qoString::IString& number);
// path, then the files of its folder with its extension and prefix numbered
// on from its number, one by one up to the first missing number.  A number
// of more than kMostDigits digits starts or continues no sequence.  The
// folder's names are taken as its bytes, whatever their encoding; one the
// program's text cannot hold is left out.
void findImageSequenceFiles(const qoString::IString& path, std::vector<qoString::IString>& files);
// Scales width and height, proportionally and rounded, to fit within the
// bounds: true when they changed.
bool constraintSize(int& width, int& height, int maxWidth, int maxHeight);

} // namespace TpImageSequence
