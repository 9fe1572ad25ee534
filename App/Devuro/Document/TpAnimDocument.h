#pragma once

#include <vector>

#include "AnimFrames.h"
#include "TpDevuroDocument.h"
#include "qoExportOptions.h"
#include "qoRTBSignal.h"
#include "qoVector.h"

class ilSmartImage;

// A flipbook: a document whose canvas is a sequence of frames.  The engine's
// frame model owns a layer stack per key frame, a background stack under
// every frame (the stack the canvas view made for the document) and a
// foreground stack; the document forwards canvas work to the frame being
// edited, composes the background with the current frame, passes the frame
// model's notices on, and opens, exports and imports frames.  Frame numbers
// are 1-based; 0 names the current frame.  Main thread only.
class TpAnimDocument : public TpDevuroDocument
{
public:
    // Every ghost frame is shown at this opacity.
    static constexpr float kGhostOpacity = 0.2f;

    TpAnimDocument();
    // Deletes every frame before the document's own stack goes.
    ~TpAnimDocument() override;

    // ---- notices, passed on unchanged from the frame model --------------------
    qoRTB::Signal2Args<unsigned int, qo::vector<unsigned int>> frameContentChanged;
    qoRTB::SignalArg<unsigned int> activeFrameChanged;
    qoRTB::Signal2Args<int, int> currentLayerChanged;
    qoRTB::SignalArg<bool> updateImageChanged;
    qoRTB::SignalArg<bool> playingStopped;

    // Frame size, count and rate of a new flipbook; it plays from frame 1 to
    // the count, at most to 24.
    void initialize(int width, int height, int fps, unsigned int count);
    // Before frames are made on an existing stack (a restore's): the stack
    // draws into a blank canvas of the frame size, which the frames' stacks
    // take with its viewer.  The canvas view makes the stack at its own size.
    void sizeCanvasToFrames(int stack);

    // ---- queries ---------------------------------------------------------------
    unsigned int getFramePerSecond() const { return m_frames.getFps(); }
    ilSize getFrameSize() const { return m_frames.getSize(); }
    bool isPlaying() const { return m_frames.isPlaying(); }
    // The frame count.
    unsigned int getFrameNumber() const { return m_frames.getFrameCount(); }
    unsigned int getPlaybackStart() const { return m_frames.getPlaybackStart(); }
    unsigned int getPlaybackEnd() const { return m_frames.getPlaybackEnd(); }
    unsigned int getActiveFrame() const { return m_frames.getCurrentFrameIndex(); }
    bool isKeyFrame(unsigned int frame) const;
    // False when no key frame covers the current frame.
    bool getCurrentKeyFrameIndex(unsigned int& position) const;
    AnimFrames& getFrameManager() { return m_frames; }
    int GetBackgroundLayerStackHandle() const { return m_frames.getBackgroundLayerStackHandle(); }
    int GetForegroundLayerStackHandle() const { return m_frames.getForegroundLayerStackHandle(); }
    // The stack of the key frame covering frame, else the background's.
    int GetFrameLayerStackHandle(unsigned int frame) const;
    qo::Reference<ilSmartImage> GetBackgroundImage() const;
    qo::Reference<ilSmartImage> GetForegroundImage() const;
    // A transparent image of the size with the frame's thumbnail where the
    // two overlap; null when the frame has none.
    qo::Reference<ilVQMemoryImg> getFrameThumbnail(unsigned int frame, int width, int height);
    // The background under the current frame, or the current frame over the
    // background while the background is edited; clipped to tile when given.
    // Null without a canvas image.
    qo::Reference<ilSmartImage> GetCompositeImage(const ilTile* tile) const;

    // ---- frame edits, with undo where the frame model offers it --------------
    void setFrameNumber(unsigned int count);
    void setPlaybackStart(unsigned int frame) { m_frames.setPlaybackStart(frame); }
    void setPlaybackEnd(unsigned int frame) { m_frames.setPlaybackEnd(frame); }
    // Goes to the frame, with undo unless playback or scrubbing runs: the
    // stack of the key frame covering it (else the background's) becomes the
    // one edited, its layer at the place the current one had; while the
    // background is edited, it stays the one edited.
    void setActiveFrame(unsigned int frame);
    bool addKeyFrame(unsigned int frame);
    bool addEmptyFrame(unsigned int frame);
    bool deleteFrame(unsigned int frame);
    void duplicateKeyFrame(unsigned int frame);
    bool reorderKeyFrame(unsigned int from, unsigned int to, bool insert);
    // Without undo; the number of frames added.
    unsigned int addKeyFrames(unsigned int frame, std::vector<qo::Reference<AnimFrames::FrameImages>>& images);
    bool deleteAllKeyFrames();
    bool canAddKeyFrame(unsigned int frame) const;
    bool canDuplicateFrame(unsigned int frame) const;
    bool canAddEmptyFrame(unsigned int frame) const;
    bool canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const;
    unsigned int canAddMultiKeyFrames(unsigned int frame) const;

