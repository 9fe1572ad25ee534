/*
 * Checks that qo::Reference keeps the count in qo::ReferenceCount equal to the number of owners
 * and deletes the object when the last one lets go. Probe adds one to a counter of the test when
 * it is destroyed, which tells an object still alive from one deleted once or twice.
 */
#include "qoReference.h"
#include "qoReferenceCount.h"

#include <gtest/gtest.h>

namespace {

struct Probe : qo::ReferenceCount
{
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }
    int* m_deaths;
};

struct Derived : Probe
{
    using Probe::Probe;
};

// Holds a reference to another object: releasing the holder can release the
// only count on the other one.
struct Holder : qo::ReferenceCount
{
    qo::Reference<Holder> next;
};

TEST(Reference, CopiesAndReleasesBalanceTheCount)
{
    int deaths = 0;
    Probe* p = new Probe(&deaths);
    qo::Reference<Probe> a(p);
    EXPECT_EQ(p->refCount(), 1);
    {
        qo::Reference<Probe> b(a);
        qo::Reference<Probe> c;
        c = b;
        // The owners are a, b and c. The move below hands c's count over, so the total stays at 3.
        EXPECT_EQ(p->refCount(), 3);
        qo::Reference<Probe> moved(std::move(c));
        EXPECT_TRUE(c.isNull());
        EXPECT_EQ(p->refCount(), 3);
    }
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(deaths, 0);
    a = a;
    EXPECT_EQ(deaths, 0) << "self-assignment keeps the only count";
    a = a.get();
    EXPECT_EQ(deaths, 0);
    a.reset();
    EXPECT_EQ(deaths, 1);
    a.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Reference, ManualOwnerKeepsObjectAcrossReferences)
{
    int deaths = 0;
    Probe* p = new Probe(&deaths);
    // The count goes from 0 to 1 here, to 2 inside the block and back to 1, so the reference going
    // away deletes nothing.
    p->ref(); // the creator's own count
    { qo::Reference<Probe> r(p); }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->refCount(), 1);
    p->unref();
    EXPECT_EQ(deaths, 1);
}

TEST(Reference, AssignmentTakesNewCountBeforeDroppingOld)
{
    Holder* first = new Holder;
    Holder* second = new Holder;
    qo::Reference<Holder> r(first);
    first->next = second; // second lives only through first
    // The count of second rises from 1 to 2, then deleting first releases its next and brings it
    // back to 1.
    r = first->next;      // dropping first must not destroy second first
    EXPECT_EQ(r.get(), second);
    EXPECT_EQ(second->refCount(), 1);
}

TEST(Reference, ConvertsToBaseAndComparesByPointer)
{
    int deaths = 0;
    qo::Reference<Derived> d(new Derived(&deaths));
    qo::Reference<Probe> base(d);
    EXPECT_EQ(d->refCount(), 2);
    EXPECT_TRUE(base == d);
    EXPECT_FALSE(base != d);
    qo::Reference<Probe> other(new Probe(&deaths));
    // The order of the addresses is unknown, but exactly one of the two comparisons must hold.
    EXPECT_NE(base < other, other < base);
    EXPECT_TRUE(qo::Reference<Probe>() == nullptr);
    d.reset();
    base.reset();
    other = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(ReferenceCount, CopiesStartUncounted)
{
    int deaths = 0;
    qo::Reference<Probe> a(new Probe(&deaths));
    // Lives on the stack with a count of 0, so no Reference may ever own it.
    Probe copy(*a);
    EXPECT_EQ(copy.refCount(), 0);
    copy = *a;
    EXPECT_EQ(copy.refCount(), 0);
    *a = copy;
    EXPECT_EQ(a->refCount(), 1) << "assignment keeps the owners";
}

} // namespace
