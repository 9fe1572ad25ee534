/*
 * Drives the Qt main window and its controllers from GoogleTest, with the shell services behind
 * them replaced by recording fakes. Most tests build a controller, call init, show the window at a
 * fixed normal frame, then act on it and compare widget state, the fakes' call log or returned
 * answers. Modal steps do not block: static runner hooks answer message boxes and file panels, and
 * a dialogs port installed in the service registry answers the rest. Those hooks are shared by the
 * whole process, so the tests that set them clear them again. The last tests use the program's own
 * controller with its real canvas view and a document.
 */
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "DocumentsOnDisk.h"
#include "LayerStackTransform.h"
#include "ShellFakes.h"
#include "TpCanvasWindowScrollers.h"
#include "TpCocoaDevuroWindow.h"
#include "TpCocoaDevuroWindowController.h"
#include "TpDevuroDocument.h"
#include "TpFileActions.h"
#include "TpMacDevuroWindowController.h"
#include "TpMacSystemFileBrowserControllerImpl.h"
#include "TpRazereVivaController.h"
#include "TpScrollBarMessage.h"
#include "TpServiceRegistry.h"
#include "WindowsPort.h"
#include "qoNSString.h"
#include "qoPathText.h"

namespace {

// The window controller with the base's side played by the test: it counts
// the close questions and answers them as told, and its canvas view is a
// plain widget.
class TestWindowController : public TpMacDevuroWindowController
{
public:
    bool onOpenFile(const qoString::IString&) override { return false; }
    bool onRestoreFile(int) override { return false; }
    void onOpenTirlo(TpDevuroTirloImage&) override {}
    // The question is recorded before the answer is given, so a refused close is counted too.
    bool onWindowClose(bool quitting) override
    {
        closeQuestions.push_back(quitting);
        return allowClose;
    }
    void OnToResetData(qoPersistentData::PrefResetType) override {}
    // With makeCanvas off this returns null, which sends init down its failure path. Otherwise
    // ownership of the widget passes to the caller.
    std::unique_ptr<QWidget> createCanvasView() override
    {
        if (!makeCanvas)
            return nullptr;
        auto canvas = std::make_unique<QWidget>();
        canvas->setObjectName(QStringLiteral("canvas"));
        return canvas;
    }
    // The pointer is kept even when initialisation is told to fail, so the init test can still
    // compare it with the view the window holds.
    bool initCanvasView(QWidget& canvas) override
    {
        initialisedCanvas = &canvas;
        return canvasInitialises;
    }

    using TpMacDevuroWindowController::runAnimationPresetsDialog;
    using TpMacDevuroWindowController::runCanvasSizeDialog;
    using TpMacDevuroWindowController::runImageColorDialog;
    using TpMacDevuroWindowController::imageSizeDialogUnit;
    using TpMacDevuroWindowController::runImageSizeDialog;
    using TpMacDevuroWindowController::runImportImagesDialog;

    // One entry per close question, holding the quitting flag that came with it.
    std::vector<bool> closeQuestions;
    bool allowClose = true;
    bool makeCanvas = true;
    bool canvasInitialises = true;
    // Borrowed, not owned; stays null until initCanvasView runs.
    QWidget* initialisedCanvas = nullptr;
};

struct ShownWindow
{
    // Declared before the controller, so the fakes exist when the controller is built and are
    // destroyed after it.
    TpFakeShell shell;
    TestWindowController controller;
    // Borrowed from the controller once init has run.
    TpCocoaDevuroWindow* window = nullptr;

    ShownWindow()
    {
        // An EXPECT, because GoogleTest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(controller.init());
        window = controller.cocoaController().devuroWindow();
        controller.showWindow();
        // init leaves the window maximized, so it is brought to the normal state before the frame
        // is set.
        window->showNormal();
        window->setGeometry(100, 100, 800, 600);
        // Runs the layout at once, so the canvas has its final size without waiting for the event
        // loop.
        window->centralWidget()->layout()->activate();
        // Drops the calls made by start-up, so a test sees just those its own actions cause.
        shell.log.clear();
    }
    QWidget* canvas() { return controller.cocoaController().razereViva(); }
};

// Presses the button of that text in the next question.
struct ScriptedAnswer
{
    // The lambda holds this, so the object must stay in place for as long as questions may come.
    // The runner is static: a second ScriptedAnswer replaces the first, and the destructor of
    // either one clears it.
    explicit ScriptedAnswer(const QString& button)
    {
        TpMacDevuroWindowController::setMessageBoxRunner([this, button](QMessageBox& box) {
            texts.push_back(box.text());
            informative.push_back(box.informativeText());
            // The loop goes on after the click, so the labels after the pressed button are
            // recorded as well. A label that matches no button presses nothing.
            for (QAbstractButton* b : box.buttons()) {
                buttons.push_back(b->text());
                if (b->text() == button)
                    b->click();
            }
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        });
    }
    ~ScriptedAnswer() { TpMacDevuroWindowController::setMessageBoxRunner(nullptr); }

