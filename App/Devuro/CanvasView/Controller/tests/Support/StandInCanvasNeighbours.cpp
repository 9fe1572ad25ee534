#include "StandInCanvasNeighbours.h"

#include <algorithm>
#include <sstream>

#include "TpPenEvent.h"
#include "TpScrollBarMessage.h"

namespace {

std::string line(const char* name, std::initializer_list<double> values)
{
    // The stream's default format keeps six significant digits and drops trailing zeros, so 10.0
    // is written as 10, true as 1 and 0.495f as 0.495. From a million upwards it changes to
    // exponent form, 1e+06.
    std::ostringstream out;
    out << name;
    for (double v : values)
        out << ' ' << v;
    return out.str();
}

} // namespace

// The destructor installs null without checking which object is installed, so two of these must
// not overlap in time. The tests end one fixture's block or loop pass before they build the next.
StandInCanvasNeighbours::StandInCanvasNeighbours() { install(this); }
StandInCanvasNeighbours::~StandInCanvasNeighbours() { install(nullptr); }

std::vector<std::string> StandInCanvasNeighbours::takeLog()
{
    // Swapping with an empty vector hands over the entries and leaves m_log empty, so the next
    // call returns only what came later.
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

int StandInCanvasNeighbours::count(const std::string& entry) const
{
    // Matches whole entries, values included: "scrollBar" alone would not find "scrollBar 1 1 0".
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry));
}

void StandInCanvasNeighbours::logEvent(const char* name, const TpPenEvent& event)
{
    m_log.push_back(line(name, {event.m_x, event.m_y}));
}

void StandInCanvasNeighbours::emitPenDown(const TpPenEvent& e) { logEvent("penDown", e); }
void StandInCanvasNeighbours::emitPenDrag(const TpPenEvent& e) { logEvent("penDrag", e); }
void StandInCanvasNeighbours::emitPenUp(const TpPenEvent& e) { logEvent("penUp", e); }
void StandInCanvasNeighbours::emitPenMoveInAir(const TpPenEvent& e) { logEvent("penMoveInAir", e); }
void StandInCanvasNeighbours::emitPenFlip() { m_log.push_back("penFlip"); }
void StandInCanvasNeighbours::emitPenUnflip() { m_log.push_back("penUnflip"); }
void StandInCanvasNeighbours::emitViewChange() { m_log.push_back("viewChange"); }
void StandInCanvasNeighbours::emitScrollBar(const TpScrollBarMessage& m)
{
    // The explicit conversions are needed because turning an integer, a bool or a plain enum
    // variable into a double inside braces is a narrowing conversion, which does not compile.
    m_log.push_back(line("scrollBar", {double(m.m_orientation), double(m.m_hitPart), m.m_value}));
}
void StandInCanvasNeighbours::emitUpdateScrollBars() { m_log.push_back("updateScrollBars"); }
void StandInCanvasNeighbours::emitResize() { m_log.push_back("resize"); }

