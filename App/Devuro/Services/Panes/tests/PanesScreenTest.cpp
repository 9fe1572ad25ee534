// The two panes on the real toolkit with the real web view, under Xvfb: the
// root window as ImageMagick reads it back, checked point by point against
// the panes' own images laid out as the panes place them, and against the
// page each shows.  The close button, clicked through the X server, ends
// each showing.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "TpBannerPane.h"
#include "TpBannerPaneController.h"
#include "TpNetworkSettings.h"
#include "TpNotificationPane.h"
#include "TpNotificationPaneController.h"
#include "TpPreferences.h"
#include "qoMacResourceManager.h"
#include "qoMutex.h"
#include "qoPathText.h"
#include "qoUICocoaToolkitImpl.h"
#include "qoUICocoaWebBrowser.h"
#include "qoUIWebBrowser.h"
#include "qoUserPreferenceTypes.h"

namespace {

// As the program does before its QApplication.
const bool s_hostSchemes = [] {
    const char* const schemes[] = {"pelta-native", "inkmoor"};
    qoUI::CocoaWebBrowser::registerHostSchemes(schemes, 2);
    return true;
}();

const int kBound = 60000; // reached only by a broken test

QString resource(const char* name)
{
    return QString(PANE_RESOURCES) + "/" + name;
}

QImage resourceImage(const char* name)
{
    QImage image(resource(name));
    EXPECT_FALSE(image.isNull()) << name;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Runs program to its end while this process keeps serving the X server.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    runEventLoopUntil([&] { return process.state() == QProcess::NotRunning; }, kBound);
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A point of the screen and the colour it should show.
struct Probe
{
    QPoint at;
    QRgb want;
    std::string what;
};

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

std::string text(QRgb c)
{
    return QString("rgb(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toStdString();
}

// Waits until the screen shows the colour at the point: the page's first
// frame on screen.
bool waitForColour(QPoint at, QRgb want)
{
    return runEventLoopUntil([&] {
        const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        return !pixel.isNull() && near(pixel.pixel(0, 0), want);
    }, kBound);
}

// The probes that fail on the root window as ImageMagick reads it, read
// again while some fail, up to the bound.
std::vector<std::string> failedProbes(const std::vector<Probe>& probes)
{
    QTemporaryDir folder;
    const QString shot = folder.filePath("root.png");
    QString format;
    for (const Probe& p : probes)
        format += QString("%[pixel:p{%1,%2}]\n").arg(p.at.x()).arg(p.at.y());
    const QRegularExpression colour("srgba?\\((\\d+),(\\d+),(\\d+)");
    std::vector<std::string> failed;
    QElapsedTimer clock;
    clock.start();
    do {
        failed.clear();
        QByteArray output;
        if (!run("import-im6.q16", {"-silent", "-window", "root", shot}) ||
            !run("convert-im6.q16", {shot, "-format", format, "info:"}, &output)) {
            failed.push_back("the root window was not read");
            continue;
        }
        const QStringList lines = QString::fromLatin1(output).split('\n', Qt::SkipEmptyParts);
        for (size_t i = 0; i < probes.size(); ++i) {
            const QString line = lines.value(int(i));
            const QRegularExpressionMatch m = colour.match(line);
            const QRgb got = m.hasMatch() ? qRgb(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                          : 0;
            if (!m.hasMatch() || !near(got, probes[i].want))
                failed.push_back(probes[i].what + " at (" + std::to_string(probes[i].at.x()) + ", " +
                                 std::to_string(probes[i].at.y()) + "): " +
                                 (m.hasMatch() ? text(got) : line.toStdString()) + ", not " + text(probes[i].want));
        }
    } while (!failed.empty() && clock.elapsed() < kBound);
    return failed;
}

// The pane as its images should draw it, in screen pixels from its top
// left: on an X server without a compositor a translucent pixel shows its
// colour over black.
class Reference
{
public:
    explicit Reference(QSize size) : m_image(size, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::transparent);
    }
    void draw(const QImage& image, QPoint at)
    {
        QPainter painter(&m_image);
        painter.drawImage(at, image);
    }
    // Tiles start at the area's bottom left, the origin of the panes' space.
    void tile(const QImage& image, const QRect& area)
    {
        QPainter painter(&m_image);
        tile(painter, image, area);
    }
    // Corners of side s kept, the edges and the centre tiled.
    void nineSlice(const QImage& image, int s)
    {
        const int w = m_image.width(), h = m_image.height(), iw = image.width(), ih = image.height();
        const int xs[] = {0, s, w - s, w}, ixs[] = {0, s, iw - s, iw};
        const int ys[] = {0, s, h - s, h}, iys[] = {0, s, ih - s, ih};
        QPainter painter(&m_image);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                tile(painter,
                     image.copy(ixs[column], iys[row], ixs[column + 1] - ixs[column], iys[row + 1] - iys[row]),
                     QRect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]));
    }
    QRgb at(QPoint p) const
    {
        const QRgb c = m_image.pixel(p);
        return qRgb(qRed(c), qGreen(c), qBlue(c));
    }

private:
    static void tile(QPainter& painter, const QImage& image, const QRect& area)
    {
        const int rest = area.height() % image.height();
        painter.drawTiledPixmap(area, QPixmap::fromImage(image), QPoint(0, rest ? image.height() - rest : 0));
    }

    QImage m_image;
};

// What the page shows at a point of its view: false where it is not known
// (text of the page).
using PageColour = std::function<bool(QPoint, QRgb&)>;

// Probes every few pixels over the pane, from the reference outside the web
// view's area and from the page inside it; along the area's edges, on both
// sides; and the pane's corners, where a rounded window would show the
// main window behind it.
std::vector<Probe> paneProbes(QPoint origin, QSize size, const Reference& reference, const QRect& view,
                              const PageColour& page)
{
    std::vector<Probe> probes;
    auto add = [&](QPoint p) {
        if (p.x() < 0 || p.y() < 0 || p.x() >= size.width() || p.y() >= size.height())
            return;
        QRgb want = 0;
        if (!view.contains(p))
            probes.push_back({origin + p, reference.at(p), "pane image"});
        else if (page(p - view.topLeft(), want))
            probes.push_back({origin + p, want, "page"});
    };
    // Every strip of a pane's border, 14 pixels wide, gets a row of them.
    const int step = 11;
    for (int y = 3; y < size.height(); y += step)
        for (int x = 3; x < size.width(); x += step)
            add(QPoint(x, y));
    for (int along = 0; along < 5; ++along) {
        const int x = view.left() + view.width() * (2 * along + 1) / 10;
        const int y = view.top() + view.height() * (2 * along + 1) / 10;
        for (int d : {-1, 0}) {
            add(QPoint(view.left() + d, y));
            add(QPoint(view.right() + 1 + d, y));
            add(QPoint(x, view.top() + d));
            add(QPoint(x, view.bottom() + 1 + d));
        }
    }
    for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                          QPoint(size.width() - 1, size.height() - 1)})
        add(corner);
    return probes;
}

