#pragma once

// What the canvas view's host functions, viewers and images ask of the
// subsystems that are built apart from it: the current canvas view controller,
// the tool manager, the layer pane and the timeline, and the current document.
// The answers of this class are those of a program in which none of them is
// up: no controller (so not busy, view scale 1), nothing playing, nothing to
// notify or refresh, and the current document's canvas is the engine's current
// layer stack.  Each of those subsystems, as it comes up, installs neighbours
// that answer for it (through the shell's ports once they exist).
// Main thread only.
class TpViewNeighbours
{
public:
    virtual ~TpViewNeighbours();

    // The installed neighbours, or the defaults of this class.
    static TpViewNeighbours& theOne();
    // Installs neighbours that the caller keeps alive while they are
    // installed; null puts the defaults back.
    static void install(TpViewNeighbours* neighbours);

    // Whether the current canvas view controller has marked its layer stack
    // busy; false without a controller.
    virtual bool isLayerStackBusy() const;
    // Backing pixels per point of the current canvas view controller's view.
    virtual float viewScale() const;
    // The tool manager's current-layer notice.
    virtual void onCurrentLayerChanged();
    // The layer pane's and the timeline's thumbnails of the current frame.
    virtual void updateLayerPaneThumbnail();
    virtual void updateTimelineThumbnail();
    // Whether the current document is a flipbook that is playing.
    virtual bool isPlayingFlipbook() const;
    // The engine index of the current document's layer stack (-2: the
    // engine's current stack).
    virtual int currentDocumentLayerStack() const;

private:
    static TpViewNeighbours* sm_installed;
};
