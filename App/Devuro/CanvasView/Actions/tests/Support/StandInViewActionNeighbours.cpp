/*
 * Records the calls the actions make on their neighbours as lines of text, so a test can compare
 * both content and order. Calls go through add(), which writes a name and numbers, or through
 * step(), which adds the playback manager's gesture flag. Showing and hiding editors also updates
 * the visible set, so later isEditorVisible() answers follow the actions. Construction installs
 * the object, and destruction puts the defaults back.
 */
#include "StandInViewActionNeighbours.h"

#include <sstream>

#include "TpViewActions.h"
#include "qoActionClock.h"
#include "qoPlaybackManager.h"

StandInViewActionNeighbours::StandInViewActionNeighbours() { install(this); }
// Installs null, not whatever was there before, so two of these alive at once would not nest: the
// first to die uninstalls the other.
StandInViewActionNeighbours::~StandInViewActionNeighbours() { install(nullptr); }

// Default stream formatting: whole numbers print without a decimal point and others with up to six
// significant digits. The values {3, -4} under "panZoomBegin" give "panZoomBegin 3 -4"; an empty
// list gives the bare name.
void StandInViewActionNeighbours::add(const char* name, std::initializer_list<double> values)
{
    std::ostringstream out;
    out << name;
    for (double v : values)
        out << ' ' << v;
    m_log.push_back(out.str());
}

void StandInViewActionNeighbours::step(const char* name, float x, float y)
{
    std::ostringstream out;
    // The flag is read at the moment of the call, which lets a test see whether the action changed
    // it before or after calling the tool.
    out << name << ' ' << x << ' ' << y << " gesture " << qoPlaybackManager::instance()->gestureInProgress();
    m_log.push_back(out.str());
}

void StandInViewActionNeighbours::panZoomBegin(TpPanZoomAction& action)
{
    // Reads the offsets through the action, which shows that its properties were applied before
    // the gesture began.
    add("panZoomBegin", {double(action.puckOffsetX()), double(action.puckOffsetY())});
}
void StandInViewActionNeighbours::panZoomFinish() { add("panZoomFinish", {}); }
void StandInViewActionNeighbours::panZoomDown(float x, float y) { step("panZoomDown", x, y); }
void StandInViewActionNeighbours::panZoomDrag(float x, float y) { step("panZoomDrag", x, y); }
void StandInViewActionNeighbours::panZoomUp(float x, float y) { step("panZoomUp", x, y); }
void StandInViewActionNeighbours::performScroll(int o, int h, float p)
{
    // The action clock's time is appended as a fourth number, so a test can check when each step
    // was replayed.
    add("performScroll", {double(o), double(h), p, qoActionClock::theOne().seconds()});
}
void StandInViewActionNeighbours::brushResizeStart(float x, float y) { step("brushResizeStart", x, y); }
void StandInViewActionNeighbours::brushResizeDown(float x, float y) { step("brushResizeDown", x, y); }
void StandInViewActionNeighbours::brushResizeDrag(float x, float y) { step("brushResizeDrag", x, y); }
void StandInViewActionNeighbours::brushResizeUp(float x, float y) { step("brushResizeUp", x, y); }
void StandInViewActionNeighbours::showCaptureWarning() { add("showCaptureWarning", {}); }
// The cast is required: turning a non-constant integer into a double inside braces is a narrowing
// conversion and would not compile. Floats widen and need none.
void StandInViewActionNeighbours::setAndEnqueueBrush(unsigned int id) { add("setAndEnqueueBrush", {double(id)}); }
void StandInViewActionNeighbours::toggleBrush() { add("toggleBrush", {}); }
void StandInViewActionNeighbours::doFlip() { add("doFlip", {}); }
void StandInViewActionNeighbours::doUnflip() { add("doUnflip", {}); }
void StandInViewActionNeighbours::setBrushColor(const PaintColor& c) { add("setBrushColor", {c.r, c.g, c.b, c.a}); }
void StandInViewActionNeighbours::setLastNonEraser() { add("setLastNonEraser", {}); }
void StandInViewActionNeighbours::setBrushColorJitter(float h, float s, float l)
{
    add("setBrushColorJitter", {h, s, l});
}
void StandInViewActionNeighbours::notifyBrushChanged(int flags) { add("notifyBrushChanged", {double(flags)}); }
void StandInViewActionNeighbours::resetPenPressureController() { add("resetPenPressureController", {}); }
void StandInViewActionNeighbours::reportBrushEvent(unsigned int id) { add("reportBrushEvent", {double(id)}); }
// Replaces the default without calling it, so a test's colour change stays in the log and does not
// reach the paint manager.
void StandInViewActionNeighbours::setPaintColor(const PaintColor& c) { add("setPaintColor", {c.r, c.g, c.b, c.a}); }
// Logs the bare name; the colour and the originator are dropped, so a test comparing this line
// cannot tell which were passed.
void StandInViewActionNeighbours::notifyColorChanged(const PaintColor&, void*) { add("notifyColorChanged", {}); }
void StandInViewActionNeighbours::notifyColorEditors(const PaintColor&, void*) { add("notifyColorEditors", {}); }
void StandInViewActionNeighbours::notifyColorJittersChanged(float h, float s, float l, void*)
{
    add("notifyColorJittersChanged", {h, s, l});
}
void StandInViewActionNeighbours::setShowRandomSymbol(bool show) { add("setShowRandomSymbol", {double(show)}); }
void StandInViewActionNeighbours::showEditor(int which)
{
    // Showing a visible editor leaves the set unchanged but is still logged, so a redundant call
    // shows up in the log.
    m_visibleEditors.insert(which);
    add("showEditor", {double(which)});
}
void StandInViewActionNeighbours::hideEditor(int which)
{
    // Erasing an editor that is not in the set does nothing; the call is logged all the same.
    m_visibleEditors.erase(which);
    add("hideEditor", {double(which)});
}
