#pragma once

#include <QPixmap>
#include <memory>

#include "PaintColor.h"
#include "TpEyeDropper.h"

class TpQColorPickerWidget;
class TpQMagnifierBitmap;
class ilImage;

// The eye dropper's picker over the Qt canvas view: it samples the
// displayed image at the pen's rounded view point, previews the colour, and
// shows the magnifier in a window of its own, with the mouse cursor hidden,
// 200 ms after a mouse press or at the first drag 0.2 s after a tablet
// pen's press.
class TpMacEyeDropper : public TpEyeDropper
{
public:
    explicit TpMacEyeDropper(TpEyeDropperTool* tool);
    ~TpMacEyeDropper() override;

    void finishPick() override;
    void cancelPick() override;
    void OnPenMoveInAir(const TpPenEvent& event) override;
    void OnPenDown(const TpPenEvent& event) override;
    void OnPenDrag(const TpPenEvent& event) override;
    void OnPenUp(const TpPenEvent& event) override;
    bool onSetCursor() override;
    void showMagnifier() override;
    void hideMagnifier() override;

    // The colour of the displayed image at a view point; false without a
    // canvas view that shows it, without a document, or off the image.
    bool pickColor(PaintColor& colour, float x, float y);
    using TpEyeDropper::pickColor;

    // The w × h area about (x, y) as the user sees it: read wider when the
    // canvas is turned, then turned upright; empty when nothing is read.
    static QPixmap getImageSubTile(ilImage* image, int x, int y, int w, int h);
    // The magnifier's picture of a sample, each sampled pixel a block.
    QPixmap generateMagnifierPixmap(const QPixmap& sample, double scale, double viewScale);

    bool hasColor() const { return m_hasColor; }
    const PaintColor& sampledColor() const { return m_sampledColor; }
    TpQColorPickerWidget* pickerWidget() const { return m_pickerWidget.get(); }

    // Installs this picker as the one the tool makes.
    static void install();

private:
    void sampleAt(float x, float y);
    void showCursor();

    std::unique_ptr<TpQColorPickerWidget> m_pickerWidget;
    std::unique_ptr<TpQMagnifierBitmap> m_magnifierBitmap;
    float m_lastPosition[2] = {-1, -1};
    bool m_hasColor = false;
    PaintColor m_sampledColor;
    double m_penDownTime = -1;
    bool m_cursorHidden = false;
};
