#pragma once

#include <memory>
#include <vector>

#include "TpColorListeners.h"
#include "TpPadView.h"
#include "qoPoint.h"

class TpColorIndicator;
class TpColorPalettePaneController;

// The colour pad over the canvas: the current colour in the indicator at its
// centre, the palette opened beside it by a tap there (the pad turns
// transparent and ignores the pen while the palette is open), the
// random-colour symbol while colour jitter is on, and its place and
// visibility kept in "Color Pad Position" and "Color Pad Visibility".  One
// per process; the canvas view controller must exist when it is made.  Main
// thread only.
class TpColorPad : public TpPadView, public OnClickListener, public IColorChangedListener
{
public:
    static TpColorPad* instance();
    // Destroys the pad (tests, and the program at shutdown); the
    // next instance() makes a new one.
    static void destroyInstance();
    ~TpColorPad() override;

    // Shown when its preference says so; colour choices go to the pad
    // controller from now on.
    void init();
    // The indicator, the palette and the pad's picture take the colour.
    void setColor(const PaintColor& colour);
    void setShowRandomSymbol(bool show);
    bool showsRandomSymbol() const { return m_showRandomSymbol; }
    // Disabling also closes a palette the pad did not just open.
    virtual bool enable(bool enabled);
    void onShowColorPalette();
    void onCloseColorPalette();
    TpColorIndicator* indicator() const { return m_indicator; }

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    void OnResolutionChanged() override;
    // The indicator shares the pad's origin; the place is stored.
    void layout(const TpViewPoint& position) override;
    void notifyVisibilityChanged(int state) override;
    // Hiding closes the palette; a pad shown is held inside the view.
    void toggle() override;
    void notifyStateImageChanged(ilVQMemoryImg* image) override;
    std::vector<qoString::IString> outerRingImageName() override;
    // The pad's picture: the indicator's disc, the random symbol and the
    // frame, lit while the pen is over the button.
    void updatePadImage(TpView::ViewState state) override;

    // A tap on the indicator opens the palette at the pad's centre.
    void onClick(TpView* view) override;
    void onColorChanging(const PaintColor& colour) override;
    // From the indicator or the palette: shown, then reported.
    void onColorChanged(const PaintColor& colour) override;

private:
    TpColorPad();

    TpColorIndicator* m_indicator = nullptr; // owned as the only child
    TpColorPalettePaneController* m_palette = nullptr;
    IColorPadListener* m_padListener = nullptr;
    qo::Reference<ilVQMemoryImg> m_baseImage;
    qo::Reference<ilVQMemoryImg> m_overImage;
    qo::Reference<ilVQMemoryImg> m_randomImage;
    bool m_showRandomSymbol = false;
    bool m_paletteShown = false;
    qoPoint* m_position;
    bool* m_visibility;
    qoRTB::SignalClient m_paletteClient;

    static std::unique_ptr<TpColorPad> sm_instance;
};
