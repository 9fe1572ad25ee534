/*
 * Fake ports for the application shell: they write the calls they get as text into one shared
 * TpCallLog and answer from fields that a test sets. TpFakeShell installs them in the service
 * registry, keeps references for the test and clears the registry at its end. Where a window, pane
 * or tool is absent, most of the gated calls leave neither a log line nor a change of state. The
 * guide and selection ports ask the tools port which tools exist, and the window controller opens
 * its documents through the documents port. The order of the log is what tests can compare, so a
 * call is logged before its callbacks run.
 */
#include "ShellFakes.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <QKeyEvent>
#include <QMainWindow>
#include <QTabletEvent>

#include "qoFilename.h"

// Null bytes read as empty, since a std::string must not be built from a null pointer.
std::string tpLogText(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

namespace {

std::string flag(bool value)
{
    return value ? "true" : "false";
}

// The quotes make an empty text visible in the log. Quotes inside the text are not escaped.
std::string quoted(const qoString::IString& text)
{
    return "\"" + tpLogText(text) + "\"";
}

std::string number(double value)
{
    // %g keeps six significant digits, which hides the noise of a float widened to double: 0.1f is
    // logged as 0.1. Larger numbers are rounded too, so 1234567 becomes 1.23457e+06.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string call(const std::string& name, int argument)
{
    return name + "(" + std::to_string(argument) + ")";
}

// A separate overload for bool, so that a flag is logged as true or false and not as 1 or 0. The
// type of the argument picks the form.
std::string call(const std::string& name, bool argument)
{
    return name + "(" + flag(argument) + ")";
}

} // namespace

// ---- actions ---------------------------------------------------------------

bool FakeActionsPort::loadActionsFromFile(const qoString::IString& path)
{
    m_log.add("qoActionIO::loadActionsFromFile(" + quoted(path) + ")");
    return m_loads;
}

void FakeActionsPort::addAction(const TpActionDescriptor& action)
{
    // The action is logged, stored and counted before m_perform runs, so the callback finds the
    // port already up to date and may call back into it.
    m_log.add("qoPlaybackManager::addAction(" + action.text() + ")");
    m_actions.push_back(action);
    // Actions count while a recording runs. They are stored in m_actions in either case.
    if (m_recording)
        ++m_recordedActions;
    if (m_perform)
        m_perform(action);
}

void FakeActionsPort::setPlaybackSpeed(float speed)
{
    m_log.add("qoPlaybackManager::setPlaybackSpeed(" + number(speed) + ")");
}

bool FakeActionsPort::playback()
{
    // The plain form answers at once: it neither marks a playback as running nor calls
    // m_duringPlayback, unlike the form that takes stats.
    m_log.add("qoPlaybackManager::playback()");
    return m_playsBack;
}

bool FakeActionsPort::recordingCanvasSize(int& width, int& height)
{
    // A 0 in either side means that no canvas size was recorded. The caller's width and height
    // then stay as they were, and the question is not logged in either case.
    if (m_recordingCanvas[0] == 0 || m_recordingCanvas[1] == 0)
        return false;
    width = m_recordingCanvas[0];
    height = m_recordingCanvas[1];
    return true;
}

void FakeActionsPort::startRecording()
{
    m_log.add("qoPlaybackManager::startRecording()");
    m_recording = true;
    // A new recording counts from 0. stopRecording() leaves the count alone, so it can still be
    // read afterwards.
    m_recordedActions = 0;
}

void FakeActionsPort::stopPlayback()
{
    m_log.add("qoPlaybackManager::stopPlayback()");
    // Reaches a running playback when it is called from m_duringPlayback, the one moment at which
    // the flag is set by this port.
    m_playingBack = false;
}

void FakeActionsPort::stopRecording()
{
    m_log.add("qoPlaybackManager::stopRecording()");
    m_recording = false;
}

bool FakeActionsPort::addUndoOperCallback(int id)
{
    m_log.add("TpPaintCoreCommand::addUndoOperCallback(" + std::to_string(id) + ")");
    // The answer says whether the undo step was taken. The log line is written for a refused one
    // too.
    return m_takesUndo;
}

void FakeActionsPort::resizeCanvasImage(int width, int height)
{
    m_log.add("TpCropCommand::resizeCanvasImage(" + std::to_string(width) + ", " + std::to_string(height) + ")");
}

std::unique_ptr<ActionsPort::PlaybackStats> FakeActionsPort::createPlaybackStats()
{
    m_log.add("qoPlaybackStats()");
    return std::make_unique<PlaybackStats>();
}

bool FakeActionsPort::playback(PlaybackStats&)
{
    m_log.add("qoPlaybackManager::playback(stats)");
    // The flag is set just for the callback, so code called from there sees a playback in
    // progress. It is cleared afterwards whether or not the callback stopped the playback, and the
    // result comes from m_playsBack alone.
    m_playingBack = true;
    if (m_duringPlayback)
        m_duringPlayback();
    m_playingBack = false;
    return m_playsBack;
}

// ---- documents -------------------------------------------------------------

bool FakeDocument::saveCopyTo(const qoString::IString& path, bool flag)
{
    // The base name keeps the log line the same wherever the test's folder lies. The parameter
    // flag hides the helper of that name, hence ::flag.
    m_log.add("TpDevuroDocument::saveCopyTo(" + quoted(qoOS::Filename(path).basename()) + ", " + ::flag(flag) + ")");
    // A refused save returns before the file is opened, so a file already at that path keeps its
    // content.
    if (!m_saves)
        return false;
    // Writes a real file, so code that moves or reads the copy has something to work on. The
    // number in it grows with each save that gets this far and tells one save's content from
    // another's.
    std::ofstream out(tpLogText(path), std::ios::binary | std::ios::trunc);
    out << "copy " << ++m_copies << "\n";
    return bool(out);
}

bool FakeDocument::saveAs(const qoString::IString& path)
{
    m_log.add("TpDevuroDocument::saveAs(" + quoted(qoOS::Filename(path).basename()) + ")");
    if (!m_saves)
        return false;
    // Shares m_copies with saveCopyTo(): a copy followed by a save writes "copy 1" and then "saved
    // 2". A path that can't be opened makes the answer false.
    std::ofstream out(tpLogText(path), std::ios::binary | std::ios::trunc);
    out << "saved " << ++m_copies << "\n";
    return bool(out);
}

void FakeDocument::getFrameSize(int& width, int& height) const
{
    width = m_frameWidth;
    height = m_frameHeight;
}

FakeDocument& FakeDocumentsPort::openDocument()
{
    // The former document is destroyed here, so references to it from earlier calls end with this
    // one. The new document writes to the same log.
    m_document = std::make_unique<FakeDocument>(m_log);
    return *m_document;
}

void FakeDocumentsPort::windowCall(const std::string& call)
{
    // Without a window controller there is nothing to receive the call, so the log stays empty.
    // The window commands below all go through here.
    if (m_windowController)
        m_log.add("TpDevuroWindowController::" + call);
}

void FakeDocumentsPort::setFocus() { windowCall("setFocus()"); }
void FakeDocumentsPort::closeWindow() { windowCall("closeWindow()"); }
bool FakeDocumentsPort::onWindowClose(bool quitting)
{
    windowCall(std::string("onWindowClose(") + (quitting ? "true" : "false") + ")");
    // With no window, nothing can object to closing, so the answer is true. With one,
    // m_windowMayClose decides.
    return !m_windowController || m_windowMayClose;
}
void FakeDocumentsPort::onAddImage() { windowCall("onAddImage()"); }
void FakeDocumentsPort::onImageSize() { windowCall("onImageSize()"); }
void FakeDocumentsPort::onCanvasSize() { windowCall("onCanvasSize()"); }
void FakeDocumentsPort::onImageColorBC() { windowCall("onImageColorBC()"); }
void FakeDocumentsPort::onImageColorHS() { windowCall("onImageColorHS()"); }
void FakeDocumentsPort::onImageColorBalance() { windowCall("onImageColorBalance()"); }
void FakeDocumentsPort::loadBrushPresets() { windowCall("loadBrushPresets()"); }
void FakeDocumentsPort::exportBrushPresets() { windowCall("exportBrushPresets()"); }
void FakeDocumentsPort::onSaveRecording() { windowCall("onSaveRecording()"); }
void FakeDocumentsPort::onLoadRecording() { windowCall("onLoadRecording()"); }

void FakeDocumentsPort::initializeAutoSave(int interval)
{
    m_log.add(call("TpAutoSaveRestoreManager::initialize", interval));
}

bool FakeDocumentsPort::hasRestorableContent(qoString::IString& name, int& kind)
{
    // name and kind are filled on success alone. On false the caller's values stay.
    if (!m_restorable)
        return false;
    name = L"Restorable";
    kind = m_restoreKind;
    return true;
}

void FakeDocumentsPort::suspendAutoRestore()
{
    m_log.add("TpAutoSaveRestoreManager::suspendAutoRestore()");
    m_autoRestore = false;
}

void FakeDocumentsPort::onAppIdle() { m_log.add("TpAutoSaveRestoreManager::onAppIdle()"); }

void FakeDocumentsPort::setPresentationMode(bool on)
{
    // The call is logged and the mode is changed under the same condition, so without a window
    // controller neither happens.
    windowCall(call("setPresentationMode", on));
    if (m_windowController)
        m_presentationMode = on;
}

// ---- canvas view -----------------------------------------------------------

QImage FakeCanvasViewPort::canvasImageForPrint()
{
    // Logged even without a canvas view. In that case the image is null, which the caller must be
    // ready for.
    m_log.add("canvas view print:");
    return m_canvasView ? m_canvasImage : QImage();
}

void FakeCanvasViewPort::beginLayerStackBusy()
{
    m_log.add("TpLayerStackBusy()");
    // A depth and not a flag, because busy sections can nest. It is back at its start once each
    // begin has had its end, so a test can find one left open.
    ++m_busyDepth;
}

void FakeCanvasViewPort::endLayerStackBusy()
{
    m_log.add("~TpLayerStackBusy()");
    --m_busyDepth;
}

void FakeCanvasViewPort::onFitToView()
{
    // Without a canvas view the call vanishes. The view commands that follow use the same test, so
    // an empty log can mean either no call or no view.
    if (m_canvasView)
        m_log.add("TpRazereVivaController::onFitToView()");
}

void FakeCanvasViewPort::redrawAll()
{
    if (m_canvasView)
        m_log.add("TpRazereVivaController::redrawAll()");
}

void FakeCanvasViewPort::canvasRotate(bool add, float angle)
{
    if (m_canvasView)
        m_log.add("TpRazereVivaController::canvasRotate(" + flag(add) + ", " + number(angle) + ")");
}

void FakeCanvasViewPort::setMMIndex(int index)
{
    if (m_canvasView)
        m_log.add(call("TpRazereVivaController::setMMIndex", index));
}

void FakeCanvasViewPort::setShowMMOnDown(bool show)
{
    if (m_canvasView)
        m_log.add(call("TpRazereVivaController::setShowMMOnDown", show));
}

void FakeCanvasViewPort::showCoordsOverlay(bool show)
{
    // Asks for the viewer and not for m_canvasView. The stored overlay state changes only together
    // with the log line.
    if (!hasViewer())
        return;
    m_log.add(call("TpLSVBase::showCoordsOverlay", show));
    m_coordsOverlay = show;
}

void FakeCanvasViewPort::showHotspotOverlay(bool show)
{
    // The hotspot overlay and the nub mode depend on hasZavedu(), a different condition from that
    // of the coordinates overlay above.
    if (!hasZavedu())
        return;
    m_log.add(call("TpDevuroZavedu::showHotspotOverlay", show));
    m_hotspotOverlay = show;
}

void FakeCanvasViewPort::setNubMode(bool collapsed)
{
    if (!hasZavedu())
        return;
    m_log.add(call("TpDevuroZavedu::setNubMode", collapsed));
    m_nub = collapsed;
}

bool FakeCanvasViewPort::handleKeyEvent(QKeyEvent& event)
{
    // Without a view the key is not taken, so the caller can pass it on, and nothing is logged.
    if (!m_canvasView)
        return false;
    char key[16];
    // Qt's key codes are logged in hexadecimal: Key_A is 0x41 and Key_Escape 0x1000000. The
    // longest form has ten characters and fits the 16 bytes.
    std::snprintf(key, sizeof key, "0x%x", unsigned(event.key()));
    // An event that is not a key press is logged as a release, so callers should pass just these
    // two kinds.
    m_log.add(std::string("TpMacRazereVivaController::handleKeyEvent(") +
              (event.type() == QEvent::KeyPress ? "press " : "release ") + key + ")");
    return m_takesKeys;
}

void FakeCanvasViewPort::tabletStartup() { m_log.add("TpCocoaTabletManager::startup()"); }
void FakeCanvasViewPort::tabletShutdown() { m_log.add("TpCocoaTabletManager::shutdown()"); }

bool FakeCanvasViewPort::handleTabletEvent(QTabletEvent& event)
{
    m_log.add(call("TpCocoaTabletManager::handleEvent", int(event.type())));
    // Unlike key events, tablet events are logged with or without a canvas view.
    // m_takesTabletEvents decides whether they count as handled.
    return m_takesTabletEvents;
}

void FakeCanvasViewPort::connectTouchDevices() { m_log.add("TpMultiTouchMgr::connectDevices()"); }
void FakeCanvasViewPort::disconnectTouchDevices() { m_log.add("TpMultiTouchMgr::disconnectDevices()"); }
void FakeCanvasViewPort::suspendGestures() { m_log.add("TpMultiTouchMgr::getGestureInterpreter()->suspend()"); }
void FakeCanvasViewPort::resumeGestures() { m_log.add("TpMultiTouchMgr::getGestureInterpreter()->resume()"); }

// ---- core tools ------------------------------------------------------------

void FakeToolsPort::emitPreSaveSignal() { m_log.add("TpDevuroToolManager pre-save signal"); }

bool FakeToolsPort::onTool(int id, const std::string& call)
{
    // The gate for calls to one particular tool: an absent tool leaves no log line, and the answer
    // false tells callers to leave their own state alone. The parameter call hides the helper of
    // that name, so callers build the text beforehand.
    if (!hasTool(id))
        return false;
    m_log.add(call);
    return true;
}

void FakeToolsPort::activateTool(int id)
{
    m_log.add(call("TpDevuroToolManager::activateTool", id));
    // Changes the current tool without asking whether it exists, and leaves m_pausedTool as it is.
    // If a momentary tool was active, its end still returns to the tool paused before it.
    m_currentTool = id;
}

void FakeToolsPort::activateMomentaryTool(int id)
{
    m_log.add(call("TpDevuroToolManager::activateMomentaryTool", id));
    // -1 means that no tool is paused. Only the first momentary tool stores what it interrupted:
    // from tool 0 to 7 and on to 9, the paused tool remains 0, and one deactivation leads straight
    // back to it.
    if (m_pausedTool == -1)
        m_pausedTool = m_currentTool;
    m_currentTool = id;
}

void FakeToolsPort::deactivateMomentaryTool()
{
    m_log.add("TpDevuroToolManager::deactivateMomentaryTool()");
    // Without a paused tool the current one stays, so an extra call does no more than add a log
    // line.
    if (m_pausedTool != -1)
        m_currentTool = m_pausedTool;
    m_pausedTool = -1;
}

void FakeToolsPort::initTool(int id)
{
    // m_active follows init and exit and not the choice of the current tool, so several tools can
    // be active at once. An absent tool doesn't enter the set.
    if (onTool(id, "tool " + std::to_string(id) + " init()"))
        m_active.insert(id);
}

void FakeToolsPort::exitTool(int id)
{
    // Erasing a tool that was not active is harmless, but the exit is still logged if the tool
    // exists.
    if (onTool(id, "tool " + std::to_string(id) + " exit()"))
        m_active.erase(id);
}

void FakeToolsPort::bakeDown(int id, bool commit)
{
    onTool(id, "tool " + std::to_string(id) + " BakeDown(" + flag(commit) + ")");
}

bool FakeToolsPort::commitCommand()
{
    m_log.add("TpDevuroToolManager::commitCommand()");
    // The command is logged before the answer, so a refused commit shows in the log as well.
    return m_commits;
}

void FakeToolsPort::exitProblemModes(bool commit) { m_log.add(call("TpDevuroToolManager::exitProblemModes", commit)); }
void FakeToolsPort::bakeDownEditTools(bool commit) { m_log.add(call("TpDevuroToolManager::bakeDownEditTools", commit)); }

void FakeToolsPort::bakeDownDrawingTools(bool commit)
{
    m_log.add(call("TpDevuroToolManager::bakeDownDrawingTools", commit));
}

void FakeToolsPort::exitModalessTools() { m_log.add("TpDevuroToolManager::exitModalessTools()"); }
void FakeToolsPort::deactivateShapeTools() { m_log.add("TpDevuroToolManager::deactivateShapeTools()"); }
void FakeToolsPort::reactivateShapeTools() { m_log.add("TpDevuroToolManager::reactivateShapeTools()"); }
void FakeToolsPort::deactivateEllipseRulerTools() { m_log.add("TpDevuroToolManager::deactivateEllipseRulerTools()"); }

void FakeToolsPort::activateBrushTool()
{
    m_log.add("TpDevuroToolManager::activateBrushTool()");
    // Makes tool 0 the current one. activateBrushOrFillTool() below just logs and leaves the
    // current tool as it was.
    m_currentTool = 0;
}

void FakeToolsPort::activateBrushOrFillTool() { m_log.add("TpDevuroToolManager::activateBrushOrFillTool()"); }
void FakeToolsPort::onUndo() { m_log.add("TpDevuroToolManager::onUndo()"); }
void FakeToolsPort::onRedo() { m_log.add("TpDevuroToolManager::onRedo()"); }
void FakeToolsPort::fakeMoveInAirEvent() { m_log.add("TpDevuroToolManager::fakeMoveInAirEvent()"); }
void FakeToolsPort::fakePenDown() { m_log.add("TpDevuroToolManager::fakePenDown()"); }
void FakeToolsPort::fakePenUp() { m_log.add("TpDevuroToolManager::fakePenUp()"); }

bool FakeToolsPort::onStateKeyDown(int command)
{
    const auto handler = m_stateKeyHandlers.find(m_currentTool);
    // No entry for the current tool means that it takes no state keys: the answer is false and
    // nothing is logged. An entry holding false also answers false, but its call appears in the
    // log, which tells the two cases apart.
    if (handler == m_stateKeyHandlers.end())
        return false;
    m_log.add("tool " + std::to_string(m_currentTool) + " " + call("onStateKeyDown", command));
    return handler->second;
}

bool FakeToolsPort::onStateKeyUp(int command)
{
    const auto handler = m_stateKeyHandlers.find(m_currentTool);
    // Looks up the tool that is current at the release. If the tool changed while the key was
    // down, the release goes to the new one.
    if (handler == m_stateKeyHandlers.end())
        return false;
    m_log.add("tool " + std::to_string(m_currentTool) + " " + call("onStateKeyUp", command));
    return handler->second;
}

void FakeToolsPort::setDiagonalConstraint(bool on)
{
    m_log.add("TpBrush::m_DiagonalConstraint = " + flag(on));
    m_diagonalConstraint = on;
}

// From here to cancelEyeDropper() each call belongs to a fixed tool id (9, 4 or 7) and passes
// through onTool(), so a test must add that tool before it can expect a line.
void FakeToolsPort::resizeBrush(bool larger) { onTool(9, call("TpBrushResizeTool::resizeBrush", larger)); }
void FakeToolsPort::onPaste() { onTool(4, "TpTransformLayerTool::onPaste()"); }
void FakeToolsPort::cancelTransformLayer() { onTool(4, "TpTransformLayerTool::cancel()"); }
void FakeToolsPort::resetEyeDropperPickState() { onTool(7, "TpEyeDropperTool::resetPickState()"); }
void FakeToolsPort::pickColor()
{
    // The eye dropper counts as executing from here until finishEyeDropper() or
    // cancelEyeDropper(). All three need tool 7, so without it the state can't change.
    if (onTool(7, "TpEyeDropperTool::pickColor()"))
        m_eyeDropperExecuting = true;
}

void FakeToolsPort::finishEyeDropper()
{
    if (onTool(7, "TpEyeDropperTool::finish()"))
        m_eyeDropperExecuting = false;
}

void FakeToolsPort::cancelEyeDropper()
{
    if (onTool(7, "TpEyeDropperTool::cancel()"))
        m_eyeDropperExecuting = false;
}
void FakeToolsPort::onBrushPadHotKeyDown() { m_log.add("TpBrushResizePad::OnHotKeyDown()"); }
void FakeToolsPort::onBrushPadHotKeyUp() { m_log.add("TpBrushResizePad::OnHotKeyUp()"); }

void FakeToolsPort::toggleBrushPuck()
{
    m_log.add("TpBrushResizePad::toggle()");
    // The flag flips on each call, so what is visible depends on the number of calls. No tool is
    // needed for it.
    m_brushPuckVisible = !m_brushPuckVisible;
}

void FakeToolsPort::initBrushPuck() { m_log.add("TpBrushResizePad::init()"); }

// ---- guide and shape tools -------------------------------------------------

bool FakeGuideToolsPort::onTool(int id, const std::string& call)
{
    // Asks the tools port, so one set of tools serves both ports, and a tool added there is
    // present here at once.
    if (!m_tools.hasTool(id))
        return false;
    m_log.add(call);
    return true;
}

void FakeGuideToolsPort::terminateSnapGuide()
{
    // A second call finds no snap guide and logs nothing, so the log shows one end for each guide.
    if (!m_snapGuide)
        return;
    m_log.add("TpSnapTool::terminate()");
    m_snapGuide = false;
}

bool FakeGuideToolsPort::onSnapGuideStateKeyDown(int command)
{
    // m_snapGuideStateKeys has three states: empty means that the guide takes no state keys and no
    // call is logged, while true and false are logged and returned as the answer.
    if (!m_snapGuide || !m_snapGuideStateKeys)
        return false;
    m_log.add(call("TpSnapTool::onStateKeyDown", command));
    return *m_snapGuideStateKeys;
}

bool FakeGuideToolsPort::onSnapGuideStateKeyUp(int command)
{
    if (!m_snapGuide || !m_snapGuideStateKeys)
        return false;
    m_log.add(call("TpSnapTool::onStateKeyUp", command));
    return *m_snapGuideStateKeys;
}

// Tool 22 has to exist for this call and the next. Neither keeps any state, so the log is the only
// trace of the chosen shape.
void FakeGuideToolsPort::setCurrentShapeTool(int shape) { onTool(22, call("TpShapeToolsEntry::setCurrentShapeTool", shape)); }
void FakeGuideToolsPort::activateToolOptionsPanel() { onTool(22, "TpShapeToolsEntry::activateToolOptionsPanel()"); }

void FakeGuideToolsPort::setXSymmetry(bool on)
{
    // The symmetry setters need tool 13. Without it the stored value stays, so a getter can't
    // report a symmetry that nothing switched on.
    if (onTool(13, call("TpSymmetryTool::setXSymmetry", on)))
        m_x = on;
}

void FakeGuideToolsPort::setYSymmetry(bool on)
{
    if (onTool(13, call("TpSymmetryTool::setYSymmetry", on)))
        m_y = on;
}

void FakeGuideToolsPort::setRadialSymmetry(bool on)
{
    if (onTool(13, call("TpSymmetryTool::setRadialSymmetry", on)))
        m_radial = on;
}

void FakeGuideToolsPort::setLastXSymmetry(bool on)
{
    // The last values are stored apart from the current ones: switching a symmetry off does not
    // change them, and setting them switches nothing on. The code that calls must keep the two in
    // step.
    if (onTool(13, call("TpSymmetryTool::setLastXSymmetry", on)))
        m_lastX = on;
}

void FakeGuideToolsPort::setLastYSymmetry(bool on)
{
    if (onTool(13, call("TpSymmetryTool::setLastYSymmetry", on)))
        m_lastY = on;
}

void FakeGuideToolsPort::setLastRadialSymmetry(bool on)
{
    if (onTool(13, call("TpSymmetryTool::setLastRadialSymmetry", on)))
        m_lastRadial = on;
}

void FakeGuideToolsPort::updateSymmetry(bool redraw) { onTool(13, call("TpSymmetryTool::updateSymmetry", redraw)); }

// ---- selection, fill, warp and crop tools ----------------------------------

bool FakeSelectionToolsPort::onTool(int id, const std::string& call)
{
    // The same gate as in the guide port, again on the tools port's set, for the fill, crop,
    // selection and warp tools.
    if (!m_tools.hasTool(id))
        return false;
    m_log.add(call);
    return true;
}

void FakeSelectionToolsPort::setCurrentFillToolType(int type)
{
    // The type is taken over only if tool 28 exists. updateFillUI() and cancelFill() leave it
    // unchanged.
    if (onTool(28, call("TpFloodFillTools::setCurrentFillToolType", type)))
        m_fillType = type;
}

void FakeSelectionToolsPort::updateFillUI() { onTool(28, "TpFloodFillTools::updateUI()"); }
void FakeSelectionToolsPort::cancelFill(bool flag) { onTool(28, call("TpFloodFillTools::cancel", flag)); }
void FakeSelectionToolsPort::cancelCrop() { onTool(31, "TpRectCropNew::cancel()"); }

bool FakeSelectionToolsPort::isSelectDragging()
{
    const int current = m_tools.currentTool();
    // Three things must hold: a drag is set, the current tool is 2, 6 or 14, and that tool exists.
    // Activating tool 0 during a drag therefore turns the answer to false, although m_dragging is
    // still set.
    return m_dragging && (current == 2 || current == 6 || current == 14) && m_tools.hasTool(current);
}

void FakeSelectionToolsPort::setShapeType(int type)
{
    // The shape type is stored, while the operation mode set below is just logged.
    if (onTool(29, call("TpSelectNew::setShapeType", type)))
        m_shapeType = type;
}

void FakeSelectionToolsPort::setOperationMode(int mode) { onTool(29, call("TpSelectNew::setOperationMode", mode)); }

void FakeSelectionToolsPort::cancelSelection() { onTool(29, "TpSelectNew::cancel()"); }

bool FakeSelectionToolsPort::deletePolylinePoint()
{
    // onTool() stands first, so the call is logged even when no polyline is in progress. The order
    // of the two conditions matters for the log.
    if (!onTool(29, "TpSelectNew::deletePolylinePoint()") || !m_polylineInProgress)
        return false;
    // One deletion ends the polyline, so the first call answers true and the next one false.
    m_polylineInProgress = false;
    return true;
}

void FakeSelectionToolsPort::onSelectAll() { onTool(29, "TpSelectNew::onSelectAll()"); }
void FakeSelectionToolsPort::onDeselect() { onTool(29, "TpSelectNew::onDeselect()"); }
void FakeSelectionToolsPort::onInvertSelection() { onTool(29, "TpSelectNew::onInvertSelection()"); }
void FakeSelectionToolsPort::onCrop() { onTool(29, "TpSelectNew::onCrop()"); }

void FakeSelectionToolsPort::setWarpOperationMode(int mode)
{
    // Needs tool 23. cancelWarp() does not put the mode back.
    if (onTool(23, call("TpWarpTool::setOperationMode", mode)))
        m_warpMode = mode;
}

void FakeSelectionToolsPort::cancelWarp() { onTool(23, "TpWarpTool::cancel()"); }

// ---- panes -----------------------------------------------------------------

namespace {

const char* paneClass(PanesPort::Pane pane)
{
    // There is no default, so a compiler that checks switches over enums can point out a pane
    // added later. The question mark is for values outside the enum.
    switch (pane) {
    case PanesPort::kToolPane:
        return "TpToolPaneController";
    case PanesPort::kLayerPane:
        return "TpLayerPaneController";
    case PanesPort::kTimeline:
        return "TpTimelinePanelController";
    case PanesPort::kToolOptions:
        return "TpToolOptionsPanelController";
    }
    return "?";
}

const char* brushWindowClass(BrushWindowsPort::Window window)
{
    // Built like paneClass(): the name becomes the first part of the log lines for show, hide and
    // notifyBrushChanged.
    switch (window) {
    case BrushWindowsPort::kBrushEditor:
        return "TpQBrushEditorDialogController";
    case BrushWindowsPort::kBrushPalette:
        return "TpBrushPaletteController";
    case BrushWindowsPort::kBrushLibrary:
        return "TpBrushLibraryController";
    }
    return "?";
}

} // namespace

void FakePanesPort::show(Pane pane)
{
    m_log.add(std::string(paneClass(pane)) + "::show()");
    // The set holds a pane once however often it is shown, so a single hide is enough. The log has
    // a line for each call.
    m_visible.insert(pane);
}

void FakePanesPort::hide(Pane pane)
{
    m_log.add(std::string(paneClass(pane)) + "::hide()");
    // Hiding a pane that is not shown changes nothing in the set but is logged.
    m_visible.erase(pane);
}

void FakePanesPort::paneCall(const std::string& call)
{
    // Stands for the layer pane alone. Calls to the timeline and the tool pane are logged without
    // this condition.
    if (m_layerPane)
        m_log.add("TpLayerPaneController::" + call);
}

void FakePanesPort::stopTimelinePlayback()
{
    m_log.add("TpTimelinePanelController::stopPlayback()");
    m_timelinePlaying = false;
}

bool FakePanesPort::handleMenuSelection(int id, bool flag)
{
    paneCall("handleMenuSelection(" + std::to_string(id) + ", " + ::flag(flag) + ")");
    // The selection is handled if the layer pane exists and the id is among m_handledIds. An id
    // that is not among them is still logged, which shows that the pane was asked.
    return m_layerPane && m_handledIds.count(id);
}

void FakePanesPort::addLayer(bool flag) { paneCall(call("addLayer", flag)); }
void FakePanesPort::addLayerGroup() { paneCall("addLayerGroup()"); }
void FakePanesPort::mergeLayerWithBelow() { paneCall("mergeLayerWithBelow()"); }
void FakePanesPort::updateLayerPane(bool flag) { paneCall(call("updateLayerPane", flag)); }
void FakePanesPort::selectLowerLayer() { paneCall("selectLowerLayer()"); }
void FakePanesPort::selectUpperLayer() { paneCall("selectUpperLayer()"); }

std::vector<int> FakePanesPort::getMultiSelectedLayer()
{
    // Without a layer pane the list is empty, even if a test has set selected layers.
    return m_layerPane ? m_selectedLayers : std::vector<int>();
}

void FakePanesPort::onGotoPreviousFrame() { m_log.add("TpTimelinePanelController::onGotoPreviousFrame()"); }
void FakePanesPort::onGotoNextFrame() { m_log.add("TpTimelinePanelController::onGotoNextFrame()"); }
void FakePanesPort::addKeyFrameAtNext() { m_log.add("TpTimelinePanelController::addKeyFrameAtNext()"); }
void FakePanesPort::gotoPreviousKeyFrame() { m_log.add("TpTimelinePanelController::gotoPreviousKeyFrame()"); }
void FakePanesPort::gotoNextKeyFrame() { m_log.add("TpTimelinePanelController::gotoNextKeyFrame()"); }
void FakePanesPort::onPlayback() { m_log.add("TpTimelinePanelController::onPlayback()"); }

void FakePanesPort::onToolChanged(int tool, bool flag)
{
    m_log.add("TpToolPaneController::onToolChanged(" + std::to_string(tool) + ", " + ::flag(flag) + ")");
}

// ---- brush and preferences windows -----------------------------------------

void FakeBrushWindowsPort::show(Window window)
{
    m_log.add(std::string(brushWindowClass(window)) + "::show()");
    // These windows have a set of their own, so they don't mix with the panes. Otherwise show and
    // hide work in the same way.
    m_visible.insert(window);
}

void FakeBrushWindowsPort::hide(Window window)
{
    m_log.add(std::string(brushWindowClass(window)) + "::hide()");
    m_visible.erase(window);
}

void FakeBrushWindowsPort::notifyBrushChanged(Window window, int change)
{
    // Logs the change whether or not the window is visible, so visibility has to be checked by the
    // caller.
    m_log.add(std::string(brushWindowClass(window)) + "::" + call("notifyBrushChanged", change));
}

void FakeBrushWindowsPort::showGodUI() { m_log.add("TpQBrushEditorDialogController::showGodUI()"); }

void FakeBrushWindowsPort::quitCaptureWarning(int warning)
{
    m_log.add(call("TpQBrushEditorDialogController::quitCaptureWarning", warning));
}

void FakePreferencesDialogPort::showDialog() { m_log.add("TpPreferencesController::showDialog(windowController)"); }

// ---- windows ---------------------------------------------------------------

std::string tpExportOptionsText(const qoExportOptions& options)
{
    // Puts the options into one line, so that a test can compare them as text and the dialog can
    // log them.
    std::string text = "frames " + std::to_string(options.m_startFrame) + "-" + std::to_string(options.m_endFrame) +
                       ", type " + std::to_string(int(options.m_type)) + ", " + std::to_string(options.m_width) +
                       "x" + std::to_string(options.m_height) + " at " + std::to_string(options.m_frameRate) +
                       ", loop " + flag(options.m_loop) + ", background " + flag(options.m_includeBackgroundColor);
    // The layer names come last, each quoted after a comma: two names A and B add , "A", "B" and
    // an empty list adds nothing.
    for (int i = 0; i < options.m_layerNames.size(); ++i)
        text += ", " + quoted(options.m_layerNames[i]);
    return text;
}

namespace {

// Holds its own copy of the options, so a test may change the port's afterwards without touching
// an open dialog. The log is held by reference and must live longer.
class FakeSendMailOptions : public WindowsPort::SendMailOptions
{
public:
    FakeSendMailOptions(const FakeWindowsPort::MailOptions& options, TpCallLog& log) : m_options(options), m_log(log) {}

    bool showDialog() override
    {
        m_log.add("TpSendMailOptionsController::showDialog()");
        // The answer is the user's choice. The extension and the file path can be read whatever it
        // was.
        return m_options.accepted;
    }
    qoString::IString extension() const override { return m_options.extension; }
    void getTemporaryFilePath(qoString::IString& path) const override { path = m_options.temporaryFile; }

private:
    FakeWindowsPort::MailOptions m_options;
    TpCallLog& m_log;
};

} // namespace

std::unique_ptr<WindowsPort::SendMailOptions> FakeWindowsPort::createSendMailOptionsController()
{
    // Logged before the test for options, so an attempt that got no controller is visible too.
    m_log.add("TpSendMailOptionsController::createInstance(windowController)");
    // No options set means that the dialog can't be made, and the caller gets null.
    if (!m_mailOptions)
        return nullptr;
    return std::make_unique<FakeSendMailOptions>(*m_mailOptions, m_log);
}

namespace {

// Refers to the port's set of types instead of copying it, so types added later are seen, and the
// object must not outlive the port.
class FakeSaveOptions : public WindowsPort::SaveOptions
{
public:
    FakeSaveOptions(const std::set<std::string>& types, TpCallLog& log) : m_types(types), m_log(log) {}

    bool hasSaveOption(const qoString::IString& typeName) const override
    {
        // Just looks the type up and logs nothing. The log shows a dialog that was opened, not the
        // question whether there is one.
        return m_types.count(typeName.asUTF8()) != 0;
    }
    void showDialog(const qoString::IString& typeName) override
    {
        m_log.add(std::string("TpSaveOptionController::showDialog(") + typeName.asUTF8() + ")");
    }

private:
    const std::set<std::string>& m_types;
    TpCallLog& m_log;
};

} // namespace

std::unique_ptr<WindowsPort::SaveOptions> FakeWindowsPort::createSaveOptionController()
{
    return std::make_unique<FakeSaveOptions>(m_saveOptionTypes, m_log);
}

bool FakeWindowsPort::showFlipBookExportDialog(qoExportOptions& options)
{
    // The options are logged as the caller passed them, before any choice replaces them.
    m_log.add("TpFlipBookExportController::setExportOption(" + tpExportOptionsText(options) + ")");
    m_log.add("TpFlipBookExportController::showDialog(windowController)");
    // A refused dialog leaves options untouched, and the missing getExportOption line shows in the
    // log that nothing was taken over.
    if (!m_exportAccepted)
        return false;
    m_log.add("TpFlipBookExportController::getExportOption()");
    // Without a prepared choice, accepting returns the options as they came in, like a user who
    // just presses OK.
    if (m_exportChoice)
        options = *m_exportChoice;
    return true;
}

void FakeWindowsPort::showActionsDialog(int& loopCount, float& speed)
{
    // Logs the values that the dialog opens with. What it changes shows only in the arguments.
    m_log.add("TpActionsController::showDialog(windowController, " + std::to_string(loopCount) + ", " +
              number(speed) + ")");
    // The two values are independent: a test can have the dialog change the loop count and leave
    // the speed, or the reverse.
    if (m_dialogLoopCount)
        loopCount = *m_dialogLoopCount;
    if (m_dialogSpeed)
        speed = *m_dialogSpeed;
}

void FakeWindowsPort::showPenPressureDialog() { m_log.add("TpPenPressureController::showDialog(windowController)"); }
void FakeWindowsPort::showAboutBox() { m_log.add("TpAboutBoxController::showDialog(windowController)"); }

bool FakeWindowsPort::handleInPlaceEditForEscape()
{
    m_log.add("TpQWindowMgr::handleInPlaceEditForEscape()");
    // The old value is read before it is cleared. One escape ends the editing and answers true,
    // and the next answers false unless a test sets the field again.
    const bool editing = m_editingHotkey;
    m_editingHotkey = false;
    return editing;
}

void FakeWindowsPort::closeAllWindows() { m_log.add("TpQWindowMgr::closeAll()"); }
void FakeWindowsPort::closeActivePopupWidget() { m_log.add("TpQApplication::closeActivePopupWidget()"); }
void FakeWindowsPort::loadStyleSheet() { m_log.add("TpQApplication::loadStyleSheet()"); }
void FakeWindowsPort::restoreStatesAtStartup() { m_log.add("TpModelessDialogManager::restoreStatesAtStartup()"); }

void FakeWindowsPort::setBrushPaletteVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setBrushPaletteVisible", visible));
}

void FakeWindowsPort::setBrushEditorVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setBrushEditorVisible", visible));
}

