// The crop engine under the warp manipulator's protocol on a real canvas:
// preview steps while the frame changes, none left by a cancel, one
// "CropCommand" for the crop to the floored frame, and no crop for a frame
// the canvas cannot take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaintManager.h"
#include "TpActionTypes.h"
#include "TpCropCommand.h"
#include "TpCropCommandCreator.h"
#include "TpCropCommandNew.h"
#include "TpCropEngine.h"
#include "UndoCanvas.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

void setFrame(WarpEngineBase& engine, float x0, float y0, float x1, float y1)
{
    engine.setBoundaryPoints({x0, y1, 0.0f}, {x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f});
}

// One finished change of the frame, as the manipulator records it.
void step(TpCropEngine& engine, WarpCommandCreator& creator, float x0, float y0, float x1, float y1)
{
    qo::Reference<WarpCommandState> before(creator.createCommandState());
    before->cache(&engine);
    engine.setOldCommandState(before.get());
    setFrame(engine, x0, y0, x1, y1);
    qo::Reference<WarpCommandState> after(creator.createCommandState());
    after->cache(&engine);
    engine.setNewCommandState(after.get());
    engine.tryTxn();
}

// The history's group names, oldest first.
std::vector<std::string> names(const UndoCanvas& canvas)
{
    std::vector<std::string> out;
    for (const std::string& group : canvas.groups())
        out.push_back(group.substr(0, group.find(':')));
    return out;
}

std::string canvasOf()
{
    const ilTile t = TpCropCommand::canvasTile();
    return std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.nx) + "x" + std::to_string(t.ny);
}

TEST(CropEngine, TheFirstFrameIsThePickedUpImageWithASelectionOnly)
{
    TpCropEngine engine;
    qo::vector<int> layers;
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    image->SetBounds_(ilTile(5, 6, 0, 30, 20, 1), 1);
    ilTile bounds(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(engine.getInitWarpImageBounds(image, nullptr, layers, 1, bounds));
    EXPECT_TRUE(bounds.isEmpty()) << "no selection: no frame yet";
    EXPECT_TRUE(engine.getInitWarpImageBounds(image, image, layers, 1, bounds));
    EXPECT_EQ(bounds.x, 5);
    EXPECT_EQ(bounds.ny, 20);
}

TEST(CropEngine, StepsArePreviewsThatACancelLeavesNoneOf)
{
    UndoCanvas canvas;
    const StackFingerprint before = canvas.fingerprint();
    qo::Reference<WarpCommandCreator> creator(new TpCropCommandCreator());
    TpCropEngine engine;
    engine.tryTxn();
    EXPECT_TRUE(canvas.groups().empty()) << "no states, no command creator: nothing";
    engine.setWarpCommandCreator(creator.get());
    step(engine, *creator, 10, 10, 50, 40);
    step(engine, *creator, 12, 10, 52, 40);
    EXPECT_EQ(canvas.groups(), (std::vector<std::string>{"Crop:2"})) << "one step per change";
    engine.rollbackTxn();
    EXPECT_TRUE(canvas.groups().empty());
    EXPECT_EQ(canvas.fingerprint(), before);
    EXPECT_EQ(canvasOf(), "0,0 100x80");
}

TEST(CropEngine, ACommitCropsToTheFlooredFrameInOneStep)
{
    struct Case
    {
        float x0, y0, x1, y1;
        const char* canvas;
        bool cropped;
    } cases[] = {
        {10.0f, 5.0f, 20.7f, 40.5f, "10,5 10x35", true},
        {-5.5f, 60.2f, 30.0f, 100.0f, "-6,60 36x40", true},  // beyond the canvas: the canvas grows
        {10.0f, 5.0f, 10.9f, 40.0f, "0,0 100x80", false},    // no width once floored
        {0.0f, 0.0f, 40000.0f, 10.0f, "0,0 100x80", false},  // beyond the engine's side
    };
    for (const Case& c : cases) {
        UndoCanvas canvas;
        qo::Reference<WarpCommandCreator> creator(new TpCropCommandCreator());
        TpCropEngine engine;
        engine.setWarpCommandCreator(creator.get());
        step(engine, *creator, c.x0, c.y0, c.x1, c.y1);
        engine.commitTxn();
        EXPECT_EQ(canvasOf(), c.canvas) << c.x1;
        EXPECT_EQ(names(canvas), c.cropped ? std::vector<std::string>{"CropCommand"} : std::vector<std::string>{})
            << c.x1;
    }
}

} // namespace
