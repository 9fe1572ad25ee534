#pragma once

#include <memory>

class TpAnimDocument;
class TpTimelinePanelController;
class qoTimer;

// Plays a flipbook on the canvas: the frames of a range become active one
// after another at the flipbook's frame rate, polled by a 10 ms repeating
// timer and timed by the playback clock, and at the end of the range the
// playback starts again or ends.  While it plays, the platform subclass keeps
// an input filter on the application.  One playback per controller; the
// timeline controller creates, stops and releases it.  Main thread only.
class TpPlaybackController
{
public:
    // The polling period of the timer, in milliseconds.
    static constexpr unsigned kTimerInterval = 10;

    virtual ~TpPlaybackController();
    TpPlaybackController(const TpPlaybackController&) = delete;
    TpPlaybackController& operator=(const TpPlaybackController&) = delete;

    // A new playback of the platform, with its input filter.
    static std::unique_ptr<TpPlaybackController> create(TpAnimDocument* document, TpTimelinePanelController* timeline);
    // Deletes the controller, if any, and empties the holder.
    static void release(std::unique_ptr<TpPlaybackController>& controller);

    // Starts playing all frames, or the playback range, once or in a loop.
    // False, with nothing started, when the flipbook has no positive rate.
    bool play(bool all, bool loop);
    // Ends the playback: the filter goes, the timer stops, the flipbook is
    // told.  The timeline controller is not; its caller is.
    void stop();

    // The timer of the playback that started last, shared by every
    // controller; null before the first playback.
    static qoTimer* timer();
    // The timer's callback; controller is the playback it serves.
    static void onTimer(qoTimer* timer, void* controller);

protected:
    TpPlaybackController(TpAnimDocument* document, TpTimelinePanelController* timeline);

    virtual void installEventFilter() = 0;
    virtual void uninstallEventFilter() = 0;

private:
    // One poll: the frames that have come due since the last one.
    void onTick();
    void end();

    TpAnimDocument* m_document;
    TpTimelinePanelController* m_timeline;
    long long m_firstFrame = 0;
    long long m_lastFrame = 0;
    long long m_currentFrame = 0;
    bool m_loop = false;
    bool m_playing = false;
    double m_frameInterval = 0;
    // When the next frame is due on the playback clock.  It advances by the
    // interval, so that time beyond one interval counts for the next frame.
    double m_due = 0;

    static std::unique_ptr<qoTimer> s_timer;
};
