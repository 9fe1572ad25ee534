/*
 * Writes a layer's name, two display flags and auxiliary image in one go, from either the new or
 * the old set of values the command holds. Do and undo differ only in the set they pass to the
 * shared routine, so whatever one direction writes, the other overwrites. The caller supplies both
 * sets; nothing is read from the layer to build the old one.
 */
#include "TpRenameLayerCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpRenameLayerCommand::TpRenameLayerCommand(qoUndo::Group* group, bool newText, bool oldText, bool newThumbnail,
                                           bool oldThumbnail, const qoString::IString& newName,
                                           const qoString::IString& oldName, ilZUZImage* newImage,
                                           ilZUZImage* oldImage, int layerIndex)
    : qoUndo::Command(group, nullptr), m_newText(newText), m_oldText(oldText), m_newThumbnail(newThumbnail),
      m_oldThumbnail(oldThumbnail), m_newName(newName), m_oldName(oldName), m_newImage(newImage),
      m_oldImage(oldImage), m_layerIndex(layerIndex)
{
}

bool TpRenameLayerCommand::performCommand(bool newText, bool oldText, bool newThumbnail, bool oldThumbnail,
                                          qoString::IString newName, qoString::IString oldName,
                                          ilZUZImage* newImage, ilZUZImage* oldImage, int layerIndex)
{
    qoUndo::Group* group = support::newGroup("RenameLayer");
    return group && (new TpRenameLayerCommand(group, newText, oldText, newThumbnail, oldThumbnail, newName, oldName,
                                              newImage, oldImage, layerIndex))
                        ->commandDoIt();
}

void TpRenameLayerCommand::apply(bool text, bool thumbnail, const qoString::IString& name, ilZUZImage* image)
{
    // The layer is looked up by its index at each run and no handle is kept, so the index must
    // name the same layer whenever the step is undone or redone.
    void* handle = PaintCore.GetLayerHandle(m_layerIndex, -2, true);
    unsigned flags = PaintCore.GetLayerFlags(handle, -2);
    // Only the two display bits change and the others are written back as read: flags 0x81 with
    // text false and thumbnail true become 0x01, then 0x21.
    flags = text ? flags | kNameTextShown : flags & ~kNameTextShown;
    flags = thumbnail ? flags | kThumbnailShown : flags & ~kThumbnailShown;
    PaintCore.SetLayerFlags(flags, handle, -2);
    PaintCore.SetLayerName(name, m_layerIndex, -2);
    PaintCore.ReplaceLayerAuxImage(image, handle, -2);
    support::markDocumentDirty();
}

bool TpRenameLayerCommand::commandDoIt()
{
    apply(m_newText, m_newThumbnail, m_newName, m_newImage.get());
    return true;
}

bool TpRenameLayerCommand::commandUndoIt()
{
    apply(m_oldText, m_oldThumbnail, m_oldName, m_oldImage.get());
    return true;
}
