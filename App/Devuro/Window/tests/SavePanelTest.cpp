/*
 * Runs the file browser's save, export and open prompts and checks the filters, folder, name,
 * extension and preferred writer that come out of them. Many tests swap the running of the dialog
 * for a script that records the panel, acts on it and answers confirm or cancel. Others let the
 * real dialog run modally and answer it from zero timers queued before the blocking show call. The
 * panel factory, the panel runner, the registered windows port and the TIFF preference are shared
 * between tests, so what one test changes has to be put back for the next.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "DocumentsOnDisk.h"
#include "RunProgram.h"
#include "ShellFakes.h"
#include "TpDevuroDocument.h"
#include "TpFileBrowserController.h"
#include "TpMacSystemFileBrowserControllerImpl.h"
#include "TpServiceRegistry.h"
#include "qoImageFileManager.h"
#include "qoNSString.h"
#include "qoPathText.h"
#include "qoUserPreferenceTypes.h"

namespace {

// What a scripted panel saw when it came up.
struct PanelSeen
{
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString defaultSuffix;
    QString directory;
    // Text of the name field before the script types anything, or empty if the panel has no such
    // field.
    QString name;
    // Stays false both for a disabled button and for a panel without one.
    bool settingsEnabled = false;
};

// A panel script: records what the panel offers, then does what the test
// asks with it (choose a filter by its title, type a name) and confirms or
// cancels.
struct ScriptedPanel
{
    // When empty, the panel keeps the filter it opened with.
    QString chooseFilterStartingWith;
    // When empty, the name already in the panel stands.
    QString typeName;
    bool confirm = true;
    // One entry for each run, so a size of one also shows that the prompt brought up a single
    // panel.
    std::vector<PanelSeen> seen;
    // Called after the state is recorded and the filter chosen, but before typeName goes in.
    std::function<void(QFileDialog&)> whileUp;

    // The runner captures this object's address, so a script has to stay where it was built. A
    // copy would not receive the panels, yet destroying it would clear the runner.
    ScriptedPanel()
    {
        TpMacSystemFileBrowserControllerImpl::install();
        TpMacSystemFileBrowserControllerImpl::setPanelRunner([this](QFileDialog& panel) { return run(panel); });
    }
    // Without this the runner would keep a pointer to a destroyed script. The factory set by
    // install() is left in place.
    ~ScriptedPanel() { TpMacSystemFileBrowserControllerImpl::setPanelRunner(nullptr); }

    // Takes the place of running the dialog: the return value is the user's answer. Recording
    // comes first, so a PanelSeen holds what the panel offered by itself and not what the script
    // made of it.
    bool run(QFileDialog& panel)
    {
        PanelSeen s;
        s.title = panel.windowTitle();
        s.filters = panel.nameFilters();
        s.selectedFilter = panel.selectedNameFilter();
        s.defaultSuffix = panel.defaultSuffix();
        s.directory = panel.directory().absolutePath();
        if (QLineEdit* edit = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            s.name = edit->text();
        if (QPushButton* settings = panel.findChild<QPushButton*>(QStringLiteral("settingsButton")))
            s.settingsEnabled = settings->isEnabled();
        seen.push_back(s);
        if (!chooseFilterStartingWith.isEmpty())
            chooseFilter(panel, chooseFilterStartingWith);
        if (whileUp)
            whileUp(panel);
        // The name goes in last, so it meets the filter that was chosen above.
        if (!typeName.isEmpty())
            panel.selectFile(typeName);
        return confirm;
    }

    // As the user picks it from the file type list, so the panel's signal
    // goes out.
    static void chooseFilter(QFileDialog& panel, const QString& start)
    {
        const QStringList filters = panel.nameFilters();
        // The " (" makes the whole title count: "PNG" finds "PNG (*.png)" but not "PNG Sequence
        // (*.png)".
        for (int i = 0; i < filters.size(); ++i)
            if (filters[i].startsWith(start + " (")) {
                QComboBox* types = panel.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                // A fatal assertion in a helper or lambda leaves only that function; the test
                // around it runs on.
                ASSERT_NE(types, nullptr);
                // Qt keeps activated for choices made by the user, so setting the index does not
                // emit it and it has to be sent by hand.
                types->setCurrentIndex(i);
                emit types->activated(i);
                // The panel listens to the text form of the signal.
                QMetaObject::invokeMethod(types, "activated", Q_ARG(QString, filters[i]));
                return;
            }
        ADD_FAILURE() << "no filter " << start.toStdString();
    }
};

// Runs then() on the modal window of that kind once one is up, looking again
// each time the event loop comes round.
template <typename Window>
void whenModal(std::function<void(Window&)> then, int turns = 1000)
{
    // A zero timer also fires inside the nested loop of a modal dialog, so this works while a show
    // call is blocking. Each miss arms a new timer with one turn less: the default of 1000 gives
    // up to 1001 looks before the failure is reported. The callback is copied from timer to timer,
    // so whatever it captures by reference has to outlive the wait.
    QTimer::singleShot(0, [then, turns] {
        if (Window* window = qobject_cast<Window*>(QApplication::activeModalWidget()))
            then(*window);
        else if (turns > 0)
            whenModal<Window>(then, turns - 1);
        else
            ADD_FAILURE() << "no such window came up";
    });
}

// Reads the text as UTF-8 on its way to wide characters, so it suits the paths that
// DocumentsOnDisk gives as std::string.
qoString::IString wide(const std::string& text)
{
    return qoString::IString(qoNSString::WCString(QString::fromStdString(text)).c_str());
}

// The save panels of a document world with the fake save-option dialogs.
struct PanelWorld
{
    DocumentsOnDisk disk;
    TpCallLog log;
    // Members are initialised in order of declaration, so the log exists before the port that is
    // built on it. The registry holds the port; this reference is valid until the destructor
    // removes it.
    FakeWindowsPort& windows = TpServiceRegistry::theOne().install<WindowsPort>(std::make_unique<FakeWindowsPort>(log));

    PanelWorld()
    {
        // Gives the world a 64 by 48 document, which a test can fetch again with disk.current().
        TpDevuroDocument& document = disk.newDocument();
        document.setNewCanvasSize(64, 48);
        bool opened = false;
        disk.attach(document, 64, 48, opened);
    }
    // The destructor body runs before the members go, so the port leaves the registry while its
    // log is still alive.
    ~PanelWorld() { TpServiceRegistry::theOne().remove<WindowsPort>(); }
};

// Tests write through the returned pointer to change what the panel reads. That depends on each
// call with this name giving the same storage.
bool* defaultSaveFormatIsTiff() { return qoUserPreferenceBool::sCreate(L"Default save format is Tiff", true, 0); }

} // namespace

// The preference decides the filter the panel starts on, and through it the extension of the
// proposed name; the list of filters is the same either way.
TEST(SavePanel, StartsOnTheFormatThePreferenceNames)
{
    const struct
    {
        const char* name;
        bool tiffByDefault;
        const char* selected;
    } cases[] = {
        {"TIFF by default", true, "TIFF (*.tif *.tiff)"},
        {"PSD by default", false, "Adobe Photoshop PSD (*.psd)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world;
        *defaultSaveFormatIsTiff() = c.tiffByDefault;
        // The preference is written before the panel is shown, because the starting filter is read
        // from it then.
        ScriptedPanel panel;
        panel.confirm = false;
        TpFileBrowserController browser;
        browser.setDefaultDirectory(wide(world.disk.root()));
        browser.setDefaultName(L"Image001.tif");
        // Cancelling makes showSave return false, but by then the script has recorded the panel.
        EXPECT_FALSE(browser.showSave(false));
        ASSERT_EQ(panel.seen.size(), 1u);
        const PanelSeen& seen = panel.seen[0];
        EXPECT_EQ(seen.selectedFilter.toStdString(), c.selected);
        EXPECT_EQ(seen.filters,
                  QStringList({"TIFF (*.tif *.tiff)", "JPEG (*.jpg *.jpeg *.jpe)", "PNG (*.png)", "BMP (*.bmp)",
                               "Adobe Photoshop PSD (*.psd)", "Adobe Photoshop TIFF (*.tif *.tiff)",
                               "Torvix QVM (*.qvm)"}));
        EXPECT_EQ(seen.directory.toStdString(), world.disk.root());
        // These two titles belong to the video export and to the flipbook copy.
        EXPECT_NE(seen.title.toStdString(), "Export As Video");
        EXPECT_NE(seen.title.toStdString(), "Save a Copy As");
        // The panel keeps a TIFF name under TIFF and gives a PSD one the
        // PSD extension.
        EXPECT_EQ(seen.name.toStdString(), c.tiffByDefault ? "Image001.tif" : "Image001.psd");
        *defaultSaveFormatIsTiff() = true;
    }
}

TEST(SavePanel, ChosenEntryGivesExtensionAndWriter)
{
    const struct
    {
        const char* name;
        const char* entry;
        const char* typed;
        const char* saved;
        // True where the browser must name the PSD writer. In the other rows it must name none,
        // even for QVM.
        bool psdWriter;
    } cases[] = {
        {"TIFF keeps its name", "TIFF", "Cat.tiff", "Cat.tiff", false},
        {"TIFF without extension", "TIFF", "Cat", "Cat.tif", false},
        {"JPEG with another extension", "JPEG", "Cat.png", "Cat.png.jpg", false},
        {"JPEG in capitals", "JPEG", "Cat.JPE", "Cat.JPE", false},
        {"PSD data inside TIFF", "Adobe Photoshop TIFF", "Cat", "Cat.tif", true},
        {"PSD data inside TIFF, named .tiff", "Adobe Photoshop TIFF", "Cat.tiff", "Cat.tiff", true},
        {"QVM", "Torvix QVM", "Cat", "Cat.qvm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world;
        ScriptedPanel panel;
        panel.chooseFilterStartingWith = c.entry;
        // A full path is typed, so the result does not depend on a default directory.
        panel.typeName = QString::fromStdString(world.disk.file(c.typed));
        TpFileBrowserController browser;
        ASSERT_TRUE(browser.showSave(false));
        EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(), world.disk.file(c.saved));
        // Both TIFF entries give the same extensions, so the file name cannot tell them apart. The
        // preferred writer is what carries the choice to the save.
        EXPECT_EQ(browser.getPreferredFileIO(),
                  c.psdWriter ? qoImageFileManager::theOne()->getPsdFileIO() : nullptr);
    }
}

// Follows the choice all the way to a file on disk: the panel picks the writer, the document saves
// with it, and a separate TIFF reader inspects the result.
TEST(SavePanel, PsdInsideTiffIsWrittenByThePsdWriter)
{
    PanelWorld world;
    TpDevuroDocument& document = *world.disk.current();
    // Paints columns 0 to 31 of the 64 and leaves 32 to 63 at zero.
    addPaintedLayer(document.GetLayerStackHandle(), "Ink", [](int x, int) { return x < 32 ? 0xff0000ffu : 0u; });
    world.disk.composite();
    ScriptedPanel panel;
    panel.chooseFilterStartingWith = "Adobe Photoshop TIFF";
    panel.typeName = QString::fromStdString(world.disk.file("Cat"));
    TpFileBrowserController browser;
    ASSERT_TRUE(browser.showSave(false));
    ASSERT_NE(browser.getPreferredFileIO(), nullptr);
    // The choice is held by the browser, so it has to be handed to the document before saveAs
    // runs.
    document.setPreferredSaveFileIO(browser.getPreferredFileIO());
    ASSERT_TRUE(document.saveAs(browser.getFilePath()));

    std::string info;
    // Needs the tiffinfo tool from libtiff on the machine. An exit code of zero means it ran
    // without failing on the file, and its output lands in info for the two searches below.
    ASSERT_EQ(runProgram({"tiffinfo", world.disk.file("Cat.tif")}, &info), 0);
    // The image resources and the layers, in their two tags.
    EXPECT_NE(info.find("Photoshop Data: <present>"), std::string::npos) << info;
    EXPECT_NE(info.find("Photoshop Document Data Block:"), std::string::npos) << info;
}

// The button has to change with the filter while the panel is up, so its state is read after the
// choice and not from the recorded PanelSeen.
TEST(SavePanel, SettingsButtonFollowsTheEntry)
{
    const struct
    {
        const char* entry;
        bool enabled;
    } cases[] = {
        {"TIFF", true},
        {"JPEG", true},
        {"PNG", true},
        {"BMP", false}, // the options dialogs this test has know no BMP settings
        {"Adobe Photoshop PSD", false},
        {"Adobe Photoshop TIFF", false},
        {"Torvix QVM", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        PanelWorld world;
        // The fake port offers settings for these three types, which is what the enabled column
        // below expects.
        world.windows.m_saveOptionTypes = {"TIFF", "JPEG", "PNG"};
        ScriptedPanel panel;
        panel.confirm = false;
        bool enabled = false;
        // The callback captures by reference, which holds because showSave runs it before the loop
        // body ends.
        panel.whileUp = [&](QFileDialog& dialog) {
            ScriptedPanel::chooseFilter(dialog, c.entry);
            QPushButton* settings = dialog.findChild<QPushButton*>(QStringLiteral("settingsButton"));
            ASSERT_NE(settings, nullptr);
            enabled = settings->isEnabled();
            // Qt ignores click() on a disabled button, so clicking in every case also checks that
            // a disabled entry opens nothing.
            settings->click();
        };
        TpFileBrowserController browser;
        browser.showSave(false);
        EXPECT_EQ(enabled, c.enabled);
        // The whole log is compared, so an extra call fails too. TIFF expects the single entry
        // "TpSaveOptionController::showDialog(TIFF)", BMP an empty log.
        const std::vector<std::string> shown =
            c.enabled ? std::vector<std::string>{std::string("TpSaveOptionController::showDialog(") + c.entry + ")"}
                      : std::vector<std::string>{};
        EXPECT_EQ(world.log.calls(), shown);
    }
}

TEST(SavePanel, WithoutSaveOptionDialogsNoEntryHasSettings)
{
    // A bare DocumentsOnDisk is used in place of PanelWorld, so this test registers no windows
    // port to supply the dialogs.
    DocumentsOnDisk disk;
    ScriptedPanel panel;
    panel.confirm = false;
    TpFileBrowserController browser;
    browser.showSave(false);
    ASSERT_EQ(panel.seen.size(), 1u);
    EXPECT_FALSE(panel.seen[0].settingsEnabled);
}

// The export type decides the title and the filters. Video kinds and sequences offer one filter
// each, while a single frame offers the still formats. The first filter is the one selected and
// the one that gives the extension.
TEST(SavePanel, ExportPanelsByKind)
{
    const struct
    {
        const char* name;
        qoExportOptions::exportType kind;
        bool video;
        QStringList filters;
    } cases[] = {
        {"MP4", qoExportOptions::kMP4, true, {"MP4 (*.mp4)"}},
        {"MOV", qoExportOptions::kMOV, true, {"MOV (*.mov)"}},
        {"animated GIF", qoExportOptions::kAnimatedGIF, true, {"GIF (*.gif)"}},
        {"PNG sequence", qoExportOptions::kPNGSequence, false, {"PNG Sequence (*.png)"}},
        {"PSD sequence", qoExportOptions::kPSDSequence, false, {"PSD Sequence (*.psd)"}},
        {"current frame",
         qoExportOptions::kTIFF,
         false,
         {"TIFF (*.tif *.tiff)", "JPEG (*.jpg *.jpeg *.jpe)", "PNG (*.png)", "BMP (*.bmp)",
          "Adobe Photoshop PSD (*.psd)", "Adobe Photoshop TIFF (*.tif *.tiff)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world;
        ScriptedPanel panel;
        // No filter is chosen by the script, so the name is completed from the filter the panel
        // starts on.
        panel.typeName = QString::fromStdString(world.disk.file("Walk"));
        TpFileBrowserController browser;
        browser.setHasFrames(true);
        qoExportOptions options;
        options.m_type = c.kind;
        ASSERT_TRUE(browser.showExport(options));
        ASSERT_EQ(panel.seen.size(), 1u);
        // Compares two truth values, so a video title on a kind that is not video fails as well.
        EXPECT_EQ(panel.seen[0].title == "Export As Video", c.video) << panel.seen[0].title.toStdString();
        EXPECT_EQ(panel.seen[0].filters, c.filters);
        EXPECT_EQ(panel.seen[0].selectedFilter, c.filters.front());
        // A name without extension gets the kind's own.
        const QString extension = c.filters.front().section("*.", 1).section(QRegExp("[ )]"), 0, 0);
        EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(),
                  world.disk.file("Walk." + extension.toStdString()));
        // None of these starting filters asks for a particular writer, the PSD sequence included.
        EXPECT_EQ(browser.getPreferredFileIO(), nullptr);
    }
}

// With frames and a true argument the panel narrows to the animation package. The argument alone
// does not do that: the keyboard test also passes true, without frames, and still finds the
// picture formats.
TEST(SavePanel, FlipbookSaveOffersThePackage)
{
    PanelWorld world;
    ScriptedPanel panel;
    panel.typeName = QString::fromStdString(world.disk.file("Walk"));
    TpFileBrowserController browser;
    browser.setHasFrames(true);
    ASSERT_TRUE(browser.showSave(true));
    ASSERT_EQ(panel.seen.size(), 1u);
    EXPECT_EQ(panel.seen[0].title.toStdString(), "Save a Copy As");
    EXPECT_EQ(panel.seen[0].filters, QStringList({"Inkmoor Animation (*.ikva)"}));
    EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(), world.disk.file("Walk.ikva"));
}

TEST(OpenPanel, OffersTheReadableTypes)
{
    // The filter is compared as one string, so the order of the patterns counts as well as the
    // set.
    const QString pictures = "*.tif *.tiff *.jpg *.jpeg *.jpe *.gif *.png *.bmp *.psd *.ikz *.iff *.wac *.wpi *.qvm";
    const struct
    {
        const char* name;
        bool hasFrames;
        // The open panel has a single filter made of bare patterns with no title. Allowing frames
        // appends *.ikva to it.
        QString filter;
    } cases[] = {
        {"flipbooks allowed", true, pictures + " *.ikva"},
        {"pictures only", false, pictures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk disk;
        ScriptedPanel panel;
        panel.whileUp = [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
            // The save panel's settings button must not exist here at all, which is stricter than
            // being disabled.
            EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("settingsButton")), nullptr);
        };
        panel.confirm = false;
        TpFileBrowserController browser;
        browser.setHasFrames(c.hasFrames);
        EXPECT_FALSE(browser.showOpen());
        ASSERT_EQ(panel.seen.size(), 1u);
        EXPECT_EQ(panel.seen[0].filters, QStringList({c.filter}));
    }
}

// Empty parts and a lone dot are dropped, and a part without a dot is offered like one with it:
// ";.png;.;jpg;" becomes "*.png *.jpg". An empty part let through could turn into a pattern that
// matches the wrong files.
TEST(OpenPanel, ExtensionListsOfferTheirNonEmptyParts)
{
    const struct
    {
        const char* name;
        const wchar_t* list;
        QString filter;
    } cases[] = {
        {"plain", L".png;.jpg;.tiff;.tif", "*.png *.jpg *.tiff *.tif"},
        {"an empty part between semicolons", L".png;;.jpg", "*.png *.jpg"},
        {"empty ends and a lone dot", L";.png;.;jpg;", "*.png *.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk disk;
        ScriptedPanel panel;
        // The script confirms by itself, so this test does not write the file first.
        panel.typeName = QString::fromStdString(disk.file("brush.png"));
        // Calls the implementation directly, where a confirmed choice gives 0 and not true.
        TpMacSystemFileBrowserControllerImpl browser;
        EXPECT_EQ(browser.showOpen(qoString::IString(c.list)), 0);
        ASSERT_EQ(panel.seen.size(), 1u);
        EXPECT_EQ(panel.seen[0].filters, QStringList({c.filter}));
    }
}

// Qt lists a name in no valid encoding with U+FFFD in place of its byte; the
// file chosen under that name is the one on disk, in the real panel too.
TEST(OpenPanel, ANameInNoEncodingIsTheFileThePanelShows)
{
    DocumentsOnDisk disk;
    // The byte 0xFF never occurs in UTF-8, so this name cannot be decoded. The underscore also
    // ends the hex escape, which would otherwise take in following hex digits.
    const std::string file = disk.file("bad\xFF_001.png");
    ASSERT_TRUE(writeFileBytes(file, {'p'}));
    const QString shown = QString::fromStdString(disk.root()) + QString::fromUtf8("/bad\uFFFD_001.png");
    TpMacSystemFileBrowserControllerImpl::install();
    // Queued before showOpen because that call blocks; the timer fires in the dialog's own event
    // loop.
    QTimer::singleShot(0, [] {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromUtf8("bad\uFFFD_001.png"));
        // Queued so that accept runs after this callback has returned. If it raises a message box,
        // the timer armed below fires inside that box's loop.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        // A panel that refuses the name says so over itself: answered, and
        // the panel cancelled.
        const QPointer<QFileDialog> panel(dialog);
        QTimer::singleShot(0, [panel] {
            if (QMessageBox* refusal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                refusal->reject();
            // The cancel waits for another turn so that a dismissed message box can unwind first.
            // With the panel as the timer's context, the call is dropped if the panel has gone.
            if (panel && panel->isVisible())
                QTimer::singleShot(0, panel.data(), [panel] { panel->reject(); });
        });
    });
    TpFileBrowserController browser;
    browser.setDefaultDirectory(wide(disk.root()));
    ASSERT_TRUE(browser.showOpen());
    // Compared as bytes, since a path still holding U+FFFD would name a file that does not exist.
    EXPECT_EQ(qoOS::toUTF8(browser.getFilePath()), file);

    // Two names that show alike name no file.
    const std::string other = disk.file("bad\xFE_001.png");
    ASSERT_TRUE(writeFileBytes(other, {'p'}));
    // The 0xFF and 0xFE files now both display as the shown text. Neither may be picked for the
    // other, so the text has to come back unchanged.
    EXPECT_EQ(qoNSString::stringWithIString(TpMacSystemFileBrowserControllerImpl::chosenFile(shown)), shown);
    EXPECT_EQ(qoOS::toUTF8(TpMacSystemFileBrowserControllerImpl::chosenFile(QString::fromStdString(disk.root()))),
              disk.root()) << "a path that names a file or folder is taken as it is";
}

// Splitting ";.png;;jpg;" gives five parts, three of them empty, and two remain. The dot is
// neither added nor removed, so callers have to accept both forms.
TEST(FileBrowser, SplitsExtensionLists)
{
    std::vector<qoString::IString> parts;
    TpFileBrowserControllerImpl::splitExtensions(L";.png;;jpg;", parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(qoNSString::stringWithIString(parts[0]).toStdString(), ".png");
    EXPECT_EQ(qoNSString::stringWithIString(parts[1]).toStdString(), "jpg");
}

// After a cancel the browser must hold neither a path nor a writer, so a caller cannot save by
// mistake with half a choice.
TEST(SavePanel, CancelChoosesNothing)
{
    PanelWorld world;
    ScriptedPanel panel;
    panel.confirm = false;
    TpFileBrowserController browser;
    EXPECT_FALSE(browser.showSave(false));
    EXPECT_TRUE(browser.getFilePath().isEmpty());
    EXPECT_EQ(browser.getPreferredFileIO(), nullptr);
}

// The real panel, run modal and answered as a user would: the PSD-in-TIFF
// entry picked from the file type list, a name typed, Save pressed.
TEST(SavePanel, RealPanelRunsModal)
{
    PanelWorld world;
    // No ScriptedPanel is in scope, so no runner stands in for the dialog and it runs its own
    // modal loop.
    TpMacSystemFileBrowserControllerImpl::install();
    // Set inside the callback, where a failed assertion cannot end the test, and asserted once
    // showSave has returned.
    bool sawPanel = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawPanel = true;
        ScriptedPanel::chooseFilter(*dialog, "Adobe Photoshop TIFF");
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // A name without a folder is placed in the default directory set below.
        name->setText(QStringLiteral("Drawing"));
        // Queued, so the callback finishes before the dialog starts to close.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    TpFileBrowserController browser;
    browser.setDefaultDirectory(wide(world.disk.root()));
    const bool chosen = browser.showSave(false);
    ASSERT_TRUE(sawPanel);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(), world.disk.file("Drawing.tif"));
    EXPECT_EQ(browser.getPreferredFileIO(), qoImageFileManager::theOne()->getPsdFileIO());
}

// A name typed with a folder goes into that folder, under the name the
// chosen entry's extension rules give it, wherever the panel was.
TEST(SavePanel, ATypedFolderIsWhereTheFileGoes)
{
    const struct
    {
        const char* name;
        const char* typed; // "<other>" the other folder, "<panel>" the panel's
        const char* saved;
    } cases[] = {
        {"another folder, another format's extension", "<other>/third.psd", "<other>/third.psd.tif"},
        {"another folder, a flat format's extension", "<other>/third.png", "<other>/third.png.tif"},
        {"another folder, the entry's extension", "<other>/third.tif", "<other>/third.tif"},
        {"another folder, no extension", "<other>/third", "<other>/third.tif"},
        {"a folder inside the panel's", "inner/third.png", "<panel>/inner/third.png.tif"},
        {"a name alone", "third.png", "<panel>/third.png.tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world;
        TpMacSystemFileBrowserControllerImpl::install();
        const std::string panelFolder = world.disk.file("panel");
        const std::string other = world.disk.file("other");
        // The typed folders are created first, so each path leads to a place that exists.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(panelFolder + "/inner")));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
        // Both marks are seven characters long, so one cut serves for both:
        // "<panel>/third.png.tif" becomes the panel's folder plus "/third.png.tif". Text without a
        // mark, such as "inner/third.png", passes through unchanged, and the second substr is
        // reached only after a mark has matched, so short text cannot throw.
        const auto placed = [&](const std::string& text) {
            const std::string mark = text.substr(0, 7);
            return mark == "<other>" ? other + text.substr(7) : mark == "<panel>" ? panelFolder + text.substr(7) : text;
        };
        // Captures the loop's locals by reference; they are alive because showSave blocks until
        // the dialog is answered.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ScriptedPanel::chooseFilter(*dialog, "TIFF");
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(placed(c.typed)));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        TpFileBrowserController browser;
        browser.setDefaultDirectory(wide(panelFolder));
        ASSERT_TRUE(browser.showSave(false));
        EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(), placed(c.saved));
    }
}

// With no factory there is no panel to show, and each prompt must answer false and leave the path
// empty.
TEST(FileBrowser, WithoutThePlatformsPanelsEveryPromptIsACancel)
{
    DocumentsOnDisk disk;
    TpSystemFileBrowserControllerImpl::setFactory(nullptr);
    TpFileBrowserController browser;
    EXPECT_FALSE(browser.showOpen());
    EXPECT_FALSE(browser.showSave(false));
    EXPECT_FALSE(browser.showExport(qoExportOptions()));
    EXPECT_TRUE(browser.getFilePath().isEmpty());
    // Puts the factory back for the tests that follow. The checks above are non-fatal, so this
    // line is reached even when one of them fails.
    TpMacSystemFileBrowserControllerImpl::install();
}

// A name given the chosen format's extension is asked about before it
// replaces a file: the panel's question names that file, and No keeps it.
TEST(SavePanel, ReplacingTheNameWithItsExtensionIsAskedAbout)
{
    PanelWorld world;
    TpMacSystemFileBrowserControllerImpl::install();
    {
        // The block closes the file before the panel runs, so its content is on disk when the name
        // is checked.
        std::FILE* existing = std::fopen(world.disk.file("Cat.png.jpg").c_str(), "w");
        ASSERT_NE(existing, nullptr);
        std::fputs("kept", existing);
        std::fclose(existing);
    }
    QString question;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ScriptedPanel::chooseFilter(*dialog, "JPEG");
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Cat.png"));
        // Armed before accept is queued. Until the question appears the active modal window is the
        // file dialog, which fails the cast, so the search goes on. The dialog pointer is captured
        // by value because this callback's local is gone when the box is answered.
        whenModal<QMessageBox>([&, dialog](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::No)->click();
            // Answering No leaves the panel open, so it has to be cancelled as well or showSave
            // would not return.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    TpFileBrowserController browser;
    browser.setDefaultDirectory(wide(world.disk.root()));
    EXPECT_FALSE(browser.showSave(false));
    // The question must name Cat.png.jpg, the file at risk, and not the typed Cat.png.
    EXPECT_TRUE(question.contains(QStringLiteral("Cat.png.jpg"))) << question.toStdString();
    std::string kept;
    // Reads the file back to prove that its content was left alone.
    ASSERT_EQ(runProgram({"cat", world.disk.file("Cat.png.jpg")}, &kept), 0);
    EXPECT_EQ(kept, "kept");
}

// A keyboard user reaches the format list from the name field by Tab, opens
// it with the keyboard and picks an entry by typing its start: the file gets
// that entry's extension.
TEST(SavePanel, FormatListIsReachedAndChosenByKeys)
{
    PanelWorld world;
    ScriptedPanel panel;
    bool reached = false;
    QString picked;
    panel.whileUp = [&](QFileDialog& dialog) {
        // The script replaces the dialog's modal run, so it has to be shown and activated here
        // before keyboard focus can work.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(types, nullptr);
        name->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), name);
        // A typed name sends the field's own Tab past the list.
        QTest::keyClicks(name, QString::fromStdString(world.disk.file("Keys")));
        // Past the name field come the panel's buttons, then the list.
        for (int press = 0; press < 8 && !reached; ++press) {
            // Each press goes to the widget that has the focus at that moment, as real typing
            // would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == types;
        }
        if (!reached)
            return;
        // Alt with Down opens the list of a combo box.
        QTest::keyClick(types, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = types->view();
        ASSERT_TRUE(list->isVisible());
        // The typed letters reach the list's own keyboard search, and Return then commits the
        // entry and closes the list.
        QTest::keyClicks(list, QStringLiteral("PNG"));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        // Read after Return, since the filter changes when the entry is committed.
        picked = dialog.selectedNameFilter();
    };
    TpFileBrowserController browser;
    browser.setDefaultDirectory(wide(world.disk.root()));
    ASSERT_TRUE(browser.showSave(true));
    // Checked out here because the callback can only return early. The typed path has no
    // extension, so the final .png has to come from the picked entry.
    ASSERT_TRUE(reached) << "Tab from the name field never reaches the format list";
    EXPECT_TRUE(picked.startsWith(QStringLiteral("PNG ("))) << picked.toStdString();
    EXPECT_EQ(qoNSString::stringWithIString(browser.getFilePath()).toStdString(), world.disk.file("Keys.png"));
}
