/*
 * Runs the system colour editor against a real QColorDialog and checks three things: which colour
 * changes post an action, how closing hides the panel, and where it opens. The fixture shares the
 * dialog manager and the playback manager with the rest of the process, so it sets the stored
 * position and takes a count of the actions before each test. The last test works on the shared
 * editor instead, destroying it and asking for it again.
 */
#include <memory>

#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "TpCocoaColorEditorDialog.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpMacSystemColorEditorController.h"
#include "TpModelessDialogManager.h"
#include "qoActionList.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"

namespace {

QString hex(const QColor& c)
{
    return c.toRgb().name(QColor::HexArgb);
}

// The system colour editor over its panel, with the actions it posts
// counted at the playback manager.
class SystemColourPanel : public testing::Test
{
protected:
    SystemColourPanel()
    {
        // Clears a place left by an earlier test; this pair is the marker for a panel that was
        // never placed.
        TpModelessDialogManager::theOne().setColorEditorPosition(0x7fff, 0x7fff);
        qoPlaybackManager::instance()->startRecording();
        // The playback list may already hold actions, so actions() reports the difference from
        // this count.
        m_seen = qoPlaybackManager::instance()->getActions().numItems();
    }
    ~SystemColourPanel() override
    {
        m_controller->hideDialog();
        qoPlaybackManager::instance()->stopRecording();
    }
    int actions() { return qoPlaybackManager::instance()->getActions().numItems() - m_seen; }
    QColorDialog* panel() { return m_controller->dialog()->panel(); }

    // Built before the constructor body runs, so the controller exists before the marker is stored
    // and recording starts.
    std::unique_ptr<TpMacSystemColorEditorController> m_controller =
        std::make_unique<TpMacSystemColorEditorController>();
    int m_seen = 0;
};

TEST_F(SystemColourPanel, AUserChangePostsOneActionAndColoursGivenToItPostNone)
{
    m_controller->showDialog(nullptr);
    panel()->setCurrentColor(QColor(0, 128, 255));
    EXPECT_EQ(actions(), 1) << "the panel's own change";
    m_controller->notifyColorChanged(PaintColor(1, 0, 0, 1), nullptr);
    EXPECT_EQ(actions(), 1) << "a colour from elsewhere";
    EXPECT_EQ(hex(panel()->currentColor()), hex(QColor(255, 0, 0)));
    // With itself as the source the controller leaves the panel alone: it stays red although green
    // is passed.
    m_controller->notifyColorChanged(PaintColor(0, 1, 0, 1), m_controller.get());
    EXPECT_EQ(hex(panel()->currentColor()), hex(QColor(255, 0, 0))) << "its own colour coming back";
    m_controller->onEyeDropperChangedColor(PaintColor(0, 0, 1, 1));
    EXPECT_EQ(hex(panel()->currentColor()), hex(QColor(0, 0, 255)));
    EXPECT_EQ(actions(), 1);
}

TEST_F(SystemColourPanel, TheCloseButtonHidesItAndItsPlaceIsKept)
{
    m_controller->showDialog(nullptr);
    ASSERT_TRUE(m_controller->isVisible());
    EXPECT_TRUE(TpModelessDialogManager::theOne().getColorEditorVisible());
    QCloseEvent close;
    QCoreApplication::sendEvent(panel(), &close);
    // An unaccepted close event means the panel is hidden by the controller and can be shown
    // again.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(m_controller->isVisible());
    EXPECT_FALSE(TpModelessDialogManager::theOne().getColorEditorVisible());

    m_controller->showDialog(nullptr);
    panel()->move(0, 0);
    auto storedAtCorner = [] {
        // Starting from -1 keeps an unfilled answer from passing as the corner.
        int x = -1, y = -1;
        TpModelessDialogManager::theOne().getColorEditorPosition(x, y);
        return x == 0 && y == 0;
    };
    // The move may be reported by the window system later, so the check is repeated while events
    // are processed.
    QTRY_VERIFY(storedAtCorner());
    m_controller->hideDialog();
    m_controller->showDialog(nullptr);
    EXPECT_EQ(panel()->frameGeometry().topLeft(), QPoint(0, 0));
}

TEST_F(SystemColourPanel, NeverPlacedWithoutACanvasOnAScreenItOpensOnThePrimaryScreen)
{
    m_controller->showDialog(nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(panel()->geometry().center())) << "not the marker's (32767, 32767)";
}

} // namespace

namespace {

TEST(SystemColourEditor, DestroyedItHearsNoMoreResets)
{
    TpSystemColorEditorController* first = TpSystemColorEditorController::theOne();
    first->showDialog(nullptr);
    first->destroyDialog();
    // A reset of the colour palette and the layout reaches the listeners
    // that are left, and no deleted one.
    qoPersistentData::reset(qoPersistentData::PrefResetType(2 | 16), true);
    // theOne() must give a usable editor after destroyDialog, and hiding it without a showing must
    // work.
    TpSystemColorEditorController* second = TpSystemColorEditorController::theOne();
    ASSERT_NE(second, nullptr);
    second->hideDialog();
    EXPECT_FALSE(second->isVisible());
}

} // namespace