QWebEngineView* viewOfBrowser(qoUI::WebBrowser* browser)
{
    auto* impl = browser ? dynamic_cast<qoUI::CocoaToolkitImpl*>(browser->getToolkitImpl()) : nullptr;
    return impl ? static_cast<QWebEngineView*>(impl->getNSObject()) : nullptr;
}

// The pane's window in screen pixels, as the X server places it.
QRect screenRect(const qoUI::Window& pane)
{
    CocoaPaneImpl* panel = panelOf(pane);
    return panel ? panel->geometry() : QRect();
}

class PanesScreen : public testing::Test
{
protected:
    PanesScreen()
    {
        auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        EXPECT_TRUE(resources);
        if (resources)
            resources->setResourceFolder(qoOS::fromUTF8(PANE_RESOURCES));
        qoUI::CocoaWebBrowser::registerWithFactory();
        m_saved = TpNetworkSettings::theOne();
        TpNetworkSettings::theOne().m_notificationAddress.clear();
    }
    ~PanesScreen() override { TpNetworkSettings::theOne() = m_saved; }

    // Shows the pane modally through show(); once its page has loaded,
    // whileShown runs, and then the close button is clicked through the X
    // server at the screen point close() gives.  The showing's code, or -2
    // when the click did not end it (stop() ends it then).
    template <class Pane>
    int showAndClickClose(Pane& pane, const std::function<bool(const QUrl&)>& isPage,
                          const std::function<int()>& show, const std::function<void()>& whileShown,
                          const std::function<QPoint()>& close, const std::function<void()>& stop)
    {
        bool clicked = false;
        // Ends the showing when the click did not, or nothing was clicked.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [&] {
            if (pane.isVisible()) {
                clicked = false;
                stop();
            }
        });
        // Within the modal loop's first turn: the web view is made as the
        // pane is raised, and its load ends several turns later.
        QTimer::singleShot(0, [&] {
            QWebEngineView* view = viewOfBrowser(pane.webBrowser());
            if (!view) {
                ADD_FAILURE() << "no web view";
                stop();
                return;
            }
            bool loaded = false;
            QObject::connect(view, &QWebEngineView::loadFinished, view,
                             [&, view](bool ok) { loaded = loaded || (ok && isPage(view->url())); });
            EXPECT_TRUE(runEventLoopUntil([&] { return loaded; }, kBound)) << "the page loaded";
            QObject::disconnect(view, &QWebEngineView::loadFinished, view, nullptr);
            EXPECT_TRUE(runEventLoopUntil([&] { return !viewOf(pane)->updatePending(); }, kBound));
            whileShown();
            const QPoint at = close();
            const QString x = QString::number(at.x()), y = QString::number(at.y());
            clicked = run("xdotool", {"mousemove", x, y}) &&
                      runEventLoopUntil([&] { return pane.hoverItem() && pane.hoverItem() == pane.closeButton(); },
                                        kBound) &&
                      run("xdotool", {"click", "1"});
            fallback.start(clicked ? kBound / 4 : 0);
        });
        const int code = show();
        return clicked ? code : -2;
    }

    QtToolkit toolkit;
    TpNetworkSettings m_saved;
    qoThread::Mutex m_mutex{true};
};

