#include "ActionsPort.h"

bool ActionsPort::loadActionsFromFile(const qoString::IString&) { return false; }
void ActionsPort::addAction(const TpActionDescriptor&) {}
void ActionsPort::setPlaybackSpeed(float) {}
bool ActionsPort::playback() { return false; }
void ActionsPort::startRecording() {}
void ActionsPort::stopPlayback() {}
void ActionsPort::stopRecording() {}
bool ActionsPort::addUndoOperCallback(int) { return false; }
bool ActionsPort::canAddImage() { return false; }
void ActionsPort::resizeCanvasImage(int, int) {}
