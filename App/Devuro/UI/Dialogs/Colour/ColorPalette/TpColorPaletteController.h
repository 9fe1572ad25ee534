#pragma once

#include <functional>
#include <memory>

#include "ColorSequence.h"
#include "TpColorPalettePaneController.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoVector.h"

class ilVQMemoryImg;
class TpColorPaletteView;

namespace qoUI {
class Timer;
}

// The colour palette's controller: the palette's current colour, opacity and
// current gradient with its active stop, in the style it was opened for (the
// brush, the canvas background or a gradient stop), turned from the pane's
// gestures into signals for whoever opened it, and kept on the pane's chips
// and picker.  It changes no document itself.  The pane is borrowed and may
// be missing: then the state still changes and nothing is shown.  Reads the
// canvas view's colours; before the first canvas view it starts from black.
// Main thread only.
class TpColorPaletteController : public TpColorPalettePaneController, public qoPreferenceResetEventHandler
{
public:
    enum PaletteStyle { kBrushStyle = 0, kBackgroundStyle = 1, kGradientStyle = 2, kNoStyle = 3 };
    using Stops = qo::vector<ColorSequenceIndex>;
    using Images = qo::vector<qo::Reference<ilVQMemoryImg>>;

    // The program's palette, made on first use and kept until exit; the
    // program installs it behind TpColorPalettePaneController::instance().
    static TpColorPaletteController* theOne();

    TpColorPaletteController();
    ~TpColorPaletteController() override;

    // Where the pane comes from: made is false for the pane if it exists,
    // true to have it made (at a showing).  The pane is borrowed.
    using ViewSource = std::function<TpColorPaletteView*(bool make)>;
    void setViewSource(ViewSource source) { m_viewSource = std::move(source); }
    // A pane that always exists, borrowed.
    void setView(TpColorPaletteView* view)
    {
        m_viewSource = [view](bool) { return view; };
    }

    // ---- as the colour pad, the tools and the commands reach it -----------
    bool isVisible() const override;
    // Realizes and places the pane at the first showing, starts from the
    // canvas view's colour, shows it and blocks the pointer for 0.4 s.
    // Without a pane nothing is shown and nothing said.
    void onShow() override;
    void onClose() override;
    // force also redraws an unchanged colour.
    void setColor(const PaintColor& colour, bool force) override;
    void setPanePosition(double x, double y) override;
    // Closes a visible pane; false for a hidden one.
    bool hideColorPalettePane();

    void setPaletteStyle(PaletteStyle style);
    // For one showing; cleared when the pane closes.
    void setPaletteMomentStyle(PaletteStyle style) { m_momentStyle = style; }
    PaletteStyle effectiveStyle() const;

    // In gradient style, takes an application colour's alpha as the
    // palette's opacity and makes the colour opaque with snapped components.
    void checkColor(PaintColor& colour);
    // Between the transparent colour and the canvas view's last colour.
    void onButtonColorTransparency();
    // The canvas picker: the eye dropper for one pick (momentary over the
    // fill tool).  A pick for the background comes back to the palette.
    void onButtonColorPicker();
    bool isPickerColorForBackground() const { return m_pickerStyle == kBackgroundStyle; }
    // Ends a background pick: the colour windows show the brush's colour
    // again, which the pick's preview had replaced.
    void finishPickerBackgroundColor();

    void setGradientColor(int activeIndex, const Stops& stops);
    void setGradientColorActiveIndex(int index);
    void updateColorOpacity(int percent, bool force);
    float getColorOpacity() const { return m_opacity / 100.0f; }

    // A reset of the colour palette (bit 2) puts the built-in presets back
    // before the interface follows: then the chips show them.
    void OnToResetData(qoPersistentData::PrefResetType) override {}
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // ---- as the pane reports the user's gestures ---------------------------
    // A colour from the picker: notify on the gesture's end.
    void onUpdateColor(PaintColor colour, bool notify);
    void onColorOpacityChanged(int percent);
    // Chip numbers of a library: 1 to 9 its presets.
    void onUpdateActiveColor(int chip);
    void onUpdateActiveGradientColor(int chip);
    void onSaveColor(int chip);
    void onSaveGradientColor(int chip);
    void onButtonColorLib();
    // A press on a chip (0 the current one): the picture a drag of it carries.
    void onPressColorChip(int chip);
    void onPressGradientColorChip(int chip);
    // The chip's picture as the pointer carries it: over the checkerboard,
    // under the drag highlight, rounded by the drag mask.
    static void updateCursorImage(qo::Reference<ilVQMemoryImg>& image);
    // The button shows the colour a press would give; pressing marks the
    // first change of a picker gesture.
    void updateColorTransparencyButton(bool pressing);
    // False from each showing until the block ends.
    bool canAcceptMouseEvent() const { return m_acceptsMouse; }
    // Ends the pointer block that each showing starts.
    qoUI::Timer& popupTimer() { return *m_popupTimer; }

    // Ten chip images each: [0] the current colour or gradient, [1] to [9]
    // the presets; empty while the pane is not realized.
    Images getFlatColorChipsImage() const;
    Images getGradientColorChipsImage() const;

    const PaintColor& currentColor() const { return m_color; }
    const Stops& currentGradient() const { return m_gradient; }
    int activeStop() const { return m_activeStop; }
    int opacity() const { return m_opacity; }
    bool librariesShown() const { return m_librariesShown; }

    // The current gradient after a gradient preset was chosen.
    qoRTB::SignalArg<const Stops&> gradientChanged;
    // The colour picked in background style.
    qoRTB::SignalArg<const PaintColor&> backgroundColorChanged;

private:
    TpColorPaletteView* view(bool make = false) const { return m_viewSource ? m_viewSource(make) : nullptr; }
    bool realized() const;
    void showOpacityOf(const PaintColor& colour);
    // In gradient style: a translucent colour's alpha becomes the opacity,
    // to be applied to the stop with the colour.
    void takeStopOpacity(const PaintColor& colour);
    void updateCurrentColor(const PaintColor& colour, bool force);
    void updateCurrentGradientColor(const PaintColor& colour, bool force);
    void showCurrentColor();
    void sendColorChanged();
    void applyStyleToPane(TpColorPaletteView* pane);
    void onPopupTimer(qoUI::Timer*);

    ViewSource m_viewSource;
    qoRTB::SignalClient m_client;
    PaintColor m_color;
    Stops m_gradient;
    int m_activeStop = 0;
    bool m_opacityPending = false;
    int m_opacity = 100;
    PaletteStyle m_paletteStyle = kBrushStyle;
    PaletteStyle m_appliedStyle = kNoStyle;
    PaletteStyle m_momentStyle = kNoStyle;
    // The momentary style in force when the canvas picker started.
    PaletteStyle m_pickerStyle = kNoStyle;
    bool m_librariesShown = false;
    double m_pendingX = 0, m_pendingY = 0;
    bool m_acceptsMouse = false;
    std::unique_ptr<qoUI::Timer> m_popupTimer;
};
