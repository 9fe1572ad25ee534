#ifndef QOUNDOCOMMAND_H
#define QOUNDOCOMMAND_H

#include "qoUndoState.h"

#include <optional>
#include <string>

// One undoable change.  The change has already been made when its command is
// recorded; the group later calls `commandUndoIt` and `commandDoIt` to take it
// back and to make it again.

namespace qoUndo {

class Group;

class Command : public State {
public:
    // With a group, the command takes the group's next command ID and is added
    // to it (the group then owns it).  The name is copied; it may be null.
    Command(Group* group, char const* name);
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual bool commandDoIt() = 0;
    virtual bool commandUndoIt() = 0;
    // What the command holds, for the history's memory limit.
    virtual unsigned int getNumBytesUsed();
    // Called once before the command is deleted with its group.
    virtual void commit();
    virtual bool refreshScreen() const;
    virtual void setRefreshScreen(bool refresh);

    // 0 until the command belongs to a group.
    int getID() const { return m_id; }
    void setID(int id) { m_id = id; }
    // Null when the command was made without a name.
    char const* getName() const { return m_name ? m_name->c_str() : nullptr; }
    // The name for trace lines.
    char const* reportName() const { return m_name ? m_name->c_str() : "noname"; }

private:
    int m_id = 0;
    std::optional<std::string> m_name;
    bool m_refreshScreen = false;
};

} // namespace qoUndo

#endif