bool StandInCanvasNeighbours::eyeDropperPenDown(const TpPenEvent& e)
{
    // Logged before the answer, so the test sees that the eye dropper was asked even when it
    // declines.
    logEvent("eyeDropperPenDown", e);
    return m_eyeDropperTakes;
}
bool StandInCanvasNeighbours::eyeDropperPenDrag(const TpPenEvent& e)
{
    logEvent("eyeDropperPenDrag", e);
    return m_eyeDropperTakes;
}
bool StandInCanvasNeighbours::symmetryPenDown(const TpPenEvent& e)
{
    logEvent("symmetryPenDown", e);
    return m_symmetryTakes;
}
bool StandInCanvasNeighbours::symmetryPenDrag(const TpPenEvent& e)
{
    logEvent("symmetryPenDrag", e);
    return m_symmetryTakes;
}
void StandInCanvasNeighbours::updateSymmetry(bool flag) { m_log.push_back(line("updateSymmetry", {double(flag)})); }
void StandInCanvasNeighbours::showSymmetryOverlays(bool show)
{
    m_log.push_back(line("showSymmetryOverlays", {double(show)}));
}
void StandInCanvasNeighbours::symmetryChangeDocument() { m_log.push_back("symmetryChangeDocument"); }
void StandInCanvasNeighbours::shapeToolPenDown(int id, const TpPenEvent& e)
{
    // The tool's id comes before the position, as in "shapeToolPenDown 17 10 20". Nothing is
    // returned, so a shape tool cannot decline.
    m_log.push_back(line("shapeToolPenDown", {double(id), e.m_x, e.m_y}));
}
void StandInCanvasNeighbours::shapeToolPenDrag(int id, const TpPenEvent& e)
{
    m_log.push_back(line("shapeToolPenDrag", {double(id), e.m_x, e.m_y}));
}
void StandInCanvasNeighbours::guideUpdateHUD() { m_log.push_back("guideUpdateHUD"); }
void StandInCanvasNeighbours::guideShowHUD(bool show) { m_log.push_back(line("guideShowHUD", {double(show)})); }
void StandInCanvasNeighbours::updateCropOverlay() { m_log.push_back("updateCropOverlay"); }

bool StandInCanvasNeighbours::createZavedu()
{
    m_log.push_back("createZavedu");
    // Reports the flag but does not set it: after releaseZavedu, creating the ring again fails
    // until the test sets m_zaveduExists.
    return m_zaveduExists;
}
void StandInCanvasNeighbours::releaseZavedu()
{
    m_log.push_back("releaseZavedu");
    m_zaveduExists = false;
}
bool StandInCanvasNeighbours::zaveduPenDown(const TpPenEvent& e)
{
    logEvent("zaveduPenDown", e);
    // A ring that does not exist never takes the pen, whatever m_zaveduTakes says, though the call
    // is still logged.
    return m_zaveduExists && m_zaveduTakes;
}
bool StandInCanvasNeighbours::zaveduPenDrag(const TpPenEvent& e)
{
    logEvent("zaveduPenDrag", e);
    return m_zaveduExists && m_zaveduTakes;
}
bool StandInCanvasNeighbours::zaveduPenUp(const TpPenEvent& e)
{
    logEvent("zaveduPenUp", e);
    return m_zaveduExists && m_zaveduTakes;
}
bool StandInCanvasNeighbours::zaveduPenMoveInAir(const TpPenEvent& e)
{
    logEvent("zaveduPenMoveInAir", e);
    return m_zaveduExists && m_zaveduTakes;
}
void StandInCanvasNeighbours::zaveduUpdatePosition() { m_log.push_back("zaveduUpdatePosition"); }
void StandInCanvasNeighbours::zaveduSetHandedness(bool left)
{
    m_log.push_back(line("zaveduSetHandedness", {double(left)}));
}
void StandInCanvasNeighbours::zaveduSetNubMode(bool nub) { m_log.push_back(line("zaveduSetNubMode", {double(nub)})); }
bool StandInCanvasNeighbours::resizePadPenDown(const TpPenEvent& e)
{
    logEvent("resizePadPenDown", e);
    return m_resizePadTakes;
}
bool StandInCanvasNeighbours::resizePadPenDrag(const TpPenEvent& e)
{
    logEvent("resizePadPenDrag", e);
    return m_resizePadTakes;
}
bool StandInCanvasNeighbours::resizePadPenUp(const TpPenEvent& e)
{
    logEvent("resizePadPenUp", e);
    return m_resizePadTakes;
}
bool StandInCanvasNeighbours::colorPadPenDown(const TpPenEvent& e)
{
    logEvent("colorPadPenDown", e);
    return m_colorPadTakes;
}
bool StandInCanvasNeighbours::colorPadPenDrag(const TpPenEvent& e)
{
    logEvent("colorPadPenDrag", e);
    return m_colorPadTakes;
}
bool StandInCanvasNeighbours::colorPadPenUp(const TpPenEvent& e)
{
    logEvent("colorPadPenUp", e);
    return m_colorPadTakes;
}
void StandInCanvasNeighbours::polishPadPositions() { m_log.push_back("polishPadPositions"); }
void StandInCanvasNeighbours::setupAllMenus() { m_log.push_back("setupAllMenus"); }
int StandInCanvasNeighbours::runMarkingMenu(int index, float, float)
{
    // Only the index is recorded; the position is ignored. The returned m_menuCommand plays the
    // user's choice, which the controller may translate before it comes back through
    // runMarkingMenuCommand.
    m_log.push_back(line("runMarkingMenu", {double(index)}));
    return m_menuCommand;
}
void StandInCanvasNeighbours::runMarkingMenuCommand(int command)
{
    m_log.push_back(line("runMarkingMenuCommand", {double(command)}));
}
void StandInCanvasNeighbours::suspendGestures() { m_log.push_back("suspendGestures"); }
void StandInCanvasNeighbours::resumeGestures() { m_log.push_back("resumeGestures"); }
void StandInCanvasNeighbours::setFullScreen(bool on) { m_log.push_back(line("setFullScreen", {double(on)})); }
void StandInCanvasNeighbours::setZoomLevel(float level) { m_log.push_back(line("setZoomLevel", {level})); }
void StandInCanvasNeighbours::showHUDText(const qoString::IString& text)
{
    m_log.push_back(std::string("showHUDText ") + text.asUTF8());
}
void StandInCanvasNeighbours::hideHUDText() { m_log.push_back("hideHUDText"); }

