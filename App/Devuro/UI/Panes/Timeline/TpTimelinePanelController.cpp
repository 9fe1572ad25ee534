/*
 * Connects the open flipbook with the timeline pane. Document signals arrive here and become
 * reloads and selection updates on the pane, while the pane's delegate calls and the application's
 * commands go the other way, as calls on the document. The document pointer is null between
 * flipbooks, so entry points test it before use, and the pane is looked up again through panel()
 * when needed. The playback range is kept within the frame count and moved to include the active
 * frame. A playback that ends is set aside and released from a timer, since it may still be
 * running when it reports its end.
 */
#include "TpTimelinePanelController.h"

#include "ITimelinePanel.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpPlaybackController.h"
#include "TpRazereVivaController.h"
#include "ToolsPort.h"
#include "qoPersistentData.h"
#include "qoRTBFunction.h"
#include "qoTimer.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

namespace {

// Zero when no canvas is current, which show() treats like the narrowest canvas.
int currentCanvasWidth()
{
    TpRazereVivaController* canvas = TpRazereVivaController::currentRazereVivaController();
    return canvas ? canvas->width() : 0;
}

} // namespace

TpTimelinePanelController* TpTimelinePanelController::instance()
{
    // Built on the first call and destroyed at the process's end, which is why the destructor must
    // not cause a pane to be made.
    static TpTimelinePanelController sOne;
    return &sOne;
}

// A panel handed in is used directly and the pane manager is left out; with a null panel the
// controller works on the manager's pane. An empty canvasWidth function falls back to the current
// canvas.
TpTimelinePanelController::TpTimelinePanelController(ITimelinePanel* panel, std::function<int()> canvasWidth)
    : m_panel(panel), m_canvasWidth(canvasWidth ? std::move(canvasWidth) : currentCanvasWidth)
{
    // The pane manager's pane is made on its first show, once the toolkit
    // stands, and then takes this controller as its delegate.
    if (!m_panel) {
        // existingPane is asked rather than pane(), so constructing the controller does not itself
        // make the pane.
        if (TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kTimelinePanel))
            adopt(made);
    } else {
        m_panel->setDelegate(this);
    }
    qoPersistentData::registerResetHandler(this);
    // Flipbooks come and go with the documents the canvas shows.
    TpDocumentManager* documents = TpDocumentManager::theOne();
    using Follower = qoRTB::FunctionArgMember<TpDevuroDocument*, TpTimelinePanelController>;
    documents->sigDocumentShown.addCallback(new Follower(this, &TpTimelinePanelController::onDocumentCreated),
                                            m_managerClient);
    documents->sigDocumentReleased.addCallback(new Follower(this, &TpTimelinePanelController::onDocumentClosed),
                                               m_managerClient);
}

TpTimelinePanelController::~TpTimelinePanelController()
{
    // Playback is stopped while the document and the pane can still be reached. It is not retired,
    // because a release timer would have no controller left to call back.
    if (m_playback)
        m_playback->stop();
    // Only a pane already made lets go of us: making one now, at the
    // process's end, would build widgets after what they stand on is gone.
    ITimelinePanel* timeline = m_panel;
    if (!m_panel) {
        if (TpPane* shown = TpPaneMgr::instance().existingPane(TpPaneMgr::kTimelinePanel)) {
            shown->setController(nullptr);
            timeline = dynamic_cast<ITimelinePanel*>(shown);
        }
    }
    // The pane keeps a plain pointer to its delegate, so it has to be cleared before this object
    // goes.
    if (timeline)
        timeline->setDelegate(nullptr);
    qoPersistentData::revokeResetHandler(this);
}

// ---- the pane ----------------------------------------------------------------

TpPane* TpTimelinePanelController::pane() { return m_panel ? nullptr : TpPaneMgr::instance().timelinePanel(); }

// Both links are needed: the controller link serves the generic pane handling, the delegate link
// the timeline's own calls. The destructor undoes both.
void TpTimelinePanelController::adopt(TpPane* made)
{
    made->setController(this);
    if (auto* timeline = dynamic_cast<ITimelinePanel*>(made))
        timeline->setDelegate(this);
}

ITimelinePanel* TpTimelinePanelController::panel()
{
    // Unlike the existingPane lookups, this may make the pane, because pane() goes through the
    // manager's request for it. The result can still be null, so callers test it.
    return m_panel ? m_panel : dynamic_cast<ITimelinePanel*>(pane());
}

