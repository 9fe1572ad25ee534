#pragma once

#include "qoIString.h"
#include "qoJSONValue.h"
#include "qoReference.h"

class qoHTTPConnection;

// What the analytics layer asks of the application: the names and values of
// the super properties, the connection to send with and new identities.
class qoMixpanelDelegate
{
public:
    // The names of the super properties of the system's and the
    // application's versions, as constant texts; null for none.
    virtual const wchar_t* getOSVersionPropName() const = 0;
    virtual const wchar_t* getAppVersionPropName() const = 0;
    virtual qoString::IString getAppVersion() const = 0;
    virtual qo::Reference<qoJSONValue> getOSVersion() const = 0;
    virtual qo::Reference<qoJSONValue> getPlatform() const = 0;
    virtual qoHTTPConnection* getHttpConnection() const = 0;
    // A new random identifier, "%08x-%08x-%08x-%08x"; empty when none can be
    // made.  Nothing of the machine, the host or the user goes into it.
    virtual qoString::IString createGUID() const;
    // The word width of the system: "64".
    virtual qoString::IString getWinSystemType() const = 0;
    virtual ~qoMixpanelDelegate();
    // A string value of the platform's string class.
    virtual qo::Reference<qoJSONValue> createJSONString(const qoString::IString& text) const = 0;
};
