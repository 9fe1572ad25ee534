/*
 * Looks up the undo manager and the current document afresh on each call, so commands need not
 * keep pointers to either.
 */
#include "TpLayerCommandSupport.h"

#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "qoUndoManager.h"

namespace TpLayerCommandSupport {

qoUndo::Group* newGroup(const char* name)
{
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // Callers must check for null before building a command in the group.
    return manager ? manager->newGroup(name, false, false) : nullptr;
}

TpDevuroDocument* document()
{
    return TpDocumentManager::theOne()->currentDevuroDocument();
}

void markDocumentDirty()
{
    if (TpDevuroDocument* current = document())
        current->setDirty(true);
}

bool isFlipbook()
{
    const TpDevuroDocument* current = document();
    // No document counts as no flipbook.
    return current && current->isAnimDocument();
}

} // namespace TpLayerCommandSupport
