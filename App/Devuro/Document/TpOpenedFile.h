#pragma once

#include <memory>
#include <string>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

class AnimFrames;
class qoFileIOContext;
class qoKestrixDocument;
struct qoFileMetadata;

// A file read before the document that shows it exists: a picture (flat or
// layered) into an engine layer stack, a flipbook package into a frame model
// and stacks of its own, a digital-pen file into the pen document it holds.
// The window reads the file it opens so while the current document stays
// shown, so that a file that does not read leaves that document as it was;
// the new document then takes what was read (TpDevuroDocument::
// takeOpenedFile) instead of reading the file again.  A picture may also be
// read straight into a document's stack.  Main thread only.
class TpOpenedFile
{
public:
    enum Outcome { kRead, kFailed, kCancelled };
    // How a read ended.  A file that a format took for one of its own and
    // refused (damaged, or of a version it does not read) failed with the
    // format's reason, in its words; refusal is empty otherwise.
    struct Result
    {
        Outcome outcome = kFailed;
        std::string refusal;
    };

    // Reads path under the open task's progress dialog into the stack, or,
    // with -1, into a stack of its own that the file owns; the engine's
    // current stack is the one before, and nothing read is recorded for
    // undo.  The file when it was read, else null.
    static std::unique_ptr<TpOpenedFile> read(const qoString::IString& path, int stack, Result& result);
    // The same for a flipbook package: always into a frame model of its own,
    // whose background is a stack of its own.
    static std::unique_ptr<TpOpenedFile> readFlipbook(const qoString::IString& path, Result& result);
    // A digital-pen file, read whole or not at all; no dialog.
    static std::unique_ptr<TpOpenedFile> readPenFile(const qoString::IString& path, Result& result);
    // Deletes its own frame model's stacks and its own stack.
    ~TpOpenedFile();
    TpOpenedFile(const TpOpenedFile&) = delete;
    TpOpenedFile& operator=(const TpOpenedFile&) = delete;

    // Gives the stack the layers read, with the background, offset and
    // metadata of the canvas, and deletes the file's own stack; the stack
    // keeps its viewer, frame buffer and view transform.  Nothing when the
    // file was read into that stack.
    void moveInto(int stack);
    // A flipbook's: gives frames, a model with no frames yet, the size, rate,
    // frame count and key frames read, and background the background frame's
    // layers as moveInto gives them.  Each key frame's layers go into a new
    // stack that draws with background's viewer and view transform and shares
    // its selection mask; the file's own model and stacks go.  False when a
    // stack could not be made.
    bool moveFramesInto(AnimFrames& frames, int background);

    // An empty image of the canvas size; null for a pen file.
    const qo::Reference<ilVQMemoryImg>& canvasImage() const { return m_canvasImage; }
    // The reader, its extra data and the perspective guides' text.
    qoFileIOContext& context() { return *m_context; }
    std::unique_ptr<qoFileMetadata> takeMetadata();
    // Whether the file could be written when it was read.
    bool writable() const { return m_writable; }
    // A pen file's document, read whole; null for any other file.
    const qoKestrixDocument* penDocument() const { return m_penDocument.get(); }

private:
    TpOpenedFile(const qoString::IString& path, int stack);
    Result run();
    void deleteOwnStack();

    std::unique_ptr<qoFileIOContext> m_context;
    std::unique_ptr<qoFileMetadata> m_metadata;
    qo::Reference<ilVQMemoryImg> m_canvasImage;
    bool m_writable = false;
    // The stack made for the file, -1 once it is gone or when there is none.
    int m_ownStack = -1;
    // A flipbook's frames until a document takes them.
    std::unique_ptr<AnimFrames> m_frames;
    std::unique_ptr<qoKestrixDocument> m_penDocument;
};
