/*
 * Checks that the press filter switches Qt's merging of tablet motions off at a press and on again
 * at a release. Hand-made xcb events go first straight into a filter, then through the
 * application's event dispatcher to the one a canvas controller installs. The merging state is
 * static and shared by all filters, so each check sets it before sending an event.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <xcb/xcb.h>

#include "TpMacRazereVivaController.h"
#include "TpPressCompressionFilter.h"

namespace {

// The top bit of the response type marks an event that another client sent with SendEvent. The
// filter has to ignore that bit to recognise the type, which the "sent core release" case checks.
xcb_generic_event_t coreEvent(uint8_t type, bool sent = false)
{
    xcb_generic_event_t event{};
    event.response_type = uint8_t(type | (sent ? 0x80 : 0));
    return event;
}

// An input-extension event of TYPE, in the generic layout Qt hands filters.
xcb_generic_event_t inputEvent(uint16_t type)
{
    xcb_ge_generic_event_t generic{};
    generic.response_type = XCB_GE_GENERIC;
    generic.extension = 131;
    generic.event_type = type;
    xcb_generic_event_t event{};
    static_assert(sizeof event == sizeof generic, "one event size");
    // Copying the bytes avoids reading one struct through a pointer to the other; the assertion
    // above keeps the copy within both.
    std::memcpy(&event, &generic, sizeof event);
    return event;
}

} // namespace

// Presses stop the merging of motions and releases resume it; motions, keys
// and other events leave it as it is.
TEST(PressCompressionFilter, APressStopsMergingAndItsReleaseResumesIt)
{
    struct Case {
        const char* what;
        xcb_generic_event_t event;
        bool before, after;
    };
    // Motion and key cases start from both states where it matters, to show that the state is kept
    // and not merely set to one value.
    const Case cases[] = {
        {"input press", inputEvent(4), true, false},
        {"input release", inputEvent(5), false, true},
        {"input motion while pressed", inputEvent(6), false, false},
        {"input motion while released", inputEvent(6), true, true},
        {"input key press", inputEvent(2), true, true},
        {"core press", coreEvent(XCB_BUTTON_PRESS), true, false},
        {"sent core release", coreEvent(XCB_BUTTON_RELEASE, true), false, true},
        {"core motion", coreEvent(XCB_MOTION_NOTIFY), false, false},
        {"core key press", coreEvent(XCB_KEY_PRESS), true, true},
    };
    TpPressCompressionFilter filter;
    for (const Case& c : cases) {
        TpPressCompressionFilter::setCompression(c.before);
        // The filter takes a pointer to non-const data, so it gets a copy of the constant case.
        xcb_generic_event_t event = c.event;
        long result = 0;
        // False lets the event go on to Qt; the filter only watches.
        EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &event, &result)) << c.what;
        EXPECT_EQ(TpPressCompressionFilter::isCompressing(), c.after) << c.what;
        // The filter's own answer and the application attribute that Qt reads must agree.
        EXPECT_EQ(QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents), c.after) << c.what;
    }
    // Another platform's events are not read as these.
    TpPressCompressionFilter::setCompression(true);
    // These bytes would stop the merging under the xcb name, so only the event type's name can
    // keep the state at true.
    xcb_generic_event_t press = inputEvent(4);
    filter.nativeEventFilter("windows_generic_MSG", &press, nullptr);
    EXPECT_TRUE(TpPressCompressionFilter::isCompressing());
}

// The canvas controller installs the filter in the application's event
// dispatcher, once however many controllers there are.
TEST(PressCompressionFilter, TheCanvasControllerInstallsIt)
{
    // No filter is made here by hand; constructing the controllers must be enough for the
    // dispatcher to have one.
    TpMacRazereVivaController first, second;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    TpPressCompressionFilter::setCompression(true);
    xcb_generic_event_t press = inputEvent(4), release = inputEvent(5);
    long result = 0;
    EXPECT_FALSE(dispatcher->filterNativeEvent("xcb_generic_event_t", &press, &result));
    EXPECT_FALSE(TpPressCompressionFilter::isCompressing());
    EXPECT_FALSE(dispatcher->filterNativeEvent("xcb_generic_event_t", &release, &result));
    EXPECT_TRUE(TpPressCompressionFilter::isCompressing());
    // Culling is one setting for all controllers: switched off through one, it reads as off
    // through the other. It is switched on again so that later tests do not inherit it.
    first.setCullingEnabled(false);
    EXPECT_FALSE(second.isCullingEnabled());
    first.setCullingEnabled(true);
}
