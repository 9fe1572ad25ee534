#pragma once

#include "TpOnCanvasToolNeighbours.h"
#include "TpColorPaletteController.h"
#include "qoRTBSignal.h"

// The tools' neighbours as the whole program has them: the on-canvas
// controls' answers, with the colour palette pane answering the gradient
// fills: whether it is up, closing it, its style, the gradient it shows, its
// opacity, and the user's edits of that gradient handed to the fill; and
// the eye dropper's picks for the palette's background picker.
class TpProgramToolNeighbours : public TpOnCanvasToolNeighbours
{
public:
    // The palette is borrowed; the program's by default.
    explicit TpProgramToolNeighbours(TpColorPaletteController* palette = nullptr);
    ~TpProgramToolNeighbours() override;

    bool isColorPaletteVisible() override;
    void closeColorPalette() override;
    // Styles other than the brush's and a gradient's are taken as the
    // brush's.
    void setColorPaletteStyle(int style) override;
    void setColorPaletteGradient(int activeIndex, const ColorSequence& stops) override;
    float colorPaletteOpacity() override;
    void setColorPaletteGradientHandler(GradientEdited handler) override;
    bool hideColorPalettePane() override;
    // Placed, then shown: the pane is placed at its first showing.
    void showColorPaletteAt(float x, float y) override;
    // The palette's canvas picker choosing a background colour: the eye
    // dropper's pick goes to the palette, which ends the pick.
    bool isPalettePickingBackground() override;
    void paletteTakeColor(const PaintColor& colour) override;
    void finishPaletteBackgroundPick() override;

private:
    TpColorPaletteController& palette() const;
    void onGradientChanged(const TpColorPaletteController::Stops& stops);

    TpColorPaletteController* m_palette;
    GradientEdited m_handler;
    qoRTB::SignalClient m_client;
};
