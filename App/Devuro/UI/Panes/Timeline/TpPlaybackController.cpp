/*
 * Steps a document's active frame along a frame range against the playback clock. play() fixes the
 * range and interval and starts a timer whose callback leads to onTick(), which advances the frame
 * by however many intervals have passed. Playback finishes through stop(), or through end(), which
 * stops first and then tells the timeline. The timer is shared, so starting a playback replaces
 * the previous timer object.
 */
#include "TpPlaybackController.h"

#include <cmath>

#include "TpAnimDocument.h"
#include "TpPlaybackClock.h"
#include "TpTimelinePanelController.h"
#include "qoTimer.h"

std::unique_ptr<qoTimer> TpPlaybackController::s_timer;

TpPlaybackController::TpPlaybackController(TpAnimDocument* document, TpTimelinePanelController* timeline)
    : m_document(document), m_timeline(timeline)
{
}

TpPlaybackController::~TpPlaybackController() = default;

void TpPlaybackController::release(std::unique_ptr<TpPlaybackController>& controller) { controller.reset(); }

qoTimer* TpPlaybackController::timer() { return s_timer.get(); }

bool TpPlaybackController::play(bool all, bool loop)
{
    const int fps = int(m_document->getFramePerSecond());
    // The rate was cut to a whole number, so 0.5 becomes 0 and is refused here, before the
    // division below.
    if (fps <= 0)
        return false;
    if (all) {
        m_firstFrame = 1;
        m_lastFrame = m_document->getFrameNumber();
    } else {
        m_firstFrame = m_document->getPlaybackStart();
        m_lastFrame = m_document->getPlaybackEnd();
    }
    m_currentFrame = m_firstFrame;
    m_loop = loop;
    m_frameInterval = 1.0 / fps;
    m_document->onPlaybackStart();
    s_timer = std::make_unique<qoTimer>(kTimerInterval, &TpPlaybackController::onTimer, this, true);
    m_due = TpPlaybackClock::theOne().seconds() + m_frameInterval;
    m_playing = true;
    s_timer->start();
    installEventFilter();
    return true;
}

void TpPlaybackController::stop()
{
    uninstallEventFilter();
    // A later playback has a timer of its own.
    if (s_timer && s_timer->userData() == this)
        s_timer->stop();
    // A second stop() finds the flag cleared and does not tell the document twice.
    if (m_playing) {
        m_playing = false;
        m_document->onPlaybackEnd();
    }
}

void TpPlaybackController::onTimer(qoTimer*, void* controller)
{
    static_cast<TpPlaybackController*>(controller)->onTick();
}

void TpPlaybackController::onTick()
{
    // A tick that arrives after stop() changes nothing.
    if (!m_playing)
        return;
    const double now = TpPlaybackClock::theOne().seconds();
    if (now < m_due)
        return;
    // Normally one frame is due; more than one only after a stall, and then
    // the frames missed are skipped rather than shown late.
    const long long due = 1 + (long long)std::floor((now - m_due) / m_frameInterval);
    m_due += double(due) * m_frameInterval;
    for (long long step = 0; step < due; ++step) {
        if (m_currentFrame < m_lastFrame) {
            ++m_currentFrame;
        } else if (m_loop) {
            m_currentFrame = m_firstFrame;
        } else {
            end();
            return;
        }
    }
    m_document->setActiveFrame((unsigned int)m_currentFrame);
}

void TpPlaybackController::end()
{
    stop();
    // The timeline releases this controller; nothing here touches it after.
    m_timeline->onPlaybackEnd();
}
