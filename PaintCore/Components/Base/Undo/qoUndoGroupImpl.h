/*
 * Declares the concrete group: an owned, ordered list of commands with an index for the last done
 * one. The manager is only borrowed and must outlive the group, whose destructor still signals
 * through it.
 */
#ifndef QOUNDOGROUPIMPL_H
#define QOUNDOGROUPIMPL_H

#include "qoRBTree.h"
#include "qoRTBSignal.h"
#include "qoUndoGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace qoUndo {

class Manager;

class GroupImpl : public Group {
public:
    // Made by the manager, which owns the group and gives its ID.
    GroupImpl(Manager* manager, char const* name);
    // Commits and deletes the commands, then tells the manager through sigDestroyed.
    ~GroupImpl() override;

    bool doIt(bool* refresh) override;
    bool undoIt(bool* refresh) override;

    void addCommand(Command* command) override;
    Command* getCommand(int index) override;
    int getNumCommands() override { return int(m_commands.size()); }
    std::uint64_t getNumBytesUsed() override;
    char const* getName() override { return m_name.c_str(); }
    int getID() override { return m_id; }
    // Incrementing first makes the first ID 1, which leaves 0 to mean that a command has no ID
    // yet.
    int newID() override { return ++m_commandIDCounter; }

    void setGroupFreeable(bool freeable) override { m_freeable = freeable; }
    bool isGroupFreeable() override { return m_freeable; }
    bool isGroupDynamic() override { return m_dynamic; }
    void setGroupDynamic(bool dynamic) override { m_dynamic = dynamic; }

    void declarePtr(void const* p) override;
    bool isPointerPresent(void const* p) override { return m_declared.contains(p); }
    void deletePtr(void const* p) override;

    // Only stored; the next doIt() or undoIt() reads it to choose its range.
    void setCommandUndoRedoStep(int step) override { m_commandStep = step; }
    int commandUndoRedoStep() const override { return m_commandStep; }
    void removeCommands(int from, int to) override;
    int getCurrentCommandIndex() const override { return m_currentIndex; }
    void setAsPreview(bool preview) override { m_preview = preview; }
    bool isPreview() const override { return m_preview; }
    void validate() override {}

    // Sent from the destructor with the dying group.
    qoRTB::SignalArg<Group*> sigDestroyed;

private:
    bool markInvalid();

    std::vector<std::unique_ptr<Command>> m_commands;   // in recording order
    // Entries stay after deletePtr(); they serve only as addresses to compare.
    qo::rbtree<void const*> m_declared;
    int m_id;
    int m_commandIDCounter = 0;
    Manager* m_manager;                      // not owned
    std::string m_name;
    // Zero or less runs the whole group at once.
    int m_commandStep = -1;
    // Ranges from -1, nothing done, to the command count minus 1, all done.
    int m_currentIndex = -1;
    bool m_dynamic = false;
    // While false, pruning for the limits stops at this group.
    bool m_freeable = true;
    bool m_preview = false;
};

} // namespace qoUndo

#endif
