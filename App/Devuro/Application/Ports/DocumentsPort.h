#pragma once

#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the documents subsystem: the document manager's
// current devuro, the main window controller and auto-save.
class DocumentsPort : public TpPort
{
public:
    // A devuro document as the shell sees it; borrowed from the documents
    // subsystem, valid while it stays the current document.
    class Document
    {
    public:
        virtual ~Document();
        // Empty when the document was never saved.
        virtual qoString::IString filePath() const = 0;
        // Made from a screen capture of the capture product.
        virtual bool isMadeFromTirlo() const = 0;
        // TpDevuroDocument::saveCopyTo(path, flag): a copy in the format of the
        // path's extension, the document's own name and dirty state unchanged.
        virtual bool saveCopyTo(const qoString::IString& path, bool flag) = 0;
    };

    // TpDocumentManager::theOne()->currentDevuroDocument(); null: none.
    virtual Document* currentDevuroDocument();
    // Whether the application has its main window controller.
    virtual bool hasWindowController();
};
