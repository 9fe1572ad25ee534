#pragma once

#include "LayerStackTransform.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

// The virtual frame buffer of a canvas view: an image at canvas resolution
// covering the part of the canvas the view shows, used while the view draws
// through it.  A plain value; copies share the image.
struct TpVFBParms
{
    qo::Reference<ilVQMemoryImg> m_image;
    // Where the buffer lies in the transformed canvas.
    int m_originX = 0;
    int m_originY = 0;
    // The visible canvas region, in layer-stack coordinates.
    ilTile m_tile;
    // The view transform the buffer was made for.
    LayerStackTransform m_transform;
    bool m_valid = true;

    void setValid(bool valid) { m_valid = valid; }
    // Both valid, with equal origins and tiles (origin and extent); images
    // and transforms are not compared.
    bool operator==(const TpVFBParms& other) const;
    bool operator!=(const TpVFBParms& other) const { return !(*this == other); }
};

// The parameter record of a canvas view.  The canvas view makes it; the
// engine hands it to the host (viewer allocation and resizing) and copies it
// with the stacks of a flipbook, and reads no field.  Copies share the images.
struct ViewerParms
{
    // Copied with the rest; nothing reads it.
    bool m_flag = false;
    // The image the engine composites the stack into: 4 channels of 8 bits.
    qo::Reference<ilVQMemoryImg> m_canvasImage;
    // The host's native view, opaque here.
    void* m_nativeView = nullptr;
    TpVFBParms m_vfbParms;
    // The view's size in pixels.
    int m_viewWidth = 1;
    int m_viewHeight = 1;
    // The host viewer made for these parameters; null until one is.
    void* m_viewer = nullptr;
};
