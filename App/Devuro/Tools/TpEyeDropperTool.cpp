/*
 * Runs colour picks on the canvas: pen signals are hooked up while the tool is on and passed to
 * the one picker in m_dropper while the active flag is up. pickColor() raises that flag, and the
 * picker reports back through onPickedColor() and finishPick(). An accepted colour goes to the
 * palette or becomes a recorded action. preExit() then lowers the flag and decides which tool
 * comes next, which can lead back into exit().
 */
#include "TpEyeDropperTool.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "LayerStackTransform.h"
#include "PaintColor.h"
#include "TpBrushActions.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpCoords.h"
#include "TpEyeDropper.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "ilConfig.h"
#include "ilImage.h"
#include "ilVQMemoryImg.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

constexpr int kEyeDropperCursor = 31;
constexpr double kRadiansPerDegree = 0.01745329251994;

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

TpDevuroDocument* currentDocument() { return TpDocumentManager::theOne()->currentDevuroDocument(); }

bool useSystemColorEditor()
{
    // The preference is created on the first call and kept by pointer, so each call reads the
    // value it holds at that moment.
    static bool* use = qoUserPreferenceBool::sCreate(L"Use System Color Editor", false, 0);
    return *use;
}

} // namespace

TpEyeDropperTool::TpEyeDropperTool(TpDevuroToolManager* manager) : TpTool(manager, false) {}

TpEyeDropperTool::~TpEyeDropperTool() = default;

void TpEyeDropperTool::connectPenHandlers(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Asking for the state already in force does nothing, so a repeated init() doesn't add the
    // handlers twice and deliver each pen event twice.
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpEyeDropperTool>;
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpEyeDropperTool::OnPenMoveInAir), m_signalClient);
        manager->sigPenDown.addCallback(new Handler(this, &TpEyeDropperTool::OnPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpEyeDropperTool::OnPenDrag), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpEyeDropperTool::OnPenUp), m_signalClient);
    } else {
        // This list has to match the four signals connected above; one left out would stay
        // connected while the tool is off.
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenMoveInAir, &manager->sigPenDown, &manager->sigPenDrag, &manager->sigPenUp})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

bool TpEyeDropperTool::init()
{
    connectPenHandlers(true);
    setCursor();
    TpToolNeighbours& n = TpToolNeighbours::theOne();
    // Paired with popEyeDropperButton() in exit().
    n.pushEyeDropperButton(useSystemColorEditor());
    if (n.isColorPaletteVisible())
        n.closeColorPalette();
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    n.setCurrentToolIcon(resources->loadImage(L"modeIndicator_eyeDropper.png", true).get(),
                         resources->loadImage(L"modeIndicator_eyeDropper@2x.png", true).get());
    m_toolOn = true;
    n.setColorPadEnabled(true);
    return true;
}

bool TpEyeDropperTool::exit()
{
    TpToolNeighbours& n = TpToolNeighbours::theOne();
    n.setColorPadEnabled(false);
    m_toolOn = false;
    connectPenHandlers(false);
    n.popEyeDropperButton(useSystemColorEditor());
    if (n.isPalettePickingBackground())
        n.finishPaletteBackgroundPick();
    // A pick left running by another tool's activation ends without a
    // colour; kept, it would hold the active flag and refuse every later
    // pick.
    if (m_dropper && isActiveFlagSet()) {
        m_dropper->hideMagnifier();
        m_dropper.reset();
        setInActive();
    }
    return true;
}

void TpEyeDropperTool::pickColor()
{
    if (isActiveFlagSet())
        return;
    // Without an installed creator this is null, and the tool stays inactive with no pick begun.
    m_dropper = TpEyeDropper::createInstance(this);
    if (!m_dropper)
        return;
    m_colourTaken = false;
    // Comes after the picker is made, because setCursor() asks the picker for its own cursor
    // first.
    setCursor();
    // The flag has to be up before the picker starts: finishPick() ignores an end reported while
    // it is down, even one that comes from inside the call below.
    setActive();
    m_dropper->pickColor();
}

void TpEyeDropperTool::finish()
{
    if (!m_dropper)
        return;
    // Back to the default before the pick ends, so that a false set for this pick doesn't carry
    // over into the next one.
    m_finishOnPenUp = true;
    m_dropper->finishPick();
}

void TpEyeDropperTool::cancel()
{
    if (!m_dropper)
        return;
    m_finishOnPenUp = true;
    m_dropper->cancelPick();
}

void TpEyeDropperTool::OnPenMoveInAir(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_dropper)
        return;
    setCursor();
    m_dropper->OnPenMoveInAir(event);
}

void TpEyeDropperTool::OnPenDown(const TpPenEvent& event)
{
    if (isActiveFlagSet() && m_dropper)
        m_dropper->OnPenDown(event);
}

