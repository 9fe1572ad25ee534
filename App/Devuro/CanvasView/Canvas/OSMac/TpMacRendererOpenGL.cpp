/*
 * Supplies the platform's answers to the OpenGL renderer: the tiles that bound the view and the
 * frame buffer, both taken from the current viewer parameters, and the pixel layout.
 */
#include "TpMacRendererOpenGL.h"

#include <GL/gl.h>

#include "TpNativeCanvasView.h"
#include "ViewerParms.h"

#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

ilTile TpMacRendererOpenGL::viewBound()
{
    const ViewerParms* parms = viewerParms();
    // The cast is unchecked, so m_nativeView must really point to a TpNativeCanvasView.
    const auto* view = parms ? static_cast<const TpNativeCanvasView*>(parms->m_nativeView) : nullptr;
    if (!view)
        return ilTile();
    return ilTile(0, 0, 0, view->widthInPixel(), view->heightInPixel(), 1);
}

ilTile TpMacRendererOpenGL::vfbTile()
{
    const ViewerParms* parms = viewerParms();
    if (!parms || !parms->m_vfbParms.m_image)
        return ilTile();
    const ilSize size = parms->m_vfbParms.m_image->getSize();
    return ilTile(parms->m_vfbParms.m_originX, parms->m_vfbParms.m_originY, 0, size.x, size.y, 1);
}

unsigned TpMacRendererOpenGL::pixelFormat() const
{
    return GL_RGBA;
}

unsigned TpMacRendererOpenGL::pixelType() const
{
    // With GL_RGBA this puts red in the lowest byte of a 32-bit word, which is R, G, B, A in
    // little-endian memory.
    return GL_UNSIGNED_INT_8_8_8_8_REV;
}

std::unique_ptr<TpRenderer> TpMacRendererFactory::createRenderer()
{
    return std::make_unique<TpMacRendererOpenGL>();
}

TpRendererFactory& TpRendererFactory::theOne()
{
    static TpMacRendererFactory factory;
    return factory;
}
