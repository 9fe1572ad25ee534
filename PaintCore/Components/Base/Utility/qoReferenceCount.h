#pragma once

namespace qo {

// Intrusive count of a shared object.  An object starts at 0, owned by its
// creator; holders (usually qo::Reference) raise and lower the count, and the
// release that brings it from 1 to 0 deletes the object.  Not atomic: an object
// is counted on one thread at a time.
class ReferenceCount
{
public:
    ReferenceCount() : m_referenceCount(0) {}
    // A copy is a new object with owners of its own.
    ReferenceCount(const ReferenceCount&) : m_referenceCount(0) {}
    ReferenceCount& operator=(const ReferenceCount&) { return *this; }
    virtual ~ReferenceCount();

    void ref() const { ++m_referenceCount; }
    void unref() const;
    int refCount() const { return m_referenceCount; }

private:
    mutable int m_referenceCount;
};

} // namespace qo
