// Mail with a stand-in xdg-email: the attachment's name and private folder,
// reuse, removal and leftovers, the failure alert, and no mail program at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpMacMailManager.h"
#include "qoAlertMessage.h"

namespace fs = std::filesystem;

namespace {

// Takes the place of the alert window. Each alert is recorded and answered with 0 at once, so a
// failing send neither waits for a user nor loses its text.
class AnsweringPresenter : public qoAlertMessage::Presenter
{
public:
    int present(const qoAlertMessage::Alert& alert) override
    {
        alerts.push_back(alert);
        return 0;
    }
    std::vector<qoAlertMessage::Alert> alerts;
};

class ShellMail : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        m_shell = std::make_unique<TpFakeShell>();
        // setPresenter() returns the presenter it replaces. The pointer is kept only to be put
        // back in TearDown and is not owned here.
        m_previous = qoAlertMessage::setPresenter(&m_alerts);
    }
    void TearDown() override
    {
        // The previous presenter goes back first, because m_alerts is a member of the fixture and
        // must not stay registered after the fixture is gone.
        qoAlertMessage::setPresenter(m_previous);
        m_shell.reset();
        ShellFolders::TearDown();
    }

    std::string mailParent() const { return path("cache/Brenvik/Inkmoor/8.0"); }

    std::unique_ptr<TpFakeShell> m_shell;
    AnsweringPresenter m_alerts;
    qoAlertMessage::Presenter* m_previous = nullptr;
};

