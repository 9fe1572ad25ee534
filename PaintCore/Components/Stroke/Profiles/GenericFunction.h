#pragma once

#include "Resource.h"
#include "qoReference.h"

// The process-wide counters from which falloff classes take their class ids.
// Valid ids count up from 0; invalid ones, given to destroyed objects and to
// classes at exit, count down from -1, so that no two of them are ever equal.
struct GenericFunctionID
{
    static int last_id_;
    static int last_invalid_id_;

    static int fresh_invalid_id() { return --last_invalid_id_; }
};

// The id of one concrete falloff class: taken when the class is first used,
// replaced by a fresh invalid id when the process ends.
class GenericFunctionClassID
{
public:
    GenericFunctionClassID() : m_id(GenericFunctionID::last_id_++) {}
    ~GenericFunctionClassID() { m_id = GenericFunctionID::fresh_invalid_id(); }
    int id() const { return m_id; }

private:
    int m_id;
};

// A radial falloff: a function of the distance from the stamp centre, 0 at the
// centre and 1 at the rim.  Objects of different classes never compare equal,
// and neither does an object that has been destroyed.
class GenericFunction : public Resource
{
public:
    virtual float operator()(float x) const = 0;
    // The same, evaluated in float.
    virtual float operator()(double x) const;
    // A new equal object.
    virtual qo::Reference<GenericFunction> copy() const = 0;
    virtual bool operator==(const GenericFunction& other) const = 0;
    virtual bool operator!=(const GenericFunction& other) const;
    virtual bool is_solid() const;

    int classId() const { return m_classId; }

protected:
    explicit GenericFunction(int classId) : m_classId(classId) {}
    GenericFunction(const GenericFunction&) = default;
    ~GenericFunction() override;

    bool sameClass(const GenericFunction& other) const { return m_classId == other.m_classId; }

private:
    int m_classId;
};
