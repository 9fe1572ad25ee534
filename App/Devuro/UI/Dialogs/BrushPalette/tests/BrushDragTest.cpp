// A dragged brush button over the palette and a set panel, with the pointer
// and the timers' ticks driven by the test: drops that reorder, the delete
// gesture and its question, full sets, and the scroll bands.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGridLayout>

#include "PaletteRig.h"
#include "TpBrushItemDragLogic.h"
#include "TpDrag.h"
#include "TpDragData.h"
#include "TpQGroupBase.h"

namespace {

// A set panel of the given size in a window of its own, showing the point
// wherever it lies in the panel.
class SetPanel : public TpQGroupBase
{
public:
    SetPanel(const wchar_t* set, int count)
    {
        m_setName = qoString::IString(set);
        m_columns = 7;
        m_layout = new QGridLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(6);
        for (int i = 0; i < count; ++i) {
            auto* item = new TpQBrushItem(900000u + unsigned(i), m_setName, i, this);
            item->setFixedSize(kIconSize, kIconSize);
            m_items.append(item);
            m_layout->addWidget(item, i / 7, i % 7);
        }
        connect(this, &TpQGroupBase::visibleForDrag, [](bool& ret, QPoint) { ret = true; });
        move(600, 100);
        resize(330, 300);
        show();
        TpBrushItemDragLogic::instance()->registerGroup(this);
    }
    ~SetPanel() override { TpBrushItemDragLogic::instance()->unregisterGroup(this); }
};

class BrushDrag : public PaletteRig
{
protected:
    void SetUp() override
    {
        PaletteRig::SetUp();
        logic->setPointerPosition([this] { return pointer; });
        logic->setDeletePermission([this](unsigned) { return deletable; });
        palette = &shownPalette();
    }
    void TearDown() override
    {
        if (TpDrag::instance()->isDragging())
            TpDrag::instance()->stopDrag();
        logic->setPointerPosition(nullptr);
        logic->setDeletePermission(nullptr);
        PaletteRig::TearDown();
    }
    void lift(TpQBrushItem* item)
    {
        TpDragData data;
        data.logicName = TpQBrushItem::kDragName;
        data.source = item;
        data.hotSpot = QPoint(20, 20);
        data.size = item->size();
        pointer = item->mapToGlobal(QPoint(20, 20));
        TpDrag::instance()->startDrag(data);
    }
    void moveTo(QPoint global)
    {
        pointer = global;
        TpDrag::instance()->onDragMove();
    }
    void drop() { TpDrag::instance()->stopDrag(); }
    int status() const { return TpDrag::instance()->cursorStatus(); }
    // A point well away from every window and band.
    QPoint away() const { return QPoint(1500, 900); }

