#include "TpPressCompressionFilter.h"

#include <QCoreApplication>
#include <xcb/xcb.h>

namespace {

// Event types of the input extension's generic events.  Only that extension
// sends the application generic events of these types.
const uint16_t kInputButtonPress = 4;
const uint16_t kInputButtonRelease = 5;

enum class Button { kNone, kPress, kRelease };

Button buttonOf(const xcb_generic_event_t& event)
{
    switch (event.response_type & ~0x80) {
    case XCB_BUTTON_PRESS:
        return Button::kPress;
    case XCB_BUTTON_RELEASE:
        return Button::kRelease;
    case XCB_GE_GENERIC: {
        const uint16_t type = reinterpret_cast<const xcb_ge_generic_event_t&>(event).event_type;
        return type == kInputButtonPress ? Button::kPress
               : type == kInputButtonRelease ? Button::kRelease
                                             : Button::kNone;
    }
    default:
        return Button::kNone;
    }
}

} // namespace

void TpPressCompressionFilter::install()
{
    // Never destroyed: its destructor would look for the event dispatcher
    // after the application has gone.  Installing it again keeps one copy.
    static TpPressCompressionFilter* const filter = new TpPressCompressionFilter;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installNativeEventFilter(filter);
}

void TpPressCompressionFilter::setCompression(bool on)
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, on);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, on);
}

bool TpPressCompressionFilter::isCompressing()
{
    return QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
}

bool TpPressCompressionFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (!message || eventType != "xcb_generic_event_t")
        return false;
    switch (buttonOf(*static_cast<const xcb_generic_event_t*>(message))) {
    case Button::kPress:
        setCompression(false);
        break;
    case Button::kRelease:
        setCompression(true);
        break;
    case Button::kNone:
        break;
    }
    return false;
}
