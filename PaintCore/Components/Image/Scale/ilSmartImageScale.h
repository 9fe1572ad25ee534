#pragma once

#include "PolygonShader.h"
#include "ResampleFilter.h"
#include "ilSmartImage.h"
#include "ilStatus.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoReference.h"
#include "qoVector.h"

class ilVQMemoryImg;

// A smart image drawn scaled, rotated and moved into another smart image, into
// a caller's pixel buffer or into a thumbnail, under the image's own transform
// state (ilSmartImage::SetScaleAndRotation and the filter modes).  The
// transform is turned into pairs of source and target triangles, which the
// triangle resampler draws between tiled copies of the images.
//
// These stand above the resampler, which itself stands on the image store, so
// they take the image as their first argument instead of being its members.
// Each returns the first failing status; ilMISSING_TARGET for a missing target
// or buffer.  The integer arguments that follow a target are not used.
namespace ilSmartImageScale {

using Point = ilSmartImage::Point;
using Points = qo::vector<Point>;
using Triangles = qo::vector<PolygonShader::CoordTriangle>;

// Two triangles over the source rectangle, their target corners moved so that
// the transformed rectangle starts at (0, 0).
Triangles getTransformTriangles(ilSmartImage& image, float x, float y, float w, float h, int, int);

// The filter the image's state asks for: the magnify mode when either scale
// exceeds 1, else the minify mode; the stretched cubic sized 5 / scale - 1.
qo::Reference<ResampleFilter> createResampleFilter(ilSmartImage& image);

// Draws the triangles from image (or from source, whose bounds the source
// positions are mapped onto) into target.  With reduce above 1 the triangles
// are drawn at 1 / reduce of the target's resolution and then enlarged.  flag
// goes to the resampler's constructor (wireframe), clip to its boundary.
ilStatus resampleTriangles(ilSmartImage& image, const Triangles& triangles, ilSmartImage* target,
                           ilSmartImage* source, const Points& clip, float reduce, bool flag);
// The same drawing with the choice of how it reaches the target: into the
// target's pages (through pages, as above) or as a tiled drawing copied in;
// both give the same pixels and bounds.
ilStatus resampleTriangles(ilSmartImage& image, const Triangles& triangles, ilSmartImage* target,
                           ilSmartImage* source, const Points& clip, float reduce, bool flag, bool throughPages);

// The source rectangle transformed into target (at the transform's place).
// Nothing is drawn for a rectangle less than a pixel wide or high.
ilStatus getScaleImage(ilSmartImage& image, float x, float y, float w, float h, ilSmartImage* target, int, int,
                       ilSmartImage* source, const Points& clip, float reduce, bool flag);

// The source rectangle transformed into a buffer of width x height pixels of
// the image's channel count, packed rows, the transformed rectangle starting
// at the buffer's first pixel.
ilStatus getScaleTile(ilSmartImage& image, float x, float y, float w, float h, unsigned char* buffer, int width,
                      int height);

// The whole image moved by sourceOffset, transformed, moved by targetOffset and
// clipped to clipBox (grown by reduce + 0.5): drawn into target with its
// smallest corner at (0, 0), placed reporting where that corner lies.
ilStatus getResampleImage(ilSmartImage& image, ilSmartImage* target, const ilTile& clipBox,
                          const Point& sourceOffset, const Point& targetOffset, ilXYobj<ilXYstruct<int>, int>& placed,
                          ilSmartImage* source, float reduce, const Points& clip, bool flag);

// A reduced copy of the whole image in thumbnail (of the image's channel
// count): halved while that stays above the thumbnail's size, then scaled to
// fit.  Sets the image's scale factors and filter modes on the way.
ilStatus CalculateThumbnail(ilSmartImage& image, ilVQMemoryImg* thumbnail);

} // namespace ilSmartImageScale
