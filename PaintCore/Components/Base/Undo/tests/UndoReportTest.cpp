/*
 * Compares the undo trace, character for character, with the text expected for each operation. The
 * fixture points the global report at an in-memory stream, and take() hands out what was added
 * since its last call, with addresses masked because they differ between runs. Each case arranges
 * a history, discards the lines this wrote, acts, and compares the rest. A separate test covers
 * overlong lines.
 */
#include "UndoHistory.h"

#include "qoUndoReport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using undotest::CommandOptions;
using undotest::History;

// Collects the report lines in memory while a test runs.
class UndoReport : public ::testing::Test {
protected:
    // open_memstream updates m_buffer and m_size when the stream is flushed or closed, so take()
    // depends on the report having flushed its lines.
    void SetUp() override { qoUndoReportFile.setStream(open_memstream(&m_buffer, &m_size)); }
    void TearDown() override
    {
        // The report lets go of the stream first, so it cannot write to the buffer once that is
        // freed. Memory from open_memstream belongs to the caller and is released with free.
        qoUndoReportFile.setStream(nullptr);
        std::free(m_buffer);
    }

    // The text written since the last call, with addresses shown as "0xP".
    std::string take()
    {
        // The stream may move its buffer as it grows, so the position is kept as a count and not
        // as a pointer. If 300 characters were taken and m_size is now 420, the text is the last
        // 120.
        std::string text(m_buffer + m_taken, m_size - m_taken);
        m_taken = m_size;
        return maskAddresses(text);
    }

    // "%p" writes its own "0x" after the line's, or "(nil)".
    static std::string maskAddresses(const std::string& text)
    {
        std::string masked;
        for (size_t i = 0; i < text.size();) {
            // For example, "0x0x5c10, 1024" becomes "0xP, 1024": four characters are skipped, then
            // the hex digits up to the comma.
            if (text.compare(i, 4, "0x0x") == 0) {
                masked += "0xP";
                i += 4;
                // isxdigit is undefined for most negative values, so a plain char is made unsigned
                // first.
                while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])))
                    ++i;
            } else if (text.compare(i, 7, "0x(nil)") == 0) {
                masked += "0xP";
                i += 7;
            } else {
                masked += text[i++];
            }
        }
        return masked;
    }

    char* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_taken = 0;
};

const char kRule[] = "--------------------------------------------------------\n";

