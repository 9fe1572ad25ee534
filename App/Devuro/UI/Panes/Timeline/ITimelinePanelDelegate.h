#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// What the timeline pane, its frame strip and its cells read of the current
// flipbook and send to it: every number they show and every change the user
// makes.  Frame numbers are the flipbook's, 1-based; 0 names its active frame.
class ITimelinePanelDelegate
{
public:
    virtual bool hasAnimationData() const = 0;
    virtual void onAddKeyFrame() = 0;
    virtual void onAddEmptyFrame() = 0;
    virtual void onDuplicateKeyFrame() = 0;
    virtual void onDeleteFrame() = 0;
    // insert: before frame to (a drop between frames); else onto it.
    virtual void onReorderKeyFrame(unsigned int from, unsigned int to, bool insert) = 0;
    virtual void onSetPlaybackStartFrame(unsigned int frame) = 0;
    virtual void onSetPlaybackEndFrame(unsigned int frame) = 0;
    virtual void onSetNumberOfFrames(unsigned int count) = 0;
    virtual void onSelectFrame(unsigned int frame) = 0;
    virtual void onSetGhostPreviousFrameNumber(unsigned int count) = 0;
    virtual void onSetGhostNextFrameNumber(unsigned int count) = 0;
    virtual void onToggleGhostPrevious() = 0;
    virtual void onToggleGhostNext() = 0;
    virtual void onToggleLoop() = 0;
    virtual void onGotoStartFrame() = 0;
    virtual void onGotoPreviousFrame() = 0;
    virtual void onGotoNextFrame() = 0;
    virtual void onPlayback() = 0;
    virtual void onPlaybackAll() = 0;
    virtual unsigned int getNumberOfFrames() const = 0;
    virtual unsigned int getPlaybackStartFrame() const = 0;
    virtual unsigned int getPlaybackEndFrame() const = 0;
    virtual unsigned int getSelectedFrame() const = 0;
    virtual bool isKeyFrame(unsigned int frame) const = 0;
    // False when no key frame holds the active frame.
    virtual bool getCurrentKeyFrameIndex(unsigned int& frame) = 0;
    // Null when the frame has no image.
    virtual qo::Reference<ilVQMemoryImg> getFrameThumbnail(unsigned int frame, int width, int height) = 0;
    virtual unsigned int getGhostPreviousFrameNumber() const = 0;
    virtual unsigned int getGhostNextFrameNumber() const = 0;
    virtual bool isLooping() const = 0;
    virtual bool isAutoKeyframeEnabled() const = 0;
    virtual void enableAutoKeyframe(bool on) = 0;
    // Bracket a scrub: the frames in between are previews.
    virtual void startScrub() = 0;
    virtual void endScrub() = 0;
    virtual bool canAddKeyFrame(unsigned int frame) const = 0;
    virtual bool canDuplicateFrame(unsigned int frame) const = 0;
    virtual bool canAddEmptyFrame(unsigned int frame) const = 0;
    virtual bool canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const = 0;

protected:
    ~ITimelinePanelDelegate() = default;
};
