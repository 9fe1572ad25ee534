/*
 * Steps through frame numbers while tracking the current or upcoming key frame and the frame last
 * shown.
 */
#include "qoAnimationFrameWalk.h"

#include "AnimFrames.h"

qoAnimationFrameWalk::qoAnimationFrameWalk(const AnimFrames& frames, unsigned int start)
    : m_frames(frames), m_number(start)
{
    m_key = frames.getKeyFrame(start);
    if (!m_key && frames.getKeyFrameCount() > 0)
        m_key = frames.getKeyFrameAt(0);
    for (int i = 0; m_key && i < frames.getKeyFrameCount(); ++i) {
        if (frames.getKeyFrameAt(i) == m_key)
            m_keyPosition = i;
    }
}

qoAnimationFrameWalk::Step qoAnimationFrameWalk::next()
{
    AnimFrame* shown = nullptr;
    if (!m_key) {
        shown = m_frames.getBackground();
    } else if (m_first || m_number == m_key->getFrameIndex()) {
        shown = m_key;
    } else if (m_number > m_key->getFrameIndex()) {
        // Moves on as soon as the key's number is passed: with keys at 3 and 6 and a start at 4,
        // number 5 already selects key 6 but still shows key 3, held, and 6 then draws the new
        // key.
        if (m_keyPosition + 1 < m_frames.getKeyFrameCount())
            m_key = m_frames.getKeyFrameAt(++m_keyPosition);
        shown = m_number == m_key->getFrameIndex() ? m_key : m_previous;
    } else {
        shown = m_previous;
    }

    Step step;
    step.frame = shown;
    // The first step is never held, since no earlier picture exists to repeat.
    step.held = !m_first && shown == m_previous;
    m_previous = shown;
    m_first = false;
    ++m_number;
    return step;
}