TEST_F(UndoReport, TraceLinesFollowTheWork)
{
    // Only its address matters: it plays an object that a group declares and that is later
    // destroyed.
    int layer = 0;
    struct Case {
        const char* name;
        std::function<void(History&)> arrange;
        std::function<void(History&)> act;
        std::string lines;
    };
    // Undo walks a group's commands backwards, so A2 comes before A1. Byte totals include undone
    // groups: an undo at the beginning still reports 1024. An empty group is passed over within
    // the same call, which is why one undo or redo can write the manager line twice. In the braces
    // after a group name, the first value is the command's byte size, the second makes redo fail
    // and the third makes undo fail.
    const Case cases[] = {
        {"open a group with a command", [](History&) {}, [](History& h) { h.open("A"); },
         std::string(kRule) + "qoUndo::newGroup (A, dynamic = 0)\n"
                              "  qoUndo::Group: new group (A)\n"
                              "    qoUndo::Command: new (A1, 0xP)\n"},
        {"open a dynamic group over a redo tail", [](History& h) { h.run("A B u"); },
         [](History& h) { h.manager().newGroup("C", true, false); },
         std::string(kRule) + "qoUndo::newGroup (C, dynamic = 1)\n"
                              "qoUndo::Manager: pruneUndoneGroups()\n"
                              "  qoUndo::Group: delete group (B) - 1024 bytes\n"
                              "    qoUndo::Command: delete (B1, 0xP)\n"
                              "  qoUndo::Group: new group (C)\n"},
        {"undo", [](History& h) { h.open("A2"); }, [](History& h) { h.run("u"); },
         "- qoUndo::Manager: undoIt() - 1 groups, 2048 bytes used\n"
         "  - qoUndo::Group: undoIt() - (A) 2 commands 2048 bytes.\n"
         "    - qoUndo::Command: undoIt (A2, 0xP), 1024 bytes\n"
         "    - qoUndo::Command: undoIt (A1, 0xP), 1024 bytes\n"},
        {"redo", [](History& h) { h.run("A u"); }, [](History& h) { h.run("r"); },
         "+ qoUndo::Manager: doIt() - 1 groups, 1024 bytes used\n"
         "  + qoUndo::Group: doIt() - (A) 1 commands 1024 bytes.\n"
         "    + qoUndo::Command: doIt (A1, 0xP), 1024 bytes\n"},
        {"undo at the beginning", [](History& h) { h.run("A u"); }, [](History& h) { h.run("u"); },
         "- qoUndo::Manager: undoIt() - 1 groups, 1024 bytes used\n"
         "- qoUndo::Manager: undoIt() - at beginning of queue.\n"},
        {"redo at the end", [](History& h) { h.run("A"); }, [](History& h) { h.run("r"); },
         "+ qoUndo::Manager: doIt() - 1 groups, 1024 bytes used\n"
         "+ qoUndo::Manager: doIt() - at end of queue.\n"},
        {"undo past an empty group", [](History& h) { h.run("A B0"); }, [](History& h) { h.run("u"); },
         "- qoUndo::Manager: undoIt() - 2 groups, 1024 bytes used\n"
         "- qoUndo::Manager: undoIt() - empty group, undoing again.\n"
         "- qoUndo::Manager: undoIt() - 2 groups, 1024 bytes used\n"
         "  - qoUndo::Group: undoIt() - (A) 1 commands 1024 bytes.\n"
         "    - qoUndo::Command: undoIt (A1, 0xP), 1024 bytes\n"},
        {"redo past an empty group", [](History& h) { h.run("A0 B u u"); }, [](History& h) { h.run("r"); },
         "+ qoUndo::Manager: doIt() - 2 groups, 1024 bytes used\n"
         "+ qoUndo::Manager: doIt() - empty group, doing again.\n"
         "+ qoUndo::Manager: doIt() - 2 groups, 1024 bytes used\n"
         "  + qoUndo::Group: doIt() - (B) 1 commands 1024 bytes.\n"
         "    + qoUndo::Command: doIt (B1, 0xP), 1024 bytes\n"},
        {"failing undo drops the history", [](History& h) { h.open("A", {1024, false, true, false}); },
         [](History& h) { h.run("u"); },
         "- qoUndo::Manager: undoIt() - 1 groups, 1024 bytes used\n"
         "  - qoUndo::Group: undoIt() - (A) 1 commands 1024 bytes.\n"
         "    - qoUndo::Command: undoIt (A1, 0xP), 1024 bytes\n"
         "    - qoUndo::Command: undo of A1 returned failure.  Marking invalid.\n"
         "  ! qoUndo::Group: 'undo' of command 1 (A1) returnedfailure status\n"
         "  ! qoUndo::Group: marking group (A) invalid.\n"
         "qoUndo::Manager: currentGroupIsInvalid()\n"
         "qoUndo::Manager: clearAllGroups()\n"
         "  qoUndo::Group: delete group (A) - 1024 bytes\n"
         "    qoUndo::Command: delete (A1, 0xP)\n"},
        {"failing redo drops the history", [](History& h) { h.open("A", {1024, true, false, false}); h.run("u"); },
         [](History& h) { h.run("r"); },
         "+ qoUndo::Manager: doIt() - 1 groups, 1024 bytes used\n"
         "  + qoUndo::Group: doIt() - (A) 1 commands 1024 bytes.\n"
         "    + qoUndo::Command: doIt (A1, 0xP), 1024 bytes\n"
         "    - qoUndo::Command: 'do' of A1 returned failure.  Marking invalid.\n"
         "  ! qoUndo::Group: 'do' of command 1 (A1) returnedfailure status\n"
         "  ! qoUndo::Group: marking group (A) invalid.\n"
         "qoUndo::Manager: currentGroupIsInvalid()\n"
         "qoUndo::Manager: clearAllGroups()\n"
         "  qoUndo::Group: delete group (A) - 1024 bytes\n"
         "    qoUndo::Command: delete (A1, 0xP)\n"},
        {"destroyed pointer, then undo and a new group",
         [&layer](History& h) {
             h.open("A");
             // Only B declares the pointer, yet A is lost as well once the undo meets the invalid
             // group.
             h.open("B")->declarePtr(&layer);
         },
         [&layer](History& h) {
             // This just marks the group invalid. The history is cleared later, when undoIt()
             // reaches that group.
             h.manager().deletePtr(&layer);
             h.manager().undoIt(nullptr);
         },
         "!   qoUndo::Group: pointer 0xP declared by group has been destroyed\n"
         "!   qoUndo::Group: marking group (B) invalid.\n"
         "- qoUndo::Manager: undoIt() - 2 groups, 2048 bytes used\n"
         "  ! qoUndo::Group: undoIt() - (B) invalid group.\n"
         "qoUndo::Manager: currentGroupIsInvalid()\n"
         "qoUndo::Manager: clearAllGroups()\n"
         "  qoUndo::Group: delete group (A) - 1024 bytes\n"
         "    qoUndo::Command: delete (A1, 0xP)\n"
         "  qoUndo::Group: delete group (B) - 1024 bytes\n"
         "    qoUndo::Command: delete (B1, 0xP)\n"},
        {"invalid group at the end is pruned",
         [&layer](History& h) {
             h.open("A0")->declarePtr(&layer);
             // The group is marked during the arrangement, so those lines are discarded. The
             // expected text starts with newGroup, which removes the invalid group at the end
             // before it adds C.
             h.manager().deletePtr(&layer);
         },
         [](History& h) { h.manager().newGroup("C", false, false); },
         std::string(kRule) + "qoUndo::newGroup (C, dynamic = 0)\n"
                              "qoUndo::Manager: pruneTrailingInvalidGroups()\n"
                              "  qoUndo::Group: delete group (A) - 0 bytes\n"
                              "  qoUndo::Group: new group (C)\n"},
        {"unnamed command", [](History& h) { h.open("A0"); },
         [](History& h) {
             // Supplies the two actions but no name, so the report falls back to "noname".
             struct Unnamed : qoUndo::Command {
                 using Command::Command;
                 bool commandDoIt() override { return true; }
                 bool commandUndoIt() override { return true; }
             };
             // The group takes over the command, so the pointer is not kept here.
             new Unnamed(h.manager().getGroup(0), nullptr);
         },
         "    qoUndo::Command: new (noname, 0xP)\n"},
        {"associate and delete the last group", [](History& h) { h.run("A0"); },
         [](History& h) {
             h.manager().associateGroups(1, 2);
             // Group A has no commands, so its deletion reports 0 bytes and no command line
             // follows.
             h.manager().deleteLastGroup();
         },
         "qoUndo::Manager: associateGroups (1, 2)\n"
         "qoUndo::Manager: deleteLastGroup()\n"
         "  qoUndo::Group: delete group (A) - 0 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        c.arrange(history);
        // Drops the lines of the arrangement, and any left by the previous case's history, which
        // is destroyed after its own comparison.
        take();
        c.act(history);
        EXPECT_EQ(take(), c.lines);
    }
}

TEST_F(UndoReport, ALongLineIsCutAt1023Characters)
{
    History history;
    const std::string name(2000, 'n');
    take();
    history.manager().newGroup(name.c_str(), false, false);
    // Taken while the history is alive, before the end of its group can add lines.
    const std::string text = take();
    // The 1023 characters include the prefix. "qoUndo::newGroup (" is 18 long and leaves room for
    // 1005 letters; the indented "new group" prefix is 28 long and leaves 995. The cut also takes
    // the closing text and the newline, so the second line follows the first directly.
    const std::string expected = std::string(kRule) + "qoUndo::newGroup (" + name.substr(0, 1023 - 18) +
                                 std::string("  qoUndo::Group: new group (") + name.substr(0, 1023 - 28);
    EXPECT_EQ(text, expected);
}

} // namespace
