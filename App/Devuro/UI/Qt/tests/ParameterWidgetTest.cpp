/*
 * Checks a parameter row whose slider, spin box and stored value have to agree whichever of them
 * changes. A value is multiplied by the scale to give the number shown, and by ten for each
 * decimal to give the slider position; with the curve switched on, the slider position is bent so
 * that small values get more of the track. Tests either set values as the owner would or send
 * mouse and key events as a user would, then compare the three and count the reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "TpQParameterWidget.h"

namespace {

// A shown row on 0 .. 100 with one decimal (slider 0 .. 1000).
std::unique_ptr<TpQParameterWidget> row(bool nonLinear)
{
    auto widget = std::make_unique<TpQParameterWidget>(4, nonLinear);
    widget->setValueRange(0, 100, 1, 1, 1, qoString::IString(), qoString::IString(L"%"));
    widget->resize(240, 60);
    widget->show();
    return widget;
}

// The handle's place in track units, 0 to 200 across the slider's range.
double track(const TpQParameterWidget& widget)
{
    const QSlider& s = *widget.slider();
    return double(s.value() - s.minimum()) * 200 / double(s.maximum() - s.minimum());
}

// Without the curve, value 10 would put the slider at 100 and the track at 20. With it the slider
// stands at 500, which is track 100; value 20 gives 750 and 150, and value 50 gives 875 and 175.
TEST(ParameterWidgetTest, TheCurveGivesTheFirstTenthHalfTheTrack)
{
    const struct
    {
        const char* name;
        float value;
        double track;
    } cases[] = {
        {"a tenth of the range at the middle", 10, 100},
        {"half the range at seven eighths", 50, 175},
        {"a fifth at three quarters", 20, 150},
        {"the minimum at the start", 0, 0},
        {"below the minimum at the start", -5, 0},
        {"the maximum at the end", 100, 200},
        {"past the maximum at the end", 150, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto widget = row(true);
        widget->setValue(c.value);
        EXPECT_DOUBLE_EQ(track(*widget), c.track);
        // The handle stops at the ends of the track, but the stored value is not clamped: -5 and
        // 150 come back as they were set.
        EXPECT_FLOAT_EQ(widget->getValue(), c.value);
    }
}

TEST(ParameterWidgetTest, TheSliderReadsBackThroughTheCurve)
{
    auto widget = row(true);
    // Takes a position in slider units, 0 to 1000, and has to undo the curve exactly where
    // setValue applied it.
    widget->sliderMoved(500); // track 100
    EXPECT_NEAR(widget->getValue(), 10, 1e-4);
    widget->sliderMoved(875); // track 175
    EXPECT_NEAR(widget->getValue(), 50, 1e-4);
    EXPECT_DOUBLE_EQ(widget->spinBox()->value(), 50.0) << "the spin box follows";
    EXPECT_EQ(widget->spinBox()->suffix(), QString("%"));
}

// Delivers a mouse event before returning. The held buttons are those down after the event: the
// left one on a press and during a drag, none on a release. A move names no button of its own.
void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Asks the style where the handle is drawn, since its size and margins differ between styles and a
// position worked out from the value alone could miss it. The option is filled by hand because
// QSlider's own method for that is protected.
QPoint handleCentre(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

// Each thing a user does is reported once; what the owner sets, never.
TEST(ParameterWidgetTest, EachUserChangeIsReportedOnce)
{
    using Action = std::function<void(TpQParameterWidget&)>;
    const struct
    {
        const char* name;
        Action act;
        int reports;
    } cases[] = {
        {"setValue", [](TpQParameterWidget& w) { w.setValue(30); }, 0},
        {"setValueRange",
         [](TpQParameterWidget& w) { w.setValueRange(0, 10, 1, 0, 10, qoString::IString(), qoString::IString()); },
         0},
        {"a press on the handle",
         [](TpQParameterWidget& w) {
             send(*w.slider(), QEvent::MouseButtonPress, handleCentre(*w.slider()), Qt::LeftButton, Qt::LeftButton);
         },
         1},
        {"a move of the pressed handle",
         [](TpQParameterWidget& w) {
             QSlider& s = *w.slider();
             const QPoint from = handleCentre(s);
             send(s, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
             // Created after the press, so it sees the move alone, while the outer spy counts
             // press and move together and expects 2.
             QSignalSpy reports(&w, &TpQParameterWidget::parameterValueChanged);
             send(s, QEvent::MouseMove, from + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
             EXPECT_EQ(reports.count(), 1) << "the move alone";
             EXPECT_TRUE(w.isDraggingSlider());
         },
         2},
        {"a release",
         [](TpQParameterWidget& w) {
             QSlider& s = *w.slider();
             send(s, QEvent::MouseButtonPress, handleCentre(s), Qt::LeftButton, Qt::LeftButton);
             QSignalSpy released(&w, &TpQParameterWidget::sliderReleased);
             send(s, QEvent::MouseButtonRelease, handleCentre(s), Qt::LeftButton, Qt::NoButton);
             EXPECT_EQ(released.count(), 1);
             EXPECT_FALSE(w.isDraggingSlider());
         },
         2},
        {"a step of the spin box", [](TpQParameterWidget& w) { QTest::keyClick(w.spinBox(), Qt::Key_Up); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto widget = row(false);
        // Set before the spy exists, so the starting value cannot be counted. It also moves the
        // handle off the start of the track.
        widget->setValue(20);
        QSignalSpy reports(widget.get(), &TpQParameterWidget::parameterValueChanged);
        c.act(*widget);
        EXPECT_EQ(reports.count(), c.reports);
    }
}

TEST(ParameterWidgetTest, ASpinEditMovesTheSliderAndTheValue)
{
    auto widget = row(false);
    widget->setValue(20);
    // One step adds 1 to the shown number, and with one decimal the slider goes to 21 * 10 = 210.
    QTest::keyClick(widget->spinBox(), Qt::Key_Up);
    EXPECT_FLOAT_EQ(widget->getValue(), 21);
    EXPECT_EQ(widget->slider()->value(), 210);
}

TEST(ParameterWidgetTest, ALeftClickOnTheTrackJumpsThere)
{
    auto widget = row(false);
    // Puts the handle at the start, well away from the click, so that the press lands on the track
    // and not on the handle.
    widget->setValue(0);
    QSlider& s = *widget->slider();
    const QPoint at(s.width() * 3 / 4, s.height() / 2);
    send(s, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(s, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // A page step would have gone to a fifth of the range.
    EXPECT_GT(widget->getValue(), 60);
    EXPECT_LT(widget->getValue(), 90);
}

TEST(ParameterWidgetTest, ALongNameIsElidedWithTheWholeNameAsToolTip)
{
    auto widget = row(false);
    const QString longName("Smoothing of the stroke's pressure towards its end, long");
    widget->setText(qoString::IString(L"Smoothing of the stroke's pressure towards its end, long"));
    EXPECT_EQ(widget->toolTip(), longName);
    EXPECT_NE(widget->nameLabel()->text(), longName);
    // U+2026 is the single ellipsis character that Qt puts in place of the cut text.
    EXPECT_TRUE(widget->nameLabel()->text().endsWith(QChar(0x2026)));

    widget->setText(qoString::IString(L"Size"));
    EXPECT_EQ(widget->nameLabel()->text(), QString("Size"));
    // A name that fits must also clear the tool tip, or the one of the previous name would stay.
    EXPECT_TRUE(widget->toolTip().isEmpty());
}

// A scale below 1 or not whole, and a range of one value, neither divide by
// zero nor move the handle off its place.
TEST(ParameterWidgetTest, SmallScalesAndEmptyRangesStayFinite)
{
    {
        SCOPED_TRACE("scale 0.5");
        TpQParameterWidget widget(1, false);
        widget.setValueRange(0, 100, 1, 0, 0.5f, qoString::IString(), qoString::IString());
        widget.setValue(40);
        // 40 * 0.5 = 20 is shown, and an edit to 30 goes back as 30 / 0.5 = 60. With no decimals
        // the slider uses the shown numbers unchanged.
        EXPECT_DOUBLE_EQ(widget.spinBox()->value(), 20);
        EXPECT_EQ(widget.slider()->value(), 20);
        widget.spinBox()->setValue(30);
        EXPECT_FLOAT_EQ(widget.getValue(), 60);
        EXPECT_EQ(widget.slider()->value(), 30);
    }
    {
        SCOPED_TRACE("scale 2.5");
        TpQParameterWidget widget(1, false);
        widget.setValueRange(0, 10, 1, 0, 2.5f, qoString::IString(), qoString::IString());
        widget.setValue(4);
        // 4 * 2.5 = 10; a scale cut down to the whole number 2 would show 8.
        EXPECT_DOUBLE_EQ(widget.spinBox()->value(), 10) << "within the shown range 0 .. 25";
    }
    for (bool nonLinear : {false, true}) {
        SCOPED_TRACE(nonLinear ? "range 7 .. 7, curved" : "range 7 .. 7, linear");
        TpQParameterWidget widget(1, nonLinear);
        widget.setValueRange(7, 7, 1, 0, 1, qoString::IString(), qoString::IString());
        for (float value : {7.0f, 10.0f, 3.0f}) {
            widget.setValue(value);
            EXPECT_EQ(widget.slider()->value(), 7);
        }
        // The last value set was 3, outside the range. Pressing takes the value from the slider,
        // where a range of width 0 could give 0 / 0, so the result has to be finite and equal to
        // 7.
        widget.onSliderPressed();
        EXPECT_TRUE(std::isfinite(widget.getValue()));
        EXPECT_FLOAT_EQ(widget.getValue(), 7);
        widget.onSliderReleased();
        EXPECT_EQ(widget.slider()->value(), 7);
    }
}

// Style sheets find the labels by object name, so a label added later has to carry the same name
// as the first. The page step of 200 is a fifth of the slider's 1000. Strong focus takes Tab and
// clicks but not the wheel.
TEST(ParameterWidgetTest, TheRowIsBuiltForTheStyleSheet)
{
    auto widget = row(false);
    EXPECT_EQ(widget->height(), 60);
    EXPECT_EQ(widget->nameLabel()->objectName(), QString("parameterNameLabel"));
    widget->addLabel(qoString::IString(L"px"));
    EXPECT_EQ(widget->findChildren<QLabel*>("parameterNameLabel").size(), 2);
    EXPECT_EQ(widget->spinBox()->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(widget->slider()->pageStep(), 200);
    widget->setSliderGrooveStyle("#ff0000");
    EXPECT_EQ(widget->slider()->styleSheet(), QString("QSlider::groove:horizontal {background:#ff0000;}"));
}

} // namespace