void FakeWindowsPort::setColorEditorVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setColorEditorVisible", visible));
}

void FakeWindowsPort::setLayersEditorVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setLayersEditorVisible", visible));
}

void FakeWindowsPort::setToolPaletteVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setToolPaletteVisible", visible));
}

void FakeWindowsPort::setTavixLibraryVisible(bool visible)
{
    m_log.add(call("TpModelessDialogManager::setTavixLibraryVisible", visible));
}

void FakeWindowsPort::setAnalyticsAlertNeeded(bool needed)
{
    // The need for the alert is logged and not kept, whereas setAnalyticsAlertEnabled() also
    // stores its value.
    m_log.add(call("TpAnalyticsAlertController::setNeedPopup", needed));
}

void FakeWindowsPort::setAnalyticsAlertEnabled(bool enabled)
{
    m_log.add(call("TpAnalyticsAlertController::setEnablePopup", enabled));
    m_analyticsAlertEnabled = enabled;
}

void FakeWindowsPort::showAnalyticsAlert() { m_log.add("TpAnalyticsAlertController::showDialog(windowController)"); }

// ---- colours ---------------------------------------------------------------

void FakeColourPort::add(const char* call, const qoOS::Filename& folder)
{
    // The folder is kept here and left out of the log line, so the line stays the same whatever
    // folder a test uses. m_lastFolder has the last call's folder alone, so it must be read before
    // the next one.
    m_lastFolder = folder;
    m_log.add(call);
}

