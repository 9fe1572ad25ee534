/*
 * Checks how pen and mouse events become the pen events the tool manager hears. Each test feeds Qt
 * events through a PenFixture into TpCanvasPenInput, and the PenLog keeps what comes out for
 * comparison. Tablet events go first past the application's filters, where the tablet manager
 * watches, and then to the input, as they do for a real widget. The pressure filter and the tablet
 * manager are shared by the whole process, so the fixture resets or starts them each time.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabletEvent>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpCanvasPenInput.h"
#include "TpCocoaTabletManager.h"
#include "TpHeadlessRazereVivaController.h"

namespace {

// Keeps every pen event the tool manager hears.
class PenLog : public StandInCanvasNeighbours
{
public:
    void emitPenDown(const TpPenEvent& e) override { keep("down", e); }
    void emitPenDrag(const TpPenEvent& e) override { keep("drag", e); }
    void emitPenUp(const TpPenEvent& e) override { keep("up", e); }
    void emitPenMoveInAir(const TpPenEvent& e) override { keep("move", e); }
    void keep(const char* kind, const TpPenEvent& e)
    {
        // Both lists grow together, so kinds[i] names the call that brought events[i].
        kinds.push_back(kind);
        events.push_back(e);
    }
    std::vector<std::string> kinds;
    std::vector<TpPenEvent> events;
};

// Local and global position are the same, the rotation is 30 and the left button counts as held
// except on a release. The rotation is read back as m_rotation by the first test.
QTabletEvent tablet(QEvent::Type type, QPointF at, double pressure, int xTilt = 0, int yTilt = 0,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QTabletEvent(type, at, at, QTabletEvent::Stylus, QTabletEvent::Pen, pressure, xTilt, yTilt, 0, 30, 0,
                        modifiers, 1, Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
}

// A headless controller of a 1000 × 600 point view at scale 2 showing a
// stand-in document, with the shared tablet manager watching the
// application's events.
struct PenFixture
{
    // The document is set before the pressure filter is reset and the log cleared, so each test
    // starts from the default pressure curve and without entries from the setting up.
    PenFixture() : controller(1000, 600, 2), input(controller)
    {
        controller.setDocument(&document, false, false);
        TpressureFilter::resetDefaultsForTesting();
        TpCocoaTabletManager::startup();
        neighbours.m_log.clear();
    }
    ~PenFixture() { TpCocoaTabletManager::shutdown(); }

    // Delivered as the widget gets it: the application's filters see it first.
    void deliver(QTabletEvent event)
    {
        // A bare QObject does nothing with the event; sending it only lets the application's event
        // filters see it.
        QObject receiver;
        QCoreApplication::sendEvent(&receiver, &event);
        input.tabletEvent(&event);
    }

    // Members are destroyed in reverse order: the input goes before the controller it refers to,
    // and the controller before the document it was given.
    TestFactory factory;
    PenLog neighbours;
    StandInDocument document;
    TpHeadlessRazereVivaController controller;
    TpCanvasPenInput input;
};

TEST(PenInput, TiltPositionAndDevice)
{
    // Directions run anticlockwise with y up, while Qt's tilt is positive towards the bottom of
    // the tablet. So a yTilt of 30 points to 270, and equal tilts to the right and the bottom
    // point to 315. The altitude is 90 when upright and 0 when flat; a yTilt of 30 leaves 60.
    const struct
    {
        const char* name;
        int xTilt, yTilt;
        float altitude, direction;
    } cases[] = {
        {"leaning fully towards +x", 90, 0, 0, 0},
        {"half way towards the bottom of the tablet", 0, 30, 60, 270},
        {"a vector longer than 1 lies flat", 90, 90, 0, 315},
        {"upright", 0, 0, 90, 0},
    };
    for (const auto& c : cases) {
        PenFixture f;
        f.deliver(tablet(QEvent::TabletMove, QPointF(10, 20), 0, c.xTilt, c.yTilt));
        // An assertion, since the next line indexes the list.
        ASSERT_EQ(f.neighbours.events.size(), 1u) << c.name;
        const TpPenEvent& e = f.neighbours.events[0];
        EXPECT_NEAR(e.m_tiltAltitude, c.altitude, 1e-3) << c.name;
        EXPECT_NEAR(e.m_tiltDirection, c.direction, 1e-3) << c.name;
        EXPECT_EQ(e.m_x, 10) << c.name;
        // The view is 600 points high, so 20 from the top is 600 - 20 = 580. The scale of 2 is
        // carried separately in m_viewScale and does not multiply the position.
        EXPECT_EQ(e.m_y, 580) << c.name << ": y up from the bottom edge, in points";
        EXPECT_EQ(e.m_viewScale, 2) << c.name;
        EXPECT_EQ(e.m_rotation, 30) << c.name;
        EXPECT_EQ(e.m_deviceType, TpPenEvent::kInputStylus) << c.name;
    }
}

TEST(PenInput, ModifierBits)
{
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        unsigned int bits;
    } cases[] = {
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::ShiftModifier | Qt::ControlModifier, 3},
        {Qt::AltModifier, 0},
        {Qt::MetaModifier, 0},
        {Qt::AltModifier | Qt::ShiftModifier, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TpCanvasPenInput::modifierBits(int(c.modifiers)), c.bits) << int(c.modifiers);
    // The same bits must also reach the pen event itself: 1 for Shift plus 2 for Control is 3.
    PenFixture f;
    f.deliver(tablet(QEvent::TabletMove, QPointF(1, 1), 0, 0, 0, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(f.neighbours.events.at(0).m_modifiers, 3u);
}

TEST(PenInput, AStrokeArrivesOnceWithEachSampleFilteredOnce)
{
    PenFixture f;
    f.deliver(tablet(QEvent::TabletPress, QPointF(10, 20), 1));
    // A pressure change without movement is a drag at the same place.
    f.deliver(tablet(QEvent::TabletMove, QPointF(10, 20), 1));
    // Qt may make mouse events out of tablet events. The input must report this one as handled yet
    // send nothing, or the stroke would gain a second drag.
    QMouseEvent synthesised(QEvent::MouseMove, QPointF(10, 20), QPointF(10, 20), QPointF(10, 20), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
    EXPECT_TRUE(f.input.mouseEvent(&synthesised));
    f.deliver(tablet(QEvent::TabletRelease, QPointF(12, 20), 1));
    EXPECT_EQ(f.neighbours.kinds, (std::vector<std::string>{"down", "drag", "up"}));
    // Each sample moves the pressure 0.8 of the way from the last result to the new value,
    // starting at 0: 0.8, then 0.8 + 0.8 × 0.2 = 0.96, then 0.96 + 0.8 × 0.04 = 0.992. A sample
    // filtered twice would skip ahead in this row.
    const float expected[] = {0.8f, 0.96f, 0.992f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(f.neighbours.events.at(i).m_pressure, expected[i], 1e-5) << "sample " << i;
    EXPECT_EQ(f.neighbours.events[1].m_x, 10);
    EXPECT_EQ(f.neighbours.events[1].m_y, 580);

    // A plain mouse presses fully and is a mouse.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, Qt::MouseEventNotSynthesized);
    f.input.mouseEvent(&press);
    // Exactly 1: a pass through the stroke's pressure filter would have given about 0.9984.
    EXPECT_EQ(f.neighbours.events.back().m_pressure, 1);
    EXPECT_EQ(f.neighbours.events.back().m_deviceType, TpPenEvent::kInputMouse);
    EXPECT_EQ(f.neighbours.events.back().m_tiltAltitude, 90);
}

// A mouse's double click arrives as two presses and two releases: Qt makes
// the second press a double-click event.
TEST(PenInput, ADoubleClicksSecondPressIsAPress)
{
    PenFixture f;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // A release reports no buttons as held, since the buttons argument is the state after the
        // event.
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier,
                          Qt::MouseEventNotSynthesized);
        EXPECT_TRUE(f.input.mouseEvent(&event)) << type;
    }
    EXPECT_EQ(f.neighbours.kinds, (std::vector<std::string>{"down", "up", "down", "up"}));
}

} // namespace
