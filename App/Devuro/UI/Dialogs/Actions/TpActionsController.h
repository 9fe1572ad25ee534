#pragma once

#include <memory>

class TpDevuroWindowController;

// The playback dialog's rules, free of the platform: how many times the
// Action menu's playback replays the recording, and at which speed.
class TpActionsController
{
public:
    virtual ~TpActionsController();

    // Runs the modal loop over the values given; true after OK.
    virtual bool doModal(TpDevuroWindowController* window, int loopCount, float playbackSpeed) = 0;
    virtual void exitModal(bool ok) = 0;

    // Edits the values in place; true after OK, and after Cancel they are
    // left as they were.
    static bool showDialog(TpDevuroWindowController* window, int& loopCount, float& playbackSpeed);
    // The platform's controller with its dialog built.
    static std::unique_ptr<TpActionsController> create();
    // The controller being shown, else null.
    static TpActionsController* sm_theOne;

    // The loop count's bounds: none would play nothing, and a huge count
    // would replay for days.
    static constexpr int kLeastLoops = 1;
    static constexpr int kMostLoops = 1000;
    // The loop count within its bounds.
    static int correctedLoopCount(long long loopCount);

    // Takes the values and ends the loop.
    void onOK(int loopCount, float playbackSpeed);
    void onCancel();

protected:
    TpActionsController() = default;

private:
    int m_loopCount = 1;
    float m_playbackSpeed = 1.0f;
};
