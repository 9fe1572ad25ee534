/*
 * Applies changes of brush, colour, jitter, tool ring and editors, and converts them to and from
 * dictionaries so that they can be recorded and replayed. A createInstance builds an action with
 * placeholder values, and made() then lets setProperties overwrite those the dictionary holds.
 * performAction passes the values on to the shared neighbours object and, where one exists, to the
 * current controller. What properties() writes under a key, setProperties reads back under the
 * same key, so the two must change together. The resize gesture works differently: it forwards
 * each step as it arrives and stores no values here.
 */
#include "TpBrushActions.h"

#include <cstdio>

#include "TpCanvasNeighbours.h"
#include "TpRazereVivaController.h"
#include "TpSimpleFloatEvent.h"
#include "TpViewActionNeighbours.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"

namespace {

const int kSymmetryTool = 13;

TpViewActionNeighbours& neighbours() { return TpViewActionNeighbours::theOne(); }
// Asked for again at each use, not cached. It can be null, so callers test the result before using
// it.
TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

// The dynamic_cast gives null both for a null value and for one of another type, so callers need a
// single test to decide whether to keep what they have.
qoNumberValue* number(qoDictionary* properties, const wchar_t* key)
{
    return dynamic_cast<qoNumberValue*>(properties->valueForKey(key));
}

// Leaves the target untouched when there is no number under the key, so the value given by the
// constructor serves as the default.
void readBool(qoDictionary* properties, const wchar_t* key, bool& into)
{
    if (qoNumberValue* value = number(properties, key))
        into = value->booleanValue();
}

void readFloat(qoDictionary* properties, const wchar_t* key, float& into)
{
    if (qoNumberValue* value = number(properties, key))
        into = value->floatValue();
}

// Shared end of the createInstance methods. Null properties leave the placeholder values in place,
// and an empty event list skips setEvents. The template parameter lets the caller pass its own
// action type and get back the base pointer.
template <class Action>
qoAction* made(Action* action, qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

// Also clamps: 0.00005 and -0.2 both become 0, while 0.99995 and 1.3 both become 1. Exact ends
// matter to properties() below, which compares alpha with 1 to decide whether to write it.
float snap(float component)
{
    if (component < 0.0001f)
        return 0;
    if (component > 0.9999f)
        return 1;
    return component;
}

} // namespace

// ---- BrushResize ----------------------------------------------------------------------

TpBrushResizeAction::TpBrushResizeAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpBrushResizeAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpBrushResizeAction(true), properties, events);
}

void TpBrushResizeAction::executeBegin(TpSimpleFloatEvent* e) { neighbours().brushResizeStart(e->x(), e->y()); }

// Raises the gesture flag that executeUp lowers again. Begin and drag leave it alone, so a down
// without its up would leave playback believing that a gesture is still running.
void TpBrushResizeAction::executeDown(TpSimpleFloatEvent* e)
{
    neighbours().brushResizeDown(e->x(), e->y());
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpBrushResizeAction::executeDrag(TpSimpleFloatEvent* e) { neighbours().brushResizeDrag(e->x(), e->y()); }

void TpBrushResizeAction::executeUp(TpSimpleFloatEvent* e)
{
    neighbours().brushResizeUp(e->x(), e->y());
    qoPlaybackManager::instance()->setGestureInProgress(false);
    // Done only after the resize has ended and the flag is down; without a controller the gesture
    // still ends normally.
    if (TpRazereVivaController* c = controller())
        c->cullDragMessages();
}

// ---- ChangeBrush ------------------------------------------------------------------------

const char* const TpChangeBrushAction::kCaptureWarning =
    "Please quit the capture mode before you switch to the other brush.";

TpChangeBrushAction::TpChangeBrushAction(unsigned int brushId, int flags) : m_brushId(brushId), m_flags(flags) {}

qoAction* TpChangeBrushAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // Both arguments are placeholders that stand until setProperties finds "brushType" and
    // "flags".
    return made(new TpChangeBrushAction(0xFFFFFFFFu, 0), properties, events);
}

void TpChangeBrushAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    if (qoNumberValue* id = number(properties, L"brushType"))
        m_brushId = id->unsignedIntValue();
    if (qoNumberValue* flags = number(properties, L"flags"))
        m_flags = flags->intValue();
}

qoDictionary* TpChangeBrushAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"brushType", new qoNumberValue(m_brushId));
    properties->setValueForKey(L"flags", new qoNumberValue(m_flags));
    return properties;
}

