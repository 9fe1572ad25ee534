#pragma once

#include <QColor>
#include <QFrame>

#include "qoRTBSignal.h"

class QPushButton;
class TpQtColorWheel;

// The hue wheel with three buttons over its corners: the colour picker
// (the eye dropper), the transparent colour, and showing or hiding the
// sliders page.  The transparent button shows the last colour behind its
// eraser mark while the transparent colour is the current one.
class TpQEnhanceColorWheel : public QFrame
{
    Q_OBJECT
public:
    // The wheel starts on the canvas's last colour.
    explicit TpQEnhanceColorWheel(QWidget* parent = nullptr);
    ~TpQEnhanceColorWheel() override;

    void setColor(const QColor& colour);
    QColor getColor() const;
    void setHueRandom(int hue);
    void setSaturationRandom(int saturation);
    void setLuminanceRandom(int lightness);
    void pushEyeDropperButton();
    void popEyeDropperButton();
    void initOpenColorSpaceStatus(bool open) { m_spaceOpen = open; }
    bool isSpaceOpen() const { return m_spaceOpen; }

    TpQtColorWheel* wheel() const { return m_wheel; }
    QPushButton* pickerButton() const { return m_pickerButton; }
    QPushButton* eraserButton() const { return m_eraserButton; }
    QPushButton* spaceButton() const { return m_spaceButton; }

signals:
    void colorChanged(const QColor& colour);
    void onEyeDropper();
    void wheelPressed();
    void wheelReleased();
    void onOpenColorSpace(bool open);

public slots:
    void _colorChanged(const QColor& colour);
    void _onEyeDropper();
    void _wheelPressed();
    void toggleTransparency();
    void _onOpenColorSpace();

private:
    void setEraserLook(bool on);
    void updateButtonTooltip(int id);

    TpQtColorWheel* m_wheel;
    QPushButton* m_pickerButton;
    QPushButton* m_eraserButton;
    QPushButton* m_spaceButton;
    bool m_spaceOpen = true;
    qoRTB::SignalClient m_signalClient;
};
