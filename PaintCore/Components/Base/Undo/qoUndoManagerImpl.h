#ifndef QOUNDOMANAGERIMPL_H
#define QOUNDOMANAGERIMPL_H

#include "qoList.h"
#include "qoRTBSignalBase.h"
#include "qoUndoManager.h"

#include <cstdint>

namespace qoUndo {

class ManagerImpl : public Manager {
public:
    ManagerImpl() = default;
    // Deletes every group.
    ~ManagerImpl() override;

    bool undoIt(bool* refresh) override;
    bool doIt(bool* refresh) override;

    Group* newGroup(char const* name, bool dynamic, bool preview) override;
    Group* getGroup(int n) override;
    Group* getCurrentGroup() override;
    int getNumGroups(bool steps) override;
    bool undoAvailable() override;
    bool doAvailable() override;
    Group* findGroupWithID(int id) override;
    bool willGroupBeUndone(int id) override;
    // Drops an empty newest group alone; a newest group holding commands drops
    // the whole history, since the older groups were recorded on top of its
    // change and cannot be undone past it once it is gone.
    void deleteLastGroup() override;
    void clearAllGroups() override;
    void associateGroups(int firstID, int lastID) override;
    void deletePtr(void const* p) override;
    int newID() override { return ++m_idCounter; }

    void setUndoGroupLimit(int limit) override;
    void setUndoMemoryLimit(int limit) override;
    int getUndoGroupLimit() override { return m_groupLimit; }
    int getUndoMemoryLimit() override { return m_memoryLimit; }
    bool currentlyActive() override { return m_active; }

    bool isSignalSuspended() const override { return m_signalSuspended; }
    void suspendSignal() override { m_signalSuspended = true; }
    void resumeSignal() override;
    void sendSigChanged() override;

    // Run by a group's destroyed signal: takes the group out of the history.
    virtual void unregisterGroup(Group* group);

private:
    using GroupList = qo::list<Group*>;

    // reserve leaves room in the group limit for a group about to be opened.
    void respectLimits(bool reserve);
    // Deletes the oldest group with the dynamic groups of its step and adds
    // their bytes to freed; false when the oldest group may not be freed.
    bool deleteOldestStep(std::uint64_t* freed);
    void pruneUndoneGroups();
    void pruneTrailingInvalidGroups();
    // A group failed: its history can no longer be trusted.
    void currentGroupIsInvalid();
    std::uint64_t totalBytesUsed();
    void reportQueue(bool undo);

    qoRTB::SignalClient m_client;       // connections from the groups' destroyed signals
    GroupList m_groups;                 // owned, oldest first
    GroupList::iterator m_cursor = m_groups.end();  // first undone group, or the end
    int m_idCounter = 0;
    int m_groupLimit = 0;
    int m_memoryLimit = 10000000;
    bool m_active = false;
    bool m_signalSuspended = false;
    bool m_changePending = false;
};

} // namespace qoUndo

#endif