void TpTimelinePanelController::show()
{
    ITimelinePanel* timeline = panel();
    if (!m_document || !timeline)
        return;
    // Sizing happens only before the pane has a window. Later calls leave its width and the
    // playback range alone.
    if (!timeline->isRealized()) {
        if (awaitMainWindow())
            return;
        const int width = m_canvasWidth();
        // The width and the frame cap step together with the canvas width. A canvas of 1100 gives
        // a pane of 796 and at most 20 frames in the range.
        const int paneWidth = width < 1024 ? 640 : width < 1280 ? 796 : 1100;
        const long long most = width < 1024 ? 12 : width < 1280 ? 20 : 24;
        const long long start = m_document->getPlaybackStart();
        const long long end = m_document->getPlaybackEnd();
        // The range is inclusive at both ends, hence the + 1 and - 1. With a cap of 20, a range of
        // 5 to 60 holds 56 frames and is cut to 5 to 24, keeping its start.
        if (end - start + 1 > most)
            m_document->setPlaybackEnd((unsigned int)(start + most - 1));
        timeline->setDefaultWidth(paneWidth);
    }
    TpPaneController::show();
}

// Returns true when showing must wait because the main window exists but is not realized yet. The
// caller then gives up, and onShowTimer calls show() again later. A panel handed in at
// construction never waits.
bool TpTimelinePanelController::awaitMainWindow()
{
    qoUI::Factory* factory = m_panel ? nullptr : qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    if (!main || main->isRealized())
        return false;
    // show() can be called several times while waiting; the flag keeps the callback from being
    // added more than once.
    if (!m_awaitingMainWindow) {
        m_awaitingMainWindow = true;
        main->sigCreated.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Window*, TpTimelinePanelController>(
                this, &TpTimelinePanelController::onMainWindowCreated),
            m_managerClient);
    }
    return true;
}

void TpTimelinePanelController::onMainWindowCreated(qoUI::Window*)
{
    // The pane is not shown from inside the window's creation signal. A zero-delay timer puts that
    // off until the signal has returned, and the same timer object is reused.
    if (!m_showTimer)
        m_showTimer = std::make_unique<qoTimer>(0, &TpTimelinePanelController::onShowTimer, this, false);
    m_showTimer->start();
}

void TpTimelinePanelController::onShowTimer(qoTimer* timer, void* controller)
{
    // Stopped first, so that one start leads to one run.
    timer->stop();
    auto* self = static_cast<TpTimelinePanelController*>(controller);
    if (!self->m_awaitingMainWindow)
        return;
    self->m_awaitingMainWindow = false;
    // The flipbook may have been closed during the wait. Nothing is shown then, and the next
    // flipbook calls show() itself.
    if (!self->m_document)
        return;
    self->show();
    if (ITimelinePanel* timeline = self->panel()) {
        // The pane may not have been realized when onDocumentCreated filled it, so its content is
        // loaded again now.
        timeline->reloadContent(ITimelinePanel::kEverything);
        timeline->syncFrameSelection();
        timeline->refresh();
    }
}

void TpTimelinePanelController::onClose() { hide(); }

void TpTimelinePanelController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // Reset types with neither of these two bits set leave the pane where it is.
    if (int(type) & 0x18)
        positionPaneAsShown();
}

// ---- the flipbook -------------------------------------------------------------

void TpTimelinePanelController::onDocumentCreated(TpDevuroDocument* document)
{
    // Other kinds of document are ignored and leave the current flipbook in place.
    auto* flipbook = dynamic_cast<TpAnimDocument*>(document);
    if (!flipbook || !flipbook->isAnimDocument())
        return;
    m_document = flipbook;
    // The connections to this flipbook get a client of their own, apart from m_managerClient, so
    // that onDocumentClosed can drop them while the document manager's signals stay connected.
    m_documentClient = std::make_unique<qoRTB::SignalClient>();
    using Self = TpTimelinePanelController;
    flipbook->frameContentChanged.addCallback(
        new qoRTB::Function2ArgsMember<unsigned int, qo::vector<unsigned int>, Self>(this,
                                                                                     &Self::onFrameContentChanged),
        *m_documentClient);
    flipbook->activeFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, Self>(this, &Self::onActiveFrameChanged), *m_documentClient);
    // A range beyond the frames would step onto frames that do not exist.
    fitRangeToCount();
    show();
    if (ITimelinePanel* timeline = panel()) {
        timeline->reloadContent(ITimelinePanel::kEverything);
        timeline->syncFrameSelection();
        timeline->refresh();
    }
}

