/*
 * Exercises the small custom widgets one at a time: clickable labels, section titles, the combo
 * box with its delegate, the tab bar, and the frame and button that scroll when dragged. Input is
 * synthetic, either through QTest or as events built by the helpers here, and the outcome is read
 * from signal spies, grabbed pictures or a paint counter. The combo tests share a fixture that
 * emits the signals of the popup by hand, so the order of a press and an activation is under the
 * test's control.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "RecordingResourceManager.h"
#include "TpQClickableLabel.h"
#include "TpQClickableSectionTitle.h"
#include "TpQComboBox.h"
#include "TpQComboBoxItemDelegate.h"
#include "TpQDragButton.h"
#include "TpQDragFrame.h"
#include "TpQTabBar.h"

namespace {

TEST(WidgetSetTest, AClickableLabelWithClicksOffNeitherClicksNorHovers)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "clicks on" : "clicks off");
        TpQClickableLabel label;
        label.setText("Name");
        label.setClickEnabled(enabled);
        label.show();
        QSignalSpy clicks(&label, &TpQClickableLabel::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        // The old position (-1, -1) lies outside the label, so this is a real entry. It is sent by
        // hand, because the expected hover must not depend on the pointer.
        QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
        QApplication::sendEvent(&label, &enter);
        EXPECT_EQ(clicks.count(), enabled ? 1 : 0);
        EXPECT_EQ(label.isHovered(), enabled);
        EXPECT_EQ(label.property("labelHovered").toBool(), enabled);
        // Turning clicks off blocks the hover that comes from events, not the setter.
        label.setHovered(true);
        EXPECT_EQ(label.property("labelHovered").toBool(), enabled) << "set by hand";
    }
}

// The drop-down mark from the embedded images shows only while hovered.
// Runs at scale 1 and at 2.
TEST(WidgetSetTest, AHoveredClickableLabelShowsItsCornerMarkAtEitherScale)
{
    TpQClickableLabel label;
    EXPECT_TRUE(QFile::exists(":/Images/BrushProperty/BrushProperty_icon_corner.png"));
    EXPECT_TRUE(QFile::exists(":/Images/BrushProperty/BrushProperty_icon_corner@2x.png"));
    label.resize(60, 20);
    label.setDropdownEnabled(true);
    const QImage plain = label.grab().toImage();
    label.setHovered(true);
    const QImage hovered = label.grab().toImage();
    EXPECT_NE(hovered, plain);
    // grab() returns device pixels, so the 40 x 20 area that must not change is multiplied by the
    // ratio: 80 x 40 at scale 2. The mark may fall only in the last 20 of the 60 points.
    const int ratio = label.devicePixelRatio();
    EXPECT_EQ(hovered.copy(0, 0, 40 * ratio, 20 * ratio), plain.copy(0, 0, 40 * ratio, 20 * ratio))
        << "the mark sits in the corner";
    // The label is still hovered here, so the mark needs both conditions: hover and an enabled
    // drop-down.
    label.setDropdownEnabled(false);
    EXPECT_EQ(label.grab().toImage(), plain);
}

TEST(WidgetSetTest, ASectionTitleTogglesOnEveryClick)
{
    TpQClickableSectionTitle title(7);
    title.setTitleName("Shape");
    title.show();
    QSignalSpy clicked(&title, &TpQClickableSectionTitle::sectionTitleClicked);
    auto* label = title.findChild<TpQClickableLabel*>("sectionTitle");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("Shape"));
    EXPECT_EQ(title.objectName(), QString("sectionTitleWidget"));
    // The first click lands on the inner label and the next on the frame around it; both must
    // toggle the section and emit the title's signal with its number, 7.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(title.isCollapsed());
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(title.isCollapsed());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 7);
    title.showSection(false);
    EXPECT_TRUE(title.isCollapsed());
}

class ComboTest : public testing::Test
{
protected:
    // The last two numbers return in the separator test as heights: 7 for a separator and 20 for a
    // row.
    ComboTest() : combo(nullptr, 4, 14, 7, 20), activated(&combo, &TpQComboBox::itemActivated)
    {
        for (int i = 0; i < 8; ++i)
            combo.addItem(QString("Row %1").arg(i));
    }

    // The popup reports a press and an activation, as its view does.
    void press(int row) { emit combo.view()->pressed(combo.model()->index(row, 0)); }
    void popupActivates(int row) { emit combo.activated(row); }
    std::vector<int> reported() const
    {
        std::vector<int> rows;
        for (const QList<QVariant>& args : activated)
            rows.push_back(args.at(0).toInt());
        return rows;
    }

    // Member order matters: the resources exist before the combo box is built and outlive it, and
    // the spy comes last because it connects to the finished combo box.
    RecordingResourceManager resources;
    TpQComboBox combo;
    QSignalSpy activated;
};

TEST_F(ComboTest, ThePressedRowWinsOverTheReportedOne)
{
    press(5);
    popupActivates(3);
    // The two signals give one report, with the pressed row 5 and not the 3 that came with the
    // activation.
    EXPECT_EQ(reported(), std::vector<int>{5});
    EXPECT_EQ(combo.currentIndex(), 5);
}

TEST_F(ComboTest, WithoutAPressTheActivatedRowIsReported)
{
    popupActivates(2);
    EXPECT_EQ(reported(), std::vector<int>{2});
}

TEST_F(ComboTest, AKeyboardActivationAfterAMouseOneReportsItsOwnRow)
{
    press(5);
    // This activation uses up the remembered press. If it stayed, the key below would report row 5
    // again instead of 6.
    popupActivates(3);
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 6);
    EXPECT_EQ(reported(), (std::vector<int>{5, 6}));
}

TEST_F(ComboTest, OpeningThePopupForgetsAnEarlierPress)
{
    combo.show();
    press(5);
    // A press that led to no activation must not override a later choice, so opening the popup
    // clears it and row 2 is reported.
    combo.showPopup();
    popupActivates(2);
    combo.hidePopup();
    EXPECT_EQ(reported(), std::vector<int>{2});
}

TEST_F(ComboTest, ASeparatorRowIsOneGreyLineOfTheSeparatorHeight)
{
    // The separator takes index 1 and moves the old Row 1 to index 2; Row 0 stays as the ordinary
    // row to compare with.
    combo.insertSeparator(1);
    const QModelIndex separator = combo.model()->index(1, 0);
    const QModelIndex row = combo.model()->index(0, 0);
    TpQComboBoxItemDelegate* delegate = combo.itemDelegate();
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate->sizeHint(option, separator).height(), 7);
    EXPECT_EQ(delegate->sizeHint(option, row).height(), 20);

    QImage grab(40, 7, QImage::Format_ARGB32);
    grab.fill(Qt::white);
    option.rect = QRect(0, 0, 40, 7);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&grab);
        delegate->paint(&painter, option, separator);
    }
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 40; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", y " << y);
            // Row 3 is the middle of the 7, with three white rows on either side. The line must
            // run the full width, with no margin at x 0 or 39.
            ASSERT_EQ(grab.pixel(x, y), y == 3 ? QColor("#e5e5e5").rgb() : QColor(Qt::white).rgb());
        }
}

// Counts the bar's paints.
class CountingTabBar : public TpQTabBar
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TpQTabBar::paintEvent(event);
    }
};

void moveTo(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    // A repaint asked for with update() waits in the event queue; handling it here lets the caller
    // read the count straight away.
    QCoreApplication::processEvents();
}

TEST(WidgetSetTest, TheTabBarRepaintsOnceWhenTheHoveredTabChanges)
{
    RecordingResourceManager resources;
    CountingTabBar bar;
    bar.addTab("Left");
    bar.addTab("Right");
    bar.resize(bar.sizeHint());
    bar.show();
    // A window not yet exposed is not painted, and its first paint must not fall into the counted
    // part.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    moveTo(bar, QPoint(20, 15));
    // Drops the paints from showing the bar and from entering the left tab, so the counts below
    // belong to the later moves.
    bar.paints = 0;
    moveTo(bar, QPoint(40, 15));
    EXPECT_EQ(bar.paints, 0) << "within the left tab";
    moveTo(bar, QPoint(200, 15));
    EXPECT_EQ(bar.paints, 1) << "into the right tab";
}

// A press, moves and a release at screen y, with these buttons held.
void mouse(QWidget& widget, QEvent::Type type, int screenY, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The local position stays the same while the screen position moves, so a widget that measured
    // in its own coordinates would see no motion.
    const QPointF local(5, 5);
    QMouseEvent event(type, local, local, QPointF(50, screenY), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

template <class Widget>
void drag(Widget& widget, Qt::MouseButton button)
{
    mouse(widget, QEvent::MouseButtonPress, 100, button, button);
    // The steps from 100 to 110, 120 and 130 are 10 each; the release at 130 adds none. During a
    // move no button changes, so the pressed one appears only among those held.
    for (int y : {110, 120, 130})
        mouse(widget, QEvent::MouseMove, y, Qt::NoButton, button);
    mouse(widget, QEvent::MouseButtonRelease, 130, button, Qt::NoButton);
}

TEST(WidgetSetTest, ALeftDragOnTheFrameScrollsByItsSteps)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        TpQDragFrame frame;
        frame.resize(40, 40);
        frame.show();
        QSignalSpy scrolls(&frame, &TpQDragFrame::dragToScroll);
        drag(frame, button);
        std::vector<int> deltas;
        for (const QList<QVariant>& args : scrolls)
            deltas.push_back(args.at(0).toInt());
        EXPECT_EQ(deltas, button == Qt::LeftButton ? (std::vector<int>{10, 10, 10}) : std::vector<int>{});
        // A mouse grab left behind would keep sending later mouse events to this frame.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "released";
    }
}

TEST(WidgetSetTest, ADragButtonClicksOnceWithoutMotion)
{
    TpQDragButton button;
    button.resize(40, 20);
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QSignalSpy scrolls(&button, &TpQDragButton::dragToScroll);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(clicks.count(), 1);
    // The button is not checkable, so clicked carries false.
    EXPECT_FALSE(clicks.at(0).at(0).toBool());
    EXPECT_EQ(scrolls.count(), 0);

    drag(button, Qt::LeftButton);
    EXPECT_EQ(scrolls.count(), 3);
    // The count runs on from the plain click above: 1 + 1 = 2.
    EXPECT_EQ(clicks.count(), 2) << "a drag still ends in one click";
}

} // namespace
