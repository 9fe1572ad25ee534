#pragma once

#include <QDialog>
#include <QIcon>

#include "TpCanvasSizeController.h"

class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TpMacCanvasSizeController;

// The canvas size window: the current size, the new width and height with
// their unit pop-ups (percent, pixels, inches, cm, mm), the new size in bytes
// and the 3 by 3 anchor grid, whose cells show the arrows in their property
// "arrow".  A field's end of editing is the keyboard leaving it (a corrected
// field takes it back); OK checks both fields and stays while it corrects.
// Escape and the close box cancel.
class TpCocoaCanvasSizeDialog : public QDialog
{
public:
    explicit TpCocoaCanvasSizeDialog(TpMacCanvasSizeController* controller);
    ~TpCocoaCanvasSizeDialog() override;

    // Fills the window from the controller and runs it; true unless
    // cancelled.
    bool doModal();

    void setCurrentSize(const qoString::IString& width, const qoString::IString& height,
                        const qoString::IString& size);
    void setNewSize(float width, TpCanvasSizeController::Unit widthUnit, float height,
                    TpCanvasSizeController::Unit heightUnit);
    void getNewSize(float& width, TpCanvasSizeController::Unit& widthUnit, float& height,
                    TpCanvasSizeController::Unit& heightUnit) const;
    void setNewSizeText(const qoString::IString& size);
    void setAnchorArrows(const TpCanvasSizeController::Arrow* arrows);

    void onOK();
    void onCancel();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onUnitChanged(bool width, int index);
    bool cancelled() const;

    TpMacCanvasSizeController* m_controller; // borrowed
    QLabel* m_currentWidthText;
    QLabel* m_currentHeightText;
    QLabel* m_currentSizeText;
    QLineEdit* m_newWidthText;
    QComboBox* m_newWidthUnitPopUp;
    QLineEdit* m_newHeightText;
    QComboBox* m_newHeightUnitPopUp;
    QLabel* m_newSizeText;
    QButtonGroup* m_anchorMatrix;
    QIcon m_arrowImages[10]; // by arrow; empty for none
};
