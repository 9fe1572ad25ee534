#pragma once

#include "TpLSVBase.h"

// The viewer with the user-interface images that the frame draws over the
// canvas and its overlays: a free overlay image, the puck with its outline,
// and the brush-resize and colour pads (kept for their owners, not drawn
// here).  Every image is held by reference.
class TpLayerStackView : public TpLSVBase
{
public:
    // Redraws the area the previous image left (at the next display) and the
    // area of the new one (at once).
    void setUIOverlay(ilVQMemoryImg* image, const Offset& position) override;
    // Stored; nothing is redrawn.
    void SetPuckImg(ilVQMemoryImg* image) override;
    void SetPuckOutlineImg(ilVQMemoryImg* image) override;
    void SetBrushResizePadImage(ilVQMemoryImg* image) override;
    void SetColorPadImage(ilVQMemoryImg* image) override;
    void SetPuckPosition(int x, int y) override;
    // While blocked, redraws wait for the view's next display.
    void blockRedraw(bool block) override;
    bool isRedrawBlocked() const override;

    // The controls over the canvas belong to the view, not to a document:
    // the viewer of the document shown next takes the overlays, the free
    // overlay image, the puck and the pads' images from this one.
    void handOverControlsTo(TpLayerStackView& viewer);

    ilVQMemoryImg* uiOverlay() const { return m_uiOverlay.get(); }
    const Offset& uiOverlayPosition() const { return m_uiOverlayPosition; }
    ilVQMemoryImg* puckImage() const { return m_puck.get(); }
    ilVQMemoryImg* puckOutlineImage() const { return m_puckOutline.get(); }
    ilVQMemoryImg* brushResizePadImage() const { return m_brushResizePad.get(); }
    ilVQMemoryImg* colorPadImage() const { return m_colorPad.get(); }
    const Offset& puckPosition() const { return m_puckPosition; }

    // The engine timer that steps the selection's marching ants; 0 for none.
    int selectionAntsTimerId() const { return m_selectionAntsTimerId; }
    void setSelectionAntsTimerId(int id) { m_selectionAntsTimerId = id; }

    // The engine index of the layer stack the view shows.
    int GetLayerStackHandle() const { return m_layerStack; }

protected:
    explicit TpLayerStackView(int stack) : m_layerStack(stack) {}

private:
    int m_layerStack;
    qo::Reference<ilVQMemoryImg> m_uiOverlay;
    Offset m_uiOverlayPosition;
    qo::Reference<ilVQMemoryImg> m_puck;
    qo::Reference<ilVQMemoryImg> m_puckOutline;
    Offset m_puckPosition;
    qo::Reference<ilVQMemoryImg> m_brushResizePad;
    qo::Reference<ilVQMemoryImg> m_colorPad;
    bool m_redrawBlocked = false;
    int m_selectionAntsTimerId = 0;
};