// The capture mode is tested before anything is changed, so a refused change leaves brush,
// listeners and pen pressure as they were.
bool TpChangeBrushAction::performAction()
{
    TpViewActionNeighbours& n = neighbours();
    if (n.captureMode() != 0) {
        // A modal box would hang an unattended replay: logged instead.
        if (qoPlaybackManager::instance()->isPlaying())
            std::fprintf(stderr, "ChangeBrush during playback: %s\n", kCaptureWarning);
        else
            n.showCaptureWarning();
        return false;
    }
    n.setAndEnqueueBrush(m_brushId);
    n.notifyBrushChanged(m_flags);
    n.resetPenPressureController();
    // Only bit 0 counts here: flags of 3 report the brush, flags of 2 do not. The listeners above
    // receive the whole value.
    if (m_flags & 1)
        n.reportBrushEvent(m_brushId);
    return true;
}

// ---- ChangeColor ------------------------------------------------------------------------------

TpChangeColorAction::TpChangeColorAction(const PaintColor& colour, void* originator)
    : m_colour(colour), m_originator(originator)
{
}

qoAction* TpChangeColorAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpChangeColorAction(PaintColor(0, 0, 0, 0), nullptr), properties, events);
}

void TpChangeColorAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    // Starts from these defaults, not from the current colour, so a list of three numbers yields
    // an alpha of 1. That matches properties(), which leaves out an alpha of 1.
    float components[4] = {0, 0, 0, 1};
    // Entries past the fourth are ignored, and one that yields no number keeps its default. For
    // example, 0.5 and 0.00005 alone give 0.5, 0, 0, 1 after snapping.
    if (auto* array = dynamic_cast<qoArray*>(properties->valueForKey(L"color")))
        for (int i = 0; i < array->count() && i < 4; ++i)
            if (qoNumberValue* value = array->numberValueAtIndex(i))
                components[i] = value->floatValue();
    m_colour = PaintColor(snap(components[0]), snap(components[1]), snap(components[2]), snap(components[3]));
}

qoDictionary* TpChangeColorAction::properties()
{
    auto* array = new qoArray;
    array->addValue(new qoNumberValue(m_colour.r));
    array->addValue(new qoNumberValue(m_colour.g));
    array->addValue(new qoNumberValue(m_colour.b));
    // The comparison is exact. A colour passed to the constructor is not snapped, so an alpha of
    // 0.99995 is written as a fourth number and becomes 1 only when read back.
    if (m_colour.a != 1)
        array->addValue(new qoNumberValue(m_colour.a));
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"color", array);
    return properties;
}

bool TpChangeColorAction::performAction()
{
    TpViewActionNeighbours& n = neighbours();
    if (TpRazereVivaController* c = controller())
        c->setLastColor(m_colour);
    n.setBrushColor(m_colour);
    n.setPaintColor(m_colour);
    n.setLastNonEraser();
    n.notifyColorChanged(m_colour, m_originator);
    // The colour editors are told only if there is a controller and hasZavedu() holds. The colour
    // has been set by then, so skipping them still counts as success.
    if (!controller() || !TpCanvasNeighbours::theOne().hasZavedu())
        return true;
    n.notifyColorEditors(m_colour, m_originator);
    return true;
}

// ---- ChangeColorJitter ------------------------------------------------------------------------

TpChangeColorJitterAction::TpChangeColorJitterAction(float hue, float saturation, float lightness, void* originator)
    : m_hue(hue), m_saturation(saturation), m_lightness(lightness), m_originator(originator)
{
}

qoAction* TpChangeColorJitterAction::createInstance(qoDictionary* properties,
                                                    const qo::vector<qoActionEvent*>& events)
{
    return made(new TpChangeColorJitterAction(0, 0, 0, nullptr), properties, events);
}

// Each component is read on its own, so a dictionary holding only "colorJitterH" changes the hue
// and leaves the other two as they were.
void TpChangeColorJitterAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readFloat(properties, L"colorJitterH", m_hue);
    readFloat(properties, L"colorJitterS", m_saturation);
    readFloat(properties, L"colorJitterL", m_lightness);
}

qoDictionary* TpChangeColorJitterAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"colorJitterH", new qoNumberValue(m_hue));
    properties->setValueForKey(L"colorJitterS", new qoNumberValue(m_saturation));
    properties->setValueForKey(L"colorJitterL", new qoNumberValue(m_lightness));
    return properties;
}

bool TpChangeColorJitterAction::performAction()
{
    TpViewActionNeighbours& n = neighbours();
    n.setBrushColorJitter(m_hue, m_saturation, m_lightness);
    n.notifyColorJittersChanged(m_hue, m_saturation, m_lightness, m_originator);
    if (TpRazereVivaController* c = controller()) {
        c->setInitialColorJitterH(m_hue);
        c->setInitialColorJitterS(m_saturation);
        c->setInitialColorJitterL(m_lightness);
    }
    // One component other than zero is enough, and negative ones count too: 0, 0, -0.1 shows the
    // symbol. This runs with or without a controller.
    n.setShowRandomSymbol(m_hue != 0 || m_saturation != 0 || m_lightness != 0);
    return true;
}

// ---- FlipBrush, LastBrush -------------------------------------------------------------------