void FakeColourPort::readTavixPresets(const qoOS::Filename& folder)
{
    add("qoTavixPresetIO::read(qoTavixPreset::sTavixPresetMap())", folder);
}

void FakeColourPort::writeTavixPresets(const qoOS::Filename& folder)
{
    add("qoTavixPresetIO::write(qoTavixPreset::sTavixPresetMap(), false, 0)", folder);
}

void FakeColourPort::readColorPresets(const qoOS::Filename& folder)
{
    add("TpColorPresetIO::read(TpColorPresets::theOne())", folder);
}

void FakeColourPort::writeColorPresets(const qoOS::Filename& folder)
{
    add("TpColorPresetIO::write(TpColorPresets::theOne())", folder);
}

void FakeColourPort::readEditorColorPresets(const qoOS::Filename& folder)
{
    add("TpQEditorColorPresetIO::read(TpQEditorColorPresets::theOne())", folder);
}

void FakeColourPort::writeEditorColorPresets(const qoOS::Filename& folder)
{
    add("TpQEditorColorPresetIO::write(TpQEditorColorPresets::theOne())", folder);
}

void FakeColourPort::checkColor(PaintColor& colour)
{
    // The colour comes by a changeable reference but is left as it is. Its parts are logged in the
    // order r, g, b, a.
    m_log.add("TpColorPalettePaneController::checkColor(" + number(colour.r) + ", " + number(colour.g) + ", " +
              number(colour.b) + ", " + number(colour.a) + ")");
}

