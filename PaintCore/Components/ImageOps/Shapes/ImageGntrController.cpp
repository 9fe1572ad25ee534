/*
 * Keeps one texture generator and the last image it made. SetGeneratorType and Copy get generators
 * from the static maker, pass them through adopt, which makes this controller their owner, and
 * mark the controller dirty; GetImage and ClearAll remove the mark. The maker and the customized
 * flag are shared by all controllers.
 */
#include "ImageGntrController.h"

#include <cstring>

#include "PntHost.h"
#include "ilZUZImage.h"

bool ImageGntrController::sm_customized = false;
ImageGntrController::Maker ImageGntrController::sm_maker = nullptr;

namespace {

// What a controller counts for itself beside its generator's memory.
const std::size_t kControllerBytes = 32;

bool sameType(const ImageGenerator& a, const ImageGenerator& b)
{
    return std::strcmp(a.GetTypeName(), b.GetTypeName()) == 0;
}

} // namespace

ImageGntrController::ImageGntrController()
{
    customizeOnce();
}

ImageGntrController::~ImageGntrController()
{
    customizeOnce();
}

void ImageGntrController::customizeOnce()
{
    // A host without a hook has not been asked: a later host still is.
    if (!sm_customized)
        sm_customized = PntHost::CustomizeImageGenerator();
}

void ImageGntrController::SetGeneratorMaker(Maker maker)
{
    sm_maker = maker;
}

void ImageGntrController::adopt(std::unique_ptr<ImageGenerator> generator)
{
    m_generator = std::move(generator);
    if (m_generator)
        m_generator->SetOwner(this);
}

int ImageGntrController::SetGeneratorType(const char* typeName)
{
    customizeOnce();
    // Without a maker or a name the present generator is dropped and none takes its place.
    adopt(sm_maker && typeName ? sm_maker(typeName) : nullptr);
    m_dirty = true;
    return 0;
}

ilZUZImage* ImageGntrController::GetImage(int width, int height)
{
    if (m_generator)
        m_lastImage = m_generator->GetImage(width, height);
    m_dirty = false;
    // The controller keeps its reference; a later GetImage, Copy or ClearAll can release the
    // image.
    return m_lastImage.get();
}

void ImageGntrController::ClearAll()
{
    customizeOnce();
    m_lastImage.reset();
    m_dirty = false;
}

void ImageGntrController::Copy(const ImageGntrController* other)
{
    customizeOnce();
    if (other && other->m_generator) {
        if (!m_generator || !sameType(*m_generator, *other->m_generator))
            adopt(sm_maker ? sm_maker(other->m_generator->GetTypeName()) : nullptr);
        // Tested again because the maker may have returned null or another type, and CopySettings
        // needs the same type.
        if (m_generator && sameType(*m_generator, *other->m_generator)) {
            m_generator->CopySettings(*other->m_generator);
            // A CopySettings that assigns the whole object would bring the other controller's
            // owner along.
            m_generator->SetOwner(this);
        }
    }
    m_lastImage.reset();
    m_dirty = true;
}

bool ImageGntrController::IsDifferent(const ImageGntrController* other) const
{
    if (!other)
        return true;
    // With at least one side null, the pointers are equal only when both are.
    if (!m_generator || !other->m_generator)
        return m_generator.get() != other->m_generator.get();
    if (!sameType(*m_generator, *other->m_generator))
        return true;
    return m_generator->IsDifferent(*other->m_generator);
}

std::size_t ImageGntrController::GetAllocatedBytes() const
{
    return m_generator ? m_generator->GetAllocatedBytes() : 0;
}

std::size_t ImageGntrController::GetBytesUsed() const
{
    return GetAllocatedBytes() + kControllerBytes;
}
