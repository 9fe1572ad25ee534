#pragma once

#include "qoJSONValue.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// What an HTTP response handler receives: the answer as the connection
// understood it.
class qoHTTPResponse : public qo::ReferenceCount
{
public:
    ~qoHTTPResponse() override;
};

// A JSON answer, parsed.
class qoJSONHTTPResponse : public qoHTTPResponse
{
public:
    // The document may be null.
    explicit qoJSONHTTPResponse(const qo::Reference<qoJSONValue>& value) : m_value(value) {}
    qo::Reference<qoJSONValue> value() const { return m_value; }

private:
    qo::Reference<qoJSONValue> m_value;
};
