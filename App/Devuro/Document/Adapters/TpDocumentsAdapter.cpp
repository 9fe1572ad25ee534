/*
 * Presents the document manager's current document to the shell through a small view that forwards
 * each call. One view is kept at a time, bound to one document, and it is replaced or dropped when
 * the current document changes.
 */
#include "TpDocumentsAdapter.h"

#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpServiceRegistry.h"

// One document as the shell sees it.
class TpDocumentsAdapter::View : public DocumentsPort::Document
{
public:
    explicit View(TpDevuroDocument& document) : m_document(document) {}

    TpDevuroDocument& document() const { return m_document; }

    qoString::IString filePath() const override { return m_document.fileName(); }
    bool isMadeFromTirlo() const override { return m_document.isFromCapture(); }
    bool saveCopyTo(const qoString::IString& path, bool showProgress) override
    {
        return m_document.saveCopyTo(path, showProgress);
    }
    bool saveAs(const qoString::IString& path) override { return m_document.saveAs(path); }

private:
    TpDevuroDocument& m_document;
};

// Defaulted here, where View is a complete type, because unique_ptr needs that to delete it.
TpDocumentsAdapter::TpDocumentsAdapter() = default;
TpDocumentsAdapter::~TpDocumentsAdapter() = default;

DocumentsPort::Document* TpDocumentsAdapter::currentDevuroDocument()
{
    TpDevuroDocument* current = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!current) {
        m_view.reset();
        return nullptr;
    }
    // Compares by address. While the document stays current the same view is returned; replacing
    // it destroys the old one, so callers must ask again rather than keep the pointer.
    if (!m_view || &m_view->document() != current)
        m_view = std::make_unique<View>(*current);
    return m_view.get();
}

void registerDocumentAdapters(TpServiceRegistry& registry)
{
    registry.install<DocumentsPort>(std::make_unique<TpDocumentsAdapter>());
}
