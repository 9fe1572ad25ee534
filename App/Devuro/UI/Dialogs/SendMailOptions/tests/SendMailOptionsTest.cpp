// The mail options over the real mail manager and a stand-in document: the
// format it starts on and the one chosen, and sizes measured on files of the
// manager's private folder that the mail then attaches as they are.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpCocoaSendMailOptionsDialog.h"
#include "TpSendMailOptionsController.h"
#include "qoNSString.h"

namespace {

// Maps a null result to "", since a std::string must not be built from a null pointer.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Gives each test its own folders and fake shell. The shell is made after the folders are set up
// and dropped before they are torn down, so it exists only while they do.
class SendMailOptions : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        m_shell = std::make_unique<TpFakeShell>();
    }
    void TearDown() override
    {
        m_shell.reset();
        ShellFolders::TearDown();
    }

    // Shows the dialog and plays script inside its modal run; a script
    // that leaves it up fails and ends it.
    static bool showWith(TpSendMailOptionsController& options,
                         const std::function<void(TpCocoaSendMailOptionsDialog&)>& script)
    {
        // The dialog is a local of showModalDialog, so the test cannot be handed it. A zero timer
        // queued before the blocking call fires inside the modal loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TpCocoaSendMailOptionsDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT returns from this lambda only, not from the test that called
            // showWith.
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still up";
                // Ends the modal loop, which would otherwise keep showDialog from returning.
                dialog->cancel();
            }
        });
        return options.showDialog();
    }
    static QRadioButton* cell(TpCocoaSendMailOptionsDialog& dialog, const char* outlet)
    {
        return dialog.findChild<QRadioButton*>(outlet);
    }
    static void click(TpCocoaSendMailOptionsDialog& dialog, const char* outlet)
    {
        dialog.findChild<QPushButton*>(outlet)->click();
    }

    std::unique_ptr<TpFakeShell> m_shell;
};

// Separates two starting points: the controller's format comes from the document, while the dialog
// selects TIFF whatever that format is. For an unchanged Cat.png the extension is "png" although
// the TIFF button is checked.
TEST_F(SendMailOptions, StartsOnTheSavedFilesFormatButTheDialogOpensOnTIFF)
{
    const struct
    {
        const char* name;
        const char* file;
        bool dirty;
        const char* format;
    } cases[] = {
        {"saved and unchanged", "/pictures/Cat.png", false, "png"},
        {"changed since", "/pictures/Cat.png", true, "tif"},
        {"never saved", "", false, "tif"},
    };
    for (const auto& c : cases) {
        FakeDocument& document = m_shell->documents.openDocument();
        document.m_filePath = qoString::IString(c.file, qoString::UTF8);
        document.m_dirty = c.dirty;
        // The controller reads the path and the dirty flag in its constructor, so the document has
        // to be prepared first and each row needs a new controller.
        std::unique_ptr<TpSendMailOptionsController> options = TpSendMailOptionsController::createInstance(nullptr);
        EXPECT_EQ(utf8(options->extension()), c.format) << c.name;
        EXPECT_FALSE(showWith(*options, [](TpCocoaSendMailOptionsDialog& dialog) {
            EXPECT_TRUE(cell(dialog, "m_TIFF")->isChecked());
            const QLabel* prompt = dialog.findChild<QLabel*>();
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->text(), "Attach the image as:");
            click(dialog, "m_cancel");
        })) << c.name;
        // A cancelled dialog returns before setFormat, so "png" in the first row is not replaced
        // by the TIFF that was selected.
        EXPECT_EQ(utf8(options->extension()), c.format) << c.name << ": Cancel keeps it";
    }
}

