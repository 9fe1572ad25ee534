#include "qoUserPreferenceTypes.h"

// Every number is printed by IString formatting, which always uses the C
// numeric locale: stored files never depend on the user's settings.

namespace {

qoString::IString rectText(const qoRect& r)
{
    qoString::IString text;
    text.format(L"%d,%d,%d,%d", r.x, r.y, r.width, r.height);
    return text;
}

qoString::IString dateText(const qoTimeOfDay& t)
{
    return t.asString(qoString::IString(L"%Y-%M-%D:%H:%N:%S"));
}

qoString::IString colorText(const PaintColor& c)
{
    qoString::IString text;
    text.format(L"%f,%f,%f,%f", static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                static_cast<double>(c.a));
    return text;
}

qoString::IString pointText(const qoPoint& p)
{
    qoString::IString text;
    text.format(L"%d,%d", p.x, p.y);
    return text;
}

qoString::IString floatText(float f)
{
    qoString::IString text;
    text.format(L"%f", static_cast<double>(f));
    return text;
}

qoString::IString intText(int32_t i)
{
    qoString::IString text;
    text.format(L"%d", i);
    return text;
}

qoString::IString uintText(uint32_t u)
{
    qoString::IString text;
    text.format(L"%u", u);
    return text;
}

} // namespace

const wchar_t* const qoUserPreferenceBool::sm_tag = L"bool";
const wchar_t* const qoUserPreferenceBool::sm_true = L"true";
const wchar_t* const qoUserPreferenceBool::sm_false = L"false";
const wchar_t* const qoUserPreferenceString::sm_tag = L"string";
const wchar_t* const qoUserPreferenceUInt::sm_tag = L"uint";
const wchar_t* const qoUserPreferenceInt::sm_tag = L"int";
const wchar_t* const qoUserPreferenceFloat::sm_tag = L"float";
const wchar_t* const qoUserPreferenceRect::sm_tag = L"rect";
const wchar_t* const qoUserPreferenceDate::sm_tag = L"date";
const wchar_t* const qoUserPreferenceColor::sm_tag = L"color";
const wchar_t* const qoUserPreferencePoint::sm_tag = L"point";

// bool

qoUserPreferenceBool::qoUserPreferenceBool(const qoString::IString& name, bool defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

bool* qoUserPreferenceBool::sCreate(const qoString::IString& name, bool defaultValue, uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

bool* qoUserPreferenceBool::sGet(const qoString::IString& name)
{
    return getOrMake(name);
}

qoString::IString qoUserPreferenceBool::asString() const
{
    return qoString::IString(m_value ? sm_true : sm_false);
}

qoString::IString qoUserPreferenceBool::defaultAsString() const
{
    return qoString::IString(m_default ? sm_true : sm_false);
}

qoString::IString qoUserPreferenceBool::typeName() const
{
    return qoString::IString(sm_tag);
}

// string

qoUserPreferenceString::qoUserPreferenceString(const qoString::IString& name, const qoString::IString& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

qoString::IString* qoUserPreferenceString::sCreate(const qoString::IString& name,
                                                   const qoString::IString& defaultValue, uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

qoString::IString* qoUserPreferenceString::sGet(const qoString::IString& name)
{
    return getOrMake(name);
}

qoString::IString qoUserPreferenceString::asString() const
{
    return m_value;
}

qoString::IString qoUserPreferenceString::defaultAsString() const
{
    return m_default;
}

qoString::IString qoUserPreferenceString::typeName() const
{
    return qoString::IString(sm_tag);
}

// uint

qoUserPreferenceUInt::qoUserPreferenceUInt(const qoString::IString& name, uint32_t defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

uint32_t* qoUserPreferenceUInt::sCreate(const qoString::IString& name, uint32_t defaultValue, uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

qoString::IString qoUserPreferenceUInt::asString() const
{
    return uintText(m_value);
}

qoString::IString qoUserPreferenceUInt::defaultAsString() const
{
    return uintText(m_default);
}

qoString::IString qoUserPreferenceUInt::typeName() const
{
    return qoString::IString(sm_tag);
}

// int

qoUserPreferenceInt::qoUserPreferenceInt(const qoString::IString& name, int32_t defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

int32_t* qoUserPreferenceInt::sCreate(const qoString::IString& name, int32_t defaultValue, uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

int32_t* qoUserPreferenceInt::sGet(const qoString::IString& name)
{
    return getOrMake(name);
}

qoString::IString qoUserPreferenceInt::asString() const
{
    return intText(m_value);
}

qoString::IString qoUserPreferenceInt::defaultAsString() const
{
    return intText(m_default);
}

qoString::IString qoUserPreferenceInt::typeName() const
{
    return qoString::IString(sm_tag);
}

// float

qoUserPreferenceFloat::qoUserPreferenceFloat(const qoString::IString& name, float defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

float* qoUserPreferenceFloat::sCreate(const qoString::IString& name, float defaultValue)
{
    return sCreateWithMap(name, defaultValue, sPreferenceMap());
}

qoString::IString qoUserPreferenceFloat::asString() const
{
    return floatText(m_value);
}

qoString::IString qoUserPreferenceFloat::defaultAsString() const
{
    return floatText(m_default);
}

qoString::IString qoUserPreferenceFloat::typeName() const
{
    return qoString::IString(sm_tag);
}

// rect

qoUserPreferenceRect::qoUserPreferenceRect(const qoString::IString& name, const qoRect& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

qoString::IString qoUserPreferenceRect::asString() const
{
    return rectText(m_value);
}

qoString::IString qoUserPreferenceRect::defaultAsString() const
{
    return rectText(m_default);
}

qoString::IString qoUserPreferenceRect::typeName() const
{
    return qoString::IString(sm_tag);
}

// date

qoUserPreferenceDate::qoUserPreferenceDate(const qoString::IString& name, const qoTimeOfDay& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

qoTimeOfDay* qoUserPreferenceDate::sCreate(const qoString::IString& name, const qoTimeOfDay& defaultValue,
                                           uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

qoString::IString qoUserPreferenceDate::asString() const
{
    return dateText(m_value);
}

qoString::IString qoUserPreferenceDate::defaultAsString() const
{
    return dateText(m_default);
}

qoString::IString qoUserPreferenceDate::typeName() const
{
    return qoString::IString(sm_tag);
}

// color

qoUserPreferenceColor::qoUserPreferenceColor(const qoString::IString& name, const PaintColor& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

PaintColor* qoUserPreferenceColor::sCreate(const qoString::IString& name, const PaintColor& defaultValue)
{
    return sCreateWithMap(name, defaultValue, sPreferenceMap());
}

qoString::IString qoUserPreferenceColor::asString() const
{
    return colorText(m_value);
}

qoString::IString qoUserPreferenceColor::defaultAsString() const
{
    return colorText(m_default);
}

qoString::IString qoUserPreferenceColor::typeName() const
{
    return qoString::IString(sm_tag);
}

// point

qoUserPreferencePoint::qoUserPreferencePoint(const qoString::IString& name, const qoPoint& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

qoPoint* qoUserPreferencePoint::sCreate(const qoString::IString& name, const qoPoint& defaultValue)
{
    return sCreateWithMap(name, defaultValue, sPreferenceMap());
}

qoString::IString qoUserPreferencePoint::asString() const
{
    return pointText(m_value);
}

qoString::IString qoUserPreferencePoint::defaultAsString() const
{
    return pointText(m_default);
}

qoString::IString qoUserPreferencePoint::typeName() const
{
    return qoString::IString(sm_tag);
}
