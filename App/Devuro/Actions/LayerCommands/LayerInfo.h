#pragma once

#include <utility>

#include "ilSmartImage.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// What the warp's undo state keeps of one warped layer: private copies of
// the two images the warp engine holds for it (the layer as the warp began,
// the last warped pixels); either may be absent.  Shared by the states that
// hold it; the copies go with the last of them.
class LayerInfo : public qo::ReferenceCount
{
public:
    LayerInfo(qo::Reference<ilSmartImage> source, qo::Reference<ilSmartImage> result)
        : m_source(std::move(source)), m_result(std::move(result))
    {
    }

    qo::Reference<ilSmartImage> m_source;
    qo::Reference<ilSmartImage> m_result;
};