// A page of one colour with a square of another, in the middle of the
// notification pane's 608 x 608 view.
const QRgb kPageColour = qRgb(0x2a, 0x7a, 0xc8), kSquareColour = qRgb(0xe8, 0xa3, 0x17);
const QRect kSquare(204, 204, 200, 200);

TEST_F(PanesScreen, TheNotificationPaneShowsItsBorderTitleAndPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath("square.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QString("<html><body style=\"margin:0;background:%1\"><div style=\"position:absolute;left:%2px;"
                       "top:%3px;width:%4px;height:%5px;background:%6\"></div></body></html>")
                   .arg(QColor(kPageColour).name())
                   .arg(kSquare.x())
                   .arg(kSquare.y())
                   .arg(kSquare.width())
                   .arg(kSquare.height())
                   .arg(QColor(kSquareColour).name())
                   .toUtf8());
    page.close();

    TpNotificationPaneController& controller = *TpNotificationPaneController::instance();
    controller.setMutex(&m_mutex);
    TpNotificationPaneController::registerPane();
    controller.notificationInfo();
    // As a stored notification whose page was unpacked there.
    *qoUserPreferenceString::sGet(L"Notification Link") = qoOS::fromUTF8(page.fileName().toUtf8().constData());
    TpNotificationPane* pane = controller.notificationPane();
    ASSERT_TRUE(pane);

    std::vector<std::string> failed;
    QRect frame;
    const QRect close(21, 18, 13, 13); // (7, 3) in the title strip at the top
    const int code = showAndClickClose(
        *pane, [&](const QUrl& url) { return url.toLocalFile() == page.fileName(); },
        [&] { return controller.showModal(); },
        [&] {
            frame = screenRect(*pane);
            Reference reference(QSize(636, 656));
            reference.draw(resourceImage("notification_border_left.png"), QPoint(0, 0));
            reference.draw(resourceImage("notification_border_right.png"), QPoint(622, 0));
            reference.draw(resourceImage("notification_border_top.png"), QPoint(14, 0));
            reference.draw(resourceImage("notification_border_bottom.png"), QPoint(14, 642));
            reference.tile(resourceImage("gallery_title_bg.png"), QRect(14, 14, 608, 20));
            reference.draw(resourceImage("pane_close.png"), close.topLeft());
            EXPECT_TRUE(waitForColour(frame.topLeft() + QPoint(14, 34) + kSquare.center(), kSquareColour));
            failed = failedProbes(paneProbes(frame.topLeft(), frame.size(), reference, QRect(14, 34, 608, 608),
                                             [](QPoint p, QRgb& want) {
                                                 want = kSquare.contains(p) ? kSquareColour : kPageColour;
                                                 return true;
                                             }));
        },
        [&] { return frame.topLeft() + close.center(); }, [&] { controller.onClose(); });
    EXPECT_EQ(frame.size(), QSize(636, 656));
    EXPECT_TRUE(failed.empty()) << failed.size() << " points differ, the first: " << failed.front();
    EXPECT_EQ(code, 0) << "the close button ended the showing";
    controller.shutdown();
}

