#pragma once

#include <vector>

#include "AnimFrame.h"
#include "PaintColor.h"
#include "Resource.h"
#include "ilSize.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

class LayerStackTransform;
class PntUndoOper;
class ilVQMemoryImg;
class ilZUZImage;
struct ViewerParms;

// A flipbook: numbered frames from 1, some of them key frames.  Every key
// frame owns one layer stack of the paint manager, named by slot; a frame
// that is no key frame holds the nearest key frame before it.  One background
// frame with a stack of its own lies under every frame, and all the stacks of
// one flipbook share one selection-mask layer, so a selection stays put when
// the user moves between frames.  Only one stack is current at a time: the
// current key frame's, or the background's while the background is edited.
//
// The canvas of a flipbook is composed here: the background, the onion skins
// of the key frames around the current one, then the current key frame, in
// view coordinates, from composites cached per frame before a stack stops
// being current.  Playback and scrubbing show cached frames only and never
// switch stacks.
//
// Every frame edit and every move between frames with undo leaves one
// animation record in the engine undo list.  Main thread only.
class AnimFrames
{
public:
    using IntPair = ilXYobj<ilXYstruct<int>, int>;

    // What undo records save and restore: the key frames (their own clones,
    // sharing pixels), the current frame and the frame count.
    struct Frames
    {
        Frames() = default;
        Frames(const Frames& other) { *this = other; }
        // Clones every key frame, keeping its id.
        Frames& operator=(const Frames& other);

        qo::vector<qo::Reference<AnimFrame>> m_keyFrames;
        unsigned int m_currentFrame = 1;
        unsigned int m_frameCount = 0;
    };

    // One layer of a frame to import, as a file reader makes it.
    struct FrameLayerImage : public Resource
    {
        qo::Reference<ilImage> m_image;
        int m_offsetX = 0;
        int m_offsetY = 0;
    };

    // One frame to import: up to two layer images (one goes into the upper
    // layer) and, when the file has one, the frame's composite.
    struct FrameImages : public Resource
    {
        std::vector<qo::Reference<FrameLayerImage>> m_layers;
        qo::Reference<ilImage> m_composite;
    };

    // The alive-flag the undo records test before they reach their flipbook,
    // which may be closed while its undo history lives on.
    class Anchor : public qo::ReferenceCount
    {
    public:
        explicit Anchor(AnimFrames* model) : m_model(model) {}
        AnimFrames* model() const { return m_model; }
        void release() { m_model = nullptr; }

    private:
        AnimFrames* m_model;
    };

    AnimFrames();
    ~AnimFrames();
    AnimFrames(const AnimFrames&) = delete;
    AnimFrames& operator=(const AnimFrames&) = delete;

    // ---- signals -------------------------------------------------------------
    // The listed frames changed (current frame, frame numbers).
    qoRTB::Signal2Args<unsigned int, qo::vector<unsigned int>> m_frameContentChanged;
    qoRTB::SignalArg<unsigned int> m_activeFrameChanged;
    // The current stack or layer changed (stack, layer).
    qoRTB::Signal2Args<int, int> m_currentLayerChanged;
    // The canvas image must be redrawn; always true.
    qoRTB::SignalArg<bool> m_updateImageChanged;
    // Playback ended; always true.
    qoRTB::SignalArg<bool> m_stopPlaying;

    // ---- accessors -------------------------------------------------------------
    unsigned int getFrameCount() const { return m_frames.m_frameCount; }
    ilSize getSize() const { return ilSize(int(m_width), int(m_height), 1, 4); }
    unsigned int getFps() const { return m_fps; }
    unsigned int getCurrentFrameIndex() const { return m_frames.m_currentFrame; }
    void setCurrentFrame(unsigned int frame) { m_frames.m_currentFrame = frame; }
    int getKeyFrameCount() const { return m_frames.m_keyFrames.size(); }
    // No bounds check: 0 to the key-frame count less one.
    AnimFrame* getKeyFrameAt(int position) const { return m_frames.m_keyFrames[position].get(); }
    AnimFrame* getBackground() const { return m_background.get(); }
    int getBackgroundLayerStackHandle() const;
    unsigned int getPlaybackStart() const { return m_playbackStart; }
    void setPlaybackStart(unsigned int frame) { m_playbackStart = frame; }
    unsigned int getPlaybackEnd() const { return m_playbackEnd; }
    void setPlaybackEnd(unsigned int frame) { m_playbackEnd = frame; }
    bool isPlaying() const { return m_playing; }
    bool isInTransientOperation() const { return m_inTransientOperation; }
    void setSettings(const ilSize& size, unsigned int frameCount, int fps);
    void beginScreenUpdate() {}
    void endScreenUpdate() {}
    const Frames& frames() const { return m_frames; }
    // The flag the undo records hold.
    Anchor* anchor() const { return m_anchor.get(); }

