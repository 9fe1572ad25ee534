/*
 * Keeps the text given at construction and returns it by value.
 */
#include "qoStringValue.h"

qoStringValue::qoStringValue(const qoString::IString& text) : m_text(text) {}

qoString::IString qoStringValue::stringValue() const
{
    return m_text;
}
