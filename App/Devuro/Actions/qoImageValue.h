#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoValue.h"

// An image value, stored in a recording as a file beside it.  It shares the
// image (which may be null).
class qoImageValue : public qoValue
{
public:
    explicit qoImageValue(ilVQMemoryImg* image);

    ilVQMemoryImg* image() const { return m_image.get(); }

    // "qoImageValue image=%p {width=%d height=%d}".
    qoString::IString stringValue() const override;

private:
    qo::Reference<ilVQMemoryImg> m_image;
};
