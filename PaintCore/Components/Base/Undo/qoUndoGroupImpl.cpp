/*
 * Runs the commands of one history group forward and backward, and owns them until they are
 * removed or the group dies. m_currentIndex splits the list: commands up to it are done, those
 * after it wait for redo, and doIt() and undoIt() move it as they go. Recording cuts off the
 * waiting commands before it appends. A command that fails, or a declared pointer that is
 * destroyed, invalidates the group, after which doIt() and undoIt() return false without running
 * anything. The destructor commits and frees the commands, then announces the group's end through
 * sigDestroyed.
 */
#include "qoUndoGroupImpl.h"

#include "qoUndoCommand.h"
#include "qoUndoManager.h"
#include "qoUndoReport.h"

#include <algorithm>

namespace qoUndo {

GroupImpl::GroupImpl(Manager* manager, char const* name)
    : m_id(manager->newID()), m_manager(manager), m_name(name)
{
    qoUndoReport("  qoUndo::Group: new group (%s)\n", m_name.c_str());
}

GroupImpl::~GroupImpl()
{
    qoUndoReport("  qoUndo::Group: delete group (%s) - %llu bytes\n", m_name.c_str(),
                 static_cast<unsigned long long>(getNumBytesUsed()));
    m_manager->sigActive.send(true);
    // All commits run before the first deletion, so during commit() the group's other commands
    // still exist.
    for (const std::unique_ptr<Command>& command : m_commands)
        command->commit();
    // Oldest first, like the commits.
    for (std::unique_ptr<Command>& command : m_commands)
        command.reset();
    m_commands.clear();
    // Sent from the destructor body, while the group's own fields are still alive; receivers find
    // no commands in it any more.
    sigDestroyed.send(this);
    m_manager->sigActive.send(false);
}

void GroupImpl::addCommand(Command* command)
{
    if (!command)
        return;
    // A command constructed with a group arrives with its ID already set; 0 means it was made on
    // its own.
    if (command->getID() == 0)
        command->setID(newID());
    // Recording after a partial undo replaces the group's own redo tail.
    removeCommands(m_currentIndex + 1, getNumCommands());
    validate();
    m_commands.emplace_back(command);
    // Example: with 5 commands and index 2, commands 3 and 4 were deleted above, and the new one
    // becomes command 3.
    m_currentIndex = getNumCommands() - 1;
    if (m_commandStep > 0)
        m_manager->sendSigChanged();
}

Command* GroupImpl::getCommand(int index)
{
    const int count = getNumCommands();
    // With 3 commands, -1 becomes 2, while -4 becomes -1 and is rejected below.
    if (index < 0)
        index += count;
    if (index < 0 || index >= count)
        return nullptr;
    return m_commands[size_t(index)].get();
}

std::uint64_t GroupImpl::getNumBytesUsed()
{
    std::uint64_t total = 0;
    for (const std::unique_ptr<Command>& command : m_commands)
        total += command->getNumBytesUsed();
    return total;
}

void GroupImpl::declarePtr(void const* p)
{
    if (p)
        m_declared.insert(p);
}

void GroupImpl::deletePtr(void const* p)
{
    if (!m_declared.contains(p))
        return;
    qoUndoReport("!   qoUndo::Group: pointer 0x%p declared by group has been destroyed\n", p);
    qoUndoReport("!   qoUndo::Group: marking group (%s) invalid.\n", m_name.c_str());
    // Commands and the declared set stay as they are; the next doIt() or undoIt() returns false.
    invalidate();
}

void GroupImpl::removeCommands(int from, int to)
{
    if (from < 0 || from >= to || to > getNumCommands())
        return;
    // Destroyed in recording order and without commit(), which is left to the group's destructor;
    // the emptied slots are erased afterwards.
    for (int i = from; i < to; ++i)
        m_commands[size_t(i)].reset();
    m_commands.erase(m_commands.begin() + from, m_commands.begin() + to);
    // Example: with all 5 commands done (index 4), removing from 1 to 3 leaves 3 commands and
    // index 2; removing all of them gives -1.
    m_currentIndex = std::min(m_currentIndex, getNumCommands() - 1);
    if (m_commandStep > 0)
        m_manager->sendSigChanged();
}

bool GroupImpl::markInvalid()
{
    qoUndoReport("  ! qoUndo::Group: marking group (%s) invalid.\n", m_name.c_str());
    invalidate();
    return false;
}

bool GroupImpl::doIt(bool* refresh)
{
    if (!isValid()) {
        qoUndoReport("  ! qoUndo::Group: doIt() - (%s) invalid group.\n", m_name.c_str());
        return false;
    }
    const int last = getNumCommands() - 1;
    int first = 0;
    int end = last;
    if (m_commandStep <= 0) {
        if (isDone())
            return true;
    } else {
        // Example: step 2, index 0 and 5 commands select commands 1 and 2; near the end the range
        // is cut at the last command.
        first = m_currentIndex + 1;
        end = std::min(m_currentIndex + m_commandStep, last);
    }
    // True for an empty group, and in command-step mode when no undone command is left.
    if (first > end)
        return true;
    qoUndoReport("  + qoUndo::Group: doIt() - (%s) %d commands %llu bytes.\n", m_name.c_str(),
                 getNumCommands(), static_cast<unsigned long long>(getNumBytesUsed()));

    for (int i = first; i <= end; ++i) {
        Command* command = m_commands[size_t(i)].get();
        bool ok = command->isValid();
        if (ok) {
            // A command that is already done, for instance by an earlier command step, is not run
            // twice but still advances the index.
            if (!command->isDone()) {
                qoUndoReport("    + qoUndo::Command: doIt (%s, 0x%p), %u bytes\n", command->reportName(),
                             static_cast<void*>(command), command->getNumBytesUsed());
                ok = command->commandDoIt();
            }
            command->markDone();
            if (!ok) {
                qoUndoReport("    - qoUndo::Command: 'do' of %s returned failure.  Marking invalid.\n",
                             command->reportName());
                qoUndoReport("  ! qoUndo::Group: 'do' of command %d (%s) returnedfailure status\n",
                             command->getID(), command->reportName());
                command->invalidate();
            }
        }
        // Moved before the failure check, so after a failure it names the failed command; the
        // commands before it are not rolled back.
        m_currentIndex = i;
        if (!ok)
            return markInvalid();
        if (refresh && command->refreshScreen())
            *refresh = true;
    }
    // A partial command step leaves the group's own state unchanged.
    if (end == last)
        markDone();
    return true;
}

bool GroupImpl::undoIt(bool* refresh)
{
    if (!isValid()) {
        qoUndoReport("  ! qoUndo::Group: undoIt() - (%s) invalid group.\n", m_name.c_str());
        return false;
    }
    const int first = m_currentIndex;
    int end = 0;
    if (m_commandStep <= 0) {
        if (isUndone())
            return true;
    } else {
        // Example: step 2 at index 4 undoes commands 4 and 3 and ends at index 2; step 3 at index
        // 1 is cut at command 0.
        end = std::max(m_currentIndex - m_commandStep + 1, 0);
    }
    if (first < end)
        return true;
    qoUndoReport("  - qoUndo::Group: undoIt() - (%s) %d commands %llu bytes.\n", m_name.c_str(),
                 getNumCommands(), static_cast<unsigned long long>(getNumBytesUsed()));

    // Newest first, so that each command meets the state it left behind when it was done.
    for (int i = first; i >= end; --i) {
        Command* command = m_commands[size_t(i)].get();
        bool ok = command->isValid();
        if (ok) {
            if (!command->isUndone()) {
                qoUndoReport("    - qoUndo::Command: undoIt (%s, 0x%p), %u bytes\n", command->reportName(),
                             static_cast<void*>(command), command->getNumBytesUsed());
                ok = command->commandUndoIt();
            }
            command->markUndone();
            if (!ok) {
                qoUndoReport("    - qoUndo::Command: undo of %s returned failure.  Marking invalid.\n",
                             command->reportName());
                qoUndoReport("  ! qoUndo::Group: 'undo' of command %d (%s) returnedfailure status\n",
                             command->getID(), command->reportName());
                command->invalidate();
            }
        }
        m_currentIndex = i - 1;
        if (!ok)
            return markInvalid();
        if (refresh && command->refreshScreen())
            *refresh = true;
    }
    if (end == 0)
        markUndone();
    return true;
}

} // namespace qoUndo
