#pragma once

#include <QDialog>

class QButtonGroup;
class QCloseEvent;
class QRadioButton;
class TpMacSaveOptionController;

// The save options' window: one radio button per size, its id the
// preference value it stands for, the last one titled with the canvas size.
// Escape cancels; the close box accepts the selection, as OK does.
class TpCocoaSaveOptionDialog : public QDialog
{
public:
    TpCocoaSaveOptionDialog();
    ~TpCocoaSaveOptionDialog() override;

    // Fills the canvas size in, selects the stored value and runs the
    // dialog; true unless it ended with code 0.
    bool doModal(TpMacSaveOptionController* controller);
    void onOK();
    void onCancel();
    void setResolution(int resolution);
    int getResolution() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QButtonGroup* m_matrix;
    QRadioButton* m_canvasSize;
    QString m_canvasSizeFormat;
    TpMacSaveOptionController* m_controller = nullptr; // borrowed
};
