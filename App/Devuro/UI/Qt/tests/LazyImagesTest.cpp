/*
 * Checks when widgets load their images and at which density, by painting them into pictures with
 * grab() and counting what they ask of a recording resource manager. The manager has to exist
 * before a widget paints, and it carries a density mode that a paint may switch but must put back,
 * even when a load throws. A scale event only marks the images as out of date, and the next paint
 * fetches them again. One further test reads the painted colour to tell which of a button's images
 * is on show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "PaneFrameworkTestSupport.h"
#include "RecordingResourceManager.h"
#include "TpQClickableSectionTitle.h"
#include "TpQComboBox.h"
#include "TpQIconButton.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQTabBar.h"
#include "TpQToggleButton.h"

namespace {

// Serves plain and "@2x" images of every name the set's widgets use, and
// notes the density of each load; can be made to throw.
class DensityRecorder : public RecordingResourceManager
{
public:
    DensityRecorder()
    {
        for (const char* name :
             {"b_normal.png", "b_over.png", "b_pressed.png", "menu_selected_normal.png", "menu_selected_hover.png",
              "BrushProperty_tabL.png", "BrushProperty_tabL_over.png", "BrushProperty_tabL_pressed.png",
              "BrushProperty_tabR.png", "BrushProperty_tabR_over.png", "BrushProperty_tabR_pressed.png",
              "BrushProperty_expand_arrow.png", "BrushProperty_collapse_arrow.png"}) {
            std::string dense(name);
            dense.insert(dense.size() - 4, "@2x");
            add(name, solidImage(10, 10, Rgba{0, 0, 200, 255}));
            add(dense, solidImage(20, 20, Rgba{0, 0, 200, 255}));
        }
    }

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override
    {
        // Noted before the throw, so a load that fails leaves its density in the list too.
        modes.push_back(mode());
        if (throws)
            throw std::runtime_error("unreadable");
        return RecordingResourceManager::loadImage(name, exactName);
    }

    std::vector<EHDMode> modes;
    bool throws = false;
};

// Makes a new rep on each call, so no two buttons share one and loads by an earlier widget cannot
// hide those of a later one.
qo::Reference<TpQIconRep> buttonRep()
{
    return new TpQIconRep("buttonRep", L"b_normal.png", L"b_over.png", L"b_pressed.png", qoString::IString());
}

struct WidgetCase
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Holds factories and not widgets: a widget is built inside the test, after its resource manager,
// and is gone before the next case. The explicit conversion to unique_ptr<QWidget> gives each
// factory the common return type.
const std::vector<WidgetCase>& widgetCases()
{
    static const std::vector<WidgetCase> cases = {
        {"icon button",
         [] {
             auto button = std::make_unique<TpQIconButton>();
             button->setRep(buttonRep());
             button->resize(10, 10);
             return std::unique_ptr<QWidget>(std::move(button));
         }},
        {"toggle button",
         [] {
             auto button = std::make_unique<TpQToggleButton>();
             button->setRep(buttonRep());
             button->resize(10, 10);
             return std::unique_ptr<QWidget>(std::move(button));
         }},
        {"combo box",
         [] {
             auto combo = std::make_unique<TpQComboBox>(nullptr, 4, 14, 7, 20);
             combo->addItems({"One", "Two"});
             return std::unique_ptr<QWidget>(std::move(combo));
         }},
        {"tab bar",
         [] {
             auto bar = std::make_unique<TpQTabBar>();
             bar->addTab("Left");
             bar->addTab("Right");
             bar->resize(bar->sizeHint());
             return std::unique_ptr<QWidget>(std::move(bar));
         }},
        {"section title",
         [] {
             auto title = std::make_unique<TpQClickableSectionTitle>(3);
             title->resize(120, 20);
             return std::unique_ptr<QWidget>(std::move(title));
         }},
    };
    return cases;
}

// Each widget loads its images at its first paint, not before, not again at
// a later paint, not at a scale event, and once more at the first paint
// after it, each time at the widget's density; the density the manager had
// before a paint is the one it has after it.  Runs at scale 1 and at 2.
TEST(LazyImagesTest, WidgetsLoadAtTheirFirstPaintAfterAScaleChangeAtEitherScale)
{
    for (const WidgetCase& c : widgetCases()) {
        SCOPED_TRACE(c.name);
        DensityRecorder resources;
        std::unique_ptr<QWidget> widget = c.make();
        EXPECT_EQ(resources.totalLoads(), 0) << "nothing before the first paint";
        const EHDMode wanted = widget->devicePixelRatio() > 1 ? kHighResolution : kNormalResolution;
        EXPECT_EQ(wanted == kHighResolution, qApp->devicePixelRatio() > 1);

        // Paints once with the manager at either density. At scale 1 the first load meets a
        // manager already at the right mode, but the loop leaves it at high, so the reload further
        // down has to switch it; at scale 2 the first load does.
        for (EHDMode before : {kNormalResolution, kHighResolution}) {
            resources.setHDMode(before);
            widget->grab();
            EXPECT_EQ(resources.mode(), before) << "restored after the paint";
        }
        // Covers both paints above. A widget that loaded 3 images at every paint would give 6 here
        // and 9 after the next one, not the 12 expected, so the doubling also catches a reload at
        // the second paint.
        const int first = resources.totalLoads();
        EXPECT_GT(first, 0);

        TpQScaleFactorChangedEvent::postEventTo(widget.get());
        // Delivers the posted event now; no event loop runs here to do it.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(resources.totalLoads(), first) << "nothing at the event";
        widget->grab();
        EXPECT_EQ(resources.totalLoads(), 2 * first) << "once more at the next paint";
        widget->grab();
        EXPECT_EQ(resources.totalLoads(), 2 * first);

        for (EHDMode mode : resources.modes)
            EXPECT_EQ(mode, wanted) << "the widget's density";
    }
}

TEST(LazyImagesTest, TheDensityIsRestoredWhenALoadThrows)
{
    // One of the two modes differs from the button's own density, so at least one round fails if
    // the mode is not put back while the exception passes through.
    for (EHDMode before : {kNormalResolution, kHighResolution}) {
        DensityRecorder resources;
        resources.throws = true;
        resources.setHDMode(before);
        TpQIconButton button;
        button.setRep(buttonRep());
        // Called directly and not through a paint, so the exception does not have to travel
        // through Qt's painting code.
        EXPECT_THROW(button.initIcons(), std::runtime_error);
        EXPECT_EQ(resources.mode(), before);
        // Shows that a load was really attempted, and so that the mode was at stake.
        EXPECT_FALSE(resources.modes.empty());
    }
}

// Paints the widget and reads the middle pixel. The picture is measured in device pixels: a button
// of 10 points gives 10 at scale 1, read at 5, and 20 at scale 2, read at 10.
QRgb centre(QWidget& widget)
{
    const QImage picture = widget.grab().toImage();
    return picture.pixel(picture.width() / 2, picture.height() / 2);
}

// Hover under the press: the pressed image wins.  Runs at scale 1 and at 2.
TEST(LazyImagesTest, APressedIconButtonShowsItsPressedImageWhileHoveredAtEitherScale)
{
    RecordingResourceManager resources;
    const int side = qApp->devicePixelRatio() > 1 ? 20 : 10;
    // One colour for each state and the same at both densities, so the colour tells the state and
    // only the picture's width depends on the scale.
    resources.add("b_normal.png", solidImage(10, 10, Rgba{200, 0, 0, 255}));
    resources.add("b_over.png", solidImage(10, 10, Rgba{0, 200, 0, 255}));
    resources.add("b_pressed.png", solidImage(10, 10, Rgba{0, 0, 200, 255}));
    resources.add("b_normal@2x.png", solidImage(20, 20, Rgba{200, 0, 0, 255}));
    resources.add("b_over@2x.png", solidImage(20, 20, Rgba{0, 200, 0, 255}));
    resources.add("b_pressed@2x.png", solidImage(20, 20, Rgba{0, 0, 200, 255}));
    TpQIconButton button;
    button.setRep(buttonRep());
    button.resize(10, 10);
    button.show();
    EXPECT_EQ(centre(button), qRgb(200, 0, 0));
    EXPECT_EQ(button.grab().toImage().width(), side);

    // Hover is set by an event sent straight to the button, so the real cursor does not matter. No
    // leave event follows, which is why the hover image is expected back after the release.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(centre(button), qRgb(0, 200, 0));

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(centre(button), qRgb(0, 0, 200)) << "pressed while hovered";
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(centre(button), qRgb(0, 200, 0));
}

} // namespace
