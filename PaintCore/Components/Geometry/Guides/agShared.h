#pragma once

// Shared ownership of one geometry object.  The guide tools hand their spline
// to the stroke engine, and the engine keeps the curve it makes of it, in
// counted holders: the object lives while any holder does and is deleted
// exactly once, with ag_delete between the lock hooks, when the last one goes.
// Counts are plain ints: a holder crosses threads only while the other side
// waits.

#include "qoReference.h"
#include "qoReferenceCount.h"

#include "agCurve.h"
#include "agObject.h"
#include "agSpline.h"

namespace qoAG {

// Owns one object (or none).
class AGShared : public qo::ReferenceCount
{
public:
    explicit AGShared(ag_ob* ob) : m_object(ob) {}
    ~AGShared() override;
    AGShared(const AGShared&) = delete;
    AGShared& operator=(const AGShared&) = delete;

    ag_ob* object() const { return m_object; }

private:
    ag_ob* m_object;
};

// A counted reference to the AGShared of an object of type T.  Made from a
// pointer, the handle takes the object over: pass one nobody else holds (just
// built, or a copy).  A handle made from null is empty and gives null.
template <class T>
class AGSharedHandle
{
public:
    AGSharedHandle() = default;
    explicit AGSharedHandle(T* object) : m_shared(object ? new AGShared(object) : nullptr) {}

    T* get() const { return m_shared ? static_cast<T*>(m_shared->object()) : nullptr; }
    bool isNull() const { return !m_shared; }

private:
    qo::Reference<AGShared> m_shared;
};

} // namespace qoAG

// A counted holder of a handle, passed around in qo::Reference (made with count
// 0); copies of a holder share its object.
template <class P, class H>
class AgObjectRef : public qo::ReferenceCount
{
public:
    AgObjectRef() = default;
    explicit AgObjectRef(const H& handle) : m_handle(handle) {}

    // The object, or null for an empty handle.
    P object() const { return m_handle.get(); }
    const H& handle() const { return m_handle; }

private:
    H m_handle;
};

using AgSplineRef = AgObjectRef<ag_spline*, qoAG::AGSharedHandle<ag_spline>>;
using AgCurveRef = AgObjectRef<ag_curve*, qoAG::AGSharedHandle<ag_curve>>;