void StandInCanvasNeighbours::overrideDisplayFilter(bool overridden)
{
    // The flag gives the current state and the log the history, so a test can check either without
    // replaying the other.
    m_displayFilterOverridden = overridden;
    m_log.push_back(line("overrideDisplayFilter", {double(overridden)}));
}
void StandInCanvasNeighbours::setDisplayUpdate(int stack)
{
    // This entry starts with a small letter and goes into the neighbours' log, apart from the
    // document's own SetDisplayUpdate entries.
    m_log.push_back(line("setDisplayUpdate", {double(stack)}));
}
void StandInCanvasNeighbours::setGenerateMiscImagesDuringBlending(bool on, int stack)
{
    m_log.push_back(line("setGenerateMiscImagesDuringBlending", {double(on), double(stack)}));
}
void StandInCanvasNeighbours::updateImagePlaneBits(int stack)
{
    m_log.push_back(line("updateImagePlaneBits", {double(stack)}));
}
void StandInCanvasNeighbours::forceUpdate() { m_log.push_back("forceUpdate"); }

void StandInDocument::SetLayerStackTransform(const LayerStackTransform& transform)
{
    m_transform = transform;
    // Counts stores, not changes, so storing an equal transform raises it as well. Fields that a
    // test writes directly into m_transform are not counted.
    ++m_transformsStored;
}

void StandInDocument::SetDisplayUpdate(bool deferred)
{
    m_displayUpdate = deferred;
    m_log.push_back(line("SetDisplayUpdate", {double(deferred)}));
}

void StandInDocument::InteractivePanZoom(bool on) { m_log.push_back(line("InteractivePanZoom", {double(on)})); }

qo::Reference<ilVQMemoryImg> StandInDocument::populateLayerStack(int handle, bool& opened)
{
    m_log.push_back(line("populateLayerStack", {double(handle)}));
    // The handle is stored even when m_populateOpens is false, and opened is set independently of
    // the image returned, so a test can combine the two freely.
    SetLayerStackHandle(handle);
    opened = m_populateOpens;
    return m_populatedImage;
}

void StandInDocument::GetCanvasBounds(int& x, int& y, int& width, int& height) const
{
    // The bounds are fixed at 100 by 80 from the origin and do not follow a size given to the
    // controller through setCanvasSize.
    x = y = 0;
    width = 100;
    height = 80;
}