TEST_F(ShellMail, AttachmentNamedAfterTheDocumentInAPrivateFolder)
{
    StandInProgram mail(path("bin"), "xdg-email", 0);
    // The last column follows from the others. A path gives the stem, so Cat.tif with the chosen
    // extension psd becomes Cat.psd. Without a path the name depends on whether the document came
    // from a capture.
    const struct {
        const char* name;
        const char* filePath;
        bool fromCapture;
        const char* chosenExtension; // null: no options dialog
        const char* attachment;
    } cases[] = {
        {"a saved document", "/somewhere/Cat.tif", false, nullptr, "Cat.tif"},
        {"an untitled devuro", "", false, nullptr, "Devuro.tif"},
        {"an untitled screen capture", "", true, nullptr, "Tirlo.tif"},
        {"the options dialog's format", "/somewhere/Cat.tif", false, "psd", "Cat.psd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpMacMailManager manager;
        FakeDocument& document = m_shell->documents.openDocument();
        document.m_filePath = toIString(c.filePath);
        document.m_madeFromTirlo = c.fromCapture;
        // The options belong to the shared shell, so those of the row before must be removed.
        // Without options the manager is expected to go on without showing the dialog.
        m_shell->windows.m_mailOptions.reset();
        if (c.chosenExtension) {
            m_shell->windows.m_mailOptions = std::make_unique<FakeWindowsPort::MailOptions>();
            m_shell->windows.m_mailOptions->extension = toIString(c.chosenExtension);
        }
        m_shell->log.clear();
        ASSERT_TRUE(manager.canSendCurrentDevuro());
        ASSERT_TRUE(manager.sendCurrentDevuro());

        const std::string folder = toStd(manager.temporaryDirectory());
        const std::string attachment = folder + "/" + c.attachment;
        // The program gets exactly two arguments. The path is passed as one argument of its own,
        // not as part of a command line.
        EXPECT_EQ(mail.arguments(), (std::vector<std::string>{"--attach", attachment}));
        EXPECT_EQ(fs::path(folder).parent_path().string(), mailParent()) << "in the user's caches folder";
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions. 0700 lets only the owner
        // list, enter or change the folder that holds the copy.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        std::vector<std::string> expected = {"TpSendMailOptionsController::createInstance(windowController)"};
        if (c.chosenExtension)
            expected.push_back("TpSendMailOptionsController::showDialog()");
        // The order matters: tools are told about the save first, then the layer stack is marked
        // busy for exactly as long as the copy is written, and released afterwards.
        expected.insert(expected.end(), {"TpDevuroToolManager pre-save signal", "TpLayerStackBusy()",
                                         std::string("TpDevuroDocument::saveCopyTo(\"") + c.attachment + "\", false)",
                                         "~TpLayerStackBusy()"});
        EXPECT_EQ(m_shell->log.calls(), expected);
        manager.removeTemporaryFiles();
    }
    EXPECT_TRUE(m_alerts.alerts.empty());
}

TEST_F(ShellMail, SendingTwiceReusesTheFolderAndReplacesTheFile)
{
    StandInProgram mail(path("bin"), "xdg-email", 0);
    TpMacMailManager manager;
    m_shell->documents.openDocument();
    ASSERT_TRUE(manager.sendCurrentDevuro());
    const std::string folder = toStd(manager.temporaryDirectory());
    // The fake document numbers the copies it writes, so the text shows which save a file came
    // from. The second send must leave "copy 2" under the same name.
    EXPECT_EQ(readText(folder + "/Devuro.tif"), "copy 1\n");
    ASSERT_TRUE(manager.sendCurrentDevuro());
    EXPECT_EQ(toStd(manager.temporaryDirectory()), folder);
    EXPECT_EQ(readText(folder + "/Devuro.tif"), "copy 2\n");
    // One entry in the folder means that the second copy took the place of the first instead of
    // being added beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    manager.removeTemporaryFiles();
    EXPECT_FALSE(fs::exists(folder));
    // Removal also forgets the folder's name, so the manager no longer points at a folder that
    // does not exist.
    EXPECT_TRUE(manager.temporaryDirectory().isEmpty());
    EXPECT_TRUE(fs::is_empty(mailParent())) << "nothing is left";
}

TEST_F(ShellMail, LeftoversOfCrashedRunsAreRemovedAtStart)
{
    // The id of a process that has ended.
    const pid_t ended = fork();
    // The child leaves through _exit so that it runs none of the exit handlers or buffered output
    // it inherited from the test program.
    if (ended == 0)
        _exit(0);
    // Waiting for the child removes its process entry. Until then the ended process would still
    // exist as a zombie, and its id could look alive.
    waitpid(ended, nullptr, 0);
    // The middle part of the name is the process id. The three folders differ in one point each:
    // an ended process, a live one, and a name without the Mail prefix.
    const std::string leftover = mailParent() + "/Mail-" + std::to_string(ended) + "-abc123";
    const std::string running = mailParent() + "/Mail-1-def456"; // process 1 is alive
    const std::string other = mailParent() + "/Autosave";
    for (const std::string& folder : {leftover, running, other})
        fs::create_directories(folder);
    // The leftover folder is not empty, so its removal has to include the files inside it.
    writeFile("cache/Brenvik/Inkmoor/8.0/Mail-" + std::to_string(ended) + "-abc123/Devuro.tif", "old");

    // Constructing the manager is the whole action under test. No method is called before the
    // folders are checked.
    TpMacMailManager manager;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(running)) << "another run's folder stays";
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(ShellMail, FailuresAlertAndReturnFalse)
{
    m_shell->documents.openDocument();
    {
        StandInProgram failing(path("bin"), "xdg-email", 1);
        TpMacMailManager manager;
        EXPECT_FALSE(manager.sendCurrentDevuro());
        EXPECT_TRUE(failing.ran());
        ASSERT_EQ(m_alerts.alerts.size(), 1u);
        EXPECT_EQ(toStd(m_alerts.alerts[0].messageText), "Unable to send the current devuro.");
        EXPECT_EQ(toStd(m_alerts.alerts[0].informativeText), "For assistance, refer to the online help.");
        EXPECT_EQ(m_alerts.alerts[0].style, qoAlertMessage::kWarning);
        EXPECT_EQ(m_alerts.alerts[0].buttons, std::vector<qoAlertMessage::Button>{qoAlertMessage::kOK});

        m_alerts.alerts.clear();
        // The program is not the cause this time: the document refuses to write its copy. The
        // alert keeps its general help line and puts the reason in front of it.
        m_shell->documents.m_document->m_saves = false;
        EXPECT_FALSE(manager.sendCurrentDevuro());
        ASSERT_EQ(m_alerts.alerts.size(), 1u);
        EXPECT_EQ(toStd(m_alerts.alerts[0].informativeText),
                  "Couldn't save the image to a temporary file.\n\nFor assistance, refer to the online help.");
        m_shell->documents.m_document->m_saves = true;

        m_alerts.alerts.clear();
        m_shell->windows.m_mailOptions = std::make_unique<FakeWindowsPort::MailOptions>();
        m_shell->windows.m_mailOptions->accepted = false;
        m_shell->log.clear();
        EXPECT_FALSE(manager.sendCurrentDevuro()) << "cancelled in the options dialog";
        // The two calls are the creation of the options dialog and its showing. Cancelling stops
        // before the pre-save signal, and raises no alert because it is the user's choice.
        EXPECT_EQ(m_shell->log.calls().size(), 2u) << "nothing is saved";
        EXPECT_TRUE(m_alerts.alerts.empty());
        manager.removeTemporaryFiles();
    }

    ScopedEnv noTools("PATH", path("empty").c_str());
    TpMacMailManager manager;
    EXPECT_FALSE(TpMacMailManager::isMailAvailable());
    EXPECT_FALSE(manager.canSendCurrentDevuro()) << "without xdg-email mail is not available";
    m_shell->documents.m_document.reset();
    EXPECT_FALSE(manager.sendCurrentDevuro());
    m_shell->documents.openDocument();
    m_shell->documents.m_windowController = false;
    EXPECT_FALSE(manager.sendCurrentDevuro());
}

} // namespace
