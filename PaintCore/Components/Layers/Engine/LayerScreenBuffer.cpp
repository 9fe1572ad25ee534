/*
 * Keeps one zero-filled pixel buffer of the display's size in sm_shared. Ensure makes it only when
 * missing, MatchDisplay also when either side differs, and both leave the making to Renew.
 */
#include "LayerScreenBuffer.h"

#include <new>

#include "PntHost.h"

qo::Reference<LayerScreenBuffer> LayerScreenBuffer::sm_shared;

LayerScreenBuffer::LayerScreenBuffer(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::uint32_t*>(std::calloc(size_t(width) * size_t(height), sizeof(std::uint32_t))))
{
    if (!m_pixels)
        throw std::bad_alloc();
}

LayerScreenBuffer* LayerScreenBuffer::Renew()
{
    int width = 0, height = 0;
    PntHost::GetDisplaySize(width, height);
    // The new buffer is made before the assignment releases the old one, so a failed allocation
    // leaves sm_shared unchanged.
    sm_shared = width > 0 && height > 0 ? new LayerScreenBuffer(width, height) : nullptr;
    return sm_shared.get();
}

LayerScreenBuffer* LayerScreenBuffer::Ensure()
{
    return sm_shared ? sm_shared.get() : Renew();
}

LayerScreenBuffer* LayerScreenBuffer::MatchDisplay()
{
    int width = 0, height = 0;
    PntHost::GetDisplaySize(width, height);
    if (sm_shared && sm_shared->m_width == width && sm_shared->m_height == height)
        return sm_shared.get();
    return Renew();
}
