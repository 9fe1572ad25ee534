#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "qoReference.h"
#include "qoReferenceCount.h"

// The pixel memory shared by every stack for frame-buffer work when the
// caller supplies none: display width times height 32-bit pixels, zero-filled
// when made.  Counted, because a display-size change frees the shared buffer
// and makes it anew while other stacks still draw through images over the
// old one: each such image holds a reference, so the old memory lives until
// its last user has moved over to the new buffer.
class LayerScreenBuffer : public qo::ReferenceCount
{
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t* pixels() { return m_pixels.get(); }

    // The buffer made last; null before the first.
    static LayerScreenBuffer* Shared() { return sm_shared.get(); }
    // The shared buffer, made at the host's display size when there is none.
    static LayerScreenBuffer* Ensure();
    // The shared buffer after comparing it with the display size: made anew
    // when the size differs.
    static LayerScreenBuffer* MatchDisplay();
    // Frees the shared buffer and makes it anew at the display size; none
    // for a display of no pixels.
    static LayerScreenBuffer* Renew();

private:
    LayerScreenBuffer(int width, int height);

    struct Free {
        void operator()(std::uint32_t* pixels) const { std::free(pixels); }
    };

    int m_width;
    int m_height;
    // From calloc: a buffer this large comes as fresh zero pages, which
    // nothing has to write until they are drawn on.
    std::unique_ptr<std::uint32_t, Free> m_pixels;

    static qo::Reference<LayerScreenBuffer> sm_shared;
};