void TpEyeDropperTool::OnPenDrag(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_dropper)
        return;
    setCursor();
    m_dropper->OnPenDrag(event);
}

void TpEyeDropperTool::OnPenUp(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_dropper)
        return;
    // The picker may end the pick inside this call, which empties m_dropper; that is why the
    // pointer is tested again below. With m_finishOnPenUp false the pick goes on and the next pen
    // up can take another colour.
    m_dropper->OnPenUp(event);
    if (m_finishOnPenUp && m_dropper)
        m_dropper->finishPick();
}

void TpEyeDropperTool::onPickedColor(bool accepted, const PaintColor& colour)
{
    TpToolNeighbours& n = TpToolNeighbours::theOne();
    if (n.isPalettePickingBackground()) {
        if (accepted)
            n.paletteTakeColor(colour);
        // A palette background pick records no action and leaves m_colourTaken false, whether or
        // not a colour was accepted.
        return;
    }
    if (!accepted)
        return;
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(colour, this), true);
    m_colourTaken = true;
}

void TpEyeDropperTool::finishPick(bool accepted, const PaintColor& colour)
{
    // preExit() lowers the flag, so a second report of the same end is ignored and can't switch
    // tools twice.
    if (!isActiveFlagSet())
        return;
    onPickedColor(accepted, colour);
    // The picker is in the call that brought us here and touches nothing
    // after it: it goes once the tool has switched.
    std::unique_ptr<TpEyeDropper> ending = std::move(m_dropper);
    preExit(accepted);
}

void TpEyeDropperTool::preExit(bool accepted)
{
    // Lowered before any tool switch: with the flag down and m_dropper already emptied by
    // finishPick(), the exit() that a switch may cause finds no pick to tear down.
    setInActive();
    TpDevuroToolManager* manager = devuroToolManager();
    // -1 stands for no tool to go to and fails the next >= 0 tests below.
    const int next = manager ? manager->toolForSelectedBrush() : -1;
    // Worked out before the switch, since a pick started during it would clear m_colourTaken. A
    // cancel with no colour taken restores the earlier colour; a cancel after a pen up took one,
    // or an accepted pick, does not.
    const bool restore = !accepted && !m_colourTaken;
    if (manager && isMomentary()) {
        // While a flood fill is active no follow-up tool is named, but the momentary tool is still
        // ended.
        if (!manager->isFloodFillActive() && next >= 0)
            manager->activateToolAfterMomentaryToolDeactivates(unsigned(next));
        manager->deactivateMomentaryTool();
    } else if (manager && accepted && next >= 0) {
        // Only an accepted pick leaves the tool when it isn't momentary; after a cancel it stays
        // the current tool.
        manager->activateTool(unsigned(next));
    }
    if (restore)
        TpToolNeighbours::theOne().colorEditorRestorePreColor();
}

void TpEyeDropperTool::setCursor()
{
    if (m_dropper && m_dropper->onSetCursor())
        return;
    if (TpRazereVivaController* c = controller())
        c->setCurrentCursor(kEyeDropperCursor);
}

ilVQMemoryImg* TpEyeDropperTool::getUpdateImage()
{
    TpDevuroDocument* document = currentDocument();
    return document ? document->GetUpdateImage(document->isAnimDocument()) : nullptr;
}

bool TpEyeDropperTool::screenToImageCoords(float& x, float& y)
{
    return TpCoords::screenToImageCoords(currentDocument(), x, y);
}

double TpEyeDropperTool::getCanvasRotation()
{
    TpDevuroDocument* document = currentDocument();
    return document ? double(document->GetLayerStackTransform().m_angle) * kRadiansPerDegree : 0.0;
}

// The buffer must hold w * h * 4 bytes, for example 1156 for a 17 by 17 area.
bool TpEyeDropperTool::getImageSubTile(ilImage* image, int x, int y, int w, int h, void* buffer)
{
    if (!image || w <= 0 || h <= 0)
        return false;
    const ilConfig config(ilUChar, ilInterleaved, 4);
    // Halving rounds down, so a width of 17 starts at x - 8 and ends at x + 8, with x in the
    // middle column.
    image->getSubTile3D(x - w / 2, y - h / 2, 0, w, h, 1, buffer, x - w / 2, y - h / 2, 0, w, h, 1, &config);
    auto* bytes = static_cast<unsigned char*>(buffer);
    const size_t row = size_t(w) * 4;
    // Swaps the first and third channel of each pixel and leaves the other two: 10, 20, 30, 255
    // becomes 30, 20, 10, 255.
    for (size_t k = 0; k < row * size_t(h); k += 4)
        std::swap(bytes[k], bytes[k + 2]);
    // Reverses the row order in place by swapping from both ends inward. With 17 rows that is 8
    // swaps, and the middle row stays where it is.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bytes + size_t(top) * row, bytes + size_t(top + 1) * row, bytes + size_t(bottom) * row);
    return true;
}