void TpTimelinePanelController::onDocumentClosed(TpDevuroDocument* document)
{
    // The release of some other document must not take down the pane of the flipbook in use.
    if (!m_document || document != m_document)
        return;
    if (m_playback) {
        // Stop comes before retiring, because retiring moves the playback out of m_playback.
        m_playback->stop();
        retirePlayback();
    }
    hide();
    if (ITimelinePanel* timeline = panel())
        timeline->clearContent();
    m_documentClient.reset();
    m_document = nullptr;
}

void TpTimelinePanelController::onFrameContentChanged(unsigned int, qo::vector<unsigned int> frames)
{
    if (!m_document)
        return;
    ITimelinePanel* timeline = panel();
    if (!timeline) {
        // Even without a pane the range has to follow the frame count, since playback and frame
        // stepping read it from the document.
        fitRangeToCount();
        return;
    }
    for (unsigned int frame : frames)
        timeline->syncFrameContent(frame);
    // The pane's number is the count it last showed, so a difference means frames were added or
    // removed. If only the count changed, the scroll bar and count box are enough; if the range
    // moved as well, everything is read again.
    if (m_document->getFrameNumber() != timeline->getFrameNumber()) {
        const bool moved = fitRangeToCount();
        timeline->reloadContent(moved ? ITimelinePanel::kEverything
                                      : ITimelinePanel::kScrollBar | ITimelinePanel::kFrameCountBox);
    }
    timeline->syncFrameSelection();
}

// Returns whether the range had to move, which tells the caller how much of the pane to reload.
// The document must be set.
bool TpTimelinePanelController::fitRangeToCount()
{
    const long long count = m_document->getFrameNumber();
    long long start = m_document->getPlaybackStart();
    long long end = m_document->getPlaybackEnd();
    bool moved = false;
    // The range slides back with its length kept and is shortened only when it reaches frame 1.
    // With 10 frames, 5 to 14 becomes 1 to 10. With 8 frames, 3 to 12 gives a start of -1, raised
    // to 1, and so 1 to 8. The signed type is what lets the start go below zero here.
    if (end > count) {
        start = start - end + count;
        if (start < 1)
            start = 1;
        end = count;
        moved = true;
    }
    // The start is held at least one frame before the last: with 10 frames, a range of 10 to 10
    // becomes 9 to 10.
    if (start > count - 1) {
        start = count - 1;
        moved = true;
    }
    if (moved)
        setRange(start, end);
    return moved;
}

void TpTimelinePanelController::onActiveFrameChanged(unsigned int frame)
{
    const bool moved = adjustPlaybackRange(frame);
    ITimelinePanel* timeline = panel();
    if (!timeline)
        return;
    if (moved) {
        // A frame beyond the count the pane last showed means that count is out of date too, so
        // everything is reloaded. Otherwise only the parts that depend on the range are.
        timeline->reloadContent(timeline->getFrameNumber() < frame ? ITimelinePanel::kEverything
                                                                   : ITimelinePanel::kScrollBar |
                                                                         ITimelinePanel::kFrameStrip |
                                                                         ITimelinePanel::kRangeBoxes);
        timeline->refresh();
    }
    timeline->syncFrameSelection();
}

// Moves the range by the least amount that includes the frame and keeps its length. With a range
// of 1 to 12, frame 15 gives 4 to 15; from there, frame 2 gives 2 to 13. A frame already inside
// changes nothing and returns false.
bool TpTimelinePanelController::adjustPlaybackRange(unsigned int frame)
{
    if (!m_document)
        return false;
    const long long f = frame;
    const long long start = m_document->getPlaybackStart();
    const long long end = m_document->getPlaybackEnd();
    const long long span = end - start;
    if (start > f) {
        setRange(f, f + span);
        return true;
    }
    if (end < f) {
        setRange(f - span, f);
        return true;
    }
    return false;
}

void TpTimelinePanelController::setRange(long long start, long long end)
{
    // Moving forward, the end goes first, so that the start never passes it.
    if (start > (long long)m_document->getPlaybackEnd()) {
        m_document->setPlaybackEnd((unsigned int)end);
        m_document->setPlaybackStart((unsigned int)start);
    } else {
        // Also right for a move back: going from 19 to 30 to 5 to 16, setting the end first would
        // put it below the old start.
        m_document->setPlaybackStart((unsigned int)start);
        m_document->setPlaybackEnd((unsigned int)end);
    }
}