    // ---- playback and scrubbing ------------------------------------------------
    void onPlaybackStart() { m_frames.startPlayback(); }
    void onPlaybackEnd() { m_frames.endPlayback(); }
    void startScrub() { m_frames.startScrub(); }
    void endScrub() { m_frames.endScrub(); }

    // ---- ghosts and auto key frames, shared by every flipbook of the process ----
    static bool isPrevGhostFramesActive() { return m_sPrevGhostActive; }
    void setPrevGhostFramesActive(bool on);
    static bool isNextGhostFramesActive() { return m_sNextGhostActive; }
    void setNextGhostFramesActive(bool on);
    static unsigned int getPrevGhostFramesNumber() { return unsigned(m_sPrevGhostFrameNumber); }
    void setPrevGhostFramesNumber(unsigned int count);
    static unsigned int getNextGhostFramesNumber() { return unsigned(m_sNextGhostFrameNumber); }
    void setNextGhostFramesNumber(unsigned int count);
    static bool isAutoKeyframeEnabled() { return m_sEnableAutoKeyframe; }
    static void enableAutoKeyframe(bool on) { m_sEnableAutoKeyframe = on; }

    // ---- files -------------------------------------------------------------------
    // Writes frames of the flipbook to destination with the writer (null:
    // the one for the name's type).  False for a failure; true for a cancel,
    // with saveCancelled() set.  Every kind replaces its files atomically.
    using TpDevuroDocument::doExport;
    bool doExport(const qoOS::Filename& destination, qoImageFileIO* writer, const qoExportOptions& options);
    // Reads the files as key frames at the active frame, each fitted into
    // maxWidth by maxHeight and centred; unreadable files are left out, and
    // a cancel adds none.  True when the import ended well.
    bool doImport(const std::vector<qoString::IString>& files, int maxWidth, int maxHeight, bool addEmptyLayer);

    // ---- the document, overridden ------------------------------------------------
    qo::Reference<ilVQMemoryImg> populateLayerStack(int handle, bool& opened) override;
    // Caches the current stack into its frame first; always with progress.
    bool save(SaveType type, bool showProgress) override;
    void postOpenFile(qoFileIOContext& context) override;
    void preSaveFile(qoFileIOContext& context) override;
    void preSave() override;
    void postOpen() override;
    bool isAnimDocument() const override;
    int GetLayerStackHandle() const override;
    void SetCurrentLayer(int stack, int layer) override;
    void SetLayerVisibility(int stack, int layer, bool visible) override;
    void updateBackground() override;
    int MakeLayerStackSnapshot(int frame) override;
    int GetSiblingLayerStackHandle() const override;
    // The background colour is the frame model's; changing it is no change
    // of the document.
    bool IsBackgroundColorOn() override;
    void SetBackgroundColorOn(bool on) override;
    PaintColor GetBackgroundColor() override;
    void SetBackgroundColor(const PaintColor& colour, bool on) override;
    void SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                               const ilXYobj<ilXYstruct<int>, int>& origin,
                               const ilXYobj<ilXYstruct<int>, int>& extent) override;
    void SetVirtualFrameBuffer(unsigned int* pixels, int width, int height) override;
    ilVQMemoryImg* GetUpdateImage(bool frameBuffer) override;
    const LayerStackTransform& GetLayerStackTransform() override;
    void SetLayerStackTransform(const LayerStackTransform& transform) override;
    void BeginScreenUpdate() override;
    void EndScreenUpdate() override;
    // Before an edit of a frame that is no key frame, with auto key frames on,
    // a key frame is added there.
    void GetReadyToEdit() override;

private:
    // A frame number with 0 for the current frame.
    unsigned int frameOrCurrent(unsigned int frame) const;
    // The ghost opacities for the static counts.
    void applyGhostOpacities();
    // The frame model read from the named flipbook file; whether it was.
    qo::Reference<ilVQMemoryImg> populateFromFlipbookFile(bool& opened);
    // The frame model's notices, passed on.
    void onFrameContentChanged(unsigned int frame, qo::vector<unsigned int> frames);
    void onActiveFrameChanged(unsigned int frame);
    void onCurrentLayerChanged(int stack, int layer);
    void onUpdateImageChanged(bool flag);
    void onPlayingStopped(bool flag);

    static bool m_sPrevGhostActive;
    static bool m_sNextGhostActive;
    static int m_sPrevGhostFrameNumber;
    static int m_sNextGhostFrameNumber;
    static bool m_sEnableAutoKeyframe;

    AnimFrames m_frames;
    // After the frame model, so that it disconnects from live signals.
    qoRTB::SignalClient m_framesClient;
    // initialize() gave the frame size of a new flipbook.
    bool m_frameSizeGiven = false;
};
