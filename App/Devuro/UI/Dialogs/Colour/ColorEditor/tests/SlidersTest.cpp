/*
 * Drives the slider groups and the colour-space page as a user would, and checks their answers
 * through getters and signal spies. Row changes go through userSets, because a group given a
 * colour with setColor is expected to stay silent. The page tests choose a page through the combo
 * box or restoreSpace, then look at the jitter sent or the page that results.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "TpColorSliders.h"
#include "TpQColorSpace.h"
#include "TpQComboBox.h"
#include "TpQParameterWidget.h"

namespace {

// A user's change of one slider row.
void userSets(TpQParameterWidget* row, float value)
{
    // The signal carries no value, so the row must already hold the new one when a listener reads
    // it.
    row->setValue(value);
    emit row->parameterValueChanged();
}

TEST(Sliders, GroupsTurnTheirValuesIntoColours)
{
    TpColorSliders hsl, rgb;
    hsl.setSliderType(TpColorSliders::kHSL, QColor(10, 20, 30));
    rgb.setSliderType(TpColorSliders::kRGB, QColor(10, 20, 30));
    QSignalSpy hslSpy(&hsl, &TpColorSliders::colorChanged), rgbSpy(&rgb, &TpColorSliders::colorChanged);
    hsl.setColor(QColor(255, 0, 0));
    rgb.setColor(QColor(255, 0, 0));
    EXPECT_EQ(hslSpy.count() + rgbSpy.count(), 0) << "showing a colour emits nothing";

    userSets(hsl.slider(0), 360);
    userSets(hsl.slider(1), 100);
    userSets(hsl.slider(2), 50);
    EXPECT_EQ(hsl.getColor().toRgb(), QColor(255, 0, 0));
    // Red is hue 0 as well as hue 360, so a plain conversion back would throw the slider to the
    // other end.
    hsl.setColor(QColor(255, 0, 0));
    EXPECT_EQ(hsl.slider(0)->getValue(), 360) << "red keeps 360";
    hsl.setColor(QColor(128, 128, 128));
    EXPECT_EQ(hsl.slider(0)->getValue(), 360) << "a grey keeps the H slider";

    userSets(rgb.slider(0), 255);
    userSets(rgb.slider(1), 0);
    userSets(rgb.slider(2), 0);
    EXPECT_EQ(rgb.getColor().toRgb(), QColor(255, 0, 0));
    ASSERT_GT(rgbSpy.count(), 0);
}

TEST(Sliders, ChoosingAPageEmitsTheJitterItMeans)
{
    TpQColorSpace page(QColor(0, 0, 255));
    QSignalSpy jitter(&page, &TpQColorSpace::colorRandomChanged);
    userSets(page.jitterSliders()->slider(0), 30);
    userSets(page.jitterSliders()->slider(1), 20);
    userSets(page.jitterSliders()->slider(2), 10);
    jitter.clear();
    struct Case {
        const char* name;
        int page;
        QList<QVariant> emitted;
    } cases[] = {{"Randomize re-emits its sliders", 2, {30, 20, 10}},
                 {"RGB means no jitter", 0, {0, 0, 0}},
                 {"HSL means no jitter", 1, {0, 0, 0}}};
    for (const Case& c : cases) {
        // Each case counts from zero, so a count of 1 belongs to the page choice alone.
        jitter.clear();
        emit page.spaceCombo()->itemActivated(c.page);
        ASSERT_EQ(jitter.count(), 1) << c.name;
        EXPECT_EQ(jitter.takeFirst(), c.emitted) << c.name;
    }
}

TEST(Sliders, AStoredRandomizePageIsNotRestored)
{
    TpQColorSpace page(QColor(0, 0, 255));
    page.restoreSpace(2);
    EXPECT_EQ(page.currentSpace(), 0);
    page.restoreSpace(1);
    EXPECT_EQ(page.currentSpace(), 1);
}

TEST(Sliders, TheSaturationGrooveEndsAtThePureHue)
{
    // Hue 1/3 is 120 degrees, green; the 0.2 and 0.7 passed in must not reach the end stop.
    EXPECT_EQ(TpColorSliders::generateSaturationStyle(QColor::fromHslF(1 / 3.0, 0.2, 0.7)),
              "qlineargradient(x1:0, y1 : 0, x2 : 1, y2 : 0, stop : 0 black, stop : 1 #ff00ff00)");
}

} // namespace
