// The brush-set file panels with a scripted panel, and the new-custom-brush
// dialog on the offscreen platform, driven by queued clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "TpBrushPersistenceHandler.h"
#include "TpCocoaBrushPersistenceHandler.h"
#include "TpCocoaNewCustomBrushDialog.h"
#include "TpNewCustomBrushController.h"
#include "TpQt.h"

namespace {

using Request = TpCocoaBrushPersistenceHandler::Request;
using qoString::IString;

std::string utf8(const IString& text)
{
    return text.asUTF8();
}

// Answers the file panels from a script: each prompt is recorded in m_requests and gets m_answer,
// so a test sets the answer first and reads the request afterwards.
class BrushFilePanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler is shared by all tests, so a folder remembered by an earlier one has to be
        // cleared.
        handler().setLastBrushFileDirectory(IString());
        TpCocoaBrushPersistenceHandler::setPanel([this](const Request& request, QString& chosen) {
            m_requests.push_back(request);
            chosen = m_answer;
            return !m_answer.isEmpty();
        });
    }
    // The installed function captures this fixture and must not outlive it.
    void TearDown() override { TpCocoaBrushPersistenceHandler::setPanel(nullptr); }

    static TpBrushPersistenceHandler& handler() { return TpBrushPersistenceHandler::theOne(); }

    std::vector<Request> m_requests;
    QString m_answer; // empty: the user cancels
};

// Four prompts in a row, where the folder left by one is what the next must open with: a cancelled
// export, an export, an import and a cancelled import.
TEST_F(BrushFilePanels, TheFolderOfAChosenFileIsRememberedAndOnlyThen)
{
    IString path(L"unchanged");
    EXPECT_FALSE(handler().promptForExportFile(path, IString()));
    // A cancel must leave the caller's path as it was, not empty it.
    EXPECT_EQ(utf8(path), "unchanged");
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(m_requests[0].name, QStringLiteral("Custom Brush Set")) << "an empty set name";
    EXPECT_EQ(m_requests[0].folder, QString()) << "nothing remembered yet";
    EXPECT_EQ(m_requests[0].filters, QStringList{"*.ikbrushes"});
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "") << "a cancel remembers nothing";

    m_answer = QStringLiteral("/tmp/sets/Inks.ikbrushes");
    ASSERT_TRUE(handler().promptForExportFile(path, IString(L"Inks")));
    EXPECT_EQ(utf8(path), "/tmp/sets/Inks.ikbrushes");
    EXPECT_EQ(m_requests[1].name, QStringLiteral("Inks"));
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "/tmp/sets");

    m_answer = QStringLiteral("/tmp/other/Mine.zip");
    ASSERT_TRUE(handler().promptForImportFile(path));
    EXPECT_FALSE(m_requests[2].save);
    EXPECT_EQ(m_requests[2].folder, QStringLiteral("/tmp/sets")) << "the next panel opens where the last file was";
    // The import patterns form one list entry separated by spaces, so they make a single filter.
    EXPECT_EQ(m_requests[2].filters, QStringList{"*.ikbrushes *.zip *.xml"});
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "/tmp/other");
    m_answer.clear();
    EXPECT_FALSE(handler().promptForImportFile(path));
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "/tmp/other");
}

TEST_F(BrushFilePanels, AResetOfTheSettingsForgetsTheFolder)
{
    handler().setLastBrushFileDirectory(IString(L"/tmp/sets"));
    // 1 | 2 | 4 | 16 leaves out just the 8 among the five lowest bits, so this call shows that
    // none of the others clears the folder.
    handler().OnToResetData(qoPersistentData::PrefResetType(1 | 2 | 4 | 16));
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "/tmp/sets");
    handler().OnToResetData(qoPersistentData::PrefResetType(8));
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "");
}


// Inherits the scripted file panel because the dialog's import button opens one.
class NewCustomBrushDialog : public BrushFilePanels
{
};

