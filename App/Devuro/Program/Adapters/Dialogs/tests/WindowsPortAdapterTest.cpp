/*
 * Calls the windows port through the service registry and checks the real widgets that result:
 * style sheet, popup, heads-up text and dialogs. The fixture registers the adapters and sets up
 * the resource manager anew for each test. A modal dialog blocks the port's call until it closes,
 * so those tests first queue a step with insideTheNextModalRun(), which works the controls and
 * ends the dialog. The outcome is then read from the arguments, the preferences or the
 * controllers' singletons.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "TpAboutBoxController.h"
#include "TpActionsController.h"
#include "TpPenPressureController.h"
#include "TpQHUDText.h"
#include "TpQWindowMgr.h"
#include "TpServiceRegistry.h"
#include "qoUserPreferenceTypes.h"
#include "TpWindowsPortAdapter.h"
#include "qoMacResourceManager.h"

namespace {

class WindowsPortAdapterTest : public testing::Test
{
protected:
    WindowsPortAdapterTest()
    {
        TpServiceRegistry::theOne().clear();
        registerDialogsAdapters(TpServiceRegistry::theOne());
        qoResourceManager::install(nullptr);
        auto* platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        platform->setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
        // The style sheet belongs to the whole application, so it is emptied here to show that a
        // later one was loaded by the test itself.
        qApp->setStyleSheet(QString());
    }
    ~WindowsPortAdapterTest() override { TpServiceRegistry::theOne().clear(); }
};

TEST_F(WindowsPortAdapterTest, TheStyleSheetIsTheShippedFile)
{
    // The path is joined by literal concatenation, so DEVURO_RESOURCES has to be a string literal.
    QFile shipped(QStringLiteral(DEVURO_RESOURCES "/StyleSheet.qss"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    tpPort<WindowsPort>().loadStyleSheet();
    EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(shipped.readAll()));
    // Without this, an empty shipped file would match a sheet that was never loaded.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST_F(WindowsPortAdapterTest, TheOpenPopupCloses)
{
    QMenu menu;
    menu.addAction("One");
    // Unlike exec(), popup() returns at once, which leaves the menu open for the port to close.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.isVisible());
    tpPort<WindowsPort>().closeActivePopupWidget();
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(WindowsPortAdapterTest, TheHeadsUpTextShowsAndHidesOverTheMainWindow)
{
    QMainWindow main;
    main.resize(600, 400);
    main.show();
    TpQWindowMgr::instance()->setMainWindow(&main);
    WindowsPort& port = tpPort<WindowsPort>();
    port.showHUDText(qoString::IString("Zoom: 200%", qoString::UTF8));
    QLabel* label = TpQHUDText::theOne()->label();
    EXPECT_EQ(TpQHUDText::theOne()->parentWidget(), &main);
    EXPECT_EQ(label->text(), QStringLiteral("Zoom: 200%"));
    EXPECT_TRUE(label->isVisible());
    port.hideHUDText();
    EXPECT_FALSE(label->isVisible());
    port.closeAllWindows();
    EXPECT_FALSE(TpQHUDText::theOne()->isVisible());
    EXPECT_FALSE(port.hasModalDialog());
    EXPECT_FALSE(port.handleInPlaceEditForEscape());
}

TEST_F(WindowsPortAdapterTest, EditPenPressureRangeShowsTheOnePenPressureWindow)
{
    WindowsPort& port = tpPort<WindowsPort>();
    port.showPenPressureDialog();
    TpPenPressureController* shown = TpPenPressureController::sm_theOne;
    ASSERT_NE(shown, nullptr);
    QWidget* window = nullptr;
    // Asks for the multiplier slider as well as the object name, so that another top-level widget
    // called "m_window" is not taken by mistake.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "m_window" && top->findChild<QSlider*>("m_penPressureMultiplier"))
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Pen Pressure");

    // Closing only hides the window. The controller and its widget live on, so the same pointers
    // are still good after the second call.
    window->close();
    port.showPenPressureDialog();
    EXPECT_EQ(TpPenPressureController::sm_theOne, shown) << "kept, not made anew";
    EXPECT_TRUE(window->isVisible());
    // Lets go of the singleton, which would otherwise stay on for later tests.
    TpPenPressureController::release();
}

// Runs step inside the modal run of the dialog that the port's call shows.
template <typename Step> void insideTheNextModalRun(Step step)
{
    // The zero timer fires once an event loop runs, which is the dialog's own, so this must come
    // before the call that shows it. The step has to close the dialog, or that call does not
    // return.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no dialog shows";
        step(*modal);
    });
}

TEST_F(WindowsPortAdapterTest, HelpAboutShowsTheAboutBoxUntilItsOK)
{
    insideTheNextModalRun([](QWidget& box) {
        EXPECT_NE(TpAboutBoxController::sm_theOne, nullptr);
        EXPECT_TRUE(box.windowTitle().startsWith("About "));
        box.findChild<QPushButton*>("m_ok")->click();
    });
    tpPort<WindowsPort>().showAboutBox();
    EXPECT_EQ(TpAboutBoxController::sm_theOne, nullptr);
}

TEST_F(WindowsPortAdapterTest, LoopParametersEditsTheMenuManagersValuesInPlace)
{
    int loops = 1;
    float speed = 1.0f;
    insideTheNextModalRun([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>("m_loopCount")->setText("4");
        // The slider counts in tenths: 20 gives a speed of 2.0.
        dialog.findChild<QSlider*>("m_playbackSpeedSlider")->setValue(20);
        dialog.findChild<QPushButton*>("m_ok")->click();
    });
    tpPort<WindowsPort>().showActionsDialog(loops, speed);
    // Both variables were passed by reference, so OK writes the new values straight into them.
    EXPECT_EQ(loops, 4);
    EXPECT_FLOAT_EQ(speed, 2.0f);
}

TEST_F(WindowsPortAdapterTest, TheSavePanelsSettingsAreTheNativeFormatsSizes)
{
    std::unique_ptr<WindowsPort::SaveOptions> options = tpPort<WindowsPort>().createSaveOptionController();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->hasSaveOption(qoString::IString(L"IKZ")));
    for (const wchar_t* format : {L"JPEG", L"PNG", L"BMP", L"TIFF", L"PSD"})
        EXPECT_FALSE(options->hasSaveOption(qoString::IString(format))) << qoString::IString(format).asUTF8();

    int& stored = *qoUserPreferenceInt::sCreate(qoString::IString(L"Save for iOS Resolution"), 4, 0);
    // Starts away from 1, so that the 1 expected at the end can only come from the click on
    // m_cell1.
    stored = 4;
    insideTheNextModalRun([](QWidget& dialog) {
        dialog.findChild<QRadioButton*>("m_cell1")->click();
        dialog.findChild<QPushButton*>("m_ok")->click();
    });
    options->showDialog(qoString::IString(L"IKZ"));
    EXPECT_EQ(stored, 1);
}

} // namespace

TEST_F(WindowsPortAdapterTest, ImportImagesTakesTheNumberedRunFromTheFilePanel)
{
    QTemporaryDir folder;
    // The gap at 3 ends the run: starting from shot_1, the import takes shot_2 and leaves out
    // shot_4.
    for (const char* name : {"shot_1.png", "shot_2.png", "shot_4.png"}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.filePath(name), "PNG"));
    }
    *qoUserPreferenceBool::sCreate(qoString::IString(L"Import as Image Sequence"), true, 0) = true;
    insideTheNextModalRun([&](QWidget& panel) {
        auto* name = panel.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // A full path makes the panel's current folder irrelevant.
        name->setText(folder.filePath("shot_1.png"));
        // The cast is needed because accept() is public in QDialog but protected in QFileDialog.
        static_cast<QDialog&>(panel).accept();
    });
    WindowsPort::ImportImages import;
    import.newFlipbook = true;
    import.width = 1920;
    import.height = 1080;
    EXPECT_FALSE(tpPort<WindowsPort>().canAddImagesAsFrames());
    ASSERT_TRUE(tpPort<WindowsPort>().showImportImagesDialog(import));
    std::vector<QString> names;
    for (const qoString::IString& file : import.files)
        names.push_back(QFileInfo(QString::fromUtf8(file.asUTF8())).fileName());
    EXPECT_EQ(names, (std::vector<QString>{"shot_1.png", "shot_2.png"}));
    // The size of the images, 40 by 30, has replaced the 1920 by 1080 passed in.
    EXPECT_EQ(import.width, 40);
    EXPECT_EQ(import.height, 30);
}
