/*
 * Lets a text take its place in the value trees, held in a member.
 */
#pragma once

#include "qoValue.h"

// A text value.
class qoStringValue : public qoValue
{
public:
    explicit qoStringValue(const qoString::IString& text);

    qoString::IString stringValue() const override;

private:
    qoString::IString m_text;
};
