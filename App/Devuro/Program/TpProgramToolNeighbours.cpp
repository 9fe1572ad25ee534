/*
 * Turns the tools' palette requests into calls on one colour palette controller, and carries
 * gradient edits back the other way. Requests all go through palette(), while edits arrive by the
 * palette's gradientChanged signal at onGradientChanged, which hands them to the stored handler.
 * The signal is connected only while a handler is set.
 */
#include "TpProgramToolNeighbours.h"

#include "ColorSequence.h"
#include "qoRTBFunction.h"

TpProgramToolNeighbours::TpProgramToolNeighbours(TpColorPaletteController* palette) : m_palette(palette) {}

TpProgramToolNeighbours::~TpProgramToolNeighbours() = default;

TpColorPaletteController& TpProgramToolNeighbours::palette() const
{
    // A palette given to the constructor wins. Otherwise theOne() is dereferenced directly, so it
    // must have a controller to return by the time a tool calls.
    return m_palette ? *m_palette : *TpColorPaletteController::theOne();
}

bool TpProgramToolNeighbours::isColorPaletteVisible() { return palette().isVisible(); }

void TpProgramToolNeighbours::closeColorPalette() { palette().hideColorPalettePane(); }

void TpProgramToolNeighbours::setColorPaletteStyle(int style)
{
    palette().setPaletteStyle(style == TpColorPaletteController::kGradientStyle
                                  ? TpColorPaletteController::kGradientStyle
                                  : TpColorPaletteController::kBrushStyle);
}

void TpProgramToolNeighbours::setColorPaletteGradient(int activeIndex, const ColorSequence& stops)
{
    palette().setGradientColor(activeIndex, stops.m_keys);
}

float TpProgramToolNeighbours::colorPaletteOpacity() { return palette().getColorOpacity(); }

void TpProgramToolNeighbours::setColorPaletteGradientHandler(GradientEdited handler)
{
    // Read before the handler is overwritten, because the change decides the connection: none to
    // some connects, some to none disconnects, and some to another only swaps m_handler.
    // Connecting again on a swap would deliver each edit twice.
    const bool connected = bool(m_handler);
    m_handler = std::move(handler);
    if (m_handler && !connected)
        palette().gradientChanged.addCallback(
            new qoRTB::FunctionArgMember<const TpColorPaletteController::Stops&, TpProgramToolNeighbours>(
                this, &TpProgramToolNeighbours::onGradientChanged),
            m_client);
    else if (!m_handler && connected)
        palette().gradientChanged.disconnectInstance(this);
}

// The same call as closeColorPalette, but the pane's answer is passed back.
bool TpProgramToolNeighbours::hideColorPalettePane() { return palette().hideColorPalettePane(); }

void TpProgramToolNeighbours::showColorPaletteAt(float x, float y)
{
    palette().setPanePosition(x, y);
    palette().onShow();
}

bool TpProgramToolNeighbours::isPalettePickingBackground() { return palette().isPickerColorForBackground(); }

void TpProgramToolNeighbours::paletteTakeColor(const PaintColor& colour) { palette().onUpdateColor(colour, true); }

void TpProgramToolNeighbours::finishPaletteBackgroundPick() { palette().finishPickerBackgroundColor(); }

void TpProgramToolNeighbours::onGradientChanged(const TpColorPaletteController::Stops& stops)
{
    if (!m_handler)
        return;
    // The palette sends bare stops while the handler takes a ColorSequence, so they are wrapped,
    // with the sequence's other members left as constructed.
    ColorSequence sequence;
    sequence.m_keys = stops;
    m_handler(sequence);
}
