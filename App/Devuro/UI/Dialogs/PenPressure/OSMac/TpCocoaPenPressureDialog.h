#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class TpMacPenPressureController;

// The pen pressure window: a tool window over the main window with the
// multiplier's slider, which runs opposite to the multiplier (it shows
// 2 - multiplier), and the texts on the current brush.  It hides while the
// main window is minimised and comes back with it.
class TpCocoaPenPressureDialog : public QWidget
{
public:
    TpCocoaPenPressureDialog();
    ~TpCocoaPenPressureDialog() override;

    void setController(TpMacPenPressureController* controller);
    bool isVisible() const;
    // Shows the window over the main window, when there is one, with the
    // slider at the stored multiplier.
    bool showWindow();
    void hideWindow();
    // The texts, the slider's enabled state and its end labels.
    void reset();
    // The main window is being minimised, or was restored.
    void onWindowMinimized();
    void onWindowDeminimized();

    // The slider's steps per unit of multiplier.
    static constexpr int kStepsPerUnit = 100;

private:
    void onPenPressureMultiplierChanged(int value);

    QSlider* m_penPressureMultiplier;
    QLabel* m_description;
    QLabel* m_instructions;
    QLabel* m_less;
    QLabel* m_more;
    TpMacPenPressureController* m_controller = nullptr; // borrowed
    bool m_wasVisible = false;
};
