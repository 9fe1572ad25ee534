#ifndef QOUNDOMANAGER_H
#define QOUNDOMANAGER_H

#include "qoRTBSignal.h"

// The undo history of the running application.  The current document creates
// a manager, sets its limits and installs it; every undoable change opens a
// group on the installed manager and records commands into it.

namespace qoUndo {

class Group;

class Manager {
public:
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Undo or redo one step.  True also when there was nothing to do; false
    // when a group failed, in which case the whole history has been dropped.
    // refresh (may be null) is set when a command that ran asks for a screen
    // refresh.
    virtual bool undoIt(bool* refresh) = 0;
    virtual bool doIt(bool* refresh) = 0;

    // Drops the undone groups and opens a new group.  Null when undo is
    // disabled (negative group limit) or when no name is given.
    virtual Group* newGroup(char const* name, bool dynamic, bool preview) = 0;
    // n >= 0 counts from the oldest, a negative n from the newest (-1).
    virtual Group* getGroup(int n) = 0;
    // The next group to redo; null when nothing can be redone.
    virtual Group* getCurrentGroup() = 0;
    // Groups, or undo steps (the oldest group and every group not dynamic).
    virtual int getNumGroups(bool steps) = 0;
    virtual bool undoAvailable() = 0;
    virtual bool doAvailable() = 0;
    virtual Group* findGroupWithID(int id) = 0;
    // Whether the next undo step reaches the group with that ID or an older one.
    virtual bool willGroupBeUndone(int id) = 0;
    virtual void deleteLastGroup() = 0;
    virtual void clearAllGroups() = 0;
    // Makes the groups with IDs in [firstID, lastID] undo and redo as one step.
    virtual void associateGroups(int firstID, int lastID) = 0;
    // Tells every group that p was destroyed.
    virtual void deletePtr(void const* p) = 0;
    virtual int newID() = 0;

    // Group limit: 0 is unlimited, negative disables undo.  Memory limit in
    // bytes: 0 or negative is unlimited.
    virtual void setUndoGroupLimit(int limit) = 0;
    virtual void setUndoMemoryLimit(int limit) = 0;
    virtual int getUndoGroupLimit() = 0;
    virtual int getUndoMemoryLimit() = 0;
    // True while an undo or redo runs.
    virtual bool currentlyActive() = 0;

    // While suspended, changes are only noted; resuming sends one sigChanged.
    virtual bool isSignalSuspended() const = 0;
    virtual void suspendSignal() = 0;
    virtual void resumeSignal() = 0;
    virtual void sendSigChanged() = 0;

    // true before and false after a batch of undo work (undo, redo, deleting a group).
    qoRTB::SignalArg<bool> sigActive;
    // A group is being removed from the history.
    qoRTB::SignalArg<Group*> sigGroupDeleted;
    // true after every change of the history; false when the manager is destroyed.
    qoRTB::SignalArg<bool> sigChanged;

protected:
    Manager() = default;

private:
    friend void installManager(Manager* manager);
    friend Manager* getInstalledManager();
    static Manager* sm_installed;
};

// A new manager with no group limit and a 10,000,000-byte memory limit; the
// caller owns it until it installs it.
Manager* newManager();
// Takes ownership of manager; a different manager installed before is deleted.
void installManager(Manager* manager);
// The installed manager, or null.
Manager* getInstalledManager();

} // namespace qoUndo

#endif
