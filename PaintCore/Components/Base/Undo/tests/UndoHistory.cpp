/*
 * Builds undo histories from short scripts and turns the result into text that tests can compare.
 * run() splits a script into words, steps the manager for u and r, and hands other words to
 * open(), which records logging commands in a new group. Their calls go to History::log, while
 * describe() reads the groups and the cursor back from the manager.
 */
#include "UndoHistory.h"

#include <cctype>
#include <sstream>

namespace undotest {

LoggingCommand::LoggingCommand(qoUndo::Group* group, const std::string& name, std::string& log,
                               CommandOptions options)
    : qoUndo::Command(group, name.c_str()), m_label(name), m_log(log), m_options(options)
{
    setRefreshScreen(options.refresh);
}

LoggingCommand::~LoggingCommand()
{
    note("delete:" + m_label);
}

bool LoggingCommand::commandDoIt()
{
    note("r" + m_label);
    return !m_options.failDo;
}

bool LoggingCommand::commandUndoIt()
{
    note("u" + m_label);
    return !m_options.failUndo;
}

void LoggingCommand::commit()
{
    note("commit:" + m_label);
}

void LoggingCommand::note(const std::string& entry)
{
    m_log += m_log.empty() ? entry : " " + entry;
}

SignalLog::SignalLog(qoUndo::Manager& manager)
{
    manager.sigActive.addCallback(new qoRTB::FunctionArgMember<bool, SignalLog>(this, &SignalLog::onActive),
                                  m_client);
    manager.sigChanged.addCallback(new qoRTB::FunctionArgMember<bool, SignalLog>(this, &SignalLog::onChanged),
                                   m_client);
    manager.sigGroupDeleted.addCallback(
        new qoRTB::FunctionArgMember<qoUndo::Group*, SignalLog>(this, &SignalLog::onDeleted), m_client);
}

// m_manager is declared after log and so is destroyed first; the commands deleted with it still
// write to log.
History::History() : m_manager(qoUndo::newManager()) {}

qoUndo::Group* History::open(const std::string& word, CommandOptions options)
{
    size_t pos = 0;
    const bool dynamic = word[pos] == '+';
    if (dynamic)
        ++pos;
    std::string name;
    while (pos < word.size() && std::isalpha(static_cast<unsigned char>(word[pos])))
        name += word[pos++];
    const bool preview = pos < word.size() && word[pos] == '*';
    if (preview)
        ++pos;
    // A word without digits means one command: "A" and "+B" give 1, "A0" gives 0.
    const int count = pos < word.size() ? std::stoi(word.substr(pos)) : 1;

    qoUndo::Group* group = m_manager->newGroup(name.c_str(), dynamic, preview);
    if (!group)
        return nullptr;
    if (preview)
        group->setCommandUndoRedoStep(1);
    // Passing the group to the constructor records the command there. The group deletes it later,
    // so no pointer is kept here.
    for (int i = 1; i <= count; ++i)
        new LoggingCommand(group, name + std::to_string(i), log, options);
    return group;
}

bool History::run(const std::string& script)
{
    bool ok = true;
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        // The step stands before ok in the &&, so it runs even after an earlier one failed.
        if (word == "u")
            ok = m_manager->undoIt(nullptr) && ok;
        else if (word == "r")
            ok = m_manager->doIt(nullptr) && ok;
        else
            open(word);
    }
    return ok;
}

std::string History::describe()
{
    std::string text;
    qoUndo::Group* cursor = m_manager->getCurrentGroup();
    for (int i = 0; i < m_manager->getNumGroups(false); ++i) {
        qoUndo::Group* group = m_manager->getGroup(i);
        if (!text.empty())
            text += " ";
        if (group == cursor)
            text += "|";
        if (group->isGroupDynamic())
            text += "+";
        text += group->getName();
        if (group->commandUndoRedoStep() > 0)
            text += "(" + std::to_string(group->getCurrentCommandIndex()) + ")";
    }
    // A null cursor means that nothing is left to redo, so the bar goes last; an empty history is
    // the bar alone.
    if (!cursor)
        text += "|";
    return text;
}

std::string History::takeLog()
{
    std::string taken;
    taken.swap(log);
    return taken;
}

} // namespace undotest
