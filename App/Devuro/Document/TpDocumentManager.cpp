#include "TpDocumentManager.h"

#include "TpAnimDocument.h"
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

TpAnimDocument* TpDocumentManager::createNewAnimDocument()
{
    TpAnimDocument* flipbook = new TpAnimDocument();
    m_current = flipbook;
    return flipbook;
}

TpAnimDocument* TpDocumentManager::currentAnimDocument() const
{
    return m_current && m_current->isAnimDocument() ? static_cast<TpAnimDocument*>(m_current) : nullptr;
}

bool TpDocumentManager::releaseDevuroDocument(TpDevuroDocument* document)
{
    if (document)
        sigDocumentReleased.send(document);
    m_current = nullptr;
    delete document;
    return true;
}
