// A layer row as the pane draws it: the row's picture with its live items
// over it.  The lock toggle and the lock badge share the row's right end, so
// a row shows one of them: the toggle where the row offers it (the selected
// row alone, its layer not locked), the badge of the layer's locks anywhere
// else.  Checked on pictures of known colours in every state of the row,
// and drawn with the program's artwork into layer-rows.png beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <iterator>
#include <string>

#include "LayerPaneWindowFixture.h"
#include "TpActionTypes.h"
#include "TpLayerPaneView.h"
#include "TpPaneUtil.h"
#include "qoMacResourceManager.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

constexpr int kCtrl = 8;

const Rgba kTile{200, 200, 200, 255};
const Rgba kNone{};
const Rgba kTransparencyBadge{0, 160, 0, 255};
const Rgba kLockBadge{160, 0, 0, 255};
const Rgba kBothBadge{0, 0, 160, 255};
const Rgba kOpenToggle{255, 255, 0, 255};
const Rgba kClosedToggle{255, 0, 255, 255};

// A toggle's picture: transparent but for a mark in its middle, so that
// what lies under the toggle still shows beside the mark.
qo::Reference<ilVQMemoryImg> toggleImage(Rgba mark)
{
    return makeImage(25, 25, [mark](int x, int y) { return x >= 9 && x < 16 && y >= 9 && y < 16 ? mark : kNone; });
}

Rgba dimmed(Rgba c)
{
    const auto dim = [](uint8_t v) { return uint8_t(int(v) * 179 / 255); };
    return Rgba{dim(c.r), dim(c.g), dim(c.b), dim(c.a)};
}