void TpTimelinePanelController::updateThumbnail()
{
    ITimelinePanel* timeline = panel();
    if (!m_document || !timeline)
        return;
    // A frame without a key of its own takes the key frame before it, so that is the thumbnail to
    // redraw. It is skipped when it lies outside the playback range.
    const unsigned int frame = keyFrameOfActiveFrame();
    if (getPlaybackStartFrame() <= frame && frame <= getPlaybackEndFrame())
        timeline->syncFrameContent(frame);
}

void TpTimelinePanelController::reload()
{
    ITimelinePanel* timeline = panel();
    if (!m_document || !timeline)
        return;
    timeline->reloadContent(ITimelinePanel::kEverything);
    timeline->syncFrameSelection();
    timeline->refresh();
}

// ---- the application's commands ---------------------------------------------

void TpTimelinePanelController::addKeyFrameAtNext()
{
    if (!m_document)
        return;
    const unsigned int next = m_document->getActiveFrame() + 1;
    // An existing key frame is only selected, not added again. Past kFrameLimit nothing happens,
    // and the tool modes are left alone as well.
    if (m_document->isKeyFrame(next)) {
        exitModes();
        m_document->setActiveFrame(next);
    } else if (next <= kFrameLimit) {
        exitModes();
        m_document->addKeyFrame(next);
    }
}

void TpTimelinePanelController::gotoPreviousKeyFrame()
{
    if (!m_document)
        return;
    const long long first = m_document->getPlaybackStart();
    // Counting in a signed type keeps an active frame of 0 from wrapping round to a huge number.
    // The search ends at the playback start, and if no key frame is found, neither the frame nor
    // the modes change.
    for (long long frame = (long long)m_document->getActiveFrame() - 1; frame >= first && frame > 0; --frame) {
        if (m_document->isKeyFrame((unsigned int)frame)) {
            exitModes();
            m_document->setActiveFrame((unsigned int)frame);
            return;
        }
    }
}

void TpTimelinePanelController::gotoNextKeyFrame()
{
    if (!m_document)
        return;
    const long long last = m_document->getPlaybackEnd();
    for (long long frame = (long long)m_document->getActiveFrame() + 1; frame <= last; ++frame) {
        if (m_document->isKeyFrame((unsigned int)frame)) {
            exitModes();
            m_document->setActiveFrame((unsigned int)frame);
            return;
        }
    }
}

// Becomes false as soon as a playback is retired, even though that object still waits in
// m_retired.
bool TpTimelinePanelController::isPlaying() const { return m_playback != nullptr; }

void TpTimelinePanelController::stopPlayback()
{
    if (!m_playback)
        return;
    m_playback->stop();
    retirePlayback();
    if (ITimelinePanel* timeline = panel())
        timeline->setPlaybackMode(false);
}

void TpTimelinePanelController::onPlaybackEnd()
{
    // The playback itself makes this call, so it cannot be released here; it is only set aside.
    retirePlayback();
    if (ITimelinePanel* timeline = panel())
        timeline->setPlaybackMode(false);
}

// Sets the playback aside for the release timer. togglePlayback releases what waits in m_retired
// before it makes a new playback.
void TpTimelinePanelController::retirePlayback()
{
    m_retired = std::move(m_playback);
    if (!m_releaseTimer)
        m_releaseTimer = std::make_unique<qoTimer>(0, &TpTimelinePanelController::onReleaseTimer, this, false);
    m_releaseTimer->start();
}

void TpTimelinePanelController::onReleaseTimer(qoTimer* timer, void* controller)
{
    timer->stop();
    TpPlaybackController::release(static_cast<TpTimelinePanelController*>(controller)->m_retired);
}

void TpTimelinePanelController::performCommand(Command command, unsigned int a, unsigned int b, unsigned int flag)
{
    // Modes are left even when there is no flipbook and the command then does nothing.
    exitModes();
    if (!m_document)
        return;
    switch (command) {
    case kAddKeyFrame:
        m_document->addKeyFrame(a);
        break;
    case kAddEmptyFrame:
        m_document->addEmptyFrame(a);
        break;
    case kDuplicateKeyFrame:
        // Duplicate and delete pass 0 and do not read a, just as the pane's own buttons do.
        m_document->duplicateKeyFrame(0);
        break;
    case kDeleteFrame:
        m_document->deleteFrame(0);
        break;
    case kReorderKeyFrame:
        m_document->reorderKeyFrame(a, b, flag != 0);
        break;
    case kSelectFrame:
        m_document->setActiveFrame(a);
        break;
    case kTogglePlayback:
        togglePlayback(a != 0);
        break;
    case kSetFrameCount:
        m_document->setFrameNumber(a);
        break;
    }
}

