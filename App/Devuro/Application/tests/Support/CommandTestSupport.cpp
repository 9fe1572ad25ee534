/*
 * Builds the state each command test starts from: a reset application object, then fakes, a menu
 * manager and an open document that are replaced together.
 */
#include "CommandTestSupport.h"

#include "TpApplication.h"

void CommandTest::SetUp()
{
    ShellFolders::SetUp();
    TpApplication::resetForTesting();
    m_commands = TpApplication::theOne()->commandManager();
    fresh();
}

void CommandTest::TearDown()
{
    m_shell.reset();
    TpApplication::resetForTesting();
    ShellFolders::TearDown();
}

void CommandTest::fresh()
{
    // The old shell goes first; assignment alone would construct the new one while the old still
    // lived.
    m_shell.reset();
    m_shell = std::make_unique<TpFakeShell>();
    auto menu = std::make_unique<TpDevuroMenuManager>();
    // Taken before the move empties the pointer.
    m_menu = menu.get();
    TpApplication::theOne()->setMenuManagerForTesting(std::move(menu));
    m_shell->canvasView.m_canvasView = true;
    m_document = &m_shell->documents.openDocument();
}

void CommandTest::withoutMenuManager()
{
    TpApplication::theOne()->setMenuManagerForTesting(nullptr);
    m_menu = nullptr;
}

std::string lines(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += "  " + call + "\n";
    return text;
}
