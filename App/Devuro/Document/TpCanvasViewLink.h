#pragma once

// How documents and undo steps reach the current canvas view controller,
// without the document library depending on the view.  The canvas view's
// adapters install the controller behind this link; with nothing installed
// (as in the documents' own tests) there is no controller: the questions
// answer "none" and the calls do nothing.  Main thread only.
class TpCanvasViewLink
{
public:
    virtual ~TpCanvasViewLink();

    // Whether a current canvas view controller exists.
    virtual bool hasController();
    // Whether its layer stack is marked busy (a document task runs).
    virtual bool isLayerStackBusy();
    // Whether the pen is down on the canvas or a key holds a tool: a message
    // box shown now would take the release that ends it.
    virtual bool isInputHeld();
    // The window shows whether the document has unsaved changes.
    virtual void setDocumentIsDirty(bool dirty);
    // Whether the canvas is kept from redrawing, and keeping it so.
    virtual bool isRedrawBlocked();
    virtual void blockRedraw(bool block);
    // Redraws the whole canvas.
    virtual void redrawAll();
    // Whether the view takes digital-pen input.
    virtual bool usingInk();
    // The view's height in pixels; 0 without a controller.
    virtual int viewHeight();
    // The canvas changed size: the view renews its textures, and follows
    // the new size.
    virtual void requestRenewCanvasTextures();
    virtual void onCanvasResized();
    // Shows the canvas at one view pixel per canvas pixel.
    virtual void onActualSize(bool alignTop);
    // Fits the whole canvas to the view, as Fit to View does.
    virtual void onFitToView();

    // The installed controller, else none.
    static TpCanvasViewLink& theOne();
    // Borrowed; null removes it.
    static void install(TpCanvasViewLink* controller);
};
