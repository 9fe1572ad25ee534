#pragma once

#include <memory>

#include <QTimer>

#include "TpMacGLView.h"
#include "TpNativeCanvasView.h"
#include "qoReference.h"

class TpImageColorController;
class TpImageColorPreviewGenerator;
class TpLayerStackFrame;
class TpRenderer;
class ilVQMemoryImg;

// The colour dialog's live picture of the document as adjusted: an engine
// layer stack of its own whose one layer the preview generator fills, with a
// frame buffer of the view's pixel size (made anew on resize), drawn by the
// stack's viewer.  A value change only marks an update; the 50 ms timer
// renders at most one preview per tick.  The stack goes with the view.
// Main thread only.
class TpCocoaImageColorPreview : public TpMacGLView, public TpNativeCanvasView
{
public:
    static const int kUpdateMilliseconds = 50;

    // Mirrors the current document at the given size in points.
    TpCocoaImageColorPreview(TpImageColorController& controller, const QSize& size, QWidget* parent = nullptr);
    ~TpCocoaImageColorPreview() override;

    void updatePreview() { m_needUpdate = true; }
    // After an Apply: the adjusted layer becomes the base.
    void updateCurrentLayer();
    void setUpdatesEnabled(bool enabled);
    // One tick of the timer; tests call it on their own clock.
    void onUpdateTimer();

    int layerStack() const { return m_lsh; }
    int previewsGenerated() const { return m_previews; }
    bool isUpdating() const { return m_updateTimer.isActive(); }
    // The frame buffer handed to the engine, in pixels.
    QSize frameBufferSize() const { return m_frameBufferSize; }

    // ---- the viewer's redraws -------------------------------------------------
    void damageRegion(const ilTile& tile, bool now) override;
    int widthInPixel() const override;
    int heightInPixel() const override;

protected:
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setupLayerStack();
    // A frame buffer of the view's pixel size; whether it was made anew.
    bool sizeFrameBuffer();
    // The buffer and the generator follow the view's pixel size.
    void fitToPixels();

    std::unique_ptr<TpImageColorPreviewGenerator> m_generator;
    int m_lsh = -1;
    // The engine draws into the buffer by its address: it lives as long as
    // it is handed out.
    qo::Reference<ilVQMemoryImg> m_frameBuffer;
    QSize m_frameBufferSize;
    bool m_isDrawBlocked = false;
    bool m_needUpdate = false;
    int m_previews = 0;
    QTimer m_updateTimer;
    std::unique_ptr<TpRenderer> m_renderer;
    std::unique_ptr<TpLayerStackFrame> m_frame;
};