void FakeColourPort::onButtonColorTransparency() { m_log.add("TpColorPalettePaneController::onButtonColorTransparency()"); }

void FakeColourPort::onShowColorEditor()
{
    m_log.add("TpQColorEditorWindowController::onShow()");
    // This editor and the system's have separate flags. Showing one does not hide the other, so
    // that remains the caller's task.
    m_colorEditorVisible = true;
}

void FakeColourPort::hideColorEditor()
{
    m_log.add("TpQColorEditorWindowController::hide()");
    m_colorEditorVisible = false;
}

void FakeColourPort::showSystemColorEditor()
{
    m_log.add("TpSystemColorEditorController::showDialog(windowController)");
    m_systemColorEditorVisible = true;
}

void FakeColourPort::hideSystemColorEditor()
{
    m_log.add("TpSystemColorEditorController::hideDialog()");
    m_systemColorEditorVisible = false;
}

void FakeColourPort::showTavixLibrary()
{
    m_log.add("TpTavixLibraryController::show()");
    // Visibility is kept in a flag and not counted: after two calls to show, one hide is enough.
    m_tavixLibraryVisible = true;
}

void FakeColourPort::hideTavixLibrary()
{
    m_log.add("TpTavixLibraryController::hide()");
    m_tavixLibraryVisible = false;
}