// Cat.png makes every controller here start on "png". The JPEG and TIFF rows therefore show the
// format being replaced, and the Escape row shows it being kept.
TEST_F(SendMailOptions, SendTakesTheChosenFormatAndEscapeCancels)
{
    m_shell->documents.openDocument().m_filePath = qoString::IString(L"/pictures/Cat.png");
    const struct
    {
        const char* outlet; // null: Escape
        bool sent;
        const char* format;
    } cases[] = {{"m_JPEG", true, "jpg"}, {"m_PNG", true, "png"}, {"m_TIFF", true, "tif"}, {nullptr, false, "png"}};
    for (const auto& c : cases) {
        std::unique_ptr<TpSendMailOptionsController> options = TpSendMailOptionsController::createInstance(nullptr);
        EXPECT_EQ(showWith(*options,
                           [&](TpCocoaSendMailOptionsDialog& dialog) {
                               if (!c.outlet) {
                                   QTest::keyClick(&dialog, Qt::Key_Escape);
                                   return;
                               }
                               cell(dialog, c.outlet)->click();
                               click(dialog, "m_send");
                           }),
                  c.sent);
        EXPECT_EQ(utf8(options->extension()), c.format);
        // Starting from a non-empty text proves that the lookup clears the path when it finds no
        // file, rather than leaving the argument alone.
        qoString::IString path(L"unchanged");
        options->getTemporaryFilePath(path);
        EXPECT_TRUE(path.isEmpty()) << "nothing measured, nothing written";
    }
}

// Measures all formats, sends one, then checks that the path handed to the mail is the measured
// file and that asking for its size again does not write another.
TEST_F(SendMailOptions, TheMeasuredFileIsTheOneTheMailAttaches)
{
    FakeDocument& document = m_shell->documents.openDocument();
    document.m_filePath = qoString::IString(L"/pictures/Cat.tif");
    std::unique_ptr<TpSendMailOptionsController> options = TpSendMailOptionsController::createInstance(nullptr);
    EXPECT_TRUE(showWith(*options, [&](TpCocoaSendMailOptionsDialog& dialog) {
        click(dialog, "m_calculateButton");
        EXPECT_FALSE(dialog.findChild<QPushButton*>("m_calculateButton")->isEnabled()) << "measured once";
        // One copy of the document for each of jpg, png and tif.
        EXPECT_EQ(document.m_copies, 3);
        // The size stands on a line below the format's name, so only the end of the text is
        // compared; each file is expected to hold 7 bytes.
        for (const char* outlet : {"m_JPEG", "m_PNG", "m_TIFF"})
            EXPECT_TRUE(cell(dialog, outlet)->text().endsWith(qoNSString::stringAsFormattedByteSize(7))) << outlet;
        // PNG is picked after measuring, so the path below must come from the map entry for "png"
        // and not from the last file written, which was the TIFF.
        cell(dialog, "m_PNG")->click();
        click(dialog, "m_send");
    }));
    EXPECT_EQ(utf8(options->extension()), "png");
    qoString::IString path;
    options->getTemporaryFilePath(path);
    const std::string file = utf8(path);
    ASSERT_FALSE(file.empty());
    // The temporary file keeps the document's base name and takes the chosen extension: Cat.tif
    // gives Cat.png.
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "Cat.png");
    struct stat folder = {}, attached = {};
    ASSERT_EQ(stat(file.substr(0, file.rfind('/')).c_str(), &folder), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions; 0700 gives access
    // to the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the mail manager's private folder";
    ASSERT_EQ(stat(file.c_str(), &attached), 0);
    EXPECT_EQ(options->calculateFileSize(qoString::IString(L"png")), int64_t(attached.st_size));
    struct stat again = {};
    ASSERT_EQ(stat(file.c_str(), &again), 0);
    // An equal inode number means the path still names the same file, not a new one put in its
    // place; the copy count below shows that the document was not asked again.
    EXPECT_EQ(again.st_ino, attached.st_ino);
    EXPECT_EQ(document.m_copies, 3) << "a measured format is not written again";
}

// With an ordinary file as the cache home, no folder can be made below it, so the save fails. The
// size is then 0 and the map stays empty, which is why the path is empty too.
TEST_F(SendMailOptions, AFileThatCannotBeWrittenMeasuresNothing)
{
    writeFile("not a folder", "");
    const ScopedEnv cache("XDG_CACHE_HOME", path("not a folder").c_str());
    m_shell->documents.openDocument();
    std::unique_ptr<TpSendMailOptionsController> options = TpSendMailOptionsController::createInstance(nullptr);
    EXPECT_EQ(options->calculateFileSize(qoString::IString(L"jpg")), 0);
    qoString::IString path;
    options->getTemporaryFilePath(path);
    EXPECT_TRUE(path.isEmpty());

    m_shell->documents.m_document.reset();
    // The controller takes its document when it is constructed, so a new one is needed to cover
    // the case where none is open.
    EXPECT_EQ(TpSendMailOptionsController::createInstance(nullptr)->calculateFileSize(qoString::IString(L"png")), 0)
        << "no document";
}

} // namespace
