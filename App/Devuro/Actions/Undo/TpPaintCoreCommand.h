#pragma once

#include "qoUndoCommand.h"

namespace qoUndo {
class Group;
}

// One undo record of the paint engine as an undo command: undoing and redoing
// it undoes and redoes the record in the engine's undo list, and the record
// leaves that list with the command, so that the engine keeps exactly the
// records of the undo steps the history still holds.
//
// The engine announces every record it adds through addUndoOperCallback.  An
// application command that makes its change through the engine holds its
// group open with setUndoGroup while it does, and the records made meanwhile
// join that group in the order made; any other record becomes an undo step
// of its own, "GenericPaintCore".  A record announced on another thread (a
// document task) waits until the main thread hands it on, in order, so that
// commands are made and undo notices sent only on the main thread.
class TpPaintCoreCommand : public qoUndo::Command
{
public:
    // The command of the record with the id, made in the group.
    TpPaintCoreCommand(qoUndo::Group* group, unsigned int id);
    // Takes the record out of the engine's list.
    ~TpPaintCoreCommand() override;

    // Redo and undo of the record; false when the engine has no record of
    // the id or it fails.  Both mark the document changed.
    bool commandDoIt() override;
    bool commandUndoIt() override;
    // The record's bytes and 32 for the command.
    unsigned int getNumBytesUsed() override;

    unsigned int recordID() const { return m_id; }

    // The group the engine's records join from now on (null: each becomes a
    // step of its own); the layer pane holds its updates while one is set.
    // Waiting records are handed on first.
    static void setUndoGroup(qoUndo::Group* group);
    // The same without touching the layer pane, for tools that hold one group
    // open across a whole gesture.
    static void setUndoGroupNoUpdate(qoUndo::Group* group);
    static qoUndo::Group* undoGroup() { return sm_group; }

    // The engine's undo callback: whether the record is taken.  Refused
    // without a group to put it in (no undo manager, or one that gives none),
    // so that the engine does not keep it.
    static bool addUndoOperCallback(unsigned int id);
    // Makes the engine's undo list with the callback, as the application does
    // once when it starts the engine; false when the list exists already.
    static bool installEngineUndo();
    // Hands the records announced on other threads to the main thread, in
    // order: the document task runner calls it when a task returns.  A record
    // no group takes any more leaves the engine's list.  Main thread only;
    // elsewhere it does nothing.
    static void addWaitingRecords();

private:
    // Takes the record on the main thread.
    static bool addRecord(unsigned int id);

    unsigned int m_id;

    static qoUndo::Group* sm_group;
};