    TpBrushItemDragLogic* logic = TpBrushItemDragLogic::instance();
    TpBrushPalette* palette = nullptr;
    QPoint pointer;
    bool deletable = true;
};

TEST_F(BrushDrag, ADropOnThePaletteReordersTheQuickSet)
{
    const std::vector<unsigned> before = quick();
    ASSERT_GE(before.size(), 4u);
    const QList<TpQBrushItem*> items = palette->group()->items();
    lift(items[0]);
    EXPECT_TRUE(items[0]->isBrushHidden()) << "the lifted brush shows dimmed";
    moveTo(items[3]->mapToGlobal(QPoint(10, 20)));
    EXPECT_EQ(logic->hoverGroup(), palette->group());
    drop();
    std::vector<unsigned> after(before);
    after.erase(after.begin());
    after.insert(after.begin() + 2, before[0]);
    EXPECT_EQ(quick(), after) << "placed before the fourth brush";
    EXPECT_EQ(shown(*palette), after);
    EXPECT_EQ(logic->hoverGroup(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BrushDrag, ADropBelowTheLastButtonPutsTheBrushAtTheEnd)
{
    const std::vector<unsigned> before = quick();
    palette->resize(palette->width(), palette->maximumHeight());
    QApplication::processEvents();
    QWidget* viewport = palette->scrollArea()->viewport();
    const QPoint below = viewport->mapToGlobal(QPoint(20, palette->group()->height() + 5));
    ASSERT_LT(below.y(), viewport->mapToGlobal(QPoint(0, viewport->height())).y());
    lift(palette->group()->items()[0]);
    moveTo(below);
    drop();
    std::vector<unsigned> after(before.begin() + 1, before.end());
    after.push_back(before[0]);
    EXPECT_EQ(quick(), after);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BrushDrag, HeldAwayForASecondTheDeleteMarkerShowsAndAMoveOfFourPointsHidesIt)
{
    lift(palette->group()->items()[0]);
    moveTo(away());
    EXPECT_TRUE(logic->deleteTimer().isActive());
    EXPECT_TRUE(logic->deleteTimer().isSingleShot());
    EXPECT_EQ(logic->deleteTimer().interval(), 1000);
    EXPECT_EQ(status(), TpDragData::kShowImage);
    logic->updateToDeleteStatus();
    EXPECT_EQ(status(), TpDragData::kShowSecondImage);

    struct Step
    {
        QPoint by;
        int status;
    } steps[] = {{{2, 1}, TpDragData::kShowSecondImage}, {{0, 0}, TpDragData::kShowSecondImage},
                 {{3, 1}, TpDragData::kShowImage}};
    for (const Step& s : steps) {
        moveTo(pointer + s.by);
        EXPECT_EQ(status(), s.status) << s.by.x() << "," << s.by.y();
    }
    EXPECT_TRUE(logic->deleteTimer().isActive()) << "the marker comes back a second later";
    moveTo(palette->group()->items()[1]->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(logic->deleteTimer().isActive()) << "over a grid that takes it";
}

TEST_F(BrushDrag, ReleasedWithTheMarkerTheQuestionIsAskedWithTheDragsTimersStopped)
{
    struct Case
    {
        const char* what;
        bool deletable, ok, asked, deleted;
    } cases[] = {{"OK deletes", true, true, true, true},
                 {"Cancel restores", true, false, true, false},
                 {"a brush that stays is never asked about", false, true, false, false}};
    // A brush of the user's own at the end of the palette.
    uint32_t made = ~0u;
    qo::vector<BrushGroupInfo> groups;
    brushes.getGroupInfo(groups);
    uint64_t quickSet = TpBrushManager::kNoGroup;
    for (const BrushGroupInfo& group : groups)
        if (group.name == brushes.getQuickBrushSetName())
            quickSet = group.index;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!brushes.isValid(made)) {
            ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, quickSet, TpBrushManager::kAtEnd, made));
            controller.refreshGroup();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        deletable = c.deletable;
        library.answerOk = c.ok;
        TpQBrushItem* item = palette->group()->items().back();
        const unsigned id = item->brushId();
        lift(item);
        moveTo(away());
        logic->updateToDeleteStatus();
        // The timers' state while the question is open.
        bool timersRan = false;
        library.onAsk = [&] { timersRan = logic->deleteTimer().isActive() || logic->scrollTimer().isActive(); };
        sLog.clear();
        drop();
        EXPECT_EQ(!sLog.empty() && sLog[0] == "deleteCustomBrush " + std::to_string(id), c.asked);
        EXPECT_FALSE(timersRan);
        EXPECT_EQ(brushes.isValid(id), !c.deleted);
        if (!c.deleted) {
            EXPECT_FALSE(item->isBrushHidden()) << "the brush is put back";
        }
        library.onAsk = nullptr;
    }
}

TEST_F(BrushDrag, AFullSetRefusesForeignBrushesButTheirOwnReorderAndThePaletteOnlyTakesItsOwn)
{
    SetPanel full(L"someone else's", 36);
    SetPanel small(L"small set", 3);
    small.move(600, 500);
    QApplication::processEvents();

    lift(palette->group()->items()[0]);
    moveTo(full.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(logic->hoverGroup(), nullptr) << "no gap opens in a full set";
    EXPECT_FALSE(logic->deleteTimer().isActive()) << "nor does the delete gesture start over it";
    moveTo(small.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(logic->hoverGroup(), &small);
    drop();

    lift(full.items()[3]);
    moveTo(full.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(logic->hoverGroup(), &full) << "a set reorders its own brushes";
    moveTo(palette->group()->items()[0]->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(logic->hoverGroup(), nullptr) << "the palette takes only quick-set brushes";
    EXPECT_TRUE(logic->deleteTimer().isActive());
    drop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BrushDrag, WithinSixtyPointsAboveOrBelowAListItScrollsFourPointsATick)
{
    QScrollBar* bar = palette->scrollArea()->verticalScrollBar();
    bar->setRange(0, 200);
    const QRect r = palette->scrollArea()->nonAutoScrollRect();
    // Below the list the palette's own rule takes the pointer down to the
    // window's bottom.
    const int bottom = palette->frameGeometry().bottom();
    const int x = r.left() + 10;
    struct Case
    {
        const char* where;
        int y;
        bool scrolls, up;
    } cases[] = {{"just above", r.top() - 1, true, true},    {"60 above", r.top() - 60, true, true},
                 {"61 above", r.top() - 61, false, false}, {"just below the window", bottom + 1, true, false},
                 {"60 below", r.bottom() + 60, true, false}, {"61 below", r.bottom() + 61, false, false}};
    lift(palette->group()->items()[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        moveTo(QPoint(x, c.y));
        EXPECT_EQ(logic->scrollTimer().isActive(), c.scrolls);
        EXPECT_EQ(logic->scrollingArea() != nullptr, c.scrolls);
        if (!c.scrolls)
            continue;
        EXPECT_EQ(logic->scrollTimer().interval(), 16);
        EXPECT_FALSE(logic->deleteTimer().isActive());
        EXPECT_EQ(status(), TpDragData::kShowImage);
        bar->setValue(100);
        logic->updateScrollStatus();
        EXPECT_EQ(bar->value(), c.up ? 96 : 104);
    }
    moveTo(QPoint(x, r.top() - 10));
    bar->setValue(2);
    logic->updateScrollStatus();
    EXPECT_EQ(bar->value(), 0) << "clamped at the top";
    moveTo(QPoint(r.right() + 5, r.top() - 10));
    EXPECT_FALSE(logic->scrollTimer().isActive()) << "beside the list";
    drop();
    EXPECT_FALSE(logic->scrollTimer().isActive());
}

} // namespace
