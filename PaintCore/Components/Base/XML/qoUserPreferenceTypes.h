#pragma once

#include <cstdint>

#include "PaintColor.h"
#include "qoPoint.h"
#include "qoRect.h"
#include "qoTimeOfDay.h"
#include "qoUserPreference.h"

// A user preference holding a value of type T and its default.  The create
// operations return the address of the live value, valid for the life of the
// process, through which callers read and write the setting.  Derived gives
// the file's texts: `valueText` for a value and `sm_tag` for the element name.
template <class T, class Derived>
class qoUserPreferenceOf : public qoUserPreference
{
public:
    void reset() override { m_value = m_default; }
    qoString::IString asString() const override { return Derived::valueText(m_value); }
    qoString::IString defaultAsString() const override { return Derived::valueText(m_default); }
    qoString::IString typeName() const override { return qoString::IString(Derived::sm_tag); }
    const T& value() const { return m_value; }
    const T& defaultValue() const { return m_default; }

    // A preference of this class already under `name` (read from the file or
    // created before) keeps its value and takes the new default; otherwise a new
    // one of group 0 replaces whatever the name held.  The map keeps a replaced
    // object alive, since callers may still hold its value address.
    static T* sCreateWithMap(const qoString::IString& name, const T& defaultValue, qoPersistentDataMap& map)
    {
        qoPersistentDataMap::iterator it = map.find(name);
        if (it != map.end())
            if (Derived* found = dynamic_cast<Derived*>(it.value())) {
                found->m_default = defaultValue;
                return &found->m_value;
            }
        Derived* made = new Derived(name, defaultValue);
        map.replace(name, made);
        return &made->m_value;
    }

protected:
    qoUserPreferenceOf(const qoString::IString& name, const T& defaultValue)
        : qoUserPreference(name, 0), m_value(defaultValue), m_default(defaultValue)
    {
    }

    // sCreateWithMap on the process-wide map, then the group of what the name holds.
    static T* createInGroup(const qoString::IString& name, const T& defaultValue, uint32_t group)
    {
        T* value = sCreateWithMap(name, defaultValue, sPreferenceMap());
        sPreferenceMap()[name]->setGroup(group);
        return value;
    }

    // The preference of this class under `name`, made with T's zero value when
    // there is none.
    static T* getOrMake(const qoString::IString& name)
    {
        qoPersistentDataMap& map = sPreferenceMap();
        qoPersistentDataMap::iterator it = map.find(name);
        if (it != map.end())
            if (Derived* found = dynamic_cast<Derived*>(it.value()))
                return &found->m_value;
        return sCreateWithMap(name, T(), map);
    }

    T m_value;
    T m_default;
};

class qoUserPreferenceBool : public qoUserPreferenceOf<bool, qoUserPreferenceBool>
{
public:
    qoUserPreferenceBool(const qoString::IString& name, bool defaultValue);
    static bool* sCreate(const qoString::IString& name, bool defaultValue, uint32_t group);
    static bool* sGet(const qoString::IString& name);
    static qoString::IString valueText(bool value);

    static const wchar_t* const sm_tag;
    static const wchar_t* const sm_true;
    static const wchar_t* const sm_false;
};

class qoUserPreferenceString : public qoUserPreferenceOf<qoString::IString, qoUserPreferenceString>
{
public:
    qoUserPreferenceString(const qoString::IString& name, const qoString::IString& defaultValue);
    static qoString::IString* sCreate(const qoString::IString& name, const qoString::IString& defaultValue,
                                      uint32_t group);
    static qoString::IString* sGet(const qoString::IString& name);
    static qoString::IString valueText(const qoString::IString& value);

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceUInt : public qoUserPreferenceOf<uint32_t, qoUserPreferenceUInt>
{
public:
    qoUserPreferenceUInt(const qoString::IString& name, uint32_t defaultValue);
    static uint32_t* sCreate(const qoString::IString& name, uint32_t defaultValue, uint32_t group);
    static qoString::IString valueText(uint32_t value);

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceInt : public qoUserPreferenceOf<int32_t, qoUserPreferenceInt>
{
public:
    qoUserPreferenceInt(const qoString::IString& name, int32_t defaultValue);
    static int32_t* sCreate(const qoString::IString& name, int32_t defaultValue, uint32_t group);
    static int32_t* sGet(const qoString::IString& name);
    static qoString::IString valueText(int32_t value);

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceFloat : public qoUserPreferenceOf<float, qoUserPreferenceFloat>
{
public:
    qoUserPreferenceFloat(const qoString::IString& name, float defaultValue);
    static float* sCreate(const qoString::IString& name, float defaultValue);
    static qoString::IString valueText(float value); // six decimals

    static const wchar_t* const sm_tag;
};

// Rect preferences come into being only through the file reader.
class qoUserPreferenceRect : public qoUserPreferenceOf<qoRect, qoUserPreferenceRect>
{
public:
    qoUserPreferenceRect(const qoString::IString& name, const qoRect& defaultValue);
    static qoString::IString valueText(const qoRect& value); // "x,y,width,height"

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceDate : public qoUserPreferenceOf<qoTimeOfDay, qoUserPreferenceDate>
{
public:
    qoUserPreferenceDate(const qoString::IString& name, const qoTimeOfDay& defaultValue);
    static qoTimeOfDay* sCreate(const qoString::IString& name, const qoTimeOfDay& defaultValue, uint32_t group);
    static qoString::IString valueText(const qoTimeOfDay& value); // "2014-05-07:13:05:09"

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceColor : public qoUserPreferenceOf<PaintColor, qoUserPreferenceColor>
{
public:
    qoUserPreferenceColor(const qoString::IString& name, const PaintColor& defaultValue);
    static PaintColor* sCreate(const qoString::IString& name, const PaintColor& defaultValue);
    static qoString::IString valueText(const PaintColor& value); // "r,g,b,a", six decimals each

    static const wchar_t* const sm_tag;
};

class qoUserPreferencePoint : public qoUserPreferenceOf<qoPoint, qoUserPreferencePoint>
{
public:
    qoUserPreferencePoint(const qoString::IString& name, const qoPoint& defaultValue);
    static qoPoint* sCreate(const qoString::IString& name, const qoPoint& defaultValue);
    static qoString::IString valueText(const qoPoint& value); // "x,y"

    static const wchar_t* const sm_tag;
};
