#pragma once

#include "ilSmartImage.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

class TpSelectToolLink;

// A classic selection tool's image put or taken as an undo step: set true
// puts the image on do and takes it away on undo, set false the other way
// round.  The step holds the image.
class TpSelectImageCommand : public qoUndo::Command
{
public:
    bool commandDoIt() override;
    bool commandUndoIt() override;

protected:
    TpSelectImageCommand(qoUndo::Group* group, const char* name, bool set, ilSmartImage* image,
                         TpSelectToolLink* tool);
    // Gives the tool the image, or none.
    virtual void give(TpSelectToolLink& tool, ilSmartImage* image) = 0;

private:
    bool m_set;
    qo::Reference<ilSmartImage> m_image;
    TpSelectToolLink* m_tool; // borrowed: the tools live as long as the program
};

// "SetSelectMaskImg": the selection's mask image.
class TpSetSelectMaskImgCommand : public TpSelectImageCommand
{
public:
    // Made in the group and done at once.
    static bool performCommand(qoUndo::Group* group, bool set, ilSmartImage* image, TpSelectToolLink* tool);

protected:
    using TpSelectImageCommand::TpSelectImageCommand;
    void give(TpSelectToolLink& tool, ilSmartImage* image) override;
};

// "SetSelectOrigImg": the layer's image from before the selection was lifted.
class TpSetSelectOrigLayerImgCommand : public TpSelectImageCommand
{
public:
    // Made in the group and done at once.
    static bool performCommand(qoUndo::Group* group, bool set, ilSmartImage* image, TpSelectToolLink* tool);

protected:
    using TpSelectImageCommand::TpSelectImageCommand;
    void give(TpSelectToolLink& tool, ilSmartImage* image) override;
};
