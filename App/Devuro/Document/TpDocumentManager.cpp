#include "TpDocumentManager.h"

#include "TpDevuroDocument.h"

TpDocumentManager* TpDocumentManager::theOne()
{
    static TpDocumentManager sManager;
    return &sManager;
}

TpDevuroDocument* TpDocumentManager::createNewDevuroDocument()
{
    m_current = new TpDevuroDocument();
    return m_current;
}

bool TpDocumentManager::releaseDevuroDocument(TpDevuroDocument* document)
{
    if (document)
        sigDocumentReleased.send(document);
    m_current = nullptr;
    delete document;
    return true;
}
