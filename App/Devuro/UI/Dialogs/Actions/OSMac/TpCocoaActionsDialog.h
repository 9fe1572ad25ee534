#pragma once

#include <QDialog>

class QLineEdit;
class QSlider;
class TpMacActionsController;

// The playback dialog's window: the loop count as a whole number, and the
// speed as a slider with its value shown beside it.  OK takes the speed from
// the slider; a loop count out of range is corrected, with the warning, and
// keeps the dialog up.
class TpCocoaActionsDialog : public QDialog
{
public:
    TpCocoaActionsDialog();
    ~TpCocoaActionsDialog() override;

    bool doModal(TpMacActionsController* controller, int loopCount, float playbackSpeed);
    void onSlider();
    void onOK();
    void onCancel();

    void reject() override;

    // The slider's steps per unit of speed, and its bounds.
    static constexpr int kStepsPerUnit = 10;
    static constexpr float kSlowest = 0.1f;
    static constexpr float kFastest = 10.0f;

private:
    float sliderSpeed() const;

    QLineEdit* m_loopCount;
    QSlider* m_playbackSpeedSlider;
    QLineEdit* m_playbackSpeed;
    TpMacActionsController* m_controller = nullptr; // borrowed
};
