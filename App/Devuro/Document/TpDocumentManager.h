#pragma once

#include "qoRTBSignal.h"

class TpAnimDocument;
class TpDevuroDocument;

// Holds the one current document, through which nearly every part of the
// application reaches the canvas.  Made on first use; lives until the
// process ends.  Main thread only.
class TpDocumentManager
{
public:
    static TpDocumentManager* theOne();

    // A new document, made the current one.  The document that was current
    // is not deleted here: the caller releases it first.
    TpDevuroDocument* createNewDevuroDocument();
    // The same for a new flipbook.
    TpAnimDocument* createNewAnimDocument();
    // No document is current any more, then the given one is deleted and the
    // memory it held given back to the system; true.
    bool releaseDevuroDocument(TpDevuroDocument* document);
    // Null when there is none.
    TpDevuroDocument* currentDevuroDocument() const { return m_current; }
    // The current document when it is a flipbook, else null.
    TpAnimDocument* currentAnimDocument() const;

    // The current document has its content (new, opened or restored) and is
    // shown; a document is about to be released.  Auto-save watches these.
    qoRTB::SignalArg<TpDevuroDocument*> sigDocumentShown;
    qoRTB::SignalArg<TpDevuroDocument*> sigDocumentReleased;

private:
    TpDocumentManager() = default;

    // Owned from creation until released.
    TpDevuroDocument* m_current = nullptr;
};
