#pragma once

#include <QDialog>

#include "TpFlipBookExportController.h"

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TpMacFlipBookExportController;

// The flipbook export window: the kind (PNG or PSD sequence, MOV, MP4,
// animated GIF), the background, the range (all frames or from and to), the
// size (the document's, or a width and height in pixels or percent, with
// proportions) and the frame rate, and looping.  Each kind enables what it
// uses.  A field's end of editing is the keyboard leaving it; Export checks
// the size and the range and stays while it corrects.  Escape and the close
// box cancel.
class TpCocoaFlipBookExportDialog : public QDialog
{
public:
    explicit TpCocoaFlipBookExportDialog(TpMacFlipBookExportController* controller);
    ~TpCocoaFlipBookExportDialog() override;

    // Resets every control from the controller's options and runs the
    // window; true for Export.
    bool doModal();

    void setFrameSize(bool width, float value, TpFlipBookExportController::Unit unit);
    void getFrameSize(bool width, float& value, TpFlipBookExportController::Unit& unit) const;
    void resetFrameRange(int start, int end);
    void getFrameRange(int& start, int& end) const;

    void onChangeExportType(int index);
    void onOk();
    void onCancel();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initialContent();
    void populateFrameRateList();
    void enableFrameSize(bool enable);
    void enableFrameSizeCustom(bool enable);
    void enableFrameRange(bool enable);
    void setTypeControls(bool frameSize, bool frameRate, bool loop, bool loopOn, bool background, bool backgroundOn);
    bool allFrames() const;

    TpMacFlipBookExportController* m_controller; // borrowed
    QComboBox* m_exportType;
    QCheckBox* m_exportIncludeBkColor;
    QButtonGroup* m_exportFrameRange;
    QRadioButton* m_exportFrameRangeAll;
    QRadioButton* m_exportFrameRangeFrom;
    QLineEdit* m_exportFrameStart;
    QLineEdit* m_exportFrameEnd;
    QCheckBox* m_exportFrameSizeMatch;
    QLineEdit* m_exportFrameSizeWidth;
    QLineEdit* m_exportFrameSizeHeight;
    QComboBox* m_exportFrameSizeWidthType;
    QComboBox* m_exportFrameSizeHeightType;
    QCheckBox* m_exportFrameSizeKeepProportions;
    QComboBox* m_exportFrameRate;
    QCheckBox* m_exportAnimationLoop;
};
