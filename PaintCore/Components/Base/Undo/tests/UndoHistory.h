#ifndef UNDOHISTORY_H
#define UNDOHISTORY_H

#include "qoRTBSignal.h"
#include "qoUndoCommand.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

#include <memory>
#include <string>

// A manager with a small scripted history, for the undo tests.
//
// Script words, separated by spaces:
//   A     group A with one command (A1)
//   A3    group A with three commands (A1 A2 A3); A0 is an empty group
//   +B    a dynamic group B
//   P*2   a preview group P in command-step mode (step 1) with two commands
//   u, r  undo, redo
// Every command logs its calls as "uA1" (undo) and "rA1" (redo).

namespace undotest {

struct CommandOptions {
    unsigned int bytes = 1024;
    bool failDo = false;
    bool failUndo = false;
    bool refresh = false;
};

class LoggingCommand : public qoUndo::Command {
public:
    LoggingCommand(qoUndo::Group* group, const std::string& name, std::string& log,
                   CommandOptions options = {});
    ~LoggingCommand() override;

    bool commandDoIt() override;
    bool commandUndoIt() override;
    unsigned int getNumBytesUsed() override { return m_options.bytes; }
    void commit() override;

private:
    void note(const std::string& entry);

    std::string m_label;
    std::string& m_log;
    CommandOptions m_options;
};

// Logs every manager signal as "active(1)", "changed(1)", "deleted(A)".
class SignalLog {
public:
    explicit SignalLog(qoUndo::Manager& manager);

    void onActive(bool on) { add(std::string("active(") + (on ? "1" : "0") + ")"); }
    void onChanged(bool on) { add(std::string("changed(") + (on ? "1" : "0") + ")"); }
    void onDeleted(qoUndo::Group* group) { add(std::string("deleted(") + group->getName() + ")"); }

    std::string text;

private:
    void add(const std::string& entry) { text += text.empty() ? entry : " " + entry; }

    qoRTB::SignalClient m_client;
};

class History {
public:
    History();

    qoUndo::Manager& manager() { return *m_manager; }
    // Opens the group one script word names and records its commands.
    qoUndo::Group* open(const std::string& word, CommandOptions options = {});
    // Runs a script; returns false when an undo or redo reported failure.
    bool run(const std::string& script);
    // The history as "A +B |C": the bar stands before the cursor, command-step
    // groups show their current command index as "P(1)".
    std::string describe();
    // Takes the command log, leaving it empty.
    std::string takeLog();

    std::string log;   // commands' calls, plus "commit:A1" and "delete:A1"

private:
    std::unique_ptr<qoUndo::Manager> m_manager;
};

} // namespace undotest

#endif
