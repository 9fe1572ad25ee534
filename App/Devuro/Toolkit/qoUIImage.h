#pragma once

#include "qoReference.h"
#include "qoUIEntity.h"
#include "ilVQMemoryImg.h"

namespace qoUI {

// The toolkit's image: a flat memory image of 8-bit RGBA pixels, rows from the
// bottom, with the display scale factor it was made for (2 for high-density
// screens).
class Image : public Entity
{
public:
    Image(ilVQMemoryImg* memImg, float scaleFactor);
    ~Image() override;

    ilVQMemoryImg* memImg() const { return m_memImg.get(); }
    float scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float f) { m_scaleFactor = f; }

    // In pixels; 0 without a memory image.
    int width() const;
    int height() const;

private:
    qo::Reference<ilVQMemoryImg> m_memImg;
    float m_scaleFactor;
};

} // namespace qoUI
