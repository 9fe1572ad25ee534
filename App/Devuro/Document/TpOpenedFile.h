#pragma once

#include <memory>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

class qoFileIOContext;
struct qoFileMetadata;

// A picture file (flat or layered) read into an engine layer stack: the
// document's own, or one of its own while another document stays shown.  The
// window reads the file it opens the second way before the current document
// goes, so that a file that does not read leaves that document as it was;
// the new document then takes the layers read (TpDevuroDocument::
// takeOpenedFile) instead of reading the file again.  Main thread only.
class TpOpenedFile
{
public:
    enum Outcome { kRead, kFailed, kCancelled };

    // Reads path under the open task's progress dialog into the stack, or,
    // with -1, into a stack of its own that the file owns; the engine's
    // current stack is the one before, and nothing read is recorded for
    // undo.  The file when it was read, else null.
    static std::unique_ptr<TpOpenedFile> read(const qoString::IString& path, int stack, Outcome& outcome);
    // Deletes its own stack.
    ~TpOpenedFile();
    TpOpenedFile(const TpOpenedFile&) = delete;
    TpOpenedFile& operator=(const TpOpenedFile&) = delete;

    // Gives the stack the layers read, with the background, offset and
    // metadata of the canvas, and deletes the file's own stack; the stack
    // keeps its viewer, frame buffer and view transform.  Nothing when the
    // file was read into that stack.
    void moveInto(int stack);

    // An empty image of the canvas size.
    const qo::Reference<ilVQMemoryImg>& canvasImage() const { return m_canvasImage; }
    // The reader, its extra data and the perspective guides' text.
    qoFileIOContext& context() { return *m_context; }
    std::unique_ptr<qoFileMetadata> takeMetadata();
    // Whether the file could be written when it was read.
    bool writable() const { return m_writable; }

private:
    TpOpenedFile(const qoString::IString& path, int stack);
    Outcome run();
    void deleteOwnStack();

    std::unique_ptr<qoFileIOContext> m_context;
    std::unique_ptr<qoFileMetadata> m_metadata;
    qo::Reference<ilVQMemoryImg> m_canvasImage;
    bool m_writable = false;
    // The stack made for the file, -1 once it is gone or when there is none.
    int m_ownStack = -1;
};
