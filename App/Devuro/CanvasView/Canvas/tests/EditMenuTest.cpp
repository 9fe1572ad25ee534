// The canvas widget's Edit menu items go to the menu manager.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "TpApplication.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroMenuManager.h"

namespace {

using Edit = TpCocoaRazereViva::EditAction;

TEST(EditMenuTest, ItemsRunAndAreEnabledThroughTheMenuManager)
{
    TpFakeShell shell;
    TpCocoaRazereViva view;
    TpApplication::theOne()->setMenuManagerForTesting(nullptr);
    view.performEditAction(Edit::Undo);
    EXPECT_TRUE(shell.log.calls().empty());
    EXPECT_FALSE(view.isEditActionEnabled(Edit::CopyMerged)) << "nothing without a menu manager";

    TpApplication::theOne()->setMenuManagerForTesting(std::make_unique<TpDevuroMenuManager>());
    view.performEditAction(Edit::Undo);
    ASSERT_FALSE(shell.log.calls().empty());
    EXPECT_EQ("qoPlaybackManager::addAction(TpUndoAction())", shell.log.calls().front());
    // Without a document there is nothing to undo; copy merged is always on.
    EXPECT_FALSE(view.isEditActionEnabled(Edit::Undo));
    EXPECT_TRUE(view.isEditActionEnabled(Edit::CopyMerged));
    TpApplication::resetForTesting();
}

} // namespace
