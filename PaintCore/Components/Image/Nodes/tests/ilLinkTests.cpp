/*
 * Exercises the lazy update graph that ilLink objects form: a change marks descendants pending,
 * and a later read resets the pending links from the top down. ProbeLink stands in as a concrete
 * link that counts its resets and change notices and can log its name to a shared journal, so the
 * tests can compare both how often and in what order resets ran. The parent slots carry the
 * reference counts, so the later tests follow those counts through linking, re-pointing and
 * deletion. The last test checks lookup by position in ilIndexableList.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ilIndexableList.h"
#include "ilLink.h"

namespace {

// Records what the lazy machinery does to it.  The test holds one count, so that
// a probe on the stack is never deleted by a release.
class ProbeLink : public ilLink {
public:
    explicit ProbeLink(std::vector<std::string>* journal = nullptr, const char* name = "", bool* destroyed = nullptr)
        : m_journal(journal), m_name(name), m_destroyed(destroyed)
    {
        // setAltered refuses bits outside this mask, so the two attributes the tests send must be
        // added here; ilAttrWidth is left out and serves as the refused bit.
        m_allowed |= ilAttrType | ilAttrFill;
        // The count expected of a probe is therefore one plus the number of parent slots holding
        // it.
        ref();
    }
    ~ProbeLink() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    // Neither calls the base nor touches the pending mask. The tests still expect a zero mask
    // after resetCheck, so clearing it is not the job of an override.
    void reset() override
    {
        ++m_resets;
        if (m_journal)
            m_journal->push_back(m_name);
    }
    void alterAction() override { ++m_alterActions; }

    int m_resets = 0;
    int m_alterActions = 0;

private:
    std::vector<std::string>* m_journal;
    const char* m_name;
    bool* m_destroyed;
};

// parent -> child -> grandchild, all clean.
class LinkChain : public ::testing::Test {
protected:
    // New links start out pending, so one read at the bottom is needed to bring the whole chain up
    // to date. The journal and counters are cleared last because linking and that first reset have
    // already added to them.
    void SetUp() override
    {
        child.setParent(&parent, 0);
        grandchild.setParent(&child, 0);
        grandchild.resetCheck();
        journal.clear();
        parent.m_resets = child.m_resets = grandchild.m_resets = 0;
        parent.m_alterActions = child.m_alterActions = grandchild.m_alterActions = 0;
    }
    // Empties the slots while all three probes are still alive, which brings each count back to
    // the one the probe took itself.
    void TearDown() override
    {
        grandchild.removeParent(&child);
        child.removeParent(&parent);
    }

    // Declared before the probes that point to it, so it is built first and destroyed last.
    std::vector<std::string> journal;
    ProbeLink parent{&journal, "parent"};
    ProbeLink child{&journal, "child"};
    ProbeLink grandchild{&journal, "grandchild"};
};

TEST_F(LinkChain, ChangesReachDescendantsOncePerPendingPeriod)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> alterations; // applied to the parent in turn
        bool parentPending, childPending, grandchildPending;
        int childAlterActions;
    };
    // After one change the child is already pending, so a second change before the next read must
    // not notify it again: the count stays 1. The two quiet changes show that this holds even when
    // the parent itself stays clean.
    const Case cases[] = {
        {"one change", {ilAttrType}, true, true, true, 1},
        {"two changes before a read tell once", {ilAttrType, ilAttrFill}, true, true, true, 1},
        {"quiet change leaves the parent clean", {ilAttrDontMarkPending}, false, true, true, 1},
        {"two quiet changes on a clean parent", {ilAttrDontMarkPending, ilAttrDontMarkPending}, false, true, true, 1},
        {"no-tell change stays local", {ilAttrType | ilAttrDontTellChildren}, true, false, false, 0},
        {"no bits records nothing", {0}, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t bits : c.alterations)
            EXPECT_EQ(ilOKAY, parent.setAltered(bits));
        EXPECT_EQ(c.parentPending, parent.getPendingMask() != 0);
        EXPECT_EQ(c.childPending, child.getPendingMask() != 0);
        EXPECT_EQ(c.grandchildPending, grandchild.getPendingMask() != 0);
        EXPECT_EQ(c.childAlterActions, child.m_alterActions);

        // Reading the grandchild brings every pending ancestor up to date first;
        // a link that was never told is not reset.
        journal.clear();
        grandchild.resetCheck();
        std::vector<std::string> expected;
        if (c.grandchildPending) {
            if (c.parentPending)
                expected.push_back("parent");
            expected.push_back("child");
            expected.push_back("grandchild");
        }
        EXPECT_EQ(expected, journal);
        // The grandchild's read does not reach the parent in the no-tell row, where the parent
        // alone is pending. This reset leaves the chain clean for the next row, since all rows
        // share one fixture.
        parent.resetCheck();
        EXPECT_EQ(0u, parent.getPendingMask());
        EXPECT_EQ(0u, child.getPendingMask());
        EXPECT_EQ(0u, grandchild.getPendingMask());
        child.m_alterActions = 0;
    }
}

TEST_F(LinkChain, ReadAfterResetTellsChildrenAgain)
{
    parent.setAltered(ilAttrType);
    grandchild.resetCheck();
    parent.setAltered(ilAttrType);
    EXPECT_NE(0u, grandchild.getPendingMask());
    // Asking for the depth also brings the chain up to date. That gives the parent its second
    // reset, so the pending mask has to be checked before this line.
    EXPECT_EQ(2, grandchild.getLinkDepth());
    EXPECT_EQ(2, parent.m_resets);
}

TEST_F(LinkChain, DiamondDescendantResetsOnce)
{
    ProbeLink sibling(&journal, "sibling");
    sibling.setParent(&parent, 0);
    grandchild.setParent(&sibling, 1);
    grandchild.resetCheck();
    journal.clear();
    grandchild.m_alterActions = 0;

    parent.setAltered(ilAttrFill);
    // The change arrives by way of child and sibling, but the second arrival finds the grandchild
    // already pending and does not notify it again.
    EXPECT_EQ(1, grandchild.m_alterActions);
    grandchild.resetCheck();
    EXPECT_EQ((std::vector<std::string>{"parent", "child", "sibling", "grandchild"}), journal);
    // The sibling is a local and dies before TearDown runs, so both of its links must be undone
    // here.
    grandchild.removeParent(&sibling);
    sibling.removeParent(&parent);
}

TEST(ilLink, SetAlteredChecksTheAllowedMask)
{
    struct Case {
        const char* name;
        uint32_t bits;
        ilStatus expected;
        uint32_t setMask;
    };
    // One forbidden bit refuses the whole call: ilAttrType with ilAttrWidth records nothing, not
    // even the allowed type bit.
    const Case cases[] = {
        {"contents", ilAttrContents, ilOKAY, ilAttrContents},
        {"always allowed bit", ilAttrAnything, ilOKAY, ilAttrAnything},
        {"not allowed on a plain link", ilAttrWidth, ilNOT_ALLOWED, 0},
        {"allowed and not allowed together", ilAttrType | ilAttrWidth, ilNOT_ALLOWED, 0},
        {"modifier alone records contents", ilAttrDontTellChildren, ilOKAY, ilAttrContents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLink link;
        EXPECT_EQ(c.expected, link.setAltered(c.bits));
        EXPECT_EQ(c.setMask, link.getSetMask());
    }
}

TEST(ilLink, NewLinkResetsOnFirstReadOnly)
{
    ProbeLink link;
    EXPECT_NE(0u, link.getPendingMask());
    link.resetCheck();
    link.resetCheck();
    EXPECT_EQ(1, link.m_resets);
    EXPECT_EQ(0, link.getLinkDepth());
}

TEST(ilLink, ParentSlots)
{
    ProbeLink child, a, b;
    child.resetCheck();
    EXPECT_EQ(-1, child.getMaxIndex());
    EXPECT_EQ(ilOKAY, child.setParent(&a, 2));
    EXPECT_EQ(ilOKAY, child.setParent(&b, 0));
    EXPECT_EQ(2, child.getMaxIndex());
    EXPECT_EQ(&a, child.getParent(2));
    EXPECT_EQ(&b, child.getParent(0));
    EXPECT_EQ(nullptr, child.getParent(1));
    EXPECT_EQ(1, a.getNumChildren());
    EXPECT_EQ(2, a.getRefCount());

    // Setting the same parent again changes nothing.
    child.resetCheck();
    EXPECT_EQ(ilOKAY, child.setParent(&a, 2));
    EXPECT_EQ(0u, child.getPendingMask());
    EXPECT_EQ(2, a.getRefCount());

    // Re-pointing a slot moves the count and the back-link.
    EXPECT_EQ(ilOKAY, child.setParent(&b, 2));
    EXPECT_EQ(1, a.getRefCount());
    EXPECT_EQ(0, a.getNumChildren());
    // One count is b's own and two come from slots 0 and 2, so it takes two removals to let go of
    // b.
    EXPECT_EQ(3, b.getRefCount());

    EXPECT_EQ(ilNO_SUCH_INPUT, child.removeParent(&a));
    EXPECT_EQ(ilOKAY, child.removeParent(&b));
    EXPECT_EQ(&b, child.getParent(0)) << "only the first slot holding b goes";
    EXPECT_EQ(ilOKAY, child.removeParent(&b));
    EXPECT_EQ(-1, child.getMaxIndex());
    EXPECT_EQ(1, b.getRefCount());
}

TEST(ilLink, LastReleaseDeletesAndCascadesUpTheGraph)
{
    bool parentGone = false, childGone = false, sharedGone = false;
    ProbeLink* shared = new ProbeLink(nullptr, "", &sharedGone);
    ProbeLink* parent = new ProbeLink(nullptr, "", &parentGone);
    ProbeLink* child = new ProbeLink(nullptr, "", &childGone);
    ProbeLink keeper;
    parent->setParent(shared, 0);
    keeper.setParent(shared, 0);
    child->setParent(parent, 0);
    shared->unref();
    parent->unref();

    // The child's count drops from 1 to 0, which deletes it and releases its slot on parent.
    // Parent then also reaches 0 and releases shared, whose count falls from 2 to the 1 held by
    // keeper.
    child->unref();
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(parentGone);
    EXPECT_FALSE(sharedGone) << "still held by keeper";
    EXPECT_EQ(1, shared->getRefCount());
    EXPECT_EQ(1, shared->getNumChildren());
    keeper.removeParent(shared);
    EXPECT_TRUE(sharedGone);
}

TEST(ilLink, RepointingKeepsParentInUseElsewhere)
{
    bool gone = false;
    ProbeLink* parent = new ProbeLink(nullptr, "", &gone);
    ProbeLink child;
    child.setParent(parent, 0);
    parent->unref();
    // A parent held by two slots survives the release of one of them.
    child.setParent(parent, 1);
    // A null parent empties the slot and gives back its count, here from 2 to 1.
    child.setParent(nullptr, 0);
    EXPECT_FALSE(gone);
    EXPECT_EQ(1, parent->getRefCount());
    child.removeParent(parent);
    EXPECT_TRUE(gone);
}

TEST(ilLink, RepointingToTheOldParentsOwnInputKeepsIt)
{
    // child -> a -> b, and a holds the only count on b: pointing child's slot at b
    // releases a (and a's count on b) only after b is counted for child.
    bool aGone = false, bGone = false;
    ProbeLink* a = new ProbeLink(nullptr, "", &aGone);
    ProbeLink* b = new ProbeLink(nullptr, "", &bGone);
    ProbeLink child;
    a->setParent(b, 0);
    b->unref();
    child.setParent(a, 0);
    a->unref();

    // The count on b goes from 1 to 2 for child's slot, then back to 1 when a is deleted. In the
    // opposite order it would touch 0 and b would be gone before it was linked.
    EXPECT_EQ(ilOKAY, child.setParent(b, 0));
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(bGone);
    EXPECT_EQ(1, b->getRefCount());
    EXPECT_EQ(1, b->getNumChildren());
    child.removeParent(b);
    EXPECT_TRUE(bGone);
}

TEST(ilIndexableList, FindLinkByPositionInAnyOrder)
{
    ilIndexableList list;
    std::vector<ilLinkItem*> items;
    for (int k = 0; k < 9; ++k) {
        items.push_back(new ilLinkItem);
        items.back()->m_index = k;
        list.append(items.back());
    }
    struct Case {
        const char* name;
        std::vector<int> lookups;
    };
    const Case cases[] = {
        {"ascending", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"descending", {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"jumps", {4, 1, 7, 2, 6, 6, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.lookups)
            EXPECT_EQ(items[i], list.findLink(i)) << "position " << i;
    }
    EXPECT_EQ(nullptr, list.findLink(-1));
    EXPECT_EQ(nullptr, list.findLink(9));

    // Unlinking invalidates the cursor; lookups stay right.
    list.findLink(4);
    // Unlinking does not free the item, so the test deletes it. Later items move down one position
    // while m_index keeps its old value: items[4] is now found at 3, and a stale cursor would
    // still return it for 4.
    list.unlink(items[3]);
    delete items[3];
    EXPECT_EQ(8, list.count());
    EXPECT_EQ(items[4], list.findLink(3));
    EXPECT_EQ(items[5], list.findLink(4));
    EXPECT_EQ(items[2], list.findLink(2));
}

} // namespace
