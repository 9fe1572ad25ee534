/*
 * Carries colours, jitters and eye dropper requests between one colour editor window and the rest
 * of the program. Methods that touch the window look it up through face() and skip that part when
 * there is none. A colour from the window goes out as an action, and a colour from the program
 * goes into the window; m_inColorChange is raised around both directions so that neither answers
 * the other. The window's frame and visibility are recorded in TpModelessDialogManager, and
 * OnToUpdateUI reads the visibility back after a preference reset.
 */
#include "TpQColorEditorWindowController.h"

#include <QApplication>
#include <QColor>

#include "TpBrushActions.h"
#include "TpColorEditorWindowFace.h"
#include "TpDevuroToolManager.h"
#include "TpEchoGuard.h"
#include "TpEyeDropperTool.h"
#include "TpModelessDialogManager.h"
#include "TpQColorEditorWindow.h"
#include "TpQEditorColorPresets.h"
#include "TpQWindowMgr.h"
#include "TpRazereVivaController.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"

namespace {

// Not owned; while null, instance() hands out the program's own controller.
TpQColorEditorWindowController* sInstalled = nullptr;

// qoPersistentData::PrefResetType bits: the colour palette and the default
// window layout.
constexpr unsigned kResetColours = 2;
constexpr unsigned kResetLayout = 16;

QColor asQColor(const PaintColor& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

} // namespace

TpQColorEditorWindowController::TpQColorEditorWindowController(TpColorEditorWindowFace* face) : m_face(face) {}

TpQColorEditorWindowController::~TpQColorEditorWindowController() = default;

// The program's controller is made once, on the first call, even when another is installed, and is
// not deleted here. Nothing run while it is being made may call instance(), because re-entering a
// static's initialiser is undefined.
TpQColorEditorWindowController* TpQColorEditorWindowController::instance()
{
    static TpQColorEditorWindowController* program = [] {
        // The creator is registered before window() below asks the manager for the window.
        TpQWindowMgr::instance()->registerCreator(TpQWindowMgr::kColorEditor,
                                                  [] { return new TpQColorEditorWindow(); });
        auto* made = new TpQColorEditorWindowController();
        if (TpQWindow* w = made->window())
            w->setController(made);
        qoPersistentData::registerResetHandler(made);
        return made;
    }();
    return sInstalled ? sInstalled : program;
}

void TpQColorEditorWindowController::install(TpQColorEditorWindowController* editor)
{
    sInstalled = editor;
}

TpQWindow* TpQColorEditorWindowController::window()
{
    // Without the Qt application (a program part run headless) there is
    // no window to make.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return TpQWindowMgr::instance()->colorEditorWindow();
}

TpColorEditorWindowFace* TpQColorEditorWindowController::face()
{
    // Null when there is no window or it does not implement the face, so callers test the result
    // each time.
    return m_face ? m_face : dynamic_cast<TpColorEditorWindowFace*>(window());
}

void TpQColorEditorWindowController::show()
{
    if (TpColorEditorWindowFace* w = face())
        w->showWindow();
    TpModelessDialogManager::theOne().setColorEditorVisible(true);
}

void TpQColorEditorWindowController::hide()
{
    if (TpColorEditorWindowFace* w = face())
        w->hideWindow();
    TpModelessDialogManager::theOne().setColorEditorVisible(false);
}

bool TpQColorEditorWindowController::isVisible()
{
    TpColorEditorWindowFace* w = face();
    return w && w->isWindowVisible();
}

void TpQColorEditorWindowController::onShow()
{
    TpColorEditorWindowFace* w = face();
    if (!w)
        return;
    w->showWindow();
    w->positionWindow();
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // The flag is set only once a canvas was found, so a show without one leaves the loading to a
    // later show.
    if (view && !m_initialColorApplied) {
        const TpEchoGuard applying(m_inColorChange);
        w->setColor(asQColor(view->getCurrentColor()));
        w->setColorRandom(int(view->initialColorJitterH()), int(view->initialColorJitterS()),
                          int(view->initialColorJitterL()));
        m_initialColorApplied = true;
    }
    TpModelessDialogManager::theOne().setColorEditorVisible(true);
}

void TpQColorEditorWindowController::onClose()
{
    if (face())
        hide();
    TpModelessDialogManager::theOne().setColorEditorVisible(false);
}

void TpQColorEditorWindowController::storeFrameInfo()
{
    TpColorEditorWindowFace* w = face();
    if (!w || !w->realized())
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    w->frameEdges(left, top, right, bottom);
    TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    layout.setColorEditorPosition(left, top);
    // The edges are inclusive, hence the added 1: left 100 and right 339 store a width of 240.
    layout.setColorEditorSize(right - left + 1, bottom - top + 1);
}

void TpQColorEditorWindowController::onColorEditorChangedColor(const PaintColor& colour)
{
    if (m_inColorChange)
        return;
    // Held until the method returns, so a notifyColorChanged that arrives during the posting stops
    // at its flag test instead of setting the window to the colour it just sent.
    const TpEchoGuard posting(m_inColorChange);
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(colour, this), true);
    TpDevuroToolManager::instance()->activateDrawingTool();
}