    static unsigned int getFrameMaxCount() { return m_sFrameMaxCount; }
    static void setFrameMaxCount(unsigned int count) { m_sFrameMaxCount = count; }

    // ---- key frames ------------------------------------------------------------
    // The key frame covering a frame (the last one starting at or before it).
    AnimFrame* getKeyFrame(unsigned int frame) const;
    AnimFrame* getCurrentKeyFrame() const;
    // Whether a key frame starts at frame; position receives the covering
    // key frame's position whenever there is one.
    bool isKeyFrame(unsigned int frame, int* position) const;
    int getForegroundLayerStackHandle() const;

    // ---- set-up and life -----------------------------------------------------------
    // A new flipbook on a new owned background stack (stack -1), or on an
    // existing stack (-2: the current one); with reset, the background gets
    // one layer and key frame 1 is made.  Always true.
    bool initialize(const ViewerParms& parms, int stack, const qoString::IString& backgroundLayerName,
                    const qoString::IString& foregroundLayerName, ilZUZImage* backgroundImage, bool reset);
    // Attaches the background to an existing stack (-2: the current one);
    // false for -1.
    bool initialize(int stack, ilZUZImage* image);
    // Deletes the stacks of the key frames and the owned background stack.
    void deleteAll();
    // An empty frame stack like the given one: same viewer and view
    // transform, the shared selection mask, two layers with "Foreground"
    // current; -1 when it cannot be made.
    static int createLayerStack(int stack);
    // The paint manager's snapshot of a stack, the copy left in the slot
    // still sharing the selection mask; -1.
    int makeLayerStackSnapshot(int stack);
    void postOpen();
    void preSave();
    void generateFrameImages();

    // ---- navigation ------------------------------------------------------------
    void gotoFrame(unsigned int frame, bool undo, bool notifyFrame, bool notifyLayer, int stack, int layer,
                   bool cacheFirst, bool keepLayer);
    void cacheCurrentLayerStackImages(bool clearPreview, bool clearGhosts, bool cacheView);
    static void cacheCurrentLayerStackToFrame(AnimFrame& frame, bool clearPreview, bool cacheView);
    void setCurrentLayer(int stack, int layer);
    void setLayerVisibility(int stack, int layer, bool visible);
    void startPlayback();
    void endPlayback();
    void startScrub();
    void endScrub();
    void endTransientOperation();
    void restoreFrames(const Frames& frames, int stack, int layer, const qo::vector<unsigned int>& changedFrames,
                       const qo::vector<qo::Reference<AnimFrame>>& restoredFrames);
    void restoreFrames(const Frames& frames, AnimFrame* frame, int stack, int layer,
                       const qo::vector<unsigned int>& changedFrames);

    // ---- frame edits (frame number 0: see each) ----------------------------------
    // 0: the current frame + 1 with key frames, else 1.  Stack -1 makes one.
    bool addKeyFrame(unsigned int frame, int stack, ilZUZImage* image, bool notify, bool undo);
    bool addKeyFrameInternal(unsigned int frame, int stack, ilZUZImage* image, bool undo, bool notify, int layer);
    // 0: after the last key frame.  Returns the number added.
    unsigned int addKeyFrames(unsigned int frame, std::vector<qo::Reference<FrameImages>>& images, bool undo,
                              bool notify);
    // A held frame after frame (0 as addKeyFrame).
    bool addEmptyFrame(unsigned int frame, int, bool undo, bool notify);
    bool deleteFrame(unsigned int frame, bool undo);
    bool deleteAllKeyFrames(bool undo, bool notify);
    // Counts below 1 are refused: a flipbook has at least one frame.
    void setFrameCount(unsigned int count, bool undo, bool notify);
    void duplicateFrame(unsigned int frame, bool undo);
    bool reorderKeyFrame(unsigned int from, unsigned int to, bool insert, bool undo);
    bool canAddKeyFrame(unsigned int frame) const;
    bool canAddEmptyFrame(unsigned int frame) const;
    bool canDuplicateFrame(unsigned int frame) const;
    bool canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const;
    unsigned int canAddMultiKeyFrames(unsigned int frame) const;
    unsigned int canAddMultiKeyFramesInternal(unsigned int frame, unsigned int& start, int& position) const;

