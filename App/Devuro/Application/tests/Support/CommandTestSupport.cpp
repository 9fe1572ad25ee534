#include "CommandTestSupport.h"

void CommandTest::SetUp()
{
    ShellFolders::SetUp();
    m_commands = std::make_unique<TpCommandManager>();
    m_menu = std::make_unique<TpDevuroMenuManager>();
    fresh();
}

void CommandTest::TearDown()
{
    m_shell.reset();
    m_menu.reset();
    m_commands.reset();
    ShellFolders::TearDown();
}

void CommandTest::fresh()
{
    m_shell.reset();
    m_shell = std::make_unique<TpFakeShell>();
    m_shell->application.m_commandManager = m_commands.get();
    m_shell->application.m_menuManager = m_menu.get();
    m_shell->canvasView.m_canvasView = true;
    m_document = &m_shell->documents.openDocument();
}

std::string lines(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += "  " + call + "\n";
    return text;
}