TpFlipBrushAction::TpFlipBrushAction(bool flipToEraser) : m_flipToEraser(flipToEraser) {}

qoAction* TpFlipBrushAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpFlipBrushAction(false), properties, events);
}

void TpFlipBrushAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"flipToEraser", m_flipToEraser);
}

qoDictionary* TpFlipBrushAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"flipToEraser", new qoNumberValue(m_flipToEraser));
    return properties;
}

bool TpFlipBrushAction::performAction()
{
    if (m_flipToEraser)
        neighbours().doFlip();
    else
        neighbours().doUnflip();
    return true;
}

TpLastBrushAction::TpLastBrushAction(bool toggleBrush) : m_toggleBrush(toggleBrush) {}

qoAction* TpLastBrushAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpLastBrushAction(false), properties, events);
}

void TpLastBrushAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"toggleBrush", m_toggleBrush);
}

qoDictionary* TpLastBrushAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"toggleBrush", new qoNumberValue(m_toggleBrush));
    return properties;
}

// Without the toggle no brush is switched, yet the notice and the pen pressure reset still happen.
// With it, a missing brush tool makes the action fail before anyone is notified.
bool TpLastBrushAction::performAction()
{
    TpViewActionNeighbours& n = neighbours();
    if (m_toggleBrush) {
        if (!n.hasBrushTool())
            return false;
        n.toggleBrush();
    }
    // Passes 1 where ChangeBrush passes its flags, but makes no reportBrushEvent call of its own.
    n.notifyBrushChanged(1);
    n.resetPenPressureController();
    return true;
}

// ---- Nub, DisplayEditors ------------------------------------------------------------------------

TpNubAction::TpNubAction(bool isNub, bool isFullScreen, bool isLeftHanded)
    : m_isNub(isNub), m_isFullScreen(isFullScreen), m_isLeftHanded(isLeftHanded)
{
}

qoAction* TpNubAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpNubAction(false, false, false), properties, events);
}

void TpNubAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"isNub", m_isNub);
    readBool(properties, L"isFullScreen", m_isFullScreen);
    readBool(properties, L"isLeftHanded", m_isLeftHanded);
}

qoDictionary* TpNubAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"isNub", new qoNumberValue(m_isNub));
    properties->setValueForKey(L"isFullScreen", new qoNumberValue(m_isFullScreen));
    properties->setValueForKey(L"isLeftHanded", new qoNumberValue(m_isLeftHanded));
    return properties;
}

bool TpNubAction::performAction()
{
    if (TpRazereVivaController* c = controller()) {
        c->setZaveduState(m_isNub, m_isFullScreen, m_isLeftHanded);
        c->redrawAllNoDamage();
    }
    // Outside the controller test on purpose of order: the ring state is set and redrawn first,
    // and active symmetry is then updated even when there is no controller.
    TpCanvasNeighbours& canvas = TpCanvasNeighbours::theOne();
    if (canvas.isToolFlagActive(kSymmetryTool))
        canvas.updateSymmetry(true);
    return true;
}

TpDisplayEditorsAction::TpDisplayEditorsAction(int whichEditor) : m_whichEditor(whichEditor) {}

qoAction* TpDisplayEditorsAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // The placeholder -1 stands for no editor; performAction refuses it unless "whichEditor"
    // replaces it.
    return made(new TpDisplayEditorsAction(-1), properties, events);
}

void TpDisplayEditorsAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    if (qoNumberValue* which = number(properties, L"whichEditor"))
        m_whichEditor = which->intValue();
    readBool(properties, L"show", m_show);
}

qoDictionary* TpDisplayEditorsAction::properties()
{
    auto* properties = new qoDictionary;
    properties->setValueForKey(L"whichEditor", new qoNumberValue(m_whichEditor));
    // Holds the decision of the last live performAction. Read before that, it is still the initial
    // true or whatever setProperties stored, so a recording needs the action performed first.
    properties->setValueForKey(L"show", new qoNumberValue(m_show));
    return properties;
}

bool TpDisplayEditorsAction::performAction()
{
    if (m_whichEditor < 0)
        return false;
    // Negative numbers have already failed above. Zero and numbers over 5 succeed without doing
    // anything.
    if (m_whichEditor < 1 || m_whichEditor > 5)
        return true;
    TpViewActionNeighbours& n = neighbours();
    const bool visible = n.isEditorVisible(m_whichEditor);
    // Live, a visible editor sets m_show to false and is hidden below, and a hidden one is shown.
    // During playback the stored value stands: if it is true and the editor is already visible,
    // neither branch runs, so a replay cannot flip an editor the wrong way.
    if (!qoPlaybackManager::instance()->isPlaying())
        m_show = !visible;
    if (!visible && m_show)
        n.showEditor(m_whichEditor);
    else if (visible && !m_show)
        n.hideEditor(m_whichEditor);
    return true;
}
