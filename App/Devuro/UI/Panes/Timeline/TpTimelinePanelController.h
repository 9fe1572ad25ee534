#pragma once

#include <functional>
#include <memory>

#include "ITimelinePanelDelegate.h"
#include "TpPaneController.h"
#include "qoRTBSignalBase.h"
#include "qoVector.h"

class ITimelinePanel;
class TpAnimDocument;
class TpDevuroDocument;
class TpPlaybackController;
class qoTimer;

namespace qoUI {
class Window;
}

// The one object between the timeline pane and the current flipbook: the
// pane's delegate, which reads the flipbook's numbers and passes every change
// to the flipbook as its own undoable frame edit; it keeps the playback range
// around the active frame, steps frames and key frames for the application's
// commands, and owns the playback while one runs.  Main thread only.
class TpTimelinePanelController : public TpPaneController, public ITimelinePanelDelegate
{
public:
    enum Command {
        kAddKeyFrame = 0,
        kAddEmptyFrame = 1,
        kDuplicateKeyFrame = 2,
        kDeleteFrame = 3,
        kReorderKeyFrame = 4,
        kSelectFrame = 5,
        kTogglePlayback = 6,
        kSetFrameCount = 7,
    };

    // The most frames a flipbook holds.
    static constexpr unsigned int kFrameLimit = 1000;

    // Made on first use over the pane manager's timeline pane and the
    // current canvas view; kept until the process ends.
    static TpTimelinePanelController* instance();

    // A controller over the pane (null: the pane manager's) with the width
    // of the canvas (empty: the current canvas view's).
    explicit TpTimelinePanelController(ITimelinePanel* panel = nullptr, std::function<int()> canvasWidth = {});
    ~TpTimelinePanelController() override;

    // ---- the pane --------------------------------------------------------------
    TpPane* pane() override;
    // The pane manager's pane, just made, reports to this controller.
    void adopt(TpPane* made);
    // Nothing without a flipbook or a pane; the first show sizes the pane for
    // the canvas.
    void show() override;
    void onClose() override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // ---- the flipbook ----------------------------------------------------------
    void onDocumentCreated(TpDevuroDocument* document);
    void onDocumentClosed(TpDevuroDocument* document);
    void onFrameContentChanged(unsigned int unused, qo::vector<unsigned int> frames);
    void onActiveFrameChanged(unsigned int frame);
    // Moves the playback range, keeping its length, so that it holds frame;
    // whether it moved.
    bool adjustPlaybackRange(unsigned int frame);
    // The thumbnail of the key frame being drawn on is read again.
    void updateThumbnail();
    // After frames came in from outside: the pane reads all again.
    void reload();

    // ---- the application's commands ------------------------------------------
    void addKeyFrameAtNext();
    void gotoPreviousKeyFrame();
    void gotoNextKeyFrame();
    bool isPlaying() const;
    // The playback running, else null.
    TpPlaybackController* playback() const { return m_playback.get(); }
    // Ends a playback at once; the playback itself goes after the caller has
    // returned, since the caller may be its input filter.
    void stopPlayback();
    // A playback without loop passed its last frame and stopped itself.
    void onPlaybackEnd();
    void performCommand(Command command, unsigned int a, unsigned int b, unsigned int flag);

    // ---- the pane's delegate ---------------------------------------------------
    bool hasAnimationData() const override;
    void onAddKeyFrame() override;
    void onAddEmptyFrame() override;
    void onDuplicateKeyFrame() override;
    void onDeleteFrame() override;
    void onReorderKeyFrame(unsigned int from, unsigned int to, bool insert) override;
    void onSetPlaybackStartFrame(unsigned int frame) override;
    void onSetPlaybackEndFrame(unsigned int frame) override;
    void onSetNumberOfFrames(unsigned int count) override;
    void onSelectFrame(unsigned int frame) override;
    void onSetGhostPreviousFrameNumber(unsigned int count) override;
    void onSetGhostNextFrameNumber(unsigned int count) override;
    void onToggleGhostPrevious() override;
    void onToggleGhostNext() override;
    void onToggleLoop() override;
    void onGotoStartFrame() override;
    void onGotoPreviousFrame() override;
    void onGotoNextFrame() override;
    void onPlayback() override;
    void onPlaybackAll() override;
    unsigned int getNumberOfFrames() const override;
    unsigned int getPlaybackStartFrame() const override;
    unsigned int getPlaybackEndFrame() const override;
    unsigned int getSelectedFrame() const override;
    bool isKeyFrame(unsigned int frame) const override;
    bool getCurrentKeyFrameIndex(unsigned int& frame) override;
    qo::Reference<ilVQMemoryImg> getFrameThumbnail(unsigned int frame, int width, int height) override;
    unsigned int getGhostPreviousFrameNumber() const override;
    unsigned int getGhostNextFrameNumber() const override;
    bool isLooping() const override;
    bool isAutoKeyframeEnabled() const override;
    void enableAutoKeyframe(bool on) override;
    void startScrub() override;
    void endScrub() override;
    bool canAddKeyFrame(unsigned int frame) const override;
    bool canDuplicateFrame(unsigned int frame) const override;
    bool canAddEmptyFrame(unsigned int frame) const override;
    bool canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const override;

private:
    ITimelinePanel* panel();
    // The frame number of the key frame that holds the active frame; 0 for
    // none.  With a document only.
    unsigned int keyFrameOfActiveFrame() const;
    // A flipbook opened while the program starts comes before the main
    // window the pane docks to: the pane then shows once that window does.
    bool awaitMainWindow();
    void onMainWindowCreated(qoUI::Window* window);
    // On the turn after the main window came, once it has its frame.
    static void onShowTimer(qoTimer* timer, void* controller);
    // Sets the range to start..end, in that order so that the flipbook's own
    // checks see a range that holds.
    void setRange(long long start, long long end);
    // Brings the playback range inside the frame count, keeping its length
    // where it can; whether it moved.
    bool fitRangeToCount();
    void exitModes();
    void togglePlayback(bool all);
    // Puts the playback aside, to be deleted on the next turn of the loop.
    void retirePlayback();
    static void onReleaseTimer(qoTimer* timer, void* controller);

    // Replaced with each flipbook, which cuts the connections to the last.
    std::unique_ptr<qoRTB::SignalClient> m_documentClient;
    qoRTB::SignalClient m_managerClient;
    TpAnimDocument* m_document = nullptr;
    std::unique_ptr<TpPlaybackController> m_playback;
    // A playback that ended but may still be on the stack.
    std::unique_ptr<TpPlaybackController> m_retired;
    std::unique_ptr<qoTimer> m_releaseTimer;
    std::unique_ptr<qoTimer> m_showTimer;
    bool m_looping = true;
    bool m_awaitingMainWindow = false;
    ITimelinePanel* m_panel;
    std::function<int()> m_canvasWidth;
};
