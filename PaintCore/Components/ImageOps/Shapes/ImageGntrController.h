#pragma once

#include <cstddef>
#include <memory>

#include "ImageGenerator.h"
#include "qoReference.h"

class ilZUZImage;

// Holds one texture generator of a shape and the texture it made last.  The
// generators come from the host: its image-generator hook, asked once per
// process before the first controller does anything, installs the maker
// that SetGeneratorType calls.  Without a maker, or for a type the maker does
// not know, a controller has no generator and gives no texture.
class ImageGntrController
{
public:
    // Makes a generator of a type name, or null for a type it does not know.
    using Maker = std::unique_ptr<ImageGenerator> (*)(const char* typeName);

    ImageGntrController();
    virtual ~ImageGntrController();
    ImageGntrController(const ImageGntrController&) = delete;
    ImageGntrController& operator=(const ImageGntrController&) = delete;

    // Installed by the host from its image-generator hook; null removes it.
    static void SetGeneratorMaker(Maker maker);

    // A generator of that type from the host's maker replaces the present
    // one (none when the maker has none).  0.
    int SetGeneratorType(const char* typeName);
    // Without a generator the last image (initially none); otherwise the
    // generator's image for the size, which becomes the last image.  The
    // controller is clean afterwards.
    ilZUZImage* GetImage(int width, int height);
    // Drops the last image; clean.
    void ClearAll();
    // Takes over the other's generator settings (making a generator of the
    // other's type when this one has none or one of another type), drops the
    // last image and becomes dirty.
    void Copy(const ImageGntrController* other);
    // True for null; else whether the generators differ in type or settings.
    virtual bool IsDifferent(const ImageGntrController* other) const;
    virtual std::size_t GetBytesUsed() const;
    virtual std::size_t GetAllocatedBytes() const;

    ImageGenerator* GetGenerator() const { return m_generator.get(); }
    // Dirty: the texture must be made anew.
    bool IsDirty() const { return m_dirty; }
    // Called by the generator when its settings change.
    void MarkDirty() { m_dirty = true; }

private:
    // Asks the host's hook to install its generators, once per process.
    static void customizeOnce();
    void adopt(std::unique_ptr<ImageGenerator> generator);

    static bool sm_customized;
    static Maker sm_maker;

    std::unique_ptr<ImageGenerator> m_generator;
    bool m_dirty = true;
    qo::Reference<ilZUZImage> m_lastImage;
};
