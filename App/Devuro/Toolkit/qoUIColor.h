#pragma once

#include <memory>

#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIValueArray.h"

namespace qoUI {

// A colour of four components, red, green, blue and alpha, shared through
// qo::Reference.  The toolkit's colours hold ints 0 to 255 (255 alpha is
// opaque, colour premultiplied); the values are kept as given, unclamped.
class Color : public qo::ReferenceCount
{
public:
    // values must not be null.
    explicit Color(std::unique_ptr<IValueArray> values);
    ~Color() override;

    static qo::Reference<Color> fromRGBA(int r, int g, int b, int a);

    const IValueArray& values() const { return *m_values; }
    IValueArray& values() { return *m_values; }

private:
    std::unique_ptr<IValueArray> m_values;
};

} // namespace qoUI
