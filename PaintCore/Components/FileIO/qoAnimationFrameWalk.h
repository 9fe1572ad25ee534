#pragma once

class AnimFrame;
class AnimFrames;

// Which frame each number of an exported range shows.  A key frame is drawn at
// its own number, and the numbers after it hold its picture until the next key
// frame starts.  A range that starts before the first key frame shows that key
// frame from its first number on; a flipbook without key frames shows its
// background throughout.
class qoAnimationFrameWalk
{
public:
    struct Step
    {
        AnimFrame* frame = nullptr; // null when there is nothing to show
        bool held = false;          // the picture of the previous number again
    };

    qoAnimationFrameWalk(const AnimFrames& frames, unsigned int start);

    // The frame for the next number of the range, starting at start; called
    // once per number, in order.
    Step next();

private:
    const AnimFrames& m_frames;
    unsigned int m_number;
    AnimFrame* m_key = nullptr;
    int m_keyPosition = -1;
    AnimFrame* m_previous = nullptr;
    bool m_first = true;
};
