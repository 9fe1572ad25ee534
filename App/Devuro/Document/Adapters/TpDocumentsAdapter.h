#pragma once

#include <memory>

#include "DocumentsPort.h"

class TpDevuroDocument;
class TpServiceRegistry;

// The documents port over the document manager: the shell's view of the
// current devuro document.
class TpDocumentsAdapter : public DocumentsPort
{
public:
    TpDocumentsAdapter();
    ~TpDocumentsAdapter() override;

    // A view of the current document, made anew when another one became
    // current; null when there is none.
    Document* currentDevuroDocument() override;

private:
    class View;

    std::unique_ptr<View> m_view;
};

// The documents subsystem's registration: its adapter of the documents port.
void registerDocumentAdapters(TpServiceRegistry& registry);
