#pragma once

#include <cstddef>

#include "qoReference.h"

class ImageGntrController;
class ilZUZImage;

// A texture generator of the host: makes the image a shape's fill or stroke
// lays over the layer, for a given size.  The engine knows generators only
// through this interface; the host makes them (ImageGntrController's maker).
class ImageGenerator
{
public:
    virtual ~ImageGenerator() = default;

    // The name the generator was made for, such as "ImageGeneratorSolid".
    virtual const char* GetTypeName() const = 0;
    // The texture for a width x height box, its origin at (0, 0); null when
    // there is none.
    virtual qo::Reference<ilZUZImage> GetImage(int width, int height) = 0;
    // Takes over the settings of a generator of the same type name.
    virtual void CopySettings(const ImageGenerator& other) = 0;
    // Whether the settings differ from those of a generator of the same type.
    virtual bool IsDifferent(const ImageGenerator& other) const = 0;
    virtual std::size_t GetAllocatedBytes() const = 0;

    // The controller that holds the generator (not counted); told when the
    // settings change, so that the texture is made anew.
    void SetOwner(ImageGntrController* owner) { m_owner = owner; }
    ImageGntrController* GetOwner() const { return m_owner; }

private:
    ImageGntrController* m_owner = nullptr;
};
