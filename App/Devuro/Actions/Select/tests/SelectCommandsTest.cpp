// The selection tools' undo steps: which image each gives the tool on do
// and undo, and the mask's re-reading from the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaskImageManager.h"
#include "TpOperateMaskImgCommand.h"
#include "TpSelectImageCommands.h"
#include "TpSelectToolLink.h"
#include "UndoCanvas.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoUndoManager.h"

namespace {

struct ImageTool : TpSelectToolLink
{
    void setSelMaskImg(ilSmartImage* image) override { mask.push_back(image); }
    void setOrigLayerImg(ilSmartImage* image) override { original.push_back(image); }
    std::vector<ilSmartImage*> mask, original;
};

TEST(SelectCommands, AnImageStepPutsAndTakesTheImage)
{
    UndoCanvas canvas;
    ImageTool tool;
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    bool refresh = false;
    const struct
    {
        bool set;
        std::vector<ilSmartImage*> done, undone;
    } cases[] = {
        {true, {image.get()}, {image.get(), nullptr}},
        {false, {nullptr}, {nullptr, image.get()}},
    };
    for (const auto& c : cases) {
        for (bool mask : {true, false}) {
            SCOPED_TRACE(std::string(mask ? "mask" : "original") + (c.set ? " set" : " taken"));
            tool.mask.clear();
            tool.original.clear();
            qoUndo::Group* group = canvas.manager().newGroup("Select", false, false);
            if (mask)
                EXPECT_TRUE(TpSetSelectMaskImgCommand::performCommand(group, c.set, image.get(), &tool));
            else
                EXPECT_TRUE(TpSetSelectOrigLayerImgCommand::performCommand(group, c.set, image.get(), &tool));
            std::vector<ilSmartImage*>& given = mask ? tool.mask : tool.original;
            EXPECT_EQ(given, c.done) << "done at once";
            ASSERT_TRUE(canvas.manager().undoIt(&refresh));
            EXPECT_EQ(given, c.undone);
            EXPECT_TRUE((mask ? tool.original : tool.mask).empty());
        }
    }
}

TEST(SelectCommands, TheMaskIsReadAgainAfterUndoAndRedoOnly)
{
    UndoCanvas canvas;
    MaskImageManager& masks = *MaskImageManager::instance();
    masks.setNeedSyncMaskImageFromPaintCore(false);
    TpOperateMaskImgCommand::performCommand(canvas.manager().newGroup("Select", false, false));
    EXPECT_FALSE(masks.needSyncMaskImageFromPaintCore()) << "nothing runs when made";
    bool refresh = false;
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(masks.needSyncMaskImageFromPaintCore());
    masks.setNeedSyncMaskImageFromPaintCore(false);
    ASSERT_TRUE(canvas.manager().doIt(&refresh));
    EXPECT_TRUE(masks.needSyncMaskImageFromPaintCore());
    masks.setNeedSyncMaskImageFromPaintCore(false);
}

} // namespace
