#pragma once

#include <QDialog>

#include "TpImageColorController.h"

class QCheckBox;
class QCloseEvent;
class QHBoxLayout;
class QLineEdit;
class QMoveEvent;
class QResizeEvent;
class QSlider;
class TpCocoaImageColorPreview;

// The colour adjustment's window: a slider and a number field per item of
// its kind (the contrast slider's negative half stretched by two), the
// Preview, Apply Hue to Gray and Show All Layers boxes, and Reset, Apply,
// Cancel and OK, right of a live preview of the adjusted document (left of
// it for a left-handed painter).  A field takes its value, clamped to the
// item's range, when editing ends.  It stands where it stood last, else 188
// points below the canvas view's top edge and 16 in from its left edge (its
// right edge for a left-handed painter).  The keyboard starts in the first
// field and Tab goes on to the next.  Escape and the close box cancel.
class TpCocoaImageColorDialog : public QDialog
{
public:
    explicit TpCocoaImageColorDialog(TpImageColorController& controller);
    ~TpCocoaImageColorDialog() override;

    // The controller's onInitDialog, then the run; true for OK.
    bool doModal();

    void setRange(TpImageColorController::Item item, int low, int high);
    // The value into the item's slider and field.
    void setValue(TpImageColorController::Item item, int value);
    int getValue(TpImageColorController::Item item) const;
    bool inPreview() const;
    bool applyHueToGray() const;
    bool showAllLayers() const;

    void onOK();
    void onCancel();
    void onApply();
    void onReset();

    // For the tests.
    QSlider* slider(TpImageColorController::Item item) const { return m_sliders[item]; }
    QLineEdit* field(TpImageColorController::Item item) const { return m_fields[item]; }
    TpCocoaImageColorPreview* preview() const { return m_imageColorPreview; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void positionDialog();
    // The controls on the left, the preview at the right edge.
    void resetLayoutForLeftHand();
    void onSliderChanged(TpImageColorController::Item item, int position);

    TpImageColorController& m_controller;
    TpCocoaImageColorPreview* m_imageColorPreview;
    QHBoxLayout* m_columns;
    QSlider* m_sliders[TpImageColorController::kItemCount] = {};
    QLineEdit* m_fields[TpImageColorController::kItemCount] = {};
    QCheckBox* m_isPreviewed;
    QCheckBox* m_applyHueToGray;
    QCheckBox* m_showAllLayers;
    bool m_placed = false;
};
