#pragma once

#include "ActionsPort.h"

class TpServiceRegistry;

// The actions port over the actions subsystem: descriptors become real
// actions through the action factory and go to the playback manager, which
// also records and replays; recordings load through the action file reader;
// the engine's undo records reach the undo bridge.  Adding an image and
// resizing the canvas image answer as the port does until the layer and
// canvas actions exist.
class TpActionsAdapter : public ActionsPort
{
public:
    bool loadActionsFromFile(const qoString::IString& path) override;
    // A descriptor of a class the adapter does not know, or with other
    // arguments than the class takes, is dropped with a diagnostic line.
    void addAction(const TpActionDescriptor& action) override;
    void setPlaybackSpeed(float speed) override;
    bool playback() override;
    // The passes of one replay share the record made here.
    std::unique_ptr<PlaybackStats> createPlaybackStats() override;
    bool playback(PlaybackStats& stats) override;
    bool isRecording() override;
    bool isPlayingBack() override;
    int recordedActionCount() override;
    void startRecording() override;
    bool recordingCanvasSize(int& width, int& height) override;
    void stopPlayback() override;
    void stopRecording() override;
    // A negative id names no record: refused.
    bool addUndoOperCallback(int id) override;
    bool canAddImage() override;
    // Sizes the current canvas (nothing without one).
    void resizeCanvasImage(int width, int height) override;
};

// The actions subsystem's registration: every recordable action type with
// the action factory, and its adapter of the actions port.
void registerActionsAdapters(TpServiceRegistry& registry);
