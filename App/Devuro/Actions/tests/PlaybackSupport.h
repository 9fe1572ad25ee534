#pragma once

// What the playback tests share: a fresh playback manager on the manual clock
// with the stand-in pump, the user's caches in a test folder, and short
// descriptions of recorded actions and of the test actions' log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StandInMessagePump.h"
#include "TestActionLog.h"
#include "TestPersistentAction.h"
#include "TestPlainAction.h"
#include "TpScrollEvent.h"
#include "TpSimpleFloatEvent.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"

inline qoPlaybackManager& manager()
{
    return *qoPlaybackManager::instance();
}

class PlaybackTest : public ::testing::Test
{
public:
    // An empty recording at speed 1, no gesture, an empty log.
    void fresh()
    {
        manager().stopPlayback();
        manager().setGestureInProgress(false);
        manager().startRecording();
        manager().stopRecording();
        manager().setPlaybackSpeed(1);
        manager().setDuration(0);
        TestActionLog::clear();
    }

    // Makes actions the recorded list, as a loaded file does.
    void load(const std::vector<qoAction*>& actions, float duration)
    {
        qoActionList list;
        for (qoAction* a : actions)
            list.addAction(a);
        manager().startLoadFromFile();
        manager().setActions(list);
        manager().setDuration(duration);
        manager().stopLoadFromFile();
    }

    void at(double seconds) { m_clock.advance(seconds - m_clock.now()); }

protected:
    void SetUp() override { fresh(); }

    TestFolder m_folder;
    ScopedEnvironment m_caches{"XDG_CACHE_HOME", m_folder.path()};
    ManualActionClock m_clock;
    StandInMessagePump m_pump;
};

// "TestPlainAction colour @1.000" or "TestPersistentAction @0.500 [scroll@0.000 down]".
inline std::string summary(qoAction* action)
{
    char start[32];
    std::snprintf(start, sizeof start, " @%.3f", double(action->startTime()));
    std::string text = action->stringName().asChar();
    if (auto* plain = dynamic_cast<TestPlainAction*>(action))
        text += " " + plain->label();
    text += start;
    if (dynamic_cast<qoPersistentAction*>(action)) {
        static const char* const steps[] = {"down", "up", "drag", "begin", "finish"};
        text += " [";
        for (qoActionEvent* event : action->events()) {
            if (text.back() != '[')
                text += " ";
            if (auto* step = dynamic_cast<TpSimpleFloatEvent*>(event)) {
                const int type = static_cast<unsigned char>(step->type());
                text += type < 5 ? steps[type] : std::to_string(type);
            } else {
                char stamp[32];
                std::snprintf(stamp, sizeof stamp, "@%.3f", event->timeStamp());
                text += event->stringName().asChar() + std::string(stamp);
            }
        }
        text += "]";
    }
    return text;
}

inline std::vector<std::string> recorded()
{
    std::vector<std::string> out;
    qoActionList& list = manager().getActions();
    for (int i = 0; i < list.numItems(); ++i)
        out.push_back(summary(list.at(i)));
    return out;
}