bool near(Rgba a, Rgba b)
{
    const auto close = [](uint8_t x, uint8_t y) { return x - y <= 1 && y - x <= 1; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// The pane drawn as the platform's view draws it, y up.
qo::Reference<qoUI::Image> drawn(TpLayerPane& pane)
{
    const qoUI::Rectangle f = pane.getFrame();
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(f.width()), int(f.height()));
    runUpdatePass(pane, image.get(), {});
    return image;
}

// A pane at twice the density, for the moment it takes the controller's
// cache of row pictures to reload at the change of scale.
class DensePane : public TpLayerPaneView
{
public:
    bool isVisible() const override { return true; }
    qo::vector<int> getMultiSelectedLayer() override { return {}; }
    bool isMultiLayerSelected() override { return false; }
    bool onSelectMultiLayer(int) override { return false; }
    bool onToggleSelected(int, int) override { return false; }
    void updateAllLayout(bool) override {}
    void refreshLayersLayout() override {}
    void updateActiveLayer() override {}
    void updateSelectedLayer() override {}
    void updateThumbnail() override {}
    void updateBackgroundLayer() override {}
    void updateForeGroundLayerNum() override {}
    void refresh() override {}
    bool getLayerPosition(int, int&, int&) override { return false; }
    void clearLayerItems() override {}
    float scaleFactor() const override { return 2; }
};

class LayerRowPicture : public LayerPaneWindowTest
{
protected:
    void TearDown() override
    {
        pictures();
        LayerPaneWindowTest::TearDown();
    }
    // The row pictures loaded anew from the resource manager in place: the
    // controller's cache, by a change of scale, and the items' images.
    void pictures()
    {
        DensePane dense;
        controller.setLayerPane(&dense);
        controller.updateViewScale();
        controller.setLayerPane(pane);
        controller.updateViewScale();
        TpPaneUtil::resetLayoutRep(*pane->rootLayout());
    }
    // How the top row (C) stands in the selection.
    enum class Selection { Alone, Unselected, CurrentOfTwo, OtherOfTwo };

    void select(Selection how)
    {
        clickRow(3);
        switch (how) {
        case Selection::Alone: break;
        case Selection::Unselected: clickRow(1); break;
        case Selection::CurrentOfTwo:
            clickRow(1);
            clickRow(3, kCtrl);
            break;
        case Selection::OtherOfTwo: clickRow(1, kCtrl); break;
        }
    }
    void setLayer(bool locked, bool transparency, bool hidden)
    {
        const int stack = canvas.stack();
        PaintCore.SetLayerLocked(locked, 3, stack);
        PaintCore.SetChannelLock(transparency ? 1 : 0, 3, stack);
        PaintCore.SetLayerActive(!hidden, 3, stack, kLayerActiveUser);
    }
    // A point of the top row as the pane shows it, from the row's lower
    // right corner.
    Rgba seen(qoUI::Image* pane, int fromRight, int up)
    {
        const qoUI::Rectangle r = region(&row(3));
        return pixelAt(pane, int(r.x() + r.width()) - fromRight, int(r.y()) + up);
    }
};

// The badge lies 3 from the row's right edge and 5 up, the toggle 3 from it
// and 5 up too, 25 wide: the badge's lower right corner lies beside the
// toggle's mark, the mark over the badge's left half.
constexpr int kBadgeCornerX = 5, kBadgeCornerY = 7;
constexpr int kToggleMarkX = 16, kToggleMarkY = 17;

TEST_F(LayerRowPicture, TheRowShowsItsLockToggleOrItsLockBadgeNeverBoth)
{
    RecordingResourceManager resources;
    resources.add("layer_bg.png", solidImage(8, 66, kTile));
    resources.add("LockTransparencyOverlayImage.png", solidImage(14, 14, kTransparencyBadge));
    resources.add("LockOverlayImage.png", solidImage(14, 14, kLockBadge));
    resources.add("LockAndTransparencyOverlayImage.png", solidImage(14, 14, kBothBadge));
    resources.add("LayerUnlockTrans.png", toggleImage(kOpenToggle));
    resources.add("LayerUnlockTransOver.png", toggleImage(kOpenToggle));
    resources.add("LayerLockTrans.png", toggleImage(kClosedToggle));
    resources.add("LayerLockTransOver.png", toggleImage(kClosedToggle));
    pictures();

    struct Case
    {
        const char* what;
        Selection selection;
        bool locked, transparency, hidden;
        Rgba badge, toggle; // kNone: not shown
    } cases[] = {
        {"unlocked", Selection::Unselected, false, false, false, kNone, kNone},
        {"unlocked, selected", Selection::Alone, false, false, false, kNone, kOpenToggle},
        {"transparency locked", Selection::Unselected, false, true, false, kTransparencyBadge, kNone},
        {"transparency locked, selected", Selection::Alone, false, true, false, kNone, kClosedToggle},
        {"transparency locked, current of two", Selection::CurrentOfTwo, false, true, false, kTransparencyBadge,
         kNone},
        {"transparency locked, the other of two", Selection::OtherOfTwo, false, true, false, kTransparencyBadge,
         kNone},
        {"transparency locked, hidden", Selection::Unselected, false, true, true, kTransparencyBadge, kNone},
        {"transparency locked, hidden, selected", Selection::Alone, false, true, true, kNone, kClosedToggle},
        {"locked", Selection::Unselected, true, false, false, kLockBadge, kNone},
        {"locked, selected", Selection::Alone, true, false, false, kLockBadge, kNone},
        {"both locked", Selection::Unselected, true, true, false, kBothBadge, kNone},
        {"both locked, selected", Selection::Alone, true, true, false, kBothBadge, kNone},
    };
    for (const Case& k : cases) {
        setLayer(k.locked, k.transparency, k.hidden);
        select(k.selection);
        pane->updateAllLayout(true);
        const qo::Reference<qoUI::Image> shown = drawn(*pane);

        const Rgba corner = seen(shown.get(), kBadgeCornerX, kBadgeCornerY);
        const Rgba tile = k.hidden ? dimmed(kTile) : kTile;
        if (k.badge == kNone)
            EXPECT_TRUE(near(corner, tile)) << k.what << ": no badge, the tile; seen " << corner;
        else
            EXPECT_TRUE(near(corner, k.hidden ? dimmed(k.badge) : k.badge)) << k.what << ": the badge; seen " << corner;

        const Rgba mark = seen(shown.get(), kToggleMarkX, kToggleMarkY);
        if (k.toggle == kNone)
            EXPECT_TRUE(mark != kOpenToggle && mark != kClosedToggle) << k.what << ": no toggle; seen " << mark;
        else
            EXPECT_EQ(mark, k.toggle) << k.what << ": the toggle";
    }
}

// The program's artwork: the top row as the pane shows it in each state of
// its layer (a line of the sheet) and of the row (a column), labelled.  The
// badge's right edge, 4 from the row's, where the toggle draws nothing,
// differs from the unlocked row's exactly where the badge shows.
TEST_F(LayerRowPicture, TheRowsDrawnWithTheArtworkAreKeptBesideTheTest)
{
    qoMacResourceManager resources;
    resources.setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
    qoResourceManager* previous = qoResourceManager::install(&resources);
    pictures();

    struct Layer
    {
        const char* what;
        bool locked, transparency, hidden;
    } layerStates[] = {
        {"unlocked", false, false, false},
        {"transparency locked", false, true, false},
        {"locked", true, false, false},
        {"both locked", true, true, false},
        {"hidden", false, false, true},
        {"hidden, transparency locked", false, true, true},
    };
    struct Row
    {
        const char* what;
        Selection selection;
    } rowStates[] = {{"unselected", Selection::Unselected}, {"selected", Selection::Alone}};

    const qoUI::Rectangle r = region(&row(3));
    const int rowW = int(r.width()), rowH = int(r.height());
    const auto picture = [&](const Layer& layer, const Row& state) {
        setLayer(layer.locked, layer.transparency, layer.hidden);
        select(state.selection);
        pane->updateAllLayout(true);
        const qo::Reference<qoUI::Image> shown = drawn(*pane);
        const ilSize size = shown->memImg()->getSize();
        return QImage(static_cast<const uchar*>(shown->memImg()->getData()), size.x, size.y, size.x * 4,
                      QImage::Format_RGBA8888_Premultiplied)
            .mirrored(false, true)
            .copy(int(r.x()), size.y - int(r.y()) - rowH, rowW, rowH);
    };
    const QPoint badgeEdge(rowW - 4, rowH - 12);

    const int labelWidth = 260, gap = 6, header = 24;
    QImage sheet(labelWidth + int(std::size(rowStates)) * (rowW + gap),
                 header + int(std::size(layerStates)) * (rowH + gap), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t c = 0; c < std::size(rowStates); ++c)
        painter.drawText(labelWidth + int(c) * (rowW + gap), 16, rowStates[c].what);
    for (size_t l = 0; l < std::size(layerStates); ++l) {
        const Layer& layer = layerStates[l];
        const int top = header + int(l) * (rowH + gap);
        painter.drawText(4, top + rowH / 2, layer.what);
        for (size_t c = 0; c < std::size(rowStates); ++c) {
            const Row& state = rowStates[c];
            const QImage unlocked = picture(Layer{"", false, false, layer.hidden}, state);
            const QImage shown = picture(layer, state);
            painter.drawImage(labelWidth + int(c) * (rowW + gap), top, shown);
            // Only the selected row offers the toggle, and only while the
            // layer is not locked.
            const bool toggle = state.selection == Selection::Alone && !layer.locked;
            const bool badge = (layer.locked || layer.transparency) && !toggle;
            EXPECT_EQ(shown.pixel(badgeEdge) != unlocked.pixel(badgeEdge), badge)
                << layer.what << ", " << state.what << ": the badge";
        }
    }
    painter.end();
    const std::string file = std::string(LAYER_ROWS_KEPT) + "/layer-rows.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(file))) << file;
    qoResourceManager::install(previous);
}

} // namespace
