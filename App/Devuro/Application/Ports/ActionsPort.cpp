/*
 * Default answers of the actions port: commands do nothing, questions answer false or 0, and an
 * override supplies the real behaviour.
 */
#include "ActionsPort.h"

bool ActionsPort::loadActionsFromFile(const qoString::IString&) { return false; }
void ActionsPort::addAction(const TpActionDescriptor&) {}
void ActionsPort::setPlaybackSpeed(float) {}
bool ActionsPort::playback() { return false; }
void ActionsPort::startRecording() {}
// Leaves width and height untouched, so a caller may read them only after true.
bool ActionsPort::recordingCanvasSize(int&, int&) { return false; }
void ActionsPort::stopPlayback() {}
void ActionsPort::stopRecording() {}

ActionsPort::PlaybackStats::~PlaybackStats() = default;

// Never null, so the result can be dereferenced and passed to playback() even here, where the pass
// then reports failure.
std::unique_ptr<ActionsPort::PlaybackStats> ActionsPort::createPlaybackStats()
{
    return std::make_unique<PlaybackStats>();
}

bool ActionsPort::playback(PlaybackStats&) { return false; }
bool ActionsPort::isRecording() { return false; }
bool ActionsPort::isPlayingBack() { return false; }
int ActionsPort::recordedActionCount() { return 0; }
bool ActionsPort::addUndoOperCallback(int) { return false; }
bool ActionsPort::canAddImage() { return false; }
void ActionsPort::resizeCanvasImage(int, int) {}
