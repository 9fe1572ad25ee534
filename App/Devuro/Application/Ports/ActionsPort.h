#pragma once

#include <memory>

#include "TpActionDescriptor.h"
#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the actions subsystem: the playback manager, which
// takes every recordable action, the recording file, and the undo bridge.
// Actions travel as descriptors; the adapter makes the real action of each.
// Where a descriptor differs from the action's constructor: TpChangeColorAction
// carries the colour's red, green, blue and alpha (its sender is null);
// properties are TpSaveFileAsAction's saveAsCopy, TpOpenFileAction's fileToOpen
// (a UTF-8 path) and template, and TpFileExportAction's export options by
// their fields (startFrame, endFrame, type, one layerName per name, width,
// height, frameRate, loop, includeBackgroundColor).
class ActionsPort : public TpPort
{
public:
    // qoActionIO::instance()->loadActionsFromFile(path)
    virtual bool loadActionsFromFile(const qoString::IString& path);
    // qoPlaybackManager::instance()->addAction(action, true): records and
    // performs it.  Absent: the action is dropped.
    virtual void addAction(const TpActionDescriptor& action);
    virtual void setPlaybackSpeed(float speed);
    // Replays the loaded actions; whether the replay succeeded.
    virtual bool playback();
    // Also notes the size of the canvas the recording starts on.
    virtual void startRecording();
    // The size of the canvas the recorded or loaded recording started on;
    // false when it is not known.
    virtual bool recordingCanvasSize(int& width, int& height);
    virtual void stopPlayback();
    virtual void stopRecording();

    // qoPlaybackStats: the statistics that the passes of one playback share.
    class PlaybackStats
    {
    public:
        virtual ~PlaybackStats();
    };
    // A new, empty record (qoPlaybackStats()).  Absent: a record of nothing.
    virtual std::unique_ptr<PlaybackStats> createPlaybackStats();
    // playback(stats): one pass over the recording with its recorded timing;
    // the playing-back flag is set meanwhile.  Whether the pass succeeded.
    virtual bool playback(PlaybackStats& stats);
    // The playback manager's flags, and the number of actions its recording
    // holds.
    virtual bool isRecording();
    virtual bool isPlayingBack();
    virtual int recordedActionCount();
    // TpPaintCoreCommand::addUndoOperCallback(id): whether the host took the
    // engine's undo record.
    virtual bool addUndoOperCallback(int id);
    // TpAddImageAction::canAddImage()
    virtual bool canAddImage();
    // TpCropCommand::resizeCanvasImage(width, height)
    virtual void resizeCanvasImage(int width, int height);
};
