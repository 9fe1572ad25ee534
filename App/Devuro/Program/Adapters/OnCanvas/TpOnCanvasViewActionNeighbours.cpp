/*
 * Spreads a performed colour or jitter change to the controls that show it, and routes the show,
 * hide and visibility calls for editors 4 and 5 to the colour port. The originator is passed along
 * unchanged, so that each receiver can recognise its own change. Which window stands for editor 4
 * is decided afresh on each call from the preference, and other editor numbers go to the base
 * class.
 */
#include "TpOnCanvasViewActionNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroToolManager.h"
#include "TpDevuroZavedu.h"
#include "TpMacTavixLibraryController.h"
#include "ColourPort.h"
#include "TpOnCanvasRing.h"
#include "TpPreferences.h"
#include "TpQColorEditorWindowController.h"
#include "TpSystemColorEditorController.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The numbers by which callers name the two editors handled here; they have to match what the
// callers pass as which.
constexpr int kColourEditor = 4;
constexpr int kTavixLibrary = 5;

bool useSystemColorEditor()
{
    // The pointer to the preference is fetched once, but its value is read on every call, so a
    // changed setting counts from the next call on. The default is false, the Qt window.
    static bool* use = qoUserPreferenceBool::sCreate(TpPreferences::kUseSystemColorEditor, false, 0);
    return *use;
}

} // namespace

void TpOnCanvasViewActionNeighbours::notifyColorChanged(const PaintColor& colour, void* originator)
{
    TpColorPadController::theOne()->notifyColorChanged(colour, originator);
    // The tool manager hears of it whoever sent it; the originator goes along for it to judge.
    TpDevuroToolManager::instance()->notifyColorChanged(colour, originator);
    // The marker library, once made, drops its selection unless it sent it.
    if (TpMacTavixLibraryController* library = TpMacTavixLibraryController::existing())
        library->notifyColorChanged(colour, originator);
}

void TpOnCanvasViewActionNeighbours::notifyColorEditors(const PaintColor& colour, void* originator)
{
    TpToolsViewActionNeighbours::notifyColorEditors(colour, originator);
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentColor(colour);
    // The Qt window is told whichever editor is in use, unlike the system panel below, for which
    // theOne() is called when the preference names it.
    TpQColorEditorWindowController::instance()->notifyColorChanged(colour, originator);
    // The system panel, made at its first use, starts from the canvas's
    // colour: until then it needs no news.
    if (useSystemColorEditor())
        TpSystemColorEditorController::theOne()->notifyColorChanged(colour, originator);
}

void TpOnCanvasViewActionNeighbours::notifyColorJittersChanged(float hue, float saturation, float lightness,
                                                               void* originator)
{
    // The base class is told in either case; the preference decides about the Qt window alone.
    TpToolsViewActionNeighbours::notifyColorJittersChanged(hue, saturation, lightness, originator);
    if (!useSystemColorEditor())
        TpQColorEditorWindowController::instance()->notifyColorJittersChanged(hue, saturation, lightness,
                                                                            originator);
}

bool TpOnCanvasViewActionNeighbours::isEditorVisible(int which)
{
    if (which == kTavixLibrary)
        return tpPort<ColourPort>().isTavixLibraryVisible();
    if (which != kColourEditor)
        return TpToolsViewActionNeighbours::isEditorVisible(which);
    // For editor 4 the answer concerns the window the preference names now. If the other one is
    // still open, it does not count.
    ColourPort& colours = tpPort<ColourPort>();
    return useSystemColorEditor() ? colours.isSystemColorEditorVisible() : colours.isColorEditorVisible();
}

void TpOnCanvasViewActionNeighbours::showEditor(int which)
{
    if (which == kTavixLibrary)
        return tpPort<ColourPort>().showTavixLibrary();
    if (which != kColourEditor)
        return TpToolsViewActionNeighbours::showEditor(which);
    ColourPort& colours = tpPort<ColourPort>();
    if (useSystemColorEditor())
        colours.showSystemColorEditor();
    else
        colours.onShowColorEditor();
}

void TpOnCanvasViewActionNeighbours::hideEditor(int which)
{
    if (which == kTavixLibrary)
        return tpPort<ColourPort>().hideTavixLibrary();
    if (which != kColourEditor)
        return TpToolsViewActionNeighbours::hideEditor(which);
    // Hides the window the preference names at this moment, so one shown under the other setting
    // is not reached.
    ColourPort& colours = tpPort<ColourPort>();
    if (useSystemColorEditor())
        colours.hideSystemColorEditor();
    else
        colours.hideColorEditor();
}

void TpOnCanvasViewActionNeighbours::setShowRandomSymbol(bool show)
{
    TpColorPad::instance()->setShowRandomSymbol(show);
}
