#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include "TpColorWheelCalculator.h"

// The colour editor's hue ring around a saturation-lightness diamond.  A
// drag on the ring changes the hue and keeps saturation and lightness, a
// drag in the diamond changes those and keeps the hue, and a press on one of
// the six snap points outside the ring jumps to a pure hue.  Colour jitter
// shows as a blue arc beside the ring and blue lines through the diamond's
// indicator.  Hit tests and drawing share one centre, (width / 2, height / 2).
class TpQtColorWheel : public QFrame
{
    Q_OBJECT
public:
    explicit TpQtColorWheel(QWidget* parent = nullptr);
    ~TpQtColorWheel() override;

    // Shows the colour, emitting nothing.
    void setColor(const QColor& colour);
    QColor getColor() const { return m_color; }
    void setHueRandom(int hue);
    void setSaturationRandom(int saturation);
    void setLuminanceRandom(int lightness);
    QSize sizeHint() const override;

    const TpColorWheelCalculator& calculator() const { return m_calculator; }
    double ringDiameter() const { return m_ringDiameter; }
    double outerRadius() const { return m_outerRadius; }
    double ringWidth() const { return m_ringWidth; }
    double innerRadius() const { return m_innerRadius; }
    double diamondRadius() const { return m_diamondRadius; }
    int hue() const { return m_hue; }
    int saturation() const { return m_saturation; }
    int lightness() const { return m_lightness; }
    QPoint indicatorPos() const;
    bool isDragging() const { return m_hueDragging || m_diamondDragging; }

signals:
    void colorChanged(const QColor& colour);
    void wheelPressed();
    void wheelReleased();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateWheelSize(int width);
    // The first snap point within 12 pixels of p when p lies just outside
    // the ring, else -1.
    int snapAt(const QPoint& p) const;
    double pointerAngle(const QPoint& p) const;
    void setHueFromAngle(double angle);
    void updateColorFromDiamond(const QPoint& p);
    void drawHueWheel(QPainter& painter);
    void drawDiamond(QPainter& painter);

    QColor m_color;
    QPixmap m_hueWheelImage;
    QPixmap m_scaledHueWheel;
    QPixmap m_diamondImage;
    int m_hue = 0;
    int m_saturation = 0;
    int m_lightness = 0;
    double m_hueAngle = 0;
    QPoint m_indicatorPos;
    bool m_hueDragging = false;
    bool m_diamondDragging = false;
    int m_snapIndex = -1;
    TpColorWheelCalculator m_calculator;
    double m_margin = 12;
    double m_ringDiameter = 0;
    double m_outerRadius = 0;
    double m_ringWidth = 0;
    double m_innerRadius = 0;
    double m_diamondGap = 8;
    double m_diamondRadius = 0;
    double m_tickRadius = 1;
    double m_hueJitterAngle = 0;
    int m_saturationJitter = 0;
    int m_lightnessJitter = 0;
};
