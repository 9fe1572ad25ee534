#pragma once

#include "ilZUZImage.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

// Renames a layer of the current stack, with what its row shows (the name's
// text, the thumbnail) and its auxiliary image, undoably ("RenameLayer").
class TpRenameLayerCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.  The images are held by the command (either may be null:
    // no auxiliary image).
    static bool performCommand(bool newText, bool oldText, bool newThumbnail, bool oldThumbnail,
                               qoString::IString newName, qoString::IString oldName, ilZUZImage* newImage,
                               ilZUZImage* oldImage, int layerIndex);

    bool commandDoIt() override;
    bool commandUndoIt() override;

    // The layer flags of what its row shows.
    static const unsigned kNameTextShown = 0x80;
    static const unsigned kThumbnailShown = 0x20;

private:
    TpRenameLayerCommand(qoUndo::Group* group, bool newText, bool oldText, bool newThumbnail, bool oldThumbnail,
                         const qoString::IString& newName, const qoString::IString& oldName, ilZUZImage* newImage,
                         ilZUZImage* oldImage, int layerIndex);
    void apply(bool text, bool thumbnail, const qoString::IString& name, ilZUZImage* image);

    bool m_newText;
    bool m_oldText;
    bool m_newThumbnail;
    bool m_oldThumbnail;
    qoString::IString m_newName;
    qoString::IString m_oldName;
    qo::Reference<ilZUZImage> m_newImage;
    qo::Reference<ilZUZImage> m_oldImage;
    int m_layerIndex;
};