TEST_F(NewCustomBrushDialog, NineChoicesByTagWithTheirMediaTypes)
{
    TpCocoaNewCustomBrushDialog dialog;
    ASSERT_NE(dialog.button(TpCocoaNewCustomBrushDialog::kCopyTag), nullptr);
    // Indexed by tag. The types do not rise with the tags: tag 5 is 23 and tag 6 is 22, so
    // counting up from 20 would give wrong answers.
    const int media[] = {2, 4, 9, 20, 21, 23, 22, 24};
    for (int tag = 0; tag < 8; ++tag) {
        ASSERT_NE(dialog.button(tag), nullptr) << tag;
        EXPECT_EQ(TpCocoaNewCustomBrushDialog::mediaTypeOfTag(tag), media[tag]) << tag;
        EXPECT_EQ(TpCocoaNewCustomBrushDialog::tagOfMediaType(media[tag]), tag);
    }
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 9);
    // Not a media type the brush manager would be handed (it was the
    // largest int).
    for (int tag : {8, -1, 98, 100})
        EXPECT_EQ(TpCocoaNewCustomBrushDialog::mediaTypeOfTag(tag), TpCocoaNewCustomBrushDialog::kNoMedia) << tag;
}

// Three dialogs share copy and type, so what one leaves behind is what the next opens with.
TEST_F(NewCustomBrushDialog, CreateAnswersTheChosenTypeAndCancelNothing)
{
    bool copy = true;
    int type = 4;
    IString file;
    // Queued before showDialog, which returns only when the dialog has ended and so leaves no
    // later moment for clicks.
    whenShown([](QWidget& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("type99")->isChecked());
        click(dialog, "type3");
        click(dialog, "createButton");
    });
    ASSERT_TRUE(TpNewCustomBrushController::showDialog(nullptr, copy, type, file, false));
    EXPECT_FALSE(copy);
    // The button type3 has tag 3, whose media type is 20.
    EXPECT_EQ(type, 20);
    EXPECT_TRUE(file.isEmpty());

    whenShown([](QWidget& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("type3")->isChecked()) << "the type passed in";
        click(dialog, "type99");
        click(dialog, "cancelButton");
    });
    EXPECT_FALSE(TpNewCustomBrushController::showDialog(nullptr, copy, type, file, false));
    // Copy was clicked before the cancel, yet neither variable may show it.
    EXPECT_FALSE(copy);
    EXPECT_EQ(type, 20);

    whenShown([](QWidget& dialog) {
        click(dialog, "type99");
        click(dialog, "createButton");
    });
    ASSERT_TRUE(TpNewCustomBrushController::showDialog(nullptr, copy, type, file, false));
    EXPECT_TRUE(copy);
    // Choosing the copy leaves the type alone: 20 is still the value from the first dialog.
    EXPECT_EQ(type, 20);
}

// The last argument of showDialog rules out copying. Although copy comes in as true and 77 matches
// no button, the dialog must still open with a valid choice: tag 0, which answers media type 2.
TEST_F(NewCustomBrushDialog, WithoutCopyingTheFirstTypeIsChosen)
{
    bool copy = true;
    int type = 77; // no type the dialog offers
    IString file;
    whenShown([](QWidget& dialog) {
        auto* copyButton = dialog.findChild<QRadioButton*>("type99");
        EXPECT_FALSE(copyButton->isEnabled());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("type0")->isChecked());
        click(dialog, "createButton");
    });
    ASSERT_TRUE(TpNewCustomBrushController::showDialog(nullptr, copy, type, file, true));
    EXPECT_FALSE(copy);
    EXPECT_EQ(type, 2);
}

TEST_F(NewCustomBrushDialog, ImportEndsTheDialogWithTheChosenFile)
{
    bool copy = false;
    int type = 2;
    IString file;
    // A cancelled panel leaves the dialog up.
    whenShown([this](QWidget& dialog) {
        click(dialog, "importButton");
        EXPECT_TRUE(dialog.isVisible());
        // Set between the two clicks, so the first panel is cancelled with an empty answer and the
        // second returns a file.
        m_answer = QStringLiteral("/tmp/sets/Inks.ikbrushes");
        click(dialog, "importButton");
    });
    ASSERT_TRUE(TpNewCustomBrushController::showDialog(nullptr, copy, type, file, false));
    EXPECT_EQ(utf8(file), "/tmp/sets/Inks.ikbrushes");
    // Two requests prove that the first click did open a panel and was not just ignored.
    EXPECT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(utf8(handler().getLastBrushFileDirectory()), "/tmp/sets");
}

} // namespace