TEST_F(PanesScreen, TheBannerPaneShowsItsBackdropCloseButtonAndTheIndexPage)
{
    bool& showBanner = *qoUserPreferenceBool::sGet(TpPreferences::kShowBannerOnLaunch);
    const bool savedShowBanner = showBanner;
    TpBannerPaneController::resetInstance();
    TpBannerPaneController& controller = *TpBannerPaneController::instance();
    controller.setMutex(&m_mutex);
    TpBannerPane* pane = controller.bannerPane();
    ASSERT_TRUE(pane);

    std::vector<std::string> failed;
    QRect frame;
    QRect close;
    const int code = showAndClickClose(
        *pane,
        [](const QUrl& url) { return url.isLocalFile() && url.toLocalFile().endsWith("Banner/html/index.html"); },
        [&] { return controller.openTutorials(); },
        [&] {
            frame = screenRect(*pane);
            const int w = frame.width(), h = frame.height();
            // At (w - 41, h - 41) from the bottom left, 26 x 26.
            close = QRect(w - 41, 41 - 26, 26, 26);
            Reference reference(frame.size());
            reference.nineSlice(resourceImage("banner_background.png"), 60);
            reference.draw(resourceImage("banner_close_default.png"), close.topLeft());
            // Left and right margins 28, the bottom one 31; the top one 28
            // and what the view's height leaves, where the close button is.
            const QRect view(28, h - 31 - TpBannerPane::s_browserHeight, w - 56, TpBannerPane::s_browserHeight);
            EXPECT_GE(view.top(), 28);
            EXPECT_FALSE(view.intersects(close));
            // The page's background along its edges, away from the line
            // under its tabs, and the tab of the tutorials at (16, 16).
            auto index = [&](QPoint p, QRgb& want) {
                want = qRgb(0xfa, 0xfa, 0xfa);
                if (QRect(14, 14, 6, 6).contains(p)) {
                    want = qRgb(0x2d, 0x6c, 0xdf);
                    return true;
                }
                const bool edge = p.x() < 12 || p.x() >= view.width() - 12 || p.y() >= view.height() - 12;
                return p.y() < 12 || (edge && (p.y() < 40 || p.y() >= 70));
            };
            std::vector<Probe> probes = paneProbes(frame.topLeft(), frame.size(), reference, view, index);
            probes.push_back({frame.topLeft() + view.topLeft() + QPoint(16, 16), qRgb(0x2d, 0x6c, 0xdf), "the tab"});
            EXPECT_TRUE(waitForColour(probes.back().at, probes.back().want));
            failed = failedProbes(probes);
        },
        [&] { return frame.topLeft() + close.center(); }, [&] { controller.onClose(); });
    EXPECT_EQ(frame.size(), QSize(696, 742));
    EXPECT_TRUE(failed.empty()) << failed.size() << " points differ, the first: " << failed.front();
    EXPECT_EQ(code, 0) << "the close button ended the showing";
    TpBannerPaneController::resetInstance();
    showBanner = savedShowBanner;
}

} // namespace