    // texts and informative gain one entry per question and run in parallel; buttons is one flat
    // list across the questions asked.
    QStringList texts, informative, buttons;
    QString defaultButton;
};

// Qt uses [*] as the place for the unsaved-changes mark in a window title. Taking the parameter by
// value lets remove() edit a copy.
QString withoutMark(QString title) { return title.remove(QStringLiteral("[*]")); }

} // namespace

TEST(MainWindow, InitBuildsTheWindowAroundTheCanvasView)
{
    const struct
    {
        const char* name;
        bool makeCanvas;
        bool canvasInitialises;
        bool built;
    } cases[] = {
        {"both up", true, true, true},
        {"no canvas view", false, true, false},
        {"the canvas view controller fails", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpFakeShell shell;
        TestWindowController controller;
        controller.makeCanvas = c.makeCanvas;
        controller.canvasInitialises = c.canvasInitialises;
        EXPECT_EQ(controller.init(), c.built);
        // The condition is makeCanvas and not built: when the canvas fails to initialise, init
        // returns false but the window already exists and holds that canvas.
        if (c.makeCanvas) {
            ASSERT_NE(controller.mainWindow(), nullptr);
            EXPECT_EQ(controller.initialisedCanvas, controller.cocoaController().razereViva());
            EXPECT_TRUE(controller.mainWindow()->windowState() & Qt::WindowMaximized);
        }
    }
}

TEST(MainWindow, TitleShowsNameReadOnlyMarkAndZoom)
{
    // Zoom is a factor shown as a percentage with one decimal, so 0.3333 becomes 33.3. An empty
    // path gives Untitled and drops the read-only mark even when the flag is set.
    const struct
    {
        const char* name;
        QString path;
        bool readOnly;
        float zoom;
        const char* locale;
        QString title;
    } cases[] = {
        {"named", "/drawings/Cat.tif", false, 1.0f, "C", "Cat.tif @ 100.0 %"},
        {"read only", "/drawings/Cat.ikz", true, 1.0f, "C", "Cat.ikz [Read Only] @ 100.0 %"},
        {"untitled ignores the flag", "", true, 1.5f, "C", "Untitled @ 150.0 %"},
        {"one decimal", "/drawings/Cat.tif", false, 0.3333f, "C", "Cat.tif @ 33.3 %"},
        {"the user's decimal separator", "/drawings/Cat.tif", false, 2.0f, "de_DE", "Cat.tif @ 200,0 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // windowTitle takes its decimal separator from the default locale, which is how 2.0
        // becomes 200,0 under de_DE.
        QLocale::setDefault(QLocale(c.locale));
        const QString title = TpMacDevuroWindowController::windowTitle(c.path, c.readOnly, c.zoom);
        EXPECT_EQ(withoutMark(title), c.title);
        // Exactly one placeholder must be present: with none, Qt has nowhere to show the
        // unsaved-changes mark.
        EXPECT_EQ(title.count(QStringLiteral("[*]")), 1);
    }
    // The default locale belongs to the whole process, so the C locale is set for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST(MainWindow, TitleFollowsTheCurrentDocument)
{
    DocumentsOnDisk disk;
    ShownWindow shown;
    // Setting the zoom refreshes the title by itself. With no document open the name is Untitled
    // and the window's file path is empty.
    shown.controller.setZoomLevel(0.5f);
    EXPECT_EQ(withoutMark(shown.window->windowTitle()), "Untitled @ 50.0 %");
    EXPECT_TRUE(shown.window->windowFilePath().isEmpty());

    disk.newDocument().open(qoNSString::IString(QString::fromStdString(disk.file("Cat.tif"))));
    // The document was opened directly and not through the controller, so the title is refreshed
    // by hand. The zoom set earlier must still be there.
    shown.controller.updateWindowTitle();
    EXPECT_EQ(withoutMark(shown.window->windowTitle()), "Cat.tif @ 50.0 %");
    EXPECT_EQ(shown.window->windowFilePath().toStdString(), disk.file("Cat.tif"));

    // A name's byte of no encoding shows as U+FFFD.
    disk.newDocument().open(qoOS::fromUTF8(disk.file("bad\xFF_001.png").c_str()));
    shown.controller.updateWindowTitle();
    EXPECT_EQ(withoutMark(shown.window->windowTitle()), QString::fromUtf8("bad\uFFFD_001.png @ 50.0 %"));

    // The unsaved-changes mark.
    shown.controller.cocoaController().setDocumentEdited(true);
    EXPECT_TRUE(shown.window->isWindowModified());
    shown.controller.cocoaController().setDocumentEdited(false);
    EXPECT_FALSE(shown.window->isWindowModified());
}

TEST(MainWindow, ScrollBarsTakeTheirRoomFromTheCanvasView)
{
    ShownWindow shown;
    // The canvas widget finds the bars through the window that holds it.
    TpCanvasWindowScrollers* scrollers = dynamic_cast<TpCanvasWindowScrollers*>(shown.canvas()->window());
    ASSERT_NE(scrollers, nullptr);
    // Measured before any bar is shown; the last step expects exactly this size back.
    const QSize whole = shown.canvas()->size();
    const int bar = scrollers->scrollerWidth();
    // With a bar width of 0 the sizes below would be equal whether or not the bars took any room.
    ASSERT_GT(bar, 0);
    // The steps run in order on one window, so each later step starts from the bars its
    // predecessor left. The third, for instance, must hide the horizontal bar that the second
    // brought up.
    const struct
    {
        const char* name;
        float hProp, vProp;
        QSize canvas;
        float hPos, vPos;
    } steps[] = {
        {"only the vertical bar", 1.0f, 0.5f, whole - QSize(bar, 0), -1, 0.25f},
        {"both", 0.5f, 0.5f, whole - QSize(bar, bar), 0.75f, 0.25f},
        {"a proportion of 0 hides", 0.0f, 0.5f, whole - QSize(bar, 0), -1, 0.25f},
        {"a proportion of 1 hides", 1.0f, 1.0f, whole, -1, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The arguments are position then proportion, horizontal pair first. The positions passed
        // stay 0.75 and 0.25, yet a hidden bar must read back as -1. A vertical bar narrows the
        // canvas and a horizontal one lowers it, hence QSize(bar, 0) against QSize(bar, bar).
        scrollers->setScrollers(0.75f, s.hProp, 0.25f, s.vProp);
        EXPECT_EQ(shown.canvas()->size(), s.canvas);
        float h = 0, v = 0;
        scrollers->getScrollers(h, v);
        EXPECT_FLOAT_EQ(h, s.hPos);
        EXPECT_FLOAT_EQ(v, s.vPos);
    }
}

TEST(MainWindow, ScrollBarStepsReachTheCanvasViewAsHitParts)
{
    ShownWindow shown;
    TpCocoaDevuroWindowController& cocoa = shown.controller.cocoaController();
    // Orientation, hit part and value of each message, in the order of arrival.
    std::vector<std::tuple<int, int, float>> messages;
    cocoa.setScrollTarget([&](const TpScrollBarMessage& m) {
        messages.emplace_back(int(m.m_orientation), int(m.m_hitPart), m.m_value);
    });
    // Proportions of 0.5 bring up both bars, since 0 and 1 would hide them.
    cocoa.setScrollers(0.5f, 0.5f, 0.5f, 0.5f);
    // Orientation 0 is the horizontal bar and 1 the vertical one. Hit parts 1 and 2 are a line
    // back and forward, 3 and 4 a page back and forward. A row of -1 marks an action that must
    // send no message.
    const struct
    {
        const char* name;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
        int orientation, hitPart;
    } cases[] = {
        {"line back", cocoa.horizontalScroller(), QAbstractSlider::SliderSingleStepSub, 0, 1},
        {"line forward", cocoa.verticalScroller(), QAbstractSlider::SliderSingleStepAdd, 1, 2},
        {"page back", cocoa.verticalScroller(), QAbstractSlider::SliderPageStepSub, 1, 3},
        {"page forward", cocoa.horizontalScroller(), QAbstractSlider::SliderPageStepAdd, 0, 4},
        {"to the start", cocoa.horizontalScroller(), QAbstractSlider::SliderToMinimum, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        c.bar->triggerAction(c.action);
        if (c.hitPart < 0) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // One step must give one message; a second would move the canvas twice.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(std::get<0>(messages[0]), c.orientation);
        EXPECT_EQ(std::get<1>(messages[0]), c.hitPart);
    }
    // Dragging the knob gives its position, 0 to 1.
    messages.clear();
    // Setting the slider down makes the change of position count as a drag of the knob. Position
    // 2500 must arrive as 0.25, which fits a bar running from 0 to 10000, and hit part 5 stands
    // for the knob.
    cocoa.verticalScroller()->setSliderDown(true);
    cocoa.verticalScroller()->setSliderPosition(2500);
    cocoa.verticalScroller()->setSliderDown(false);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(std::get<1>(messages[0]), 5);
    EXPECT_FLOAT_EQ(std::get<2>(messages[0]), 0.25f);
}

TEST(MainWindow, CloseButtonAsksTheController)
{
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "the controller agrees" : "the controller refuses");
        // A fresh window for either answer, so the list of questions starts empty.
        ShownWindow shown;
        shown.controller.allowClose = allow;
        // QWidget::close returns whether the close was accepted, so it must repeat the
        // controller's answer, and a refused window stays visible.
        EXPECT_EQ(shown.window->close(), allow);
        EXPECT_EQ(shown.window->isVisible(), !allow);
        // Exactly one question, with quitting false, because the window is being closed and not
        // the program.
        EXPECT_EQ(shown.controller.closeQuestions, std::vector<bool>{false});
    }
}

TEST(MainWindow, MinimisingHidesThePanelsThatWereUp)
{
    const struct
    {
        const char* name;
        bool layerPane, colourEditor;
        // The whole expected log from minimising to restoring. Comparing it exactly also shows
        // that a panel that was not up is neither hidden nor shown.
        std::vector<std::string> calls;
    } cases[] = {
        {"both up",
         true,
         true,
         {"TpLayerPaneController::hide()", "TpSystemColorEditorController::hideDialog()",
          "TpLayerPaneController::show()", "TpSystemColorEditorController::showDialog(windowController)"}},
        {"only the layer pane", true, false, {"TpLayerPaneController::hide()", "TpLayerPaneController::show()"}},
        {"neither", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownWindow shown;
        if (c.layerPane)
            shown.shell.panes.m_visible.insert(PanesPort::kLayerPane);
        // The fakes' state is set directly, which leaves no entry in the log.
        shown.shell.colour.m_systemColorEditorVisible = c.colourEditor;
        shown.window->showMinimized();
        EXPECT_FALSE(shown.shell.panes.isVisible(PanesPort::kLayerPane));
        EXPECT_FALSE(shown.shell.colour.m_systemColorEditorVisible);
        // Restoring must bring back what minimising hid and nothing more: in the layer pane row
        // the colour editor stays closed.
        shown.window->showNormal();
        EXPECT_EQ(shown.shell.panes.isVisible(PanesPort::kLayerPane), c.layerPane);
        EXPECT_EQ(shown.shell.colour.m_systemColorEditorVisible, c.colourEditor);
        EXPECT_EQ(shown.shell.log.calls(), c.calls);
    }
}

TEST(MainWindow, GesturesActOnlyWhileTheWindowIsActive)
{
    ShownWindow shown;
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so both calls are in the log, in this order, by the
    // time it is compared.
    QCoreApplication::sendEvent(shown.window, &deactivate);
    QCoreApplication::sendEvent(shown.window, &activate);
    EXPECT_EQ(shown.shell.log.calls(), (std::vector<std::string>{
                                           "TpMultiTouchMgr::getGestureInterpreter()->suspend()",
                                           "TpMultiTouchMgr::getGestureInterpreter()->resume()",
                                       }));
}

TEST(MainWindow, FullScreenGivesBackTheFrame)
{
    ShownWindow shown;
    const QRect frame = shown.window->geometry();
    // The return value means that the window is in the state asked for, so asking again for the
    // same state also gives true.
    EXPECT_TRUE(shown.controller.makeWindowFullScreen(true));
    EXPECT_TRUE(shown.window->isFullScreen());
    EXPECT_TRUE(shown.window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(shown.controller.makeWindowFullScreen(true)) << "already there";
    EXPECT_TRUE(shown.controller.makeWindowFullScreen(false));
    EXPECT_FALSE(shown.window->isFullScreen());
    EXPECT_FALSE(shown.window->windowState() & Qt::WindowFullScreen);
    // Leaving full screen must restore the position as well as the size.
    EXPECT_EQ(shown.window->geometry(), frame);
    EXPECT_TRUE(shown.controller.makeWindowFullScreen(false)) << "already there";
}

TEST(MainWindow, FrameIsKeptForTheNextRun)
{
    QRect frame;
    {
        // The inner scope destroys the first window and controller before the second is built, as
        // between two runs of the program.
        ShownWindow shown;
        shown.window->setGeometry(120, 140, 640, 480);
        // Read back from the window and not taken from the literals, so the comparison holds if
        // the platform adjusted the frame.
        frame = shown.window->normalGeometry();
    }
    TpFakeShell shell;
    TestWindowController controller;
    ASSERT_TRUE(controller.init());
    // normalGeometry, because init leaves the window maximized and geometry() would then describe
    // the maximized frame.
    EXPECT_EQ(controller.mainWindow()->normalGeometry(), frame);
}

TEST(MainWindow, SaveAndRevertQuestions)
{
    using Reason = TpMacDevuroWindowController::CloseDocumentReason;
    const QString save = "Do you want to save changes to this document before closing?";
    const QString capture = "A screen capture image is being opened. Do you want to save changes to the current "
                            "document before closing?";
    const QString revert = "Revert to saved version of this document?";
    const QStringList threeButtons{"Save", "Don't Save", "Cancel"}, twoButtons{"OK", "Cancel"};
    // Answer 1 means save first, 0 means go on without saving and -1 means stay. Reverting has no
    // save choice, so its OK gives 0.
    const struct
    {
        const char* name;
        Reason reason;
        const char* press;
        int answer;
        QString text;
        QStringList buttons;
    } cases[] = {
        {"closing, Save", TpMacDevuroWindowController::kClosingWindow, "Save", 1, save, threeButtons},
        {"new, Don't Save", TpMacDevuroWindowController::kNewDocument, "Don't Save", 0, save, threeButtons},
        {"open, Cancel", TpMacDevuroWindowController::kOpenAnotherFile, "Cancel", -1, save, threeButtons},
        {"capture, Save", TpMacDevuroWindowController::kOpenCapture, "Save", 1, capture, threeButtons},
        {"revert, OK rereads", TpMacDevuroWindowController::kReopenFile, "OK", 0, revert, twoButtons},
        {"revert, Cancel", TpMacDevuroWindowController::kReopenFile, "Cancel", -1, revert, twoButtons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpFakeShell shell;
        TestWindowController controller;
        ScriptedAnswer answer(c.press);
        EXPECT_EQ(controller.promptToSaveChanges(c.reason), c.answer);
        // Must be fatal, since the lines below index the first entry.
        ASSERT_EQ(answer.texts.size(), 1);
        EXPECT_EQ(answer.texts[0], c.text);
        EXPECT_EQ(answer.informative[0], c.reason == TpMacDevuroWindowController::kReopenFile
                                             ? "Reverting will lose your current changes."
                                             : "If you don't save, your changes will be lost.");
        // Copies are sorted because QMessageBox does not promise to list its buttons in the order
        // of the table. The table itself stays unsorted, since its first label, Save or OK, is the
        // expected default button.
        QStringList buttons = answer.buttons, expected = c.buttons;
        buttons.sort();
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(answer.defaultButton, c.buttons.front());
    }
}

TEST(MainWindow, RecordingAndBrushSetPanels)
{
    using Prompt = bool (TpMacDevuroWindowController::*)(qoString::IString&);
    const struct
    {
        const char* name;
        // A pointer to member lets one loop run the four prompts, which share a signature.
        Prompt prompt;
        QFileDialog::AcceptMode mode;
        QString filter;
    } cases[] = {
        {"open a recording", &TpMacDevuroWindowController::promptForOpenRecordingFile, QFileDialog::AcceptOpen,
         "*.zip *.xml"},
        {"save a recording", &TpMacDevuroWindowController::promptForSaveRecordingFile, QFileDialog::AcceptSave,
         "*.zip *.xml"},
        {"load brush sets", &TpMacDevuroWindowController::promptForLoadBrushPresets, QFileDialog::AcceptOpen,
         "*.sqlite3"},
        {"export brush sets", &TpMacDevuroWindowController::promptForExportBrushPresets, QFileDialog::AcceptSave,
         "*.sqlite3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpFakeShell shell;
        TestWindowController controller;
        for (bool confirm : {false, true}) {
            // The runner captures confirm and the row by reference, so it is installed anew on
            // each pass and removed before the row goes out of scope.
            TpMacSystemFileBrowserControllerImpl::setPanelRunner([&](QFileDialog& panel) {
                EXPECT_EQ(panel.acceptMode(), c.mode);
                EXPECT_EQ(panel.nameFilters(), QStringList{c.filter});
                // The file is selected even when the panel is then cancelled, so the path staying
                // "unchanged" depends on the panel's result alone. In the *.sqlite3 rows too the
                // chosen name must come back as it is, with no extension swapped.
                panel.selectFile(QStringLiteral("/tmp/take.zip"));
                return confirm;
            });
            qoString::IString path(L"unchanged");
            EXPECT_EQ((controller.*c.prompt)(path), confirm);
            EXPECT_EQ(qoNSString::stringWithIString(path).toStdString(), confirm ? "/tmp/take.zip" : "unchanged");
        }
        TpMacSystemFileBrowserControllerImpl::setPanelRunner(nullptr);
    }
}

TEST(MainWindow, ResetOfTheWindowPreferencesRefitsTheWindow)
{
    ShownWindow shown;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(120, 140, 640, 480);
    // If the test frame equalled the screen's available area, the refit could not be told from no
    // change.
    ASSERT_NE(frame, area);
    shown.window->setGeometry(frame);
    // Reset type 1 is not the window's group, so the frame must stay. The document preferences
    // type then makes the window fill the primary screen's available area.
    shown.controller.OnToUpdateUI(qoPersistentData::PrefResetType(1));
    EXPECT_EQ(shown.window->geometry(), frame) << "another group";
    shown.controller.OnToUpdateUI(qoPersistentData::PrefResetType(TpDevuroDocument::kDocumentPreferencesReset));
    EXPECT_EQ(shown.window->geometry(), area);
}

TEST(MainWindow, MenuItemsWithoutAMenuBar)
{
    TpFakeShell shell;
    TestWindowController controller;
    // init is not called, so there is neither window nor menu bar. The label must be empty, and
    // the hotkey update passes by returning normally.
    EXPECT_TRUE(controller.getMenuItemLabel(TpCommandID(501)).isEmpty());
    controller.updateMenuItemHotkey(TpCommandID(501), 'F');
}

TEST(MainWindow, ReplayWindowHasTheGivenSizeAndKeepsNoFrame)
{
    QRect kept;
    {
        ShownWindow shown;
        shown.window->setGeometry(120, 140, 640, 480);
        // The frame an ordinary window leaves behind; the last check looks for it again.
        kept = shown.window->normalGeometry();
    }
    TpFakeShell shell;
    TestWindowController controller;
    {
        TpCocoaDevuroWindowController cocoa;
        // With a size given, the window opens at that size and not maximized. It is destroyed at
        // the end of this block, which is when an ordinary window's frame would have been kept.
        ASSERT_TRUE(cocoa.createWindow(&controller, std::make_unique<QWidget>(), QSize(500, 400)));
        EXPECT_EQ(cocoa.devuroWindow()->size(), QSize(500, 400));
        EXPECT_FALSE(cocoa.devuroWindow()->windowState() & Qt::WindowMaximized);
    }
    TpCocoaDevuroWindowController next;
    ASSERT_TRUE(next.createWindow(&controller, std::make_unique<QWidget>()));
    // A window created without a size gets the earlier 640 by 480 frame, so the 500 by 400 one did
    // not replace it.
    EXPECT_EQ(next.devuroWindow()->normalGeometry(), kept);
}

namespace {

// The main window's dialogs, answering as a test sets them.
class ScriptedDialogs : public WindowsPort
{
public:
    bool showCanvasSizeDialog(float& width, float& height, float resolution, int unit, int& anchorX,
                              int& anchorY) override
    {
        // Width and height are both input and output, so they are recorded before being
        // overwritten. The fraction in 300.4 would reveal any rounding on the way back.
        m_given = {width, height, resolution, float(unit)};
        width = 300.4f;
        height = 200;
        anchorX = 1;
        anchorY = -1;
        return true;
    }
    // Width and height are left as they came; just the resolution and unit are answered.
    bool showImageSizeDialog(float&, float&, float& resolution, int& unit) override
    {
        resolution = 72;
        unit = m_unit;
        return true;
    }
    bool showImportImagesDialog(ImportImages& import) override
    {
        // Notes which kind of import was asked for before the answers are filled in.
        m_newFlipbook = import.newFlipbook;
        import.files = m_files;
        import.width = 50;
        import.height = 40;
        import.fps = 8;
        import.frameCount = 3;
        return true;
    }
    int imageSizeDialogUnit(int) override { return m_shownUnit; }
    // The canvas size dialog's inputs in the order width, height, resolution, unit, with the unit
    // turned into a float.
    std::vector<float> m_given;
    // Held as int, so a test can answer with a number that is no unit.
    int m_unit = TpUnits::kPixelsPerCm;
    int m_shownUnit = TpUnits::kPixelsPerMm;
    std::vector<qoString::IString> m_files;
    bool m_newFlipbook = false;
};

TEST(MainWindow, DialogsComeFromTheWindowsPort)
{
    TpFakeShell shell;
    TestWindowController controller;
    float width = 100, height = 80, resolution = 150, values[3] = {0, 0, 0};
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    int anchorX = 0, anchorY = 0, w = 64, h = 48, fps = 12, frames = 3;
    bool flag = false;
    // The true must reach the dialog as newFlipbook, which is checked further down.
    TpImportImagesAction import(true);
    // Without the dialogs every one is cancelled, and a new flipbook keeps
    // the settings it has.
    EXPECT_FALSE(controller.runCanvasSizeDialog(width, height, resolution, unit, anchorX, anchorY));
    EXPECT_FALSE(controller.runImageSizeDialog(width, height, resolution, unit));
    EXPECT_FALSE(controller.runImageColorDialog(0, values, flag));
    EXPECT_FALSE(controller.runImportImagesDialog(&import));
    // The exception among the dialogs: it reports success and leaves the four settings at 64, 48,
    // 12 and 3.
    EXPECT_TRUE(controller.runAnimationPresetsDialog(w, h, fps, frames));
    EXPECT_EQ(std::vector<int>({w, h, fps, frames}), std::vector<int>({64, 48, 12, 3}));

    // The registry takes ownership; the reference lets the test change the answers between calls.
    ScriptedDialogs& dialogs = TpServiceRegistry::theOne().install<WindowsPort>(std::make_unique<ScriptedDialogs>());
    ASSERT_TRUE(controller.runCanvasSizeDialog(width, height, resolution, unit, anchorX, anchorY));
    EXPECT_EQ(dialogs.m_given, std::vector<float>({100, 80, 150, float(TpUnits::kPixelsPerInch)}));
    EXPECT_EQ(std::vector<float>({width, height}), std::vector<float>({300.4f, 200}));
    EXPECT_EQ(std::vector<int>({anchorX, anchorY}), std::vector<int>({1, -1}));

    ASSERT_TRUE(controller.runImageSizeDialog(width, height, resolution, unit));
    EXPECT_EQ(resolution, 72);
    EXPECT_EQ(unit, TpUnits::kPixelsPerCm);
    // 7 is no known unit. The dialog itself returns true, but the controller must report failure
    // and leave the caller's unit as it was.
    dialogs.m_unit = 7;
    EXPECT_FALSE(controller.runImageSizeDialog(width, height, resolution, unit)) << "no such unit";
    EXPECT_EQ(unit, TpUnits::kPixelsPerCm);
    EXPECT_EQ(controller.imageSizeDialogUnit(TpUnits::kPixelsPerInch), TpUnits::kPixelsPerMm);
    // With no valid unit from the dialogs, the unit passed in comes back.
    dialogs.m_shownUnit = -1;
    EXPECT_EQ(controller.imageSizeDialogUnit(TpUnits::kPixelsPerInch), TpUnits::kPixelsPerInch) << "no such unit";

    // The dialog agrees, but its file list is still empty, and that counts as a cancel.
    EXPECT_FALSE(controller.runImportImagesDialog(&import)) << "no image chosen";
    dialogs.m_files = {qoNSString::IString(QStringLiteral("/pictures/a.png")),
                       qoNSString::IString(QStringLiteral("/pictures/b.png"))};
    ASSERT_TRUE(controller.runImportImagesDialog(&import));
    EXPECT_TRUE(dialogs.m_newFlipbook);
    ASSERT_EQ(import.imageFiles().size(), 2u);
    EXPECT_EQ(qoNSString::stringWithIString(import.imageFiles()[1]), QStringLiteral("/pictures/b.png"));
    // The four values the dialog filled in must arrive in the action in their right places; they
    // differ from one another, so a swap would show.
    EXPECT_EQ(std::vector<int>({import.canvasWidth(), import.canvasHeight(), import.frameRate(), import.frameCount()}),
              std::vector<int>({50, 40, 8, 3}));
}

} // namespace

namespace {

// The program's own window with its canvas view, of a normal frame, showing
// a new document.
struct ProgramWindow
{
    // The files on disk and the fakes are declared before the controller, so they outlive the
    // document it holds.
    DocumentsOnDisk disk;
    TpFakeShell shell;
    TpMacDevuroWindowController controller;
    TpCocoaDevuroWindow* window = nullptr;

    ProgramWindow()
    {
        EXPECT_TRUE(controller.init());
        window = controller.cocoaController().devuroWindow();
        controller.showWindow();
        window->showNormal();
        // The frame is set and laid out before the document is made, so the new document meets a
        // view of its final size.
        window->setGeometry(120, 90, 520, 380);
        window->centralWidget()->layout()->activate();
        EXPECT_TRUE(controller.doFileNew(nullptr));
    }
    TpRazereVivaController& view() { return *controller.canvasViewController(); }
    // Valid only while a document is open; after an accepted close currentDocument() is null.
    TpDevuroDocument& document() { return *controller.currentDocument(); }
    QWidget* canvas() { return controller.cocoaController().razereViva(); }
};

// Where a point of the drawing is on the screen, through the view's
// transform and the canvas widget's own mapping.
std::pair<float, float> drawingOnScreen(TpRazereVivaController& view, TpDevuroDocument& document, float x, float y)
{
    // The coordinates are changed in place at every step. Dividing by the view scale comes between
    // the two mappings: at a scale of 2, a transformed 60 becomes 30 before it is turned into a
    // screen position.
    document.GetLayerStackTransform().XformCoords(x, y, LayerStackTransform::kDefaultScale, false);
    x /= view.viewScale();
    y /= view.viewScale();
    view.convertViewportToScreenCoord(x, y);
    return {x, y};
}

} // namespace

TEST(ProgramWindow, FullScreenKeepsTheDrawingWhereItIsOnTheScreen)
{
    ProgramWindow shown;
    ASSERT_NE(shown.controller.currentDocument(), nullptr);
    // Moves the drawing off its starting place, so that merely putting it back there would not
    // pass.
    shown.view().moveCanvas(-7, -5);
    QWidget* canvas = shown.canvas();
    const QPoint corner = canvas->mapToGlobal(canvas->rect().bottomLeft());
    const auto before = drawingOnScreen(shown.view(), shown.document(), 30, 40);
    ASSERT_TRUE(shown.controller.setFullScreen(true));
    ASSERT_TRUE(shown.window->isFullScreen());
    // The canvas's bottom left corner must really have moved; otherwise the drawing would stay in
    // place without any correction and the next check would prove nothing.
    ASSERT_NE(canvas->mapToGlobal(canvas->rect().bottomLeft()).y(), corner.y()) << "the view's corner moved";
    EXPECT_EQ(drawingOnScreen(shown.view(), shown.document(), 30, 40), before);
    ASSERT_TRUE(shown.controller.setFullScreen(false));
    // Back in the normal frame, both the corner and the drawing must be exactly where they began,
    // so repeated switching adds no drift.
    EXPECT_EQ(canvas->mapToGlobal(canvas->rect().bottomLeft()), corner);
    EXPECT_EQ(drawingOnScreen(shown.view(), shown.document(), 30, 40), before) << "and back";
}

TEST(ProgramWindow, TheModifiedMarkFollowsTheDocumentsState)
{
    ProgramWindow shown;
    EXPECT_FALSE(shown.window->isWindowModified());
    // Set through the view's controller, which has to pass the state on to the window's title
    // mark.
    shown.view().setDocumentIsDirty(true);
    EXPECT_TRUE(shown.window->isWindowModified());
    shown.view().setDocumentIsDirty(false);
    EXPECT_FALSE(shown.window->isWindowModified());
}

TEST(ProgramWindow, TheCloseButtonWithUnsavedChangesAndCancelKeepsTheWindow)
{
    ProgramWindow shown;
    shown.document().setDirty(true);
    {
        // The block ends this answer before the next is made. Were both alive together, destroying
        // the first later on would be harmless, but its recorded texts would no longer belong to
        // one question.
        ScriptedAnswer cancel("Cancel");
        EXPECT_FALSE(shown.window->close());
        EXPECT_EQ(cancel.texts, QStringList{"Do you want to save changes to this document before closing?"});
    }
    // After Cancel both the window and its document must remain, so the second close starts from
    // the same unsaved state.
    EXPECT_TRUE(shown.window->isVisible());
    EXPECT_NE(shown.controller.currentDocument(), nullptr);
    ScriptedAnswer discard("Don't Save");
    EXPECT_TRUE(shown.window->close());
    // Don't Save lets the close go through, and the controller then lets go of the document.
    EXPECT_EQ(shown.controller.currentDocument(), nullptr);
}
