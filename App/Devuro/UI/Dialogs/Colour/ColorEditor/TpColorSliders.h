#pragma once

#include <array>

#include <QColor>
#include <QFrame>
#include <QString>

class TpQParameterWidget;

// Three slider rows that edit a colour as red, green and blue, or as hue,
// saturation and lightness, or the colour jitter as hue, saturation and
// lightness spreads.  A jitter triple travels as the red, green and blue of
// an opaque QColor.  Only the user's moves emit; showing a colour does not.
class TpColorSliders : public QFrame
{
    Q_OBJECT
public:
    enum ColorSliderType { kRGB = 0, kHSL = 1, kJitter = 2, kNone = 3 };

    explicit TpColorSliders(QWidget* parent = nullptr);
    ~TpColorSliders() override;

    void setSliderType(ColorSliderType type, const QColor& colour);
    ColorSliderType sliderType() const { return m_type; }
    void setColor(const QColor& colour);
    QColor getColor() const;
    TpQParameterWidget* slider(int i) const { return m_sliders[size_t(i)]; }

    // The S groove: black to the shown hue at full saturation.
    static QString generateSaturationStyle(const QColor& colour);

signals:
    void colorChanged(const QColor& colour);
    void colorRandomChanged(const QColor& triple);
    void sliderPressed();
    void sliderReleased();

public slots:
    void colorValueChanged();
    void colorRandomValueChanged();

private:
    std::array<TpQParameterWidget*, 3> m_sliders{};
    ColorSliderType m_type = kNone;
};