// Needs a document, which performCommand has checked. A running playback is stopped whatever the
// value of all, so asking to play everything during a normal playback ends it rather than
// switching over.
void TpTimelinePanelController::togglePlayback(bool all)
{
    ITimelinePanel* timeline = panel();
    if (m_playback) {
        stopPlayback();
        return;
    }
    // A rate that is zero or less as an int starts nothing, and the pane stays out of playback
    // mode.
    if (int(m_document->getFramePerSecond()) <= 0)
        return;
    // A playback stopped just before goes now; it is off the stack.
    TpPlaybackController::release(m_retired);
    // Set before play(), so that an end reported during that call is not overwritten by a late
    // switch to playback mode. m_playback is assigned first for the same reason: onPlaybackEnd
    // retires what it holds.
    if (timeline)
        timeline->setPlaybackMode(true);
    m_playback = TpPlaybackController::create(m_document, this);
    m_playback->play(all, m_looping);
}

void TpTimelinePanelController::exitModes() { tpPort<ToolsPort>().exitProblemModes(true); }

// ---- the pane's delegate ------------------------------------------------------

bool TpTimelinePanelController::hasAnimationData() const { return m_document != nullptr; }

void TpTimelinePanelController::onAddKeyFrame()
{
    exitModes();
    if (m_document)
        m_document->addKeyFrame(0);
}

void TpTimelinePanelController::onAddEmptyFrame()
{
    exitModes();
    if (m_document)
        m_document->addEmptyFrame(0);
}

void TpTimelinePanelController::onDuplicateKeyFrame()
{
    exitModes();
    if (m_document)
        m_document->duplicateKeyFrame(0);
}

void TpTimelinePanelController::onDeleteFrame()
{
    exitModes();
    if (m_document)
        m_document->deleteFrame(0);
}

void TpTimelinePanelController::onReorderKeyFrame(unsigned int from, unsigned int to, bool insert)
{
    exitModes();
    if (m_document)
        m_document->reorderKeyFrame(from, to, insert);
}

// Changing the range, the ghosts or the loop does not leave the tool modes, unlike the calls that
// edit frames or change the active one.
void TpTimelinePanelController::onSetPlaybackStartFrame(unsigned int frame)
{
    if (m_document)
        m_document->setPlaybackStart(frame);
}

void TpTimelinePanelController::onSetPlaybackEndFrame(unsigned int frame)
{
    if (m_document)
        m_document->setPlaybackEnd(frame);
}

void TpTimelinePanelController::onSetNumberOfFrames(unsigned int count)
{
    exitModes();
    if (m_document)
        m_document->setFrameNumber(count);
}

void TpTimelinePanelController::onSelectFrame(unsigned int frame)
{
    exitModes();
    if (m_document)
        m_document->setActiveFrame(frame);
}

void TpTimelinePanelController::onSetGhostPreviousFrameNumber(unsigned int count)
{
    if (m_document)
        m_document->setPrevGhostFramesNumber(count);
}

void TpTimelinePanelController::onSetGhostNextFrameNumber(unsigned int count)
{
    if (m_document)
        m_document->setNextGhostFramesNumber(count);
}

void TpTimelinePanelController::onToggleGhostPrevious()
{
    if (m_document)
        m_document->setPrevGhostFramesActive(!TpAnimDocument::isPrevGhostFramesActive());
}

void TpTimelinePanelController::onToggleGhostNext()
{
    if (m_document)
        m_document->setNextGhostFramesActive(!TpAnimDocument::isNextGhostFramesActive());
}

// Only the flag changes. It is handed to a playback when that starts, so one already running is
// not told.
void TpTimelinePanelController::onToggleLoop() { m_looping = !m_looping; }

void TpTimelinePanelController::onGotoStartFrame()
{
    exitModes();
    if (m_document)
        m_document->setActiveFrame(m_document->getPlaybackStart());
}

void TpTimelinePanelController::onGotoPreviousFrame()
{
    if (!m_document)
        return;
    exitModes();
    const unsigned int active = m_document->getActiveFrame();
    // Wraps inside the playback range, not the whole flipbook: with 4 to 15, going back from 4
    // lands on 15, and from 9 on 8.
    m_document->setActiveFrame(active == m_document->getPlaybackStart() ? m_document->getPlaybackEnd() : active - 1);
}

