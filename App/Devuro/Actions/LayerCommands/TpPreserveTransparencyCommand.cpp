/*
 * Sets or clears the transparency lock on a list of layers, with do and undo sharing one routine
 * that takes the value to write. The static entry opens an undo group, builds the command in it
 * and runs it at once.
 */
#include "TpPreserveTransparencyCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpPreserveTransparencyCommand::TpPreserveTransparencyCommand(qoUndo::Group* group, bool preserve,
                                                             const qo::vector<int>& layers)
    : qoUndo::Command(group, nullptr), m_preserve(preserve), m_layers(layers)
{
}

bool TpPreserveTransparencyCommand::performCommand(bool preserve, const qo::vector<int>& layers)
{
    qoUndo::Group* group = support::newGroup("PreserveTransparency");
    return group && (new TpPreserveTransparencyCommand(group, preserve, layers))->commandDoIt();
}

bool TpPreserveTransparencyCommand::apply(bool preserve)
{
    // Refused before the document is marked, so an empty list leaves it as it was.
    if (m_layers.empty())
        return false;
    for (int layer : m_layers)
        PaintCore.SetChannelLock(preserve ? 1u : 0u, layer, -2);
    support::markDocumentDirty();
    return true;
}

bool TpPreserveTransparencyCommand::commandDoIt() { return apply(m_preserve); }
// No earlier values are kept: undoing a preserve of true writes 0 to each listed layer, so the
// inverse is exact only for layers whose lock the change flipped.
bool TpPreserveTransparencyCommand::commandUndoIt() { return apply(!m_preserve); }
