/*
 * Stands in for the model and the controller behind the timeline's views. The public fields are
 * the whole state: the getters answer from them, and a test may set them directly at any time. The
 * setters of the range and the frame count store what they are given, with no check against each
 * other and no line in calls. Selecting a frame both stores and logs, while a reorder is only
 * logged.
 */
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ITimelinePanelDelegate.h"

// A flipbook reduced to what the frame strip and its cells read: a range,
// the key frames, the selected frame and a thumbnail per key frame, with
// the strip's requests written down one a line.  Reorders are refused for
// the frames in refusedTargets.
class FramesDelegate : public ITimelinePanelDelegate
{
public:
    bool hasAnimationData() const override { return true; }
    void onAddKeyFrame() override {}
    void onAddEmptyFrame() override {}
    void onDuplicateKeyFrame() override {}
    void onDeleteFrame() override {}
    // Leaves keys as it is, so the key frames read the same after a drop as before it. Moving 3 to
    // 5 adds "reorder 3 5 insert", or "reorder 3 5 onto" without insert.
    void onReorderKeyFrame(unsigned int from, unsigned int to, bool insert) override
    {
        calls.push_back("reorder " + std::to_string(from) + " " + std::to_string(to) + (insert ? " insert" : " onto"));
    }
    void onSetPlaybackStartFrame(unsigned int frame) override { start = frame; }
    void onSetPlaybackEndFrame(unsigned int frame) override { end = frame; }
    void onSetNumberOfFrames(unsigned int count) override { frames = count; }
    void onSelectFrame(unsigned int frame) override
    {
        selected = frame;
        calls.push_back("select " + std::to_string(frame));
    }
    void onSetGhostPreviousFrameNumber(unsigned int) override {}
    void onSetGhostNextFrameNumber(unsigned int) override {}
    void onToggleGhostPrevious() override {}
    void onToggleGhostNext() override {}
    void onToggleLoop() override {}
    void onGotoStartFrame() override {}
    void onGotoPreviousFrame() override {}
    void onGotoNextFrame() override {}
    void onPlayback() override {}
    void onPlaybackAll() override {}
    unsigned int getNumberOfFrames() const override { return frames; }
    unsigned int getPlaybackStartFrame() const override { return start; }
    unsigned int getPlaybackEndFrame() const override { return end; }
    unsigned int getSelectedFrame() const override { return selected; }
    bool isKeyFrame(unsigned int frame) const override { return keys.count(frame) != 0; }
    // Walks back from the selected frame to the nearest key frame: with keys 1 and 5 and frame 7
    // selected, frame becomes 5. Frames count from 1, so the walk ends at 0, and then frame is
    // left untouched.
    bool getCurrentKeyFrameIndex(unsigned int& frame) override
    {
        for (unsigned int f = selected; f >= 1; --f)
            if (isKeyFrame(f)) {
                frame = f;
                return true;
            }
        return false;
    }
    qo::Reference<ilVQMemoryImg> getFrameThumbnail(unsigned int frame, int width, int height) override
    {
        // Noted before the key frame test, so requests for empty frames are counted too.
        thumbnailSizes.push_back(std::to_string(width) + "x" + std::to_string(height));
        // An unset std::function throws when called, hence the second test.
        if (!isKeyFrame(frame) || !thumbnail)
            return nullptr;
        return thumbnail(width, height);
    }
    unsigned int getGhostPreviousFrameNumber() const override { return 1; }
    unsigned int getGhostNextFrameNumber() const override { return 1; }
    bool isLooping() const override { return false; }
    bool isAutoKeyframeEnabled() const override { return false; }
    void enableAutoKeyframe(bool) override {}
    void startScrub() override { calls.push_back("startScrub"); }
    void endScrub() override { calls.push_back("endScrub"); }
    bool canAddKeyFrame(unsigned int) const override { return true; }
    bool canDuplicateFrame(unsigned int) const override { return true; }
    bool canAddEmptyFrame(unsigned int) const override { return true; }
    // Only the target decides; the frame being moved and the kind of drop play no part.
    bool canReorderKeyFrame(unsigned int, unsigned int to, bool) const override
    {
        return refusedTargets.count(to) == 0;
    }

    unsigned int frames = 40, start = 1, end = 10, selected = 1;
    std::set<unsigned int> keys{1};
    std::set<unsigned int> refusedTargets;
    // Makes the thumbnail of a key frame; none when unset.
    std::function<qo::Reference<ilVQMemoryImg>(int width, int height)> thumbnail;
    std::vector<std::string> calls;
    std::vector<std::string> thumbnailSizes;
};