    // ---- display images and onion skins ---------------------------------------------
    // The composed canvas image: background, onion skins, current key frame,
    // recomposed only in the update region; null without a background.
    qo::Reference<ilVQMemoryImg> getUpdateImage(bool);
    void createVFBImages(qo::vector<qo::Reference<ilZUZImage>>& images);
    void createBackgroundVFBImg();
    void createForegroundVFBImg();
    void createGhostVFBImg();
    qo::Reference<ilVQMemoryImg> createVFBImg(ilSmartImage* image, const PaintColor& colour,
                                              const LayerStackTransform& transform, int first, int second);
    void updateFrameVFBImage(AnimFrame* frame);
    void upadteFrameGhostImage(AnimFrame* frame, unsigned char alpha);
    void updateFrameCompositeImage(AnimFrame* frame);
    // A frame over the background, as a file writer needs it.
    // A stale composite is refreshed first.
    qo::Reference<ilSmartImage> getFrameImage(AnimFrame* frame, bool transparentBackground);
    qo::Reference<ilImage> getFrameThumbnail(unsigned int frame, int width, int height);
    void clearVFBImages();
    void clearGhostVFBImage();
    void setGhostOpacities(const qo::vector<float>& before, const qo::vector<float>& after);
    void getGhostOpacities(qo::vector<float>& before, qo::vector<float>& after) const;
    void setGhostStatus(bool before, bool after);
    void getGhostStatus(bool& before, bool& after);
    bool isBackgroundColorOn();
    const PaintColor& getBackgroundColor();
    void setBackgroundColorOn(bool on, bool notify);
    void setBackgroundColor(const PaintColor& colour, bool on, bool notify);
    void handleBackgroundColorChanged(const PaintColor& colour, bool on, bool notify);
    void setLayerStackTransform(const LayerStackTransform& transform);
    void setVirtualFrameBuffer(unsigned int* buffer, int width, int height);
    void setVirtualFrameBuffer(unsigned int* buffer, const IntPair& size, const IntPair& origin,
                               const IntPair& third);

private:
    // The whole canvas composed and shown again.
    static void redrawCanvas();
    // The number of key frames starting at or before frame.
    int coveringCount(unsigned int frame) const;
    // The display filter pair of a stack's view (its transform, identity
    // for none).
    static void filterPair(int stack, int& first, int& second);
    // A saved copy of the frames when undo is asked for and enabled.
    bool saveFrames(bool undo, Frames& saved) const;
    // Gives the undo list a record, when one was made.
    static void addRecord(qo::Reference<PntUndoOper> record);
    // Emits the frame-content signal.
    void emitContentChanged(const qo::vector<unsigned int>& changed);
    // The key frames after position move up (or down) from position on.
    void shiftKeyFrames(int from, int by);
    // Each key frame from position on not above its predecessor moves to
    // that number plus 1; the numbers moved are appended to changed.
    void ripple(int position, qo::vector<unsigned int>* changed);
    void raiseFrameCountTo(unsigned int frame);
    // The stack switch of gotoFrame.
    void switchToStack(int target, int layer, bool keepLayer, bool notifyLayer);
    // The canvas cut to the update region, in view coordinates.
    ilTile updateRegionBox();

    static unsigned int m_sFrameMaxCount;

    Frames m_frames;
    unsigned int m_width = 800;
    unsigned int m_height = 600;
    unsigned int m_fps = 24;
    unsigned int m_playbackStart = 1;
    unsigned int m_playbackEnd = 10;
    qo::Reference<AnimFrame> m_background;
    int m_ownedBackgroundStack = -1;
    qo::vector<float> m_ghostBeforeOpacities;
    qo::vector<float> m_ghostAfterOpacities;
    bool m_ghostBefore = false;
    bool m_ghostAfter = false;
    ilTile m_proxyRegion{0, 0, 0, 0, 0, 1};
    qo::Reference<ilVQMemoryImg> m_updateImage;
    qo::Reference<ilVQMemoryImg> m_scratchImage;
    bool m_showGhosts = true;
    AnimFrame::VFBImage m_ghostVFB;
    qo::vector<int> m_ghostBeforeKeys;
    qo::vector<int> m_ghostAfterKeys;
    AnimFrame::VFBImage m_backgroundVFB;
    AnimFrame::VFBImage m_foregroundVFB;
    IntPair m_vfbSize{0, 0};
    IntPair m_vfbOrigin{0, 0};
    bool m_useLiveImage = true;
    bool m_playing = false;
    unsigned int m_savedFrame = ~0u;
    int m_savedStack = -1;
    bool m_scrubbing = false;
    bool m_inTransientOperation = false;
    // The view images m_updateImage was last composed from (null for one
    // taken from the live canvas, whose changes the current stack's damage
    // covers): when one is made anew the whole canvas is recomposed.
    std::vector<qo::Reference<ilZUZImage>> m_composedFrom;
    bool m_backgroundLive = false;
    bool m_foregroundLive = false;
    qo::Reference<Anchor> m_anchor;
};
