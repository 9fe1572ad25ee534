/*
 * Checks the life of a reference-counted Resource: when it is destroyed, that cleanup() runs
 * before the destructor, and how ids are given out. A new object has count 0 and belongs to its
 * creator, whose single unref() destroys it. Probe writes both events into a log owned by the
 * test, because the object itself cannot be asked once it is gone.
 */
#include "Resource.h"

#include "qoReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records its clean-up and its destruction into a log that outlives it.
class Probe : public Resource
{
public:
    explicit Probe(Log& log) : m_log(log) {}
    ~Probe() override { m_log.push_back("destroyed"); }
    void cleanup() override { m_log.push_back("cleanup"); }

private:
    Log& m_log;
};

enum class Op { Ref, Unref, UnrefDeferred, AddRef, ReleaseRef };

// Takes a const pointer: counting has to work on const resources too.
void apply(const Resource* r, Op op)
{
    switch (op) {
    case Op::Ref: r->ref(); break;
    case Op::Unref: r->unref(); break;
    case Op::UnrefDeferred: r->unref_deferred(); break;
    case Op::AddRef: r->add_ref(); break;
    case Op::ReleaseRef: r->release_ref(); break;
    }
}

TEST(Resource, CountsAndDestruction)
{
    struct Case {
        const char* name;
        std::vector<Op> ops;
        bool destroyed;
        int count;   // when still alive
    };
    const Case cases[] = {
        {"unref at count 0 destroys the creator's object", {Op::Unref}, true, 0},
        {"release from 1 to 0 destroys", {Op::Ref, Op::Unref}, true, 0},
        {"two refs and one unref keep it", {Op::Ref, Op::Ref, Op::Unref}, false, 1},
        {"deferred release at count 1 destroys at once", {Op::Ref, Op::UnrefDeferred}, true, 0},
        {"deferred release at count 2 only counts down", {Op::Ref, Op::Ref, Op::UnrefDeferred}, false, 1},
        {"forwarders count like ref and unref", {Op::AddRef, Op::AddRef, Op::ReleaseRef}, false, 1},
        {"forwarded release to 0 destroys", {Op::AddRef, Op::ReleaseRef}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Probe* probe = new Probe(log);
        for (Op op : c.ops)
            apply(probe, op);
        // If destruction is expected, probe is dangling here and only the log may be read.
        if (c.destroyed) {
            EXPECT_EQ(log, (Log{"cleanup", "destroyed"}));
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(probe->ref_count(), c.count);
            // Drops the remaining references one by one; the destructor's log entry ends the loop,
            // so probe is not touched after its destruction.
            while (log.empty())
                probe->unref();
            EXPECT_EQ(log, (Log{"cleanup", "destroyed"}));
        }
    }
}

TEST(Resource, HeldByReferenceIsDestroyedOnceWithTheLastHolder)
{
    Log log;
    {
        // The reference raises the count from 0 to 1 and its copy to 2. reset() takes it back to
        // 1, and the end of the scope destroys the object.
        qo::Reference<Probe> first(new Probe(log));
        qo::Reference<Probe> second = first;
        EXPECT_EQ(first->ref_count(), 2);
        first.reset();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(second->ref_count(), 1);
    }
    EXPECT_EQ(log, (Log{"cleanup", "destroyed"}));
}

TEST(Resource, FirstResourceOfTheProcessHasIdOne)
{
    // A fresh process, so that no other resource was made before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Resource* first = new Resource;
            Resource* second = new Resource;
            const bool ok = first->ResourceID() == 1 && second->ResourceID() == 2;
            first->unref();
            second->unref();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Resource, IdsAreUniqueAndNeverReused)
{
    // The counter holds the last id given out. Comparing with it keeps the test independent of how
    // many resources earlier tests made.
    const int before = Resource::IDCounter_;
    Resource* a = new Resource;
    const int idA = a->ResourceID();
    EXPECT_EQ(idA, before + 1);
    a->unref();

    // The first object is gone and its memory may be used again, but its id may not.
    Resource* b = new Resource;
    EXPECT_EQ(b->ResourceID(), idA + 1);

    // A copy is a resource of its own: new id, no references of the original.
    b->ref();
    Resource* copy = new Resource(*b);
    EXPECT_EQ(copy->ResourceID(), idA + 2);
    EXPECT_EQ(copy->ref_count(), 0);

    // Assignment keeps the target's identity and owners.
    *copy = *b;
    EXPECT_EQ(copy->ResourceID(), idA + 2);
    EXPECT_EQ(copy->ref_count(), 0);

    copy->unref();
    b->unref();   // 1 -> 0: gone
}

} // namespace
