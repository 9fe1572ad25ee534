// The About box over the process's product configuration and analytics front
// end: its texts, and the consent its check box changes, however the box is
// then closed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TpAboutBoxController.h"
#include "TpCocoaAboutBoxDialog.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMacAboutBoxController.h"
#include "TpMixpanel.h"
#include "TpProductInfo.h"
#include "TpQt.h"
#include "qoMacResourceManager.h"

namespace {

// Runs the real dialog and controller; the feature manager, resource manager and consent are
// shared by the whole process, so a test sets the consent it relies on.
class AboutBoxDialog : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir home;
        // Redirected before the managers below are created, so that paths taken from these
        // variables lead into the temporary folder and not the user's own. The folder is static so
        // that it lasts for all the tests.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(name, QDir(home.path()).filePath(name).toLocal8Bit().constData(), 1);
        ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
        qoResourceManager::install(nullptr);
        // The resource folder is a setting of the Mac manager alone, hence the cast.
        auto* platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        platform->setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
    }

    // Shows the box and plays script inside its modal run; a script that
    // leaves the box up fails and ends it.
    static bool showWith(const std::function<void(TpCocoaAboutBoxDialog&)>& script)
    {
        // Queued before showDialog blocks, so it fires inside the dialog's own event loop, when
        // sm_theOne is already set. The captures by reference hold because this function is still
        // waiting in showDialog.
        QTimer::singleShot(0, [&] {
            auto* controller = dynamic_cast<TpMacAboutBoxController*>(TpAboutBoxController::sm_theOne);
            ASSERT_NE(controller, nullptr);
            TpCocoaAboutBoxDialog& dialog = controller->dialog();
            script(dialog);
            // The dialog can still be read after a script has closed it: done only hides it, and
            // its owner, the controller, lives until showDialog returns. Ending with 0 keeps a
            // forgotten box from blocking the run, and makes showWith return false.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the About box is still up";
                dialog.done(0);
            }
        });
        const bool shown = TpAboutBoxController::showDialog(nullptr);
        EXPECT_EQ(TpAboutBoxController::sm_theOne, nullptr) << "only while shown";
        return shown;
    }

    // The outlet must be the object name of a QLabel in the dialog, as findChild gives null for
    // anything else.
    static QString text(TpCocoaAboutBoxDialog& dialog, const char* outlet)
    {
        return dialog.findChild<QLabel*>(outlet)->text();
    }
};

TEST_F(AboutBoxDialog, ShowsTheProductsTextsAndTheCopyright)
{
    const TpProductInfo& product = TpFeatureManager::theOne()->getProductInfo();
    ASSERT_FALSE(product.productNameWithLineCode.isEmpty());
    QFile copyright(QStringLiteral(DEVURO_RESOURCES "/Copyright.txt"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QString shipped = QString::fromUtf8(copyright.readAll());
    ASSERT_FALSE(shipped.isEmpty());

    EXPECT_TRUE(showWith([&](TpCocoaAboutBoxDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About " + TpQt::asQString(product.productNameWithLineCode));
        EXPECT_EQ(text(dialog, "m_productId"), TpQt::asQString(product.productNameWithLineCode));
        EXPECT_EQ(text(dialog, "m_detailVersion"), "Version " + TpQt::asQString(product.version));
        EXPECT_EQ(text(dialog, "m_buildId"), QString(" - %1 (Build %2)")
                                                 .arg(TpQt::asQString(TpFeatureManager::buildDate()),
                                                      TpQt::asQString(TpFeatureManager::buildId())));
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("m_copyright")->toPlainText(), shipped);
        EXPECT_EQ(dialog.findChild<QCheckBox*>("m_analyticsApprove")->text(), "Approve collection of usage data");
        // Ends the run, so it has to stay last; it sends mouse events to the button, where the
        // next test calls click().
        QTest::mouseClick(dialog.findChild<QPushButton*>("m_ok"), Qt::LeftButton);
    }));
}

TEST_F(AboutBoxDialog, TheCheckBoxsChoiceHoldsHoweverTheBoxCloses)
{
    struct Case
    {
        const char* name;
        bool before;
        std::function<void(TpCocoaAboutBoxDialog&)> close;
    };
    // Each name gives the choice made, and before holds the opposite: "OK, refusing" starts at
    // true, the click on the check box turns it to false, and false must remain after OK.
    const Case cases[] = {
        {"OK, refusing", true, [](TpCocoaAboutBoxDialog& d) { d.findChild<QPushButton*>("m_ok")->click(); }},
        {"the close box, approving", false, [](TpCocoaAboutBoxDialog& d) { d.close(); }},
        {"the close box, refusing", true, [](TpCocoaAboutBoxDialog& d) { d.close(); }},
        {"Escape, approving", false, [](TpCocoaAboutBoxDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since the consent carries over from the one before.
        TpMixpanel::makeMeTheOne()->enable(c.before);
        EXPECT_TRUE(showWith([&](TpCocoaAboutBoxDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("m_analyticsApprove");
            EXPECT_EQ(box->isChecked(), c.before) << c.name;
            box->click();
            // Checked before closing, to show that the toggle itself stores the consent.
            EXPECT_EQ(TpMixpanel::makeMeTheOne()->isEnabled(), !c.before) << c.name << ": at once";
            c.close(dialog);
        })) << c.name;
        // Checked again afterwards: no way of closing, Escape included, may restore the old value.
        EXPECT_EQ(TpMixpanel::makeMeTheOne()->isEnabled(), !c.before) << c.name;
    }
}

} // namespace
