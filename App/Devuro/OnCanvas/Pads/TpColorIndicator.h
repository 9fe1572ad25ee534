#pragma once

#include "PaintColor.h"
#include "TpView.h"
#include "qoColor.h"
#include "qoReference.h"

class IColorChangedListener;
class OnClickListener;
class ilVQMemoryImg;

// The disc in the middle of the colour pad: a picture of the current colour
// over its ring, which the pad composes into its own picture, and the
// gestures on it.  A tap is a click; a drag beyond the touch slop edits the
// colour's luminance or its saturation by 1.0 per 500 view points, shows the
// value in the heads-up text and the disc split between the colour before
// the drag and the colour now, and reports the colour at release.  The
// indicator shares the pad's origin; its disc is radius 25 about (47, 47).
// Main thread only.
class TpColorIndicator : public TpView
{
public:
    TpColorIndicator(const TpViewPoint& position, unsigned int id);
    ~TpColorIndicator() override;

    void setOnClickListener(OnClickListener* listener) { m_clickListener = listener; }
    void setOnColorChangedListener(IColorChangedListener* listener) { m_colorListener = listener; }
    // Rebuilds the disc unless the colour is the one shown (all four
    // components alike).
    void setColor(const PaintColor& colour);
    const PaintColor& color() const { return m_current; }
    // The disc over its ring, null before the pictures are loaded or when
    // one of them is missing.
    qo::Reference<ilVQMemoryImg> getImage() const { return m_colorImage; }

    bool onHitTest(const TpPenEvent& event) override;
    bool OnPenDrag(const TpPenEvent& event) override;
    bool OnPenDown(const TpPenEvent& event) override;
    bool OnPenUp(const TpPenEvent& event) override;
    // The pictures are loaded again at the new density.
    void OnResolutionChanged() override;
    // Loads the pictures; the pad shows them.
    void onDraw() override;
    void performClick(const TpPenEvent& event) override;

private:
    bool loadImage();
    void releaseImages();
    void updateColorImage(const PaintColor& colour);
    void updateColorImage(const PaintColor& previous, const PaintColor& current);
    // The working colour as RGB, alpha 1, channels within 0.0001 of 0 or 1
    // made exact.
    PaintColor workingColor() const;
    void showValue(const wchar_t* format, float value);
    static TpViewPoint rounded(const TpPenEvent& event);

    qo::Reference<ilVQMemoryImg> m_colorImage;
    qo::Reference<ilVQMemoryImg> m_indicatorMask;
    qo::Reference<ilVQMemoryImg> m_background;
    qo::Reference<ilVQMemoryImg> m_currentLayer;
    qo::Reference<ilVQMemoryImg> m_lastLayer;
    qo::Reference<ilVQMemoryImg> m_currentMask;
    qo::Reference<ilVQMemoryImg> m_lastMask;
    qo::Reference<ilVQMemoryImg> m_upMask;
    qo::Reference<ilVQMemoryImg> m_downMask;
    bool m_loaded = false;
    qoColor::HSL m_hsl;
    PaintColor m_previous{0, 0, 0, 1};
    PaintColor m_current{0, 0, 0, 1};
    OnClickListener* m_clickListener = nullptr;
    IColorChangedListener* m_colorListener = nullptr;
    TpViewPoint m_press{0, 0};
    bool m_dragging = false;
    bool m_luminanceMode = false;
    bool m_saturationMode = false;
    bool m_modeDecided = false;
};
