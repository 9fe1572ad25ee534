/*
 * Keeps the groups in a list from oldest to newest, with m_cursor between the done groups and
 * those waiting for redo; at the end of the list, nothing waits. Undo walks the cursor back and
 * redo walks it forward, over a step made of a head group and the dynamic groups after it. Opening
 * a group drops the waiting ones, applies the limits and appends. Groups leave the list by being
 * deleted: their destructor signals unregisterGroup(), which erases the entry and repairs the
 * cursor, so loops that delete must not hold iterators across a deletion. A group that fails to
 * undo or redo costs the whole history.
 */
#include "qoUndoManagerImpl.h"

#include "qoRTBFunction.h"
#include "qoUndoGroupImpl.h"
#include "qoUndoReport.h"
#include "qoVector.h"

namespace qoUndo {

ManagerImpl::~ManagerImpl()
{
    // Must happen here, while the list and the signals still exist, because each dying group calls
    // back into the manager.
    clearAllGroups();
}

void ManagerImpl::reportQueue(bool undo)
{
    // Without a report stream, the sum over all groups is not computed.
    if (!qoUndoReportFile.getStream())
        return;
    const unsigned long long bytes = totalBytesUsed();
    if (undo)
        qoUndoReport("- qoUndo::Manager: undoIt() - %d groups, %llu bytes used\n", m_groups.size(), bytes);
    else
        qoUndoReport("+ qoUndo::Manager: doIt() - %d groups, %llu bytes used\n", m_groups.size(), bytes);
}

bool ManagerImpl::undoIt(bool* refresh)
{
    reportQueue(true);
    if (!undoAvailable()) {
        qoUndoReport("- qoUndo::Manager: undoIt() - at beginning of queue.\n");
        // Sent although nothing changed, so listeners hear of every undo request that ends here.
        sendSigChanged();
        return true;
    }
    m_active = true;
    sigActive.send(true);

    const GroupList::iterator start = m_cursor;
    // A command-step group at the cursor that is partly redone undoes itself.
    bool partly = m_cursor != m_groups.end() && (*m_cursor)->getCurrentCommandIndex() >= 0;
    bool result = true;
    int undone = 0;
    // Example: with A, B (dynamic) and C (dynamic) all done, the loop undoes C, B and then A,
    // where it stops because A is not dynamic; the cursor ends at A. Stepping back is possible on
    // entry because undoAvailable() returns true at the beginning of the list only for a group
    // that is partly redone.
    for (;;) {
        if (!partly)
            --m_cursor;
        partly = false;
        Group* group = *m_cursor;
        const int before = group->getCurrentCommandIndex();
        // A failure clears the list, which invalidates start and group; neither may be used after
        // it.
        if (!group->undoIt(refresh)) {
            result = false;
            if (!m_groups.empty())
                currentGroupIsInvalid();
            break;
        }
        // The index drops by one for each command passed, so going from 4 to -1 adds 5.
        undone += before - group->getCurrentCommandIndex();
        if (group->getCurrentCommandIndex() >= 0 || m_cursor == m_groups.begin() ||
            !group->isGroupDynamic())
            break;
    }

    sigActive.send(false);
    m_active = false;
    // Only a step that moved the cursor may be skipped, or an unchanged
    // history would be tried forever.
    if (result && undone == 0 && m_cursor != start) {
        qoUndoReport("- qoUndo::Manager: undoIt() - empty group, undoing again.\n");
        // The retry sends its own pair of sigActive signals, while sigChanged is sent once, by the
        // last call. It ends because each retry starts further back in the list.
        return undoIt(refresh);
    }
    sendSigChanged();
    return result;
}

bool ManagerImpl::doIt(bool* refresh)
{
    reportQueue(false);
    if (m_cursor == m_groups.end()) {
        qoUndoReport("+ qoUndo::Manager: doIt() - at end of queue.\n");
        sendSigChanged();
        return true;
    }
    m_active = true;
    sigActive.send(true);

    const GroupList::iterator start = m_cursor;
    bool result = true;
    int done = 0;
    // Example: with A, B (dynamic) and C waiting, the loop redoes A and B and stops with the
    // cursor at C, the head of the next step.
    for (;;) {
        Group* group = *m_cursor;
        const int before = group->getCurrentCommandIndex();
        if (!group->doIt(refresh)) {
            result = false;
            if (!m_groups.empty())
                currentGroupIsInvalid();
            break;
        }
        const int after = group->getCurrentCommandIndex();
        // An index going from -1 to 1 counts 2 commands; an empty group stays at -1, counts 0 and
        // is passed over.
        done += after - before;
        // Command step: the group stays at the cursor while commands remain undone.
        if (after >= 0 && after < group->getNumCommands() - 1)
            break;
        ++m_cursor;
        if (m_cursor == m_groups.end() || !(*m_cursor)->isGroupDynamic())
            break;
    }

    sigActive.send(false);
    m_active = false;
    if (result && done == 0 && m_cursor != start) {
        qoUndoReport("+ qoUndo::Manager: doIt() - empty group, doing again.\n");
        return doIt(refresh);
    }
    sendSigChanged();
    return result;
}

// The failed group is not rolled back, and the groups on both sides of the cursor go with it.
void ManagerImpl::currentGroupIsInvalid()
{
    qoUndoReport("qoUndo::Manager: currentGroupIsInvalid()\n");
    clearAllGroups();
}

Group* ManagerImpl::newGroup(char const* name, bool dynamic, bool preview)
{
    if (m_groupLimit < 0 || !name)
        return nullptr;
    qoUndoReport("--------------------------------------------------------\n");
    qoUndoReport("qoUndo::newGroup (%s, dynamic = %d)\n", name, dynamic ? 1 : 0);
    // The order matters: only when the undone groups are gone is the last group in the list the
    // one recorded before this one, and the limits are applied last so that they count just what
    // is kept.
    pruneUndoneGroups();
    pruneTrailingInvalidGroups();
    if (!m_groups.empty())
        m_groups.back()->validate();
    respectLimits(true);

    GroupImpl* group = new GroupImpl(this, name);
    group->setGroupDynamic(dynamic);
    group->setAsPreview(preview);
    // This connection is what takes the group out of the list when it is deleted; without it the
    // loops that delete until the list is empty would not end.
    group->sigDestroyed.addCallback(
        new qoRTB::FunctionArgMember<Group*, ManagerImpl>(this, &ManagerImpl::unregisterGroup), m_client);
    m_groups.append(group);
    // The new group counts as done even while it is empty, so the next undo starts with it.
    m_cursor = m_groups.end();
    sendSigChanged();
    return group;
}

void ManagerImpl::pruneUndoneGroups()
{
    if (m_cursor == m_groups.end())
        return;
    qoUndoReport("qoUndo::Manager: pruneUndoneGroups()\n");
    // Collected first, because each deletion erases an entry from the list being walked.
    qo::vector<Group*> undone;
    for (GroupList::iterator it = m_cursor; it != m_groups.end(); ++it)
        undone.append(*it);
    // With the cursor at the end, unregisterGroup() has no cursor to repair during the deletions.
    m_cursor = m_groups.end();
    for (Group* group : undone)
        delete group;
    sendSigChanged();
}

void ManagerImpl::pruneTrailingInvalidGroups()
{
    bool pruned = false;
    // Works back from the newest group and stops at the first that is valid or not freeable;
    // invalid groups further back stay.
    while (!m_groups.empty() && !m_groups.back()->isValid() && m_groups.back()->isGroupFreeable()) {
        if (!pruned)
            qoUndoReport("qoUndo::Manager: pruneTrailingInvalidGroups()\n");
        pruned = true;
        delete m_groups.back();
    }
    m_cursor = m_groups.end();
    if (pruned && m_groups.empty())
        sendSigChanged();
}

// Both limits remove whole steps from the oldest end and give up at an oldest group that is not
// freeable, even if the history is still too large. Callers come with the cursor at the end, where
// it is left.
void ManagerImpl::respectLimits(bool reserve)
{
    if (m_groupLimit != 0) {
        // Example: a limit of 3 with reserve keeps 2 steps, so that the new group makes 3. A
        // negative limit is below any count and empties the history as far as its groups are
        // freeable.
        const int allowed = m_groupLimit - (reserve ? 1 : 0);
        std::uint64_t freed = 0;
        while (!m_groups.empty() && getNumGroups(true) > allowed) {
            if (!deleteOldestStep(&freed))
                break;
            sendSigChanged();
        }
    }
    if (m_memoryLimit > 0) {
        const std::uint64_t limit = static_cast<std::uint64_t>(m_memoryLimit);
        std::uint64_t used = totalBytesUsed();
        // Example: with a limit of 10,000,000, steps of 4, 5 and 3 million lose the oldest and
        // stay at 8 million. A single step above the limit is deleted too, which leaves the
        // history empty.
        while (!m_groups.empty() && used > limit) {
            std::uint64_t freed = 0;
            if (!deleteOldestStep(&freed))
                break;
            used -= freed;
            sendSigChanged();
        }
    }
    m_cursor = m_groups.end();
}

// Adds to *freed without resetting it, so the caller must start it at 0.
bool ManagerImpl::deleteOldestStep(std::uint64_t* freed)
{
    Group* oldest = m_groups.front();
    if (!oldest->isGroupFreeable())
        return false;
    qo::vector<Group*> step;
    step.append(oldest);
    // The dynamic groups after a step's head belong to that step.
    if (!oldest->isGroupDynamic()) {
        GroupList::iterator it = m_groups.begin();
        // A dynamic group that is not freeable ends the step here; it then becomes the oldest
        // group and stops further pruning.
        for (++it; it != m_groups.end() && (*it)->isGroupDynamic() && (*it)->isGroupFreeable(); ++it)
            step.append(*it);
    }
    // Moved first, or unregisterGroup() would pass the cursor from one group of the step to the
    // next while they are deleted.
    if (m_cursor != m_groups.end()) {
        for (Group* group : step)
            if (*m_cursor == group)
                m_cursor = m_groups.end();
    }
    // The size has to be read before the deletion that frees the commands.
    for (Group* group : step) {
        *freed += group->getNumBytesUsed();
        delete group;
    }
    return true;
}

std::uint64_t ManagerImpl::totalBytesUsed()
{
    std::uint64_t total = 0;
    for (Group* group : m_groups)
        total += group->getNumBytesUsed();
    return total;
}

Group* ManagerImpl::getGroup(int n)
{
    if (n >= 0) {
        if (n >= m_groups.size())
            return nullptr;
        GroupList::iterator it = m_groups.begin();
        while (n-- > 0)
            ++it;
        return *it;
    }
    // With 3 groups, -1 takes one step back from the end to the newest, -3 reaches the oldest, and
    // -4 gives null.
    if (-n > m_groups.size())
        return nullptr;
    GroupList::iterator it = m_groups.end();
    while (n++ < 0)
        --it;
    return *it;
}

Group* ManagerImpl::getCurrentGroup()
{
    return m_cursor == m_groups.end() ? nullptr : *m_cursor;
}

int ManagerImpl::getNumGroups(bool steps)
{
    if (!steps)
        return m_groups.size();
    int count = 0;
    // The oldest group counts even when dynamic, since the head of its step may already be
    // deleted: A, B (dynamic) and C make 2.
    for (GroupList::iterator it = m_groups.begin(); it != m_groups.end(); ++it)
        if (it == m_groups.begin() || !(*it)->isGroupDynamic())
            ++count;
    return count;
}

bool ManagerImpl::undoAvailable()
{
    if (m_groups.empty())
        return false;
    // Here only a preview group that has some commands done leaves anything to undo.
    if (m_cursor == m_groups.begin()) {
        Group* oldest = m_groups.front();
        return oldest->isPreview() && oldest->getCurrentCommandIndex() != -1;
    }
    // A preview group with nothing done blocks undo.
    Group* group = m_cursor == m_groups.end() ? m_groups.back() : *m_cursor;
    return !group->isPreview() || group->getCurrentCommandIndex() != -1;
}

bool ManagerImpl::doAvailable()
{
    if (m_cursor == m_groups.end())
        return false;
    Group* group = *m_cursor;
    GroupList::iterator next = m_cursor;
    ++next;
    // A later group is enough, even if the one at the cursor is empty; otherwise undone commands
    // are needed: index 1 of 3 commands gives 1 < 2, an empty group -1 < -1, which is false.
    if (next != m_groups.end() && !group->isPreview())
        return true;
    return group->getCurrentCommandIndex() < group->getNumCommands() - 1;
}

Group* ManagerImpl::findGroupWithID(int id)
{
    for (Group* group : m_groups)
        if (group->getID() == id)
            return group;
    return nullptr;
}

// Walks back over the same step undoIt() would take, and relies on IDs rising from oldest to
// newest. Example: with 1, 2 (dynamic) and 3 (dynamic) done, ID 2 is reached after passing 3.
bool ManagerImpl::willGroupBeUndone(int id)
{
    if (m_groups.empty() || m_cursor == m_groups.begin())
        return false;
    GroupList::iterator it = m_cursor;
    for (;;) {
        --it;
        Group* group = *it;
        if (group->getID() <= id)
            return true;
        if (it == m_groups.begin() || !group->isGroupDynamic())
            return false;
    }
}

void ManagerImpl::deleteLastGroup()
{
    qoUndoReport("qoUndo::Manager: deleteLastGroup()\n");
    // Does nothing while groups wait for redo, since the newest group is then not the last one
    // done.
    if (m_cursor != m_groups.end() || m_groups.empty())
        return;
    Group* newest = m_groups.back();
    // Deleting a group does not undo its commands, so a group that has some takes the older groups
    // with it.
    if (newest->getNumCommands() > 0)
        clearAllGroups();
    else
        delete newest;
    sendSigChanged();
}

// Ignores whether groups are freeable; that flag guards only against pruning.
void ManagerImpl::clearAllGroups()
{
    qoUndoReport("qoUndo::Manager: clearAllGroups()\n");
    m_cursor = m_groups.end();
    // Each group takes itself out of the list as it dies.
    while (!m_groups.empty())
        delete m_groups.front();
    sendSigChanged();
}

void ManagerImpl::associateGroups(int firstID, int lastID)
{
    qoUndoReport("qoUndo::Manager: associateGroups (%d, %d)\n", firstID, lastID);
    bool head = true;
    for (Group* group : m_groups) {
        const int id = group->getID();
        if (id < firstID || id > lastID)
            continue;
        // Example: for IDs 4 to 7 and the range 5 to 6, group 5 becomes the head and 6 dynamic,
        // while 4 and 7 keep their flags. Clearing the flag on the head cuts it off from the older
        // step.
        group->setGroupDynamic(!head);
        head = false;
    }
    sendSigChanged();
}

// Groups are only marked invalid here, not deleted, so the list can be walked directly.
void ManagerImpl::deletePtr(void const* p)
{
    for (Group* group : m_groups)
        group->deletePtr(p);
}

void ManagerImpl::setUndoGroupLimit(int limit)
{
    m_groupLimit = limit;
    // With undone groups waiting, pruning would move the cursor to the end and lose the redo
    // position; newGroup() applies the limit later, after dropping them.
    if (m_cursor == m_groups.end())
        respectLimits(false);
}

void ManagerImpl::setUndoMemoryLimit(int limit)
{
    m_memoryLimit = limit;
    // Postponed while groups wait for redo, as for the group limit.
    if (m_cursor == m_groups.end())
        respectLimits(false);
}

void ManagerImpl::resumeSignal()
{
    // Cleared first, or sendSigChanged() would only note the change again. Calls are not counted:
    // one resume ends the suspension.
    m_signalSuspended = false;
    if (m_changePending)
        sendSigChanged();
}

void ManagerImpl::sendSigChanged()
{
    if (m_signalSuspended) {
        m_changePending = true;
        return;
    }
    // Cleared before sending, so that a change noted by a listener that suspends the signal is not
    // lost.
    m_changePending = false;
    sigChanged.send(true);
}

void ManagerImpl::unregisterGroup(Group* group)
{
    GroupList::iterator it = m_groups.begin();
    while (it != m_groups.end() && *it != group)
        ++it;
    // The end test matters: with the cursor at the end, a group that is not in the list would
    // otherwise seem to be at the cursor.
    const bool atCursor = it != m_groups.end() && it == m_cursor;
    const bool previewAtCursor = atCursor && group->isPreview();
    // Sent before the erase, so listeners still find the group in the list, though its commands
    // are already gone.
    sigGroupDeleted.send(group);
    if (it == m_groups.end())
        return;
    GroupList::iterator next = m_groups.erase(it);
    // The cursor must never name a dead group; the next undone group takes its place.
    if (atCursor)
        m_cursor = next;
    // A preview group at the cursor sends it to the end instead of to the next group, and the
    // change is announced at once.
    if (previewAtCursor) {
        m_cursor = m_groups.end();
        sendSigChanged();
    }
}

} // namespace qoUndo