void FakeColourPort::setSelectedEmptyColor() { m_log.add("TpTavixLibraryController::setSelectedEmptyColor()"); }

// ---- on-canvas controls ----------------------------------------------------

void FakeOnCanvasPort::readZaveduMMPresets(const qoOS::Filename& folder)
{
    // As with the colour presets, the folder is kept aside and doesn't enter the log line. This
    // port has its own m_lastFolder.
    m_lastFolder = folder;
    m_log.add("TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())");
}

void FakeOnCanvasPort::writeZaveduMMPresets(const qoOS::Filename& folder)
{
    m_lastFolder = folder;
    m_log.add("TpZaveduMMIO::write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0)");
}

bool FakeOnCanvasPort::getBrushId(unsigned int command, unsigned int& brush)
{
    const auto slot = m_brushSlots.find(command);
    // An unknown command leaves brush as it was and answers false. The lookup is not logged, so
    // repeated questions don't fill the log.
    if (slot == m_brushSlots.end())
        return false;
    brush = slot->second;
    return true;
}

void FakeOnCanvasPort::toggleColorPuck()
{
    m_log.add("TpColorPad::toggle()");
    // Flips the flag after logging, so two calls bring back the first state.
    m_colorPuckVisible = !m_colorPuckVisible;
}

void FakeOnCanvasPort::initColorPuck() { m_log.add("TpColorPad::init()"); }

