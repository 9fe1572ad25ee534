#pragma once

#include <memory>

#include <QTimer>

#include "TpMacGLView.h"
#include "TpNativeCanvasView.h"

class TpLayerStackFrame;
class TpRenderer;
class ilZUZImage;

// A paint view of its own, apart from the main canvas: its own engine layer
// stack with one layer over a near-white background, a frame buffer of the
// view's size and a 10 ms timer for the engine timers.  The canvas image is
// drawn by pixel transfer, so that the main canvas's texture grid is left
// alone.  While it lives its stack is the engine's current one; the one
// current before comes back when it goes.  Main thread only.
class TpCocoaPaintCoreView : public TpMacGLView, public TpNativeCanvasView
{
public:
    static const int kTickMilliseconds = 10;

    explicit TpCocoaPaintCoreView(QWidget* parent = nullptr);
    ~TpCocoaPaintCoreView() override;

    // Makes the stack, the brush of its strokes and starts the timer; once.
    void createCanvas();
    // One tick of the timer; tests call it on their own clock.
    void timerUpdate();
    int layerStack() const { return m_layerStack; }
    int framesDrawn() const { return m_framesDrawn; }

    // Clears the current layer.
    void clearWindow();
    // The image becomes the current layer, scaled to the view; getImage
    // copies the layer into image at scale 1.
    void setImage(ilZUZImage* image);
    void getImage(ilZUZImage* image);
    // Packed bytes red, green, blue, alpha from the lowest.
    void setBackgroundColor(unsigned packed);
    bool isLocked() const { return m_locked; }
    virtual void setLocked(bool locked) { m_locked = locked; }

    // ---- the viewer's redraws -------------------------------------------------
    void damageRegion(const ilTile& tile, bool now) override;
    int widthInPixel() const override;
    int heightInPixel() const override;

protected:
    void paintGL() override;

    float viewScale() const { return float(devicePixelRatioF()); }
    // Size of the frame buffer handed to the engine, in points.
    QSize frameBufferSize() const { return m_frameBufferSize; }

private:
    void makeFrameBuffer();
    // Ends a stroke under way, brings the previous stack back and deletes
    // this one.
    void close();

    QTimer m_timer;
    int m_layerStack = -1;
    int m_prevLayerStack = -1;
    QSize m_frameBufferSize;
    bool m_locked = false;
    int m_framesDrawn = 0;
    std::unique_ptr<TpRenderer> m_renderer;
    std::unique_ptr<TpLayerStackFrame> m_frame;
};
