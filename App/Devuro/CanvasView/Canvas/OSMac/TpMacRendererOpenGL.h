#pragma once

#include "TpRenderer.h"

// The renderer of the Qt canvas views: the frame's bound is the native view's
// size in pixels, and images are read as bytes R, G, B, A.
class TpMacRendererOpenGL : public TpRendererOpenGL
{
protected:
    // Empty without a native view.
    ilTile viewBound() override;
    // The frame buffer's origin and size; empty without its image.
    ilTile vfbTile() override;
    unsigned pixelFormat() const override;
    unsigned pixelType() const override;
};

class TpMacRendererFactory : public TpRendererFactory
{
public:
    std::unique_ptr<TpRenderer> createRenderer() override;
};
