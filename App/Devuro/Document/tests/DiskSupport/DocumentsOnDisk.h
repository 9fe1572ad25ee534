#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ManualDocumentClock.h"
#include "StandInCanvasViewPort.h"
#include "StandInNeighbours.h"
#include "StackFingerprint.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpAnimDocument;
class TpDevuroDocument;
class qoImageFileIO;

// The world of a test of documents on disk: HOME and the XDG folders inside
// a fresh temporary folder with the product configuration made over them (so
// the shared data folder is its own), the engine behind the program's own
// host table with the program's canvas limits, the file formats registered,
// the stand-ins of the canvas view controller, the panes and the tool ring,
// and the documents' clock.  Everything goes back at the end.  One at a time.
class DocumentsOnDisk
{
public:
    DocumentsOnDisk();
    ~DocumentsOnDisk();
    DocumentsOnDisk(const DocumentsOnDisk&) = delete;
    DocumentsOnDisk& operator=(const DocumentsOnDisk&) = delete;

    // The temporary folder, and a path inside it.
    const std::string& root() const { return m_root; }
    std::string file(const std::string& name) const { return m_root + "/" + name; }
    // The application's shared data folder.
    std::string sharedFolder() const;

    // A new current document (any current one is released first); the caller
    // names it, then attaches it.
    TpDevuroDocument& newDocument();
    // As the canvas view attaches a document: a stack with a canvas image of
    // the size, populated, its canvas image made the size populate asked for
    // and composited, the mobile size option told.  The populated size.
    ilSize attach(TpDevuroDocument& document, int width, int height, bool& opened);
    // New, named and attached in one.
    TpDevuroDocument& openDocument(const std::string& path, bool& opened, int width = 64, int height = 48);
    // Releases the current document.
    void closeDocument();
    TpDevuroDocument* current() const;

    // Brings the canvas image up to date with the layers, as the view does.
    void composite();

    StandInCallLog log;
    StandInNeighbours neighbours{log};
    StandInCanvasViewPort view{neighbours};
    ManualDocumentClock clock;

private:
    struct Environment;

    std::string m_root;
    std::unique_ptr<Environment> m_environment;
};

// A new untitled current document of the size, attached.
TpDevuroDocument& newCanvas(DocumentsOnDisk& world, int width = 64, int height = 48);
// A new current flipbook of the frame size, count and rate, attached as the
// canvas view attaches one: the view's stack becomes the background's.
TpAnimDocument& attachedFlipbook(DocumentsOnDisk& world, int width, int height, unsigned count, int fps = 12);

// What a document's stack holds, without what a file cannot keep (the
// engine's handles, and so the current layer by handle): the layers in order
// with names, kinds, opacity, blend, visibility, lock, colour label and the
// pixels where they lie on the canvas, and the background.
StackFingerprint documentFingerprint(int stack);

// A layer of the current document's stack: pixels from a function of (x, y)
// over the whole canvas, packed premultiplied RGBA (red in the low byte);
// made current.  Its handle.
void* addPaintedLayer(int stack, const char* name, unsigned (*pixel)(int x, int y), void* group = nullptr);
void* addGroup(int stack, const char* name);

// The canvas image of a stack as the viewer holds it.
ilVQMemoryImg* canvasImageOf(int stack);

// The native variant's writer, which the save panel gives a document saved
// as one; chosen for a path ending in ".ikz".
qoImageFileIO* nativeVariantWriter();
void chooseWriterFor(TpDevuroDocument& document, const std::string& path);
