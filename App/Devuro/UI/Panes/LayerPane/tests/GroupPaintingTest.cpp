// Layers and groups made by the layer commands (what Ctrl+L and Ctrl+G run),
// then painted with the brush tool through the pen events it takes on the
// canvas: each stroke lands on the current layer, and the canvas shows every
// layer, the ones under a group among them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "LayerPaneFixture.h"
#include "LayerStack.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "ilImage.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using namespace LayerPaneTest;

// The brush tool as after start-up, with a small hard round preset.
class BrushInUse
{
public:
    BrushInUse()
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpDevuroToolManager* manager = TpDevuroToolManager::instance();
        manager->addTool(std::make_unique<TpBrush>(manager));
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setRadius({3, 3});
        preset->setFlow({1, 1});
        preset->setStrokeOpacity({1, 1});
        TpBrush::SetEffectiveBrushPreset(preset.get(), false);
        TpBrush::m_color = PaintColor(0.1f, 0.1f, 0.1f, 1);
        m_brush = dynamic_cast<TpBrush*>(manager->getTool(0));
        m_brush->init();
    }
    ~BrushInUse()
    {
        m_brush->exit();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
    }
    BrushInUse(const BrushInUse&) = delete;
    BrushInUse& operator=(const BrushInUse&) = delete;

    // A drag of the pen across the canvas at row y, from x 10 to 40.
    void stroke(float y) const
    {
        const auto pen = [](float x, float y) {
            return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1);
        };
        m_brush->OnPenDown(pen(10, y));
        for (float x = 12; x <= 40; x += 2)
            m_brush->OnPenDrag(pen(x, y));
        m_brush->OnPenUp(pen(40, y));
    }

private:
    TpBrush* m_brush = nullptr;
};

std::uint32_t pixelAt(ilImage* image, int x, int y)
{
    std::uint32_t value = 0;
    if (image)
        image->getSubTile3D(x, y, 0, 1, 1, 1, &value, x, y, 0, 1, 1, 1, nullptr);
    return value;
}

// Whether the layer named holds paint at (25, y) of the canvas.
bool holdsStroke(const Controlled& c, const char* name, int y)
{
    void* handle = PaintCore.GetLayerHandle(c.indexOf(name), c.stack(), true);
    Layer* layer = PaintCore.GetLayerStack(c.stack())->GetLayerFromHandle(handle);
    int x = 0, dy = 0;
    layer->GetOffset(x, dy);
    return (pixelAt(layer->GetImage(), 25 - x, y - dy) >> 24) != 0;
}

// The rows of the canvas view that differ from the flattened picture, after
// the whole canvas is drawn again as a scroll or a zoom draws it.
std::string rowsUnlikeThePicture(int stack)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    layers->RedrawEntireCanvas(false, false);
    const qo::Reference<ilSmartImage> picture = PaintCore.CompositeAllLayers(stack, 0xffffffffu);
    ilImage* plane = layers->GetImagePlane();
    const ilTile canvas = *layers->GetCanvasBounds();
    std::string rows;
    for (int y = canvas.y; y < canvas.y + canvas.ny; ++y)
        for (int x = canvas.x; x < canvas.x + canvas.nx; ++x)
            if (pixelAt(plane, x, y) != pixelAt(picture.get(), x, y)) {
                rows += std::to_string(y) + " ";
                break;
            }
    return rows;
}

// The layer commands as their keys run them.
void newLayer(Controlled& c)
{
    c.controller.addLayer(false);
    c.controller.updateLayerPane(false);
}

void newGroup(Controlled& c)
{
    c.controller.addLayerGroup();
    c.controller.updateLayerPane(false);
}

void name(Controlled& c, const char* name)
{
    PaintCore.SetLayerName(wide(name), PaintCore.GetCurrentLayer(c.stack()), c.stack());
}

TEST(GroupPainting, AStrokeOnALayerOfAGroupPaintsItAndEveryLayerStaysShown)
{
    struct Row
    {
        const char* name;
        // From a canvas of one painted layer "A" (row 10): the layers and
        // strokes before the last one, each stroke at the row it names.
        std::function<void(Controlled&, const BrushInUse&)> before;
        // The layer made current last and its stroke's row.
        const char* last;
        int row;
        // The layers that hold a stroke, with its row.
        std::vector<std::pair<const char*, int>> painted;
    };
    const auto twoThenGroupOfThree = [](Controlled& c, const BrushInUse& brush) {
        newLayer(c);
        name(c, "B");
        brush.stroke(20);
        newGroup(c);
        for (const char* member : {"m1", "m2", "m3"}) {
            newLayer(c);
            name(c, member);
        }
    };
    const Row rows[] = {
        {"a new layer in a new group above a painted one",
         [](Controlled& c, const BrushInUse& brush) {
             newLayer(c);
             name(c, "B");
             brush.stroke(20);
             newGroup(c);
             newLayer(c);
             name(c, "C");
         },
         "C", 30, {{"A", 10}, {"B", 20}, {"C", 30}}},
        {"the bottom member of a group of three over two layers",
         [&](Controlled& c, const BrushInUse& brush) {
             twoThenGroupOfThree(c, brush);
             c.makeCurrent("m1");
         },
         "m1", 40, {{"A", 10}, {"B", 20}, {"m1", 40}}},
        {"the middle member",
         [&](Controlled& c, const BrushInUse& brush) {
             twoThenGroupOfThree(c, brush);
             c.makeCurrent("m2");
         },
         "m2", 50, {{"A", 10}, {"B", 20}, {"m2", 50}}},
        {"the top member",
         [&](Controlled& c, const BrushInUse& brush) {
             twoThenGroupOfThree(c, brush);
             c.makeCurrent("m3");
         },
         "m3", 60, {{"A", 10}, {"B", 20}, {"m3", 60}}},
        {"a layer beside a folded group, above it",
         [&](Controlled& c, const BrushInUse& brush) {
             twoThenGroupOfThree(c, brush);
             c.makeCurrent("m3");
             brush.stroke(60);
             void* group = PaintCore.GetGroup(PaintCore.GetLayerHandle(-2, c.stack(), true), c.stack());
             PaintCore.SetGroupCollapsed(group, true, c.stack());
             int index = -1, stack = -1;
             PaintCore.GetLayerFromHandle(group, index, stack);
             PaintCore.SetCurrentLayer(index, c.stack(), true, false, true);
             newLayer(c);
             name(c, "E");
         },
         "E", 70, {{"A", 10}, {"B", 20}, {"m3", 60}, {"E", 70}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Controlled c(1);
        BrushInUse brush;
        brush.stroke(10);
        row.before(c, brush);
        ASSERT_EQ(std::string(PaintCore.GetLayerName(PaintCore.GetCurrentLayer(c.stack()), c.stack()).asUTF8()),
                  row.last);
        brush.stroke(float(row.row));
        for (const auto& [layer, y] : row.painted)
            EXPECT_TRUE(holdsStroke(c, layer, y)) << layer << " holds its stroke at row " << y;
        EXPECT_EQ(rowsUnlikeThePicture(c.stack()), "") << c.names();
    }
}

} // namespace
