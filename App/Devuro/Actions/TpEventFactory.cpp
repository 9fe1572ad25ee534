/*
 * Turns an event's numeric code into a new event. The switch over built-in kinds is asked first,
 * then a static table of creators shared by every factory object, and a code in neither gives
 * null. Registration refuses the switch's codes, since an entry under one of them would never be
 * reached.
 */
#include "TpEventFactory.h"

#include <map>
#include <memory>

#include "TpCropEvent.h"
#include "TpScrollEvent.h"
#include "TpSelectEvent.h"
#include "TpSimpleFloatEvent.h"
#include "TpTransformLayerEvent.h"
#include "TpWarpEvent.h"

namespace {

// Made on first use, so that registrations from static initialisers work in any order.
std::map<unsigned short, TpEventFactory::Creator>& registeredKinds()
{
    static std::map<unsigned short, TpEventFactory::Creator> sKinds;
    return sKinds;
}

// The kinds of this factory's own; null for any other code.
TpActionEvent* createOwnKind(unsigned short code)
{
    switch (code) {
    case TpScrollEvent::kCode: return new TpScrollEvent;
    case TpSelectEvent::kCode: return new TpSelectEvent;
    case TpSimpleFloatEvent::kCode: return new TpSimpleFloatEvent;
    case TpWarpEvent::kCode: return new TpWarpEvent;
    case TpCropEvent::kCode: return new TpCropEvent;
    case TpTransformLayerEvent::kCode: return new TpTransformLayerEvent;
    default: return nullptr;
    }
}

} // namespace

bool TpEventFactory::registerEventType(unsigned short code, Creator creator)
{
    // The check makes a trial event, which unique_ptr deletes again, so the switch stays the
    // single list of built-in codes.
    if (!creator || std::unique_ptr<TpActionEvent>(createOwnKind(code)))
        return false;
    registeredKinds()[code] = creator;
    return true;
}

qoActionEvent* TpEventFactory::createEvent(unsigned short code)
{
    if (TpActionEvent* own = createOwnKind(code))
        return own;
    const auto found = registeredKinds().find(code);
    return found == registeredKinds().end() ? nullptr : found->second();
}
