#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpCommandManager.h"
#include "TpDevuroMenuManager.h"

// A fake of every port, with the command manager and the menu manager made
// as the application makes them and reached through the application port;
// a canvas view with its tool ring, the window controller and a plain
// document.  fresh() starts a case over with new fakes; calls() are those
// logged since.
class CommandTest : public ShellFolders
{
protected:
    void SetUp() override;
    void TearDown() override;

    void fresh();
    const std::vector<std::string>& calls() const { return m_shell->log.calls(); }

    std::unique_ptr<TpFakeShell> m_shell;
    std::unique_ptr<TpCommandManager> m_commands;
    std::unique_ptr<TpDevuroMenuManager> m_menu;
    FakeDocument* m_document = nullptr;
};

// Calls, one a line, for failure messages.
std::string lines(const std::vector<std::string>& calls);