namespace {

// Logs its making and its end, so a test can check how long the menus live and what happens in
// between. The log must still exist when the destructor runs.
class FakeMarkingMenus : public OnCanvasPort::MarkingMenus
{
public:
    explicit FakeMarkingMenus(TpCallLog& log) : m_log(log) { m_log.add("TpMM::TpMM()"); }
    ~FakeMarkingMenus() override { m_log.add("TpMM::~TpMM()"); }

private:
    TpCallLog& m_log;
};

} // namespace

std::unique_ptr<OnCanvasPort::MarkingMenus> FakeOnCanvasPort::createMarkingMenus()
{
    // When the menus are not to be made, the caller gets null, and there is no line in the log
    // because no object came to be.
    if (!m_makesMarkingMenus)
        return nullptr;
    return std::make_unique<FakeMarkingMenus>(m_log);
}

void FakeOnCanvasPort::installImageBlender()
{
    m_log.add("qoCocoaMarkCallbacks::setImageBlenderCallBack(ImageBlender)");
}

// ---- brushes ---------------------------------------------------------------

void FakeBrushManagerPort::load(const qoOS::Filename& folder)
{
    // The whole path is logged here, unlike in the document's saves, so an expected line has to
    // contain the test's folder.
    m_log.add("TpBrushManager::load(" + quoted(folder.path) + ")");
}

void FakeBrushManagerPort::store(const qoOS::Filename& folder)
{
    m_log.add("TpBrushManager::store(" + quoted(folder.path) + ")");
}

void FakeBrushManagerPort::readLegacyBrushPreferences(const qoOS::Filename& folder)
{
    m_log.add("TpBrushManager::readLegacyBrushPreferences(" + quoted(folder.path) + ")");
}

void FakeBrushManagerPort::addCustomBrushesToMM() { m_log.add("TpBrushManager::addCustomBrushesToMM()"); }

// ---- network ---------------------------------------------------------------

bool FakeNetworkPort::openWeb(const qoString::IString& address)
{
    // No browser is started. The address is in the log, and m_opens plays the outcome.
    m_log.add("qoWeb::sCreate(" + quoted(address) + ")->open()");
    return m_opens;
}

