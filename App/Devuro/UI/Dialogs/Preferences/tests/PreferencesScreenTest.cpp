// The General, Brush and Canvas pages as the program draws them with its
// style sheet: none of their groups squeezed below its texts, and each page
// as in a picture the program made and a person looked at once.  Text is
// masked on both sides (fonts differ between machines): labels, group
// titles, button texts and field contents.  With DEVURO_UPDATE_SCREENS set
// the pictures are written anew.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "PreferencesTestSupport.h"
#include "TpQPreferencesDialog.h"
#include "TpQPreferencesTabWidget.h"
#include "TpQssLoader.h"
#include "qoMacResourceManager.h"

namespace {

// Where a widget's text is drawn, in the page's coordinates.
QRect textArea(QWidget& page, QWidget& w)
{
    const QPoint at = w.mapTo(&page, QPoint(0, 0));
    QRect area = w.rect();
    if (auto* box = qobject_cast<QGroupBox*>(&w)) {
        // The title's band above the frame.
        area = QRect(0, 0, box->width(), QFontMetrics(box->font()).height() + 4);
    } else if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
        QStyleOptionButton option;
        option.initFrom(&w);
        option.text = static_cast<QAbstractButton&>(w).text();
        area = w.style()->subElementRect(qobject_cast<QCheckBox*>(&w) ? QStyle::SE_CheckBoxContents
                                                                      : QStyle::SE_RadioButtonContents,
                                         &option, &w);
    } else if (qobject_cast<QComboBox*>(&w)) {
        area = w.rect().adjusted(3, 3, -22, -3);
    } else if (qobject_cast<QLineEdit*>(&w) || qobject_cast<QPushButton*>(&w)) {
        area = w.rect().adjusted(3, 3, -3, -3);
    }
    return area.translated(at);
}

QImage masked(QWidget& page)
{
    QImage image = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (QWidget* w : page.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
                               qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w)))
            painter.fillRect(textArea(page, *w), Qt::magenta);
    return image;
}

// Pixels that differ by more than a little in any channel.
int differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

class PreferencesScreens : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        auto* platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        ASSERT_NE(platform, nullptr);
        platform->setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
        TpQssLoader::instance()->loadStyleSheet();
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        PreferencesFixture::TearDown();
    }
};

TEST_F(PreferencesScreens, EachPageAsStored)
{
    const bool update = std::getenv("DEVURO_UPDATE_SCREENS") != nullptr;
    const char* const names[] = {"general", "brush", "canvas"};
    showWith([&](TpQPreferencesDialog& dialog) {
        for (int i = 0; i < 3; ++i) {
            dialog.tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            QWidget& page = *dialog.tabs()->widget(i);
            for (QGroupBox* group : page.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
                EXPECT_GE(group->height(), group->sizeHint().height())
                    << names[i] << ": " << group->title().toStdString() << " squeezed below its texts";
            const QImage now = masked(page);
            const QString stored = QStringLiteral(DEVURO_PREFS_SCREENS "/preferences-%1.png").arg(names[i]);
            if (update) {
                EXPECT_TRUE(now.save(stored)) << stored.toStdString();
                continue;
            }
            const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(expected.isNull()) << stored.toStdString();
            ASSERT_EQ(now.size(), expected.size()) << names[i];
            const int count = differing(now, expected);
            if (count > 20) {
                const QString seen = QDir::temp().filePath(QStringLiteral("preferences-%1-seen.png").arg(names[i]));
                now.save(seen);
                ADD_FAILURE() << names[i] << ": " << count << " pixels differ; the page as seen: "
                              << seen.toStdString();
            }
        }
        dialog.reject();
    });
}

} // namespace