void TpQColorEditorWindowController::onColorEditorChangedColorJitters(float hue, float saturation, float lightness)
{
    qoPlaybackManager::instance()->addAction(new TpChangeColorJitterAction(hue, saturation, lightness, this), true);
}

// The sender is ignored; the flag alone tells an echo from a change made elsewhere.
void TpQColorEditorWindowController::notifyColorChanged(const PaintColor& colour, void*)
{
    TpColorEditorWindowFace* w = face();
    if (!w || m_inColorChange)
        return;
    const TpEchoGuard applying(m_inColorChange);
    w->setColor(asQColor(colour));
}

void TpQColorEditorWindowController::notifyColorJittersChanged(float hue, float saturation, float lightness, void*)
{
    TpColorEditorWindowFace* w = face();
    if (!w)
        return;
    const TpEchoGuard applying(m_inColorChange);
    // The casts drop fractions: a jitter of 12.9 is shown as 12.
    w->setColorRandom(int(hue), int(saturation), int(lightness));
}

void TpQColorEditorWindowController::onEyeDropperChangedColor(const PaintColor& colour)
{
    if (TpColorEditorWindowFace* w = face())
        w->onEyeDropperChangedColor(asQColor(colour));
}

void TpQColorEditorWindowController::pushEyeDropperButton()
{
    if (TpColorEditorWindowFace* w = face())
        w->pushEyeDropperButton();
}

void TpQColorEditorWindowController::popEyeDropperButton()
{
    if (TpColorEditorWindowFace* w = face())
        w->popEyeDropperButton();
}

void TpQColorEditorWindowController::restorePreColor()
{
    if (TpColorEditorWindowFace* w = face())
        w->restorePreColor();
}

void TpQColorEditorWindowController::onEyeDropper()
{
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    const unsigned dropper = TpEyeDropperTool::kToolId;
    // A dropper already running momentarily is left alone; any other momentary tool is ended
    // before the active tool is examined.
    if (tools->isMomentaryToolActive(dropper))
        return;
    tools->deactivateMomentaryTool();
    if (tools->isToolActive(dropper)) {
        tools->activateDrawingTool();
        return;
    }
    // Over flood fill the dropper runs as a momentary tool rather than as the active one.
    if (tools->isFloodFillActive())
        tools->activateMomentaryTool(dropper);
    else
        tools->activateTool(dropper);
    if (auto* tool = dynamic_cast<TpEyeDropperTool*>(tools->getTool(dropper)))
        tool->pickColor();
}

void TpQColorEditorWindowController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is a set of bits: 18 holds both resets, while 16 alone leaves the colours
    // untouched.
    if (!(type & kResetColours))
        return;
    TpQEditorColorPresets::theOne()->reset();
    if (TpColorEditorWindowFace* w = face()) {
        w->changeUIAsPref();
        w->resetColorGroups();
    }
}

void TpQColorEditorWindowController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    TpColorEditorWindowFace* w = face();
    if (!(type & (kResetColours | kResetLayout)) || !w)
        return;
    w->positionWindow();
    // The recorded visibility decides, and show() or hide() writes the same value back, so the
    // record survives the reset.
    if (TpModelessDialogManager::theOne().getColorEditorVisible())
        show();
    else
        hide();
}
