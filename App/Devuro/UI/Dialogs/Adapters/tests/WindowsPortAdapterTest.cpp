/*
 * Drives the windows port through the service registry, as its callers do, and checks the effect
 * on real Qt widgets. The fixture registers the adapters anew for each test and points the
 * resource manager at the shipped resources, while the window manager, the heads-up text and the
 * pen pressure controller are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>

#include "TpPenPressureController.h"
#include "TpQHUDText.h"
#include "TpQWindowMgr.h"
#include "TpServiceRegistry.h"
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
        // The resource folder belongs to the platform's manager, hence the cast. It has to be set
        // before a test loads the style sheet.
        auto* platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        platform->setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
        // Starts from an empty sheet, so a match in the style sheet test can only come from the
        // load itself.
        qApp->setStyleSheet(QString());
    }
    ~WindowsPortAdapterTest() override { TpServiceRegistry::theOne().clear(); }
};

TEST_F(WindowsPortAdapterTest, TheStyleSheetIsTheShippedFile)
{
    QFile shipped(QStringLiteral(DEVURO_RESOURCES "/StyleSheet.qss"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    tpPort<WindowsPort>().loadStyleSheet();
    EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(shipped.readAll()));
    // Without this an empty file would pass the comparison above.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST_F(WindowsPortAdapterTest, TheOpenPopupCloses)
{
    QMenu menu;
    menu.addAction("One");
    // popup returns at once, where exec would block until the menu closed.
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
    // The main window has to be known before the text is shown, because the text is expected to be
    // its child.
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
    // The object name alone is not enough, since other dialogs are called "m_window" too; the pen
    // pressure slider tells this one apart.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "m_window" && top->findChild<QSlider*>("m_penPressureMultiplier"))
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Pen Pressure");

    // Closing only hides the window: the second request must bring back the same controller and
    // the same widget.
    window->close();
    port.showPenPressureDialog();
    EXPECT_EQ(TpPenPressureController::sm_theOne, shown) << "kept, not made anew";
    EXPECT_TRUE(window->isVisible());
    // Closing does not let go of the controller, so the test releases it explicitly.
    TpPenPressureController::release();
}

} // namespace
