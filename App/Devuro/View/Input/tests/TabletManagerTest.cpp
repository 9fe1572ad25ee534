/*
 * Checks the tilt conversion and the shared tablet manager, feeding it made-up Qt tablet events
 * through handleEvent and reading its state back through the static queries. A manager exists only
 * while a SharedManager is in scope, and Notices subscribes to that manager, so a test declares
 * them in this order. The last test runs without a manager and checks the fallback answers.
 */
#include <gtest/gtest.h>

#include <QTabletEvent>

#include "TpCocoaTabletManager.h"
#include "TpTabletTilt.h"

namespace {

// Only type, pressure and pointer end vary; position, tilt, rotation and buttons are fixed, as the
// manager tests do not look at them.
QTabletEvent tabletEvent(QEvent::Type type, double pressure, QTabletEvent::PointerType pointer = QTabletEvent::Pen)
{
    return QTabletEvent(type, QPointF(10, 20), QPointF(10, 20), QTabletEvent::Stylus, pointer, pressure, 0, 0, 0, 0, 0,
                        Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
}

// Counts the manager's two notices.
class Notices
{
public:
    // Needs a running manager, as theOne is used without a check. The callbacks hold this object's
    // address, so it has to stay where it was made.
    Notices()
    {
        TpCocoaTabletManager* manager = TpCocoaTabletManager::theOne();
        manager->pointerChanged.addCallback(new qoRTB::FunctionVoidMember<Notices>(this, &Notices::onPointer),
                                            m_client);
        manager->pressureChanged.addCallback(
            new qoRTB::FunctionArgMember<const QInputEvent*, Notices>(this, &Notices::onPressure), m_client);
    }
    void onPointer() { ++pointer; }
    void onPressure(const QInputEvent*) { ++pressure; }

    int pointer = 0;
    int pressure = 0;

private:
    qoRTB::SignalClient m_client;
};

struct SharedManager
{
    SharedManager()
    {
        // The defaults go first, so that the filter startup makes reads them afresh and not as an
        // earlier test left them.
        TpressureFilter::resetDefaultsForTesting();
        TpCocoaTabletManager::startup();
    }
    // Shutting down at the end of the scope gives the next test a clean start, and WithoutManager
    // depends on there being no manager left.
    ~SharedManager() { TpCocoaTabletManager::shutdown(); }
};

TEST(TabletTiltTest, Angles)
{
    const struct
    {
        const char* name;
        double tx, ty;
        float altitude, direction;
    } cases[] = {
        {"upright", 0, 0, 90, 0},
        {"flat towards +x", 1, 0, 0, 0},
        {"half way down -y", 0, -0.5, 60, 270},
        {"longer than 1 lies flat", 0.9, 0.9, 0, 45},
        {"towards -x", -0.5, 0, 60, 180},
    };
    // For (0, -0.5) the length 0.5 gives altitude 60, and atan2 gives -90, which is brought into
    // range as 270. For (0.9, 0.9) the length of about 1.27 counts as 1, so the altitude is 0
    // while the direction is still 45.
    for (const auto& c : cases) {
        const TpTabletTilt tilt = TpTabletTilt::fromVector(c.tx, c.ty);
        EXPECT_NEAR(tilt.altitude, c.altitude, 1e-3) << c.name;
        EXPECT_NEAR(tilt.direction, c.direction, 1e-3) << c.name;
    }
    // Qt's y tilt points down the screen: a pen leaning towards the top of the
    // tablet leans towards +y of the view.
    const TpTabletTilt up = TpTabletTilt::fromQtTilt(0, -30);
    EXPECT_NEAR(up.altitude, 60, 1e-3);
    EXPECT_NEAR(up.direction, 90, 1e-3);
}

TEST(TabletManagerTest, ProximityNotices)
{
    SharedManager shared;
    Notices notices;
    const struct
    {
        const char* name;
        QEvent::Type type;
        QTabletEvent::PointerType pointer;
        bool inUse, eraser;
        int notices;
    } steps[] = {
        {"leaving while away repeats the state", QEvent::TabletLeaveProximity, QTabletEvent::Pen, false, false, 0},
        {"the eraser end arrives", QEvent::TabletEnterProximity, QTabletEvent::Eraser, true, true, 1},
        {"the eraser end again", QEvent::TabletEnterProximity, QTabletEvent::Eraser, true, true, 1},
        {"the eraser end leaves", QEvent::TabletLeaveProximity, QTabletEvent::Eraser, false, false, 2},
        {"the pen tip arrives", QEvent::TabletEnterProximity, QTabletEvent::Pen, true, false, 3},
        {"turned to the eraser", QEvent::TabletEnterProximity, QTabletEvent::Eraser, true, true, 4},
    };
    // The steps build on each other, so their order matters, and the notice column is a running
    // total. A repeated state adds nothing to it, though handleEvent still returns true. Leaving
    // clears the eraser state even when the event names the eraser end.
    for (const auto& s : steps) {
        QTabletEvent event = tabletEvent(s.type, 0, s.pointer);
        EXPECT_TRUE(TpCocoaTabletManager::handleEvent(&event)) << s.name;
        EXPECT_EQ(TpCocoaTabletManager::isPointerInUse(), s.inUse) << s.name;
        EXPECT_EQ(TpCocoaTabletManager::isPointerEraser(), s.eraser) << s.name;
        EXPECT_EQ(notices.pointer, s.notices) << s.name;
    }
}

TEST(TabletManagerTest, EachSampleIsFilteredOnce)
{
    SharedManager shared;
    Notices notices;
    // Full pressure has the target 1, and each sample leaves 0.2 of the remaining gap: 1 - 0.2 =
    // 0.8, 1 - 0.04 = 0.96, 1 - 0.008 = 0.992. A second pass of the same sample would already show
    // the next number.
    const float expected[] = {0.8f, 0.96f, 0.992f};
    for (float value : expected) {
        QTabletEvent sample = tabletEvent(QEvent::TabletMove, 1.0);
        TpCocoaTabletManager::handleEvent(&sample);
        // Asking for the sample's pressure, as the canvas does, does not step the smoothing.
        EXPECT_NEAR(TpCocoaTabletManager::filteredPressureOfEvent(&sample), value, 1e-5);
        EXPECT_NEAR(TpCocoaTabletManager::filteredPressureOfEvent(&sample), value, 1e-5);
        EXPECT_NEAR(TpCocoaTabletManager::pressure(), value, 1e-5);
    }
    // One notice for each of the three samples; the pressure queries send none.
    EXPECT_EQ(notices.pressure, 3);

    // A new range starts the smoothing from 0 again.
    TpCocoaTabletManager::resetPressureRange();
    QTabletEvent sample = tabletEvent(QEvent::TabletMove, 1.0);
    TpCocoaTabletManager::handleEvent(&sample);
    // Had the old smoothing carried on, this sample would give 0.9984.
    EXPECT_NEAR(TpCocoaTabletManager::filteredPressureOfEvent(&sample), 0.8, 1e-5);
}

TEST(TabletManagerTest, WithoutManager)
{
    QTabletEvent sample = tabletEvent(QEvent::TabletMove, 0.25);
    EXPECT_FALSE(TpCocoaTabletManager::handleEvent(&sample));
    // The event's own 0.25 comes back unfiltered, while pressure, which has no event to ask,
    // answers 1.
    EXPECT_FLOAT_EQ(TpCocoaTabletManager::filteredPressureOfEvent(&sample), 0.25f);
    EXPECT_FLOAT_EQ(TpCocoaTabletManager::pressure(), 1.0f);
    EXPECT_FALSE(TpCocoaTabletManager::isPointerInUse());
    EXPECT_FALSE(TpCocoaTabletManager::isPointerEraser());
}

} // namespace
