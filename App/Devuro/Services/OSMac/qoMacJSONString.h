#pragma once

#include "qoJSONValue.h"

// The string of every JSON answer the connection converts.  It reads dates
// as the platform's formatter did: the comma after the day is tried first,
// and an empty text, like any text that is no date, gives 0.
class qoMacJSONString : public qoJSONString
{
public:
    explicit qoMacJSONString(const qoString::CString& value) : qoJSONString(value) {}
    qo::Reference<qoJSONValue> createClone() const override;
    int64_t valueAsTimeT() const override;
};
