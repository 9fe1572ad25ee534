/*
 * Makes the default identity from a generated UUID, or an empty text when generation fails.
 */
#include "qoMixpanelDelegate.h"

#include "qoUuid.h"

qoMixpanelDelegate::~qoMixpanelDelegate() = default;

qoString::IString qoMixpanelDelegate::createGUID() const
{
    qoOS::Uuid uuid;
    if (!uuid.generate())
        return qoString::IString();
    return qoString::IString(uuid.asString(), qoString::UTF8);
}
