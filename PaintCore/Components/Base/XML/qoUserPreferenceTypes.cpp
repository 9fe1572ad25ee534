/*
 * Gives the preference classes their element names and text forms, with sCreate and sGet as the
 * typed ways in where a class has them. These go through the template base to the process-wide map
 * and return the address of the live value, so what a caller writes through that pointer is what
 * asString later turns into text. The same valueText serves value and default, so both are stored
 * in one format.
 */
#include "qoUserPreferenceTypes.h"

// Every number is printed by IString formatting, which always uses the C
// numeric locale: stored files never depend on the user's settings.

const wchar_t* const qoUserPreferenceBool::sm_tag = L"bool";
// The same words as BooleanToString gives; qoXML::StringToBoolean reads both back correctly
// whichever default it is passed.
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

// If the map already holds a bool preference of value false, sCreate(name, true, 3) returns the
// address of that false and sets only the default to true and the group to 3.
bool* qoUserPreferenceBool::sCreate(const qoString::IString& name, bool defaultValue, uint32_t group)
{
    return createInGroup(name, defaultValue, group);
}

// A missing name is made with false as both value and default. A later sCreate with default true
// then finds that object and changes its default and group, so the value stays false.
bool* qoUserPreferenceBool::sGet(const qoString::IString& name)
{
    return getOrMake(name);
}

qoString::IString qoUserPreferenceBool::valueText(bool value)
{
    return qoString::IString(value ? sm_true : sm_false);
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

// The text goes out unchanged; characters that XML reserves are replaced later, in
// XMLFileWriter::toEscaped.
qoString::IString qoUserPreferenceString::valueText(const qoString::IString& value)
{
    return value;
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

qoString::IString qoUserPreferenceUInt::valueText(uint32_t value)
{
    qoString::IString text;
    // Unsigned format, so 4000000000 is stored as such; %d would print it as -294967296.
    text.format(L"%u", value);
    return text;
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

// Under a name that holds a preference of another class, this puts a new int preference of value 0
// in its place. Pointers to the old value stay valid but no longer reach the setting in the map.
int32_t* qoUserPreferenceInt::sGet(const qoString::IString& name)
{
    return getOrMake(name);
}

qoString::IString qoUserPreferenceInt::valueText(int32_t value)
{
    qoString::IString text;
    text.format(L"%d", value);
    return text;
}

// float

qoUserPreferenceFloat::qoUserPreferenceFloat(const qoString::IString& name, float defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

// Takes no group: a new preference starts in group 0, and one found in the map keeps the group it
// has.
float* qoUserPreferenceFloat::sCreate(const qoString::IString& name, float defaultValue)
{
    return sCreateWithMap(name, defaultValue, sPreferenceMap());
}

qoString::IString qoUserPreferenceFloat::valueText(float value)
{
    qoString::IString text;
    // 0.25 becomes "0.250000"; anything past the sixth decimal is rounded, so 0.0000001 is stored
    // as "0.000000".
    text.format(L"%f", static_cast<double>(value));
    return text;
}

// rect

qoUserPreferenceRect::qoUserPreferenceRect(const qoString::IString& name, const qoRect& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

qoString::IString qoUserPreferenceRect::valueText(const qoRect& value)
{
    qoString::IString text;
    // Position first, then size, not the opposite corner: a rect at 10,20 that is 300 wide and 200
    // high gives "10,20,300,200".
    text.format(L"%d,%d,%d,%d", value.x, value.y, value.width, value.height);
    return text;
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

qoString::IString qoUserPreferenceDate::valueText(const qoTimeOfDay& value)
{
    // In this pattern %M is the month and %N the minutes, unlike strftime, where %M means minutes.
    return value.asString(qoString::IString(L"%Y-%M-%D:%H:%N:%S"));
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

qoString::IString qoUserPreferenceColor::valueText(const PaintColor& value)
{
    qoString::IString text;
    // The commas can separate the four fields only because the C locale prints a decimal point: 1,
    // 0.5, 0, 1 gives "1.000000,0.500000,0.000000,1.000000".
    text.format(L"%f,%f,%f,%f", static_cast<double>(value.r), static_cast<double>(value.g),
                static_cast<double>(value.b), static_cast<double>(value.a));
    return text;
}

// point

qoUserPreferencePoint::qoUserPreferencePoint(const qoString::IString& name, const qoPoint& defaultValue)
    : qoUserPreferenceOf(name, defaultValue)
{
}

// Treats the group as the float and color versions do: 0 for a new preference, unchanged for one
// already there.
qoPoint* qoUserPreferencePoint::sCreate(const qoString::IString& name, const qoPoint& defaultValue)
{
    return sCreateWithMap(name, defaultValue, sPreferenceMap());
}

qoString::IString qoUserPreferencePoint::valueText(const qoPoint& value)
{
    qoString::IString text;
    text.format(L"%d,%d", value.x, value.y);
    return text;
}
