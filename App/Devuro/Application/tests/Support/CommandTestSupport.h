#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpCommandManager.h"
#include "TpDevuroMenuManager.h"

// A fake of every port, with the application object's command manager and a
// menu manager as start-up makes it; a canvas view with its tool ring, the
// window controller and a plain document.  fresh() starts a case over with
// new fakes and a new menu manager; calls() are those logged since.
class CommandTest : public ShellFolders
{
protected:
    void SetUp() override;
    void TearDown() override;

    void fresh();
    const std::vector<std::string>& calls() const { return m_shell->log.calls(); }
    // The application without its menu manager, as before start-up made it.
    void withoutMenuManager();

    std::unique_ptr<TpFakeShell> m_shell;
    TpCommandManager* m_commands = nullptr; // the application's
    TpDevuroMenuManager* m_menu = nullptr;  // the application's, until withoutMenuManager()
    FakeDocument* m_document = nullptr;
};

// Calls, one a line, for failure messages.
std::string lines(const std::vector<std::string>& calls);
