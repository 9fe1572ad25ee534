#pragma once

#include <cstdint>

#include "PaintColor.h"
#include "qoPoint.h"
#include "qoRect.h"
#include "qoTimeOfDay.h"
#include "qoUserPreference.h"

// A user preference holding a value of type T and its default.  The create
// operations return the address of the live value, valid for the life of the
// process, through which callers read and write the setting.
template <class T, class Derived>
class qoUserPreferenceOf : public qoUserPreference
{
public:
    void reset() override { m_value = m_default; }
    const T& value() const { return m_value; }
    const T& defaultValue() const { return m_default; }

    // A preference of this class already under `name` (read from the file or
    // created before) keeps its value and takes the new default; otherwise a new
    // one of group 0 replaces whatever the name held.  A replaced object is not
    // destroyed, since callers may still hold its value address.
    static T* sCreateWithMap(const qoString::IString& name, const T& defaultValue, qoPersistentDataMap& map)
    {
        qoPersistentDataMap::iterator it = map.find(name);
        if (it != map.end())
            if (Derived* found = dynamic_cast<Derived*>(it.value())) {
                found->m_default = defaultValue;
                return &found->m_value;
            }
        Derived* made = new Derived(name, defaultValue);
        map[name] = made;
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
    qoString::IString asString() const override;
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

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
    qoString::IString asString() const override;
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceUInt : public qoUserPreferenceOf<uint32_t, qoUserPreferenceUInt>
{
public:
    qoUserPreferenceUInt(const qoString::IString& name, uint32_t defaultValue);
    static uint32_t* sCreate(const qoString::IString& name, uint32_t defaultValue, uint32_t group);
    qoString::IString asString() const override;
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceInt : public qoUserPreferenceOf<int32_t, qoUserPreferenceInt>
{
public:
    qoUserPreferenceInt(const qoString::IString& name, int32_t defaultValue);
    static int32_t* sCreate(const qoString::IString& name, int32_t defaultValue, uint32_t group);
    static int32_t* sGet(const qoString::IString& name);
    qoString::IString asString() const override;
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceFloat : public qoUserPreferenceOf<float, qoUserPreferenceFloat>
{
public:
    qoUserPreferenceFloat(const qoString::IString& name, float defaultValue);
    static float* sCreate(const qoString::IString& name, float defaultValue);
    qoString::IString asString() const override; // six decimals
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

// Rect preferences come into being only through the file reader.
class qoUserPreferenceRect : public qoUserPreferenceOf<qoRect, qoUserPreferenceRect>
{
public:
    qoUserPreferenceRect(const qoString::IString& name, const qoRect& defaultValue);
    qoString::IString asString() const override; // "x,y,width,height"
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceDate : public qoUserPreferenceOf<qoTimeOfDay, qoUserPreferenceDate>
{
public:
    qoUserPreferenceDate(const qoString::IString& name, const qoTimeOfDay& defaultValue);
    static qoTimeOfDay* sCreate(const qoString::IString& name, const qoTimeOfDay& defaultValue, uint32_t group);
    qoString::IString asString() const override; // "2014-05-07:13:05:09"
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferenceColor : public qoUserPreferenceOf<PaintColor, qoUserPreferenceColor>
{
public:
    qoUserPreferenceColor(const qoString::IString& name, const PaintColor& defaultValue);
    static PaintColor* sCreate(const qoString::IString& name, const PaintColor& defaultValue);
    qoString::IString asString() const override; // "r,g,b,a", six decimals each
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};

class qoUserPreferencePoint : public qoUserPreferenceOf<qoPoint, qoUserPreferencePoint>
{
public:
    qoUserPreferencePoint(const qoString::IString& name, const qoPoint& defaultValue);
    static qoPoint* sCreate(const qoString::IString& name, const qoPoint& defaultValue);
    qoString::IString asString() const override; // "x,y"
    qoString::IString defaultAsString() const override;
    qoString::IString typeName() const override;

    static const wchar_t* const sm_tag;
};
