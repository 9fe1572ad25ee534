#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The dotted line that joins a stop to its delete button: a square picture
// with a vertical line through its middle, shared by the gradient's stops,
// which turn it to the gradient's direction.  Counted; main thread only.
class TpColorManipulatorConnectLine : public qo::ReferenceCount
{
public:
    // The side in points; twice as many pixels on a high-resolution view.
    static constexpr int kSide = 29;

    TpColorManipulatorConnectLine() { render(); }

    void render();
    ilVQMemoryImg* image() const { return m_image.get(); }

private:
    qo::Reference<ilVQMemoryImg> m_image;
};