void TpTimelinePanelController::onGotoNextFrame()
{
    if (!m_document)
        return;
    exitModes();
    const unsigned int active = m_document->getActiveFrame();
    // The mirror case: from 15 in a range of 4 to 15 it returns to 4.
    m_document->setActiveFrame(active == m_document->getPlaybackEnd() ? m_document->getPlaybackStart() : active + 1);
}

void TpTimelinePanelController::onPlayback() { performCommand(kTogglePlayback, 0, 0, 0); }

void TpTimelinePanelController::onPlaybackAll() { performCommand(kTogglePlayback, 1, 0, 0); }

// This and the getters below answer 0 without a flipbook; as frames count from 1, that is not a
// valid frame.
unsigned int TpTimelinePanelController::getNumberOfFrames() const
{
    return m_document ? m_document->getFrameNumber() : 0;
}

unsigned int TpTimelinePanelController::getPlaybackStartFrame() const
{
    return m_document ? m_document->getPlaybackStart() : 0;
}

unsigned int TpTimelinePanelController::getPlaybackEndFrame() const
{
    return m_document ? m_document->getPlaybackEnd() : 0;
}

unsigned int TpTimelinePanelController::getSelectedFrame() const
{
    return m_document ? m_document->getActiveFrame() : 0;
}

bool TpTimelinePanelController::isKeyFrame(unsigned int frame) const
{
    return m_document && m_document->isKeyFrame(frame);
}

bool TpTimelinePanelController::getCurrentKeyFrameIndex(unsigned int& frame)
{
    // The flipbook's own answer is the key frame's place among the key
    // frames; the pane compares frame numbers.
    const unsigned int key = m_document ? keyFrameOfActiveFrame() : 0;
    // No flipbook, or no key frame at or before the active frame. The caller's variable is left
    // untouched.
    if (key == 0)
        return false;
    frame = key;
    return true;
}

// Walks back from the active frame to the nearest key frame, the active one included. With keys at
// 1 and 5 and frame 7 active, it tries 7 and 6 and returns 5. It returns 0 if there is none, and
// the caller must make sure a document is set.
unsigned int TpTimelinePanelController::keyFrameOfActiveFrame() const
{
    unsigned int frame = m_document->getActiveFrame();
    while (frame != 0 && !m_document->isKeyFrame(frame))
        --frame;
    return frame;
}

qo::Reference<ilVQMemoryImg> TpTimelinePanelController::getFrameThumbnail(unsigned int frame, int width, int height)
{
    return m_document ? m_document->getFrameThumbnail(frame, width, height) : qo::Reference<ilVQMemoryImg>();
}

unsigned int TpTimelinePanelController::getGhostPreviousFrameNumber() const
{
    // The ghost counts are static on the document class, so they can be read without a flipbook,
    // although setting them here needs one.
    return TpAnimDocument::getPrevGhostFramesNumber();
}

unsigned int TpTimelinePanelController::getGhostNextFrameNumber() const
{
    return TpAnimDocument::getNextGhostFramesNumber();
}

// Kept in the controller rather than in the flipbook, so closing a document does not reset it.
bool TpTimelinePanelController::isLooping() const { return m_looping; }

bool TpTimelinePanelController::isAutoKeyframeEnabled() const { return TpAnimDocument::isAutoKeyframeEnabled(); }

void TpTimelinePanelController::enableAutoKeyframe(bool on) { TpAnimDocument::enableAutoKeyframe(on); }

void TpTimelinePanelController::startScrub()
{
    if (m_document)
        m_document->startScrub();
}

void TpTimelinePanelController::endScrub()
{
    if (m_document)
        m_document->endScrub();
}

// This and the checks below answer false without a flipbook; otherwise the document decides.
bool TpTimelinePanelController::canAddKeyFrame(unsigned int frame) const
{
    return m_document && m_document->canAddKeyFrame(frame);
}

bool TpTimelinePanelController::canDuplicateFrame(unsigned int frame) const
{
    return m_document && m_document->canDuplicateFrame(frame);
}

bool TpTimelinePanelController::canAddEmptyFrame(unsigned int frame) const
{
    return m_document && m_document->canAddEmptyFrame(frame);
}

bool TpTimelinePanelController::canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const
{
    return m_document && m_document->canReorderKeyFrame(from, to, insert);
}
