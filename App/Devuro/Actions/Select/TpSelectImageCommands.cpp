/*
 * Gives a classic tool an image, or takes it away, as undoable steps. The base chooses between the
 * image and null from the set flag and the direction, then calls give(), which each subclass
 * forwards to its own setter on the tool.
 */
#include "TpSelectImageCommands.h"

#include "TpSelectToolLink.h"

TpSelectImageCommand::TpSelectImageCommand(qoUndo::Group* group, const char* name, bool set, ilSmartImage* image,
                                           TpSelectToolLink* tool)
    : qoUndo::Command(group, name), m_set(set), m_image(image), m_tool(tool)
{
}

bool TpSelectImageCommand::commandDoIt()
{
    if (m_tool)
        give(*m_tool, m_set ? m_image.get() : nullptr);
    return true;
}

bool TpSelectImageCommand::commandUndoIt()
{
    // The mirror of commandDoIt(): for a step made with set false, doing passes null and undoing
    // passes the held image.
    if (m_tool)
        give(*m_tool, m_set ? nullptr : m_image.get());
    return true;
}

bool TpSetSelectMaskImgCommand::performCommand(qoUndo::Group* group, bool set, ilSmartImage* image,
                                               TpSelectToolLink* tool)
{
    // The first run happens here, and the result is true even when there is no tool.
    return (new TpSetSelectMaskImgCommand(group, "SetSelectMaskImg", set, image, tool))->commandDoIt();
}

void TpSetSelectMaskImgCommand::give(TpSelectToolLink& tool, ilSmartImage* image) { tool.setSelMaskImg(image); }

bool TpSetSelectOrigLayerImgCommand::performCommand(qoUndo::Group* group, bool set, ilSmartImage* image,
                                                    TpSelectToolLink* tool)
{
    return (new TpSetSelectOrigLayerImgCommand(group, "SetSelectOrigImg", set, image, tool))->commandDoIt();
}

void TpSetSelectOrigLayerImgCommand::give(TpSelectToolLink& tool, ilSmartImage* image)
{
    tool.setOrigLayerImg(image);
}