namespace {

// long long takes both the int and the unsigned arguments of the events unchanged, even within one
// brace list. The separator is left out while text is still empty: {5, 1} gives 5, 1 and an empty
// list gives an empty text.
std::string numbers(std::initializer_list<long long> values)
{
    std::string text;
    for (long long value : values)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

} // namespace

void FakeNetworkPort::initializeAnalytics()
{
    m_log.add("TpMixpanel::initialize()");
}

void FakeNetworkPort::enableAnalytics(bool enabled)
{
    m_log.add("TpMixpanel::enable(" + flag(enabled) + ")");
    m_analyticsEnabled = enabled;
}

bool FakeNetworkPort::suspendAnalytics(bool suspended)
{
    m_log.add("TpMixpanel::suspend(" + flag(suspended) + ")");
    // Returns the state before the call, so that a caller can put it back and suspensions can
    // nest: true inside true returns true, and restoring it leaves the outer one in force.
    const bool previous = m_analyticsSuspended;
    m_analyticsSuspended = suspended;
    return previous;
}

// The events log their arguments whether analytics is enabled or suspended. A test that expects
// silence thus checks the caller and not this port.
void FakeNetworkPort::appEvent(int type) { m_log.add("TpMixpanel::appEvent(" + numbers({type}) + ")"); }

void FakeNetworkPort::dataCollectEvent(int type)
{
    m_log.add("TpMixpanel::dataCollectEvent(" + numbers({type}) + ")");
}

void FakeNetworkPort::fileEvent(int event, int type, int width, int height, int layers)
{
    m_log.add("TpMixpanel::fileEvent(" + numbers({event, type, width, height, layers}) + ")");
}

void FakeNetworkPort::brushEvent(int mediaType, int brushType)
{
    m_log.add("TpMixpanel::brushEvent(" + numbers({mediaType, brushType}) + ")");
}

void FakeNetworkPort::toolEvent(int tool) { m_log.add("TpMixpanel::toolEvent(" + numbers({tool}) + ")"); }

void FakeNetworkPort::drawStyleEvent(int style)
{
    m_log.add("TpMixpanel::drawStyleEvent(" + numbers({style}) + ")");
}

void FakeNetworkPort::helpEvent(int type) { m_log.add("TpMixpanel::helpEvent(" + numbers({type}) + ")"); }

void FakeNetworkPort::adjustEvent(int adjustment)
{
    m_log.add("TpMixpanel::adjustEvent(" + numbers({adjustment}) + ")");
}

void FakeNetworkPort::symmetryEvent(unsigned int kind, int value)
{
    m_log.add("TpMixpanel::symmetryEvent(" + numbers({kind, value}) + ")");
}

void FakeNetworkPort::perspectiveEvent(unsigned int id)
{
    m_log.add("TpMixpanel::perspectiveEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::fillEvent(unsigned int id) { m_log.add("TpMixpanel::fillEvent(" + numbers({id}) + ")"); }

void FakeNetworkPort::selectEvent(unsigned int id) { m_log.add("TpMixpanel::selectEvent(" + numbers({id}) + ")"); }

void FakeNetworkPort::transformEvent(unsigned int id)
{
    m_log.add("TpMixpanel::transformEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::quickTransformEvent(unsigned int id)
{
    m_log.add("TpMixpanel::quickTransformEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::addImageEvent() { m_log.add("TpMixpanel::addImageEvent()"); }

void FakeNetworkPort::brushIconEvent(int type, bool preset)
{
    // preset goes through flag() and not through numbers(), where a bool would be logged as 1 or
    // 0.
    m_log.add("TpMixpanel::brushIconEvent(" + numbers({type}) + ", " + flag(preset) + ")");
}

void FakeNetworkPort::magnifyingGlassEvent() { m_log.add("TpMixpanel::magnifyingGlassEvent()"); }

void FakeNetworkPort::preferencesEvent() { m_log.add("TpMixpanel::preferencesEvent()"); }

void FakeNetworkPort::preferencesHotkeyEvent(const qoString::IString& name)
{
    m_log.add("TpMixpanel::preferencesHotkeyEvent(" + quoted(name) + ")");
}

void FakeNetworkPort::openNews() { m_log.add("TpBannerPaneController::openNews()"); }
void FakeNetworkPort::openTutorials() { m_log.add("TpBannerPaneController::openTutorials()"); }
void FakeNetworkPort::blockNewsPopup() { m_log.add("TpBannerPaneController::blockAutoPopupBanner()"); }
void FakeNetworkPort::showNotificationPane() { m_log.add("TpNotificationPaneController::showModal()"); }
void FakeNetworkPort::shutdownNotifications() { m_log.add("TpNotificationPaneController::shutdown()"); }

void FakeNetworkPort::manuallyCheckForUpdates()
{
    // Without an updater the call has no effect. The other update calls down to
    // shutdownAutoUpdate() follow the same rule.
    if (m_autoUpdate)
        m_log.add("TpAutoUpdate::manuallyCheckForUpdates()");
}

bool FakeNetworkPort::showInstallNotificationIfNecessary()
{
    if (!m_autoUpdate)
        return false;
    m_log.add("TpAutoUpdate::showInstallNotifictionIfNecessary()");
    // The answer can be true only with an updater, since the test above has already returned false
    // without one.
    return m_updateNotice;
}

void FakeNetworkPort::startCheckUpdateIfNecessary()
{
    if (m_autoUpdate)
        m_log.add("TpAutoUpdate::startCheckUpdateIfNecessary()");
}

void FakeNetworkPort::findUpdate()
{
    if (m_autoUpdate)
        m_log.add("TpAutoUpdate::findUpdate()");
}

void FakeNetworkPort::shutdownAutoUpdate()
{
    if (m_autoUpdate)
        m_log.add("TpAutoUpdate::shutdown(true)");
}

// ---- engine ----------------------------------------------------------------

void FakeEnginePort::UpdateImagePlaneBits(bool below, bool above, int stack, bool whole)
{
    // The order of the arguments in the text is that of the call: below, above, stack, whole.
    m_log.add("PaintCore.UpdateImagePlaneBits(" + flag(below) + ", " + flag(above) + ", " + std::to_string(stack) +
              ", " + flag(whole) + ")");
}

bool FakeEnginePort::isCurrent(int layer, int stack) const
{
    // Here -2 means the current one, for the stack as for the layer. With current layer 3, the
    // pairs (3, -2) and (-2, -2) match, while (2, -2) and (3, 0) do not. The three questions about
    // a layer's state answer false for whatever doesn't match.
    return stack == -2 && (layer == -2 || layer == m_currentLayer);
}

bool FakeEnginePort::isLayerActive(int layer, int stack) { return isCurrent(layer, stack) && m_layerActive; }
bool FakeEnginePort::isLayerLocked(int layer, int stack) { return isCurrent(layer, stack) && m_layerLocked; }
bool FakeEnginePort::isTextLayer(int layer, int stack) { return isCurrent(layer, stack) && m_textLayer; }
int FakeEnginePort::GetCurrentLayer(int stack) { return stack == -2 ? m_currentLayer : -1; }

void* FakeEnginePort::GetLayerHandle(int layer, int stack, bool)
{
    // -2 is replaced before the test for negative layers, which would otherwise refuse the current
    // layer.
    if (layer == -2)
        layer = m_currentLayer;
    if (stack != -2 || layer < 0)
        return reinterpret_cast<void*>(std::intptr_t(-1));
    // Adding kHandleBase makes a layer's handle differ from its plain number. IsLayerGroup()
    // subtracts it again, so both must use the same base.
    return reinterpret_cast<void*>(std::intptr_t(kHandleBase + layer));
}

bool FakeEnginePort::IsLayerGroup(void* handle, int stack)
{
    // Turns the handle back into its layer number and looks that up among the groups. Handles must
    // therefore come from GetLayerHandle().
    return stack == -2 && m_groups.count(int(reinterpret_cast<std::intptr_t>(handle) - kHandleBase));
}

bool FakeEnginePort::GetSelMaskImage(int stack, int& width, int& height, int& depth)
{
    // A width of 0 means that there is no mask. The three results are then set to 0 and not left
    // alone, unlike those of recordingCanvasSize().
    const bool has = stack == -2 && m_selMaskWidth != 0;
    width = has ? m_selMaskWidth : 0;
    height = has ? m_selMaskHeight : 0;
    depth = has ? m_selMaskDepth : 0;
    return has;
}

void FakeEnginePort::dumpMemory() { m_log.add("PCoreMemMgr::dump()"); }
void FakeEnginePort::PntCallBackInitialize() { m_log.add("PntCallBackInitialize()"); }
void FakeEnginePort::InitPaintManager() { m_log.add("PaintCore.InitPaintManager()"); }
void FakeEnginePort::SetColorSwizle(bool swizzle) { m_log.add(call("PaintColor::SetColorSwizle", swizzle)); }

void FakeEnginePort::SetCanvasLimits(int maxSide, int maxPixels)
{
    // Logged and not enforced: canvas sizes elsewhere in these fakes are not held to the limits.
    m_log.add("PaintCore.SetCanvasLimits(" + numbers({maxSide, maxPixels}) + ")");
}

void FakeEnginePort::SetAnimFrameMaxCount(int count) { m_log.add(call("PaintCore.SetAnimFrameMaxCount", count)); }

void FakeEnginePort::SetupPntUndoList()
{
    m_log.add("SetupPntUndoList(TpPaintCoreCommand::addUndoOperCallback)");
}

void FakeEnginePort::StopTimers() { m_log.add("PaintCore.StopTimers()"); }
void FakeEnginePort::ShutdownPaintManager() { m_log.add("PaintCore.ShutdownPaintManager()"); }

// ---- the main window controller ------------------------------------------------

FakeWindowController::FakeWindowController(TpCallLog& log, FakeWindowControllerPort& port) : m_log(log), m_port(port)
{
    // Registers itself with the port, which gives a test access to a controller that the shell
    // owns. With several, the last one made is the one registered.
    m_port.m_made = this;
}

FakeWindowController::~FakeWindowController()
{
    m_log.add("delete TpDevuroWindowController");
    // Clears the entry only if it is still its own. If a second controller was made before the
    // first goes, the entry belongs to the second and must stay.
    if (m_port.m_made == this)
        m_port.m_made = nullptr;
}

bool FakeWindowController::init()
{
    m_log.add("TpDevuroWindowController::init()");
    if (!m_port.m_inits)
        return false;
    // A real window is made here and not in the constructor, so a failed init() leaves none.
    // QMainWindow needs a running QApplication.
    m_window = std::make_unique<QMainWindow>();
    return true;
}

bool FakeWindowController::onOpenFile(const qoString::IString& path)
{
    m_log.add("TpDevuroWindowController::onOpenFile(" + quoted(path) + ")");
    // A file that doesn't open leaves the present document in place.
    if (!m_port.m_opens)
        return false;
    // The path is set before the menu is updated, so that m_onUpdateWindowMenu finds the new
    // document complete.
    m_port.m_documents.openDocument().m_filePath = path;
    updateWindowMenu();
    return true;
}

bool FakeWindowController::onRestoreFile(int kind)
{
    m_log.add(call("TpDevuroWindowController::onRestoreFile", kind));
    if (!m_port.m_restores)
        return false;
    // A restored document gets no path, which tells it from an opened one. The kind is just
    // logged.
    m_port.m_documents.openDocument();
    updateWindowMenu();
    return true;
}

void FakeWindowController::onOpenTirlo(TpDevuroTirloImage&)
{
    m_log.add("TpDevuroWindowController::onOpenTirlo(image)");
    m_port.m_documents.openDocument().m_madeFromTirlo = true;
    updateWindowMenu();
}

bool FakeWindowController::onWindowClose(bool quitting)
{
    m_log.add(call("TpDevuroWindowController::onWindowClose", quitting));
    // Only answers the question. The window is closed by closeWindow(), which doesn't ask again.
    return m_port.m_mayClose;
}

void FakeWindowController::closeWindow()
{
    m_log.add("TpDevuroWindowController::closeWindow()");
    // Before a successful init() there is no window, and the call is then no more than its log
    // line.
    if (m_window)
        m_window->close();
}

void FakeWindowController::setFocus() { m_log.add("TpDevuroWindowController::setFocus()"); }

void FakeWindowController::updateWindowMenu()
{
    m_log.add("TpDevuroWindowController::updateWindowMenu()");
    // The callback runs after the log line, within the call that changed the document, so it can
    // look at the state at that moment.
    if (m_port.m_onUpdateWindowMenu)
        m_port.m_onUpdateWindowMenu();
}

void FakeWindowController::showNewDocument(bool flipbook)
{
    // Adds no line of its own. The menu update is what the log shows of a new document.
    m_port.m_documents.openDocument().m_flipbook = flipbook;
    updateWindowMenu();
}

std::unique_ptr<TpShellWindowController> FakeWindowControllerPort::create()
{
    m_log.add("TpDevuroWindowController::create()");
    if (!m_creates)
        return nullptr;
    // The controller keeps a reference to the port and uses it even in its destructor, so it must
    // go before the port does.
    return std::make_unique<FakeWindowController>(m_log, *this);
}

// ---- the fixture -----------------------------------------------------------

namespace {

// Makes a fake with the log as its first argument and further ports after it, and hands it to the
// registry. The registry owns it, and the reference returned is good until the registry is
// cleared.
template <class Port, class Fake, class... Extra>
Fake& installFake(TpCallLog& log, Extra&... extra)
{
    return TpServiceRegistry::theOne().install<Port>(std::make_unique<Fake>(log, extra...));
}

} // namespace

// The members are initialised in the order of their declaration, not of this list. log must be
// declared before the ports, tools before guideTools and selectionTools, and documents before
// windowController, because those are passed to the constructors that follow.
TpFakeShell::TpFakeShell()
    : actions(installFake<ActionsPort, FakeActionsPort>(log)),
      documents(installFake<DocumentsPort, FakeDocumentsPort>(log)),
      canvasView(installFake<CanvasViewPort, FakeCanvasViewPort>(log)),
      tools(installFake<ToolsPort, FakeToolsPort>(log)),
      onCanvas(installFake<OnCanvasPort, FakeOnCanvasPort>(log)),
      brushManager(installFake<BrushManagerPort, FakeBrushManagerPort>(log)),
      colour(installFake<ColourPort, FakeColourPort>(log)),
      windows(installFake<WindowsPort, FakeWindowsPort>(log)),
      network(installFake<NetworkPort, FakeNetworkPort>(log)),
      engine(installFake<EnginePort, FakeEnginePort>(log)),
      guideTools(installFake<GuideToolsPort, FakeGuideToolsPort>(log, tools)),
      selectionTools(installFake<SelectionToolsPort, FakeSelectionToolsPort>(log, tools)),
      panes(installFake<PanesPort, FakePanesPort>(log)),
      brushWindows(installFake<BrushWindowsPort, FakeBrushWindowsPort>(log)),
      preferencesDialog(installFake<PreferencesDialogPort, FakePreferencesDialogPort>(log)),
      windowController(installFake<WindowControllerPort, FakeWindowControllerPort>(log, documents))
{
}

TpFakeShell::~TpFakeShell()
{
    // Runs before the members are destroyed, so fakes that log in their destructors still find the
    // log. The references to the ports are dead from here on.
    TpServiceRegistry::theOne().clear();
}

// ---- the update dialogs ----------------------------------------------------

namespace {

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Turns the event loop until done() holds; a safety limit of 30 s only.
void turnEventsUntil(const std::function<bool()>& done)
{
    // The steady clock doesn't jump when the system time is changed. Reaching the limit is not
    // reported, so callers or their tests have to see from the state that the wait was in vain.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // done() is asked first, so no events are processed if it already holds.
    while (!done() && std::chrono::steady_clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Short pauses leave time to other threads and keep the wait from taking a whole
        // processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

void FakeWindowsPort::showAutoUpdateProgressDialog(AutoUpdateClient& client)
{
    m_log.add("TpAutoUpdateProgressController::showDialog(windowController)");
    // The check starts before the wait, as with a real progress dialog. What happens next is set
    // by m_checkScript.
    client.startCheckUpdate();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    turnEventsUntil([&] {
        // This script waits for the client's own answer, a success or an end of the check. The
        // others wait m_checkDelayMs and then act, whether the check is done or not.
        if (m_checkScript == kUntilAnswered)
            return client.isCheckUpdateSuccessful() || client.finishedCheck();
        return elapsed() >= m_checkDelayMs;
    });
    // Cancelling sets status 1 and keeps events turning until the client reports the end of the
    // check, since that end may itself arrive as an event.
    if (m_checkScript == kCancelCheck) {
        client.setCheckUpdateStatus(1);
        turnEventsUntil([&] { return client.finishedCheck(); });
    } else if (m_checkScript == kTimeOutCheck) {
        // As the progress gives up: the check timed out and abandoned.
        client.setCheckUpdateStatus(2);
        client.abandonManualCheck();
    }
    // Measures from here and not from the start of the check, so m_checkWaitMs holds just the time
    // for which the client blocked its caller.
    const auto waitStart = std::chrono::steady_clock::now();
    client.waitCheckUpdateFinished();
    m_checkWaitMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - waitStart).count());
}

void FakeWindowsPort::showAutoUpdateDownloadNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                                         const qoString::IString& releaseNote)
{
    m_log.add("TpAutoUpdateDownloadNotifyController::showDialog(windowController, \"" + utf8(message) + "\", \"" +
              utf8(releaseNote) + "\")");
    // Downloading and declining each call the client. Another answer calls nothing and leaves the
    // offer open.
    if (m_downloadOfferAnswer == kDownloadNow)
        client.onManualDownload();
    else if (m_downloadOfferAnswer == kNotNow)
        client.abandonManualCheck();
}

void FakeWindowsPort::showAutoUpdateDownloadProgressDialog(AutoUpdateClient& client)
{
    m_log.add("TpAutoUpdateDownloadProgressController::showDialog(windowController)");
    // Set before anything else, so that a close arriving while events are turned is not
    // overwritten.
    m_downloadProgressOpen = true;
    if (m_cancelDownloadProgress) {
        client.cancelDownload();
        m_downloadProgressOpen = false;
        return;
    }
    // Blocks like a modal dialog. closeAutoUpdateDownloadProgressDialog() has to be called from an
    // event handled in here to end it, and after 30 s the wait ends with the flag still set.
    turnEventsUntil([this] { return !m_downloadProgressOpen; });
}

void FakeWindowsPort::closeAutoUpdateDownloadProgressDialog()
{
    m_log.add("TpAutoUpdateDownloadProgressController::onClose()");
    m_downloadProgressOpen = false;
}

void FakeWindowsPort::showAutoUpdateInstallNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                                        const qoString::IString& releaseNote)
{
    m_log.add("TpAutoUpdateInstallNotifyController::showDialog(windowController, \"" + utf8(message) + "\", \"" +
              utf8(releaseNote) + "\")");
    // Being reminded later resets the client's note that the user was told, so that it can tell
    // them again. An install keeps the result of startInstall(), so a test can see one that didn't
    // start, and another answer does neither.
    if (m_installAnswer == kRemindMeLater)
        client.resetWasNotified();
    else if (m_installAnswer == kInstallNow)
        m_installStarted = client.startInstall();
}
