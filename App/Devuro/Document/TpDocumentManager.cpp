#include "TpDocumentManager.h"

#include "PCoreMemMgr.h"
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
    if (!document) {
        m_current = nullptr;
        return true;
    }
    sigDocumentReleased.send(document);
    m_current = nullptr;
    delete document;
    // An open reads the new file before the old document closes, so what the
    // old one's images held lies in memory no later read takes: it goes back
    // to the system, and the resident size follows the documents open.
    PCoreMemMgr::returnFreeMemoryToSystem();
    return true;
}
