#ifndef QOUNDOGROUP_H
#define QOUNDOGROUP_H

#include "qoUndoState.h"

#include <cstdint>

// One named step of the history: the commands one user action recorded,
// undone and redone together (or a few at a time in command-step mode).

namespace qoUndo {

class Command;

class Group : public State {
public:
    virtual ~Group();

    // Both return false when the group is, or becomes, invalid.  refresh (may
    // be null) is set when a command that ran asks for a screen refresh.
    virtual bool doIt(bool* refresh) = 0;
    virtual bool undoIt(bool* refresh) = 0;

    // The group takes ownership; the group's undone commands are deleted first.
    virtual void addCommand(Command* command) = 0;
    // A negative index counts from the newest (-1); null outside the range.
    virtual Command* getCommand(int index) = 0;
    virtual int getNumCommands() = 0;
    // 64 bits: large paint records summed over a group overflow 32.
    virtual std::uint64_t getNumBytesUsed() = 0;
    virtual char const* getName() = 0;
    virtual int getID() = 0;
    // The next command ID of this group, from 1.
    virtual int newID() = 0;

    // A group that is not freeable outlives the history's limits.
    virtual void setGroupFreeable(bool freeable) = 0;
    virtual bool isGroupFreeable() = 0;
    // A dynamic group belongs to the undo step of the group before it.
    virtual bool isGroupDynamic() = 0;
    virtual void setGroupDynamic(bool dynamic) = 0;

    // Objects the commands point at; destroying one makes the group invalid.
    virtual void declarePtr(void const* p) = 0;
    virtual bool isPointerPresent(void const* p) = 0;
    virtual void deletePtr(void const* p) = 0;

    // When positive, one doIt or undoIt moves by that many commands.
    virtual void setCommandUndoRedoStep(int step) = 0;
    virtual int commandUndoRedoStep() const = 0;
    // Deletes the commands with indexes from..to-1; nothing when the range is
    // empty or reaches beyond the commands.
    virtual void removeCommands(int from, int to) = 0;
    // Index of the last done command; -1 when none is done.
    virtual int getCurrentCommandIndex() const = 0;
    // A preview group is an interactive edit still being built.
    virtual void setAsPreview(bool preview) = 0;
    virtual bool isPreview() const = 0;
    // Hook run before a command is added and before the next group opens.
    virtual void validate() = 0;
};

} // namespace qoUndo

#endif
