#pragma once

#include <QString>

#include "TpQDragFrame.h"
#include "qoIString.h"

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

// The row that edits one numeric parameter: its name above a slider, and a
// spin box at the right.  The value maps onto the slider's positions (through
// a curve that gives the first tenth of the range half of the track, when
// non-linear) and onto the spin box's number (times the scale).  A change
// from one control moves the other without coming back; every change the
// user makes goes through onValueChanged and is reported once.
class TpQParameterWidget : public TpQDragFrame
{
    Q_OBJECT
public:
    TpQParameterWidget(int parameterId, bool nonLinear, QWidget* parent = nullptr);
    ~TpQParameterWidget() override;

    // The prefix is not shown; the suffix follows the spin box's number.
    void setValueRange(float minimum, float maximum, float step, int decimals, float scale,
                       const qoString::IString& prefix, const qoString::IString& suffix);
    // Moves both controls, reporting nothing.
    void setValue(float value);
    float getValue() const { return m_value; }
    int parameterId() const { return m_parameterId; }

    // A name wider than the slider shows elided, with the whole name as the
    // row's tool tip.
    void setText(const qoString::IString& name);
    void addLabel(const qoString::IString& text);
    void setNonliear(bool nonLinear);
    void setSliderGrooveStyle(const QString& colour);
    void setSpinBoxObjectName(const QString& name);
    void setSliderObjectName(const QString& name);
    void setNameLabelObjectName(const QString& name);
    void setContentsMargins(int left, int top, int right, int bottom);
    void setHeight(int height);
    // On the slider and the spin box, not on the row.
    void installEventFilter(QObject* filter);
    bool isDraggingSlider() const { return m_dragging; }

    QSlider* slider() const { return m_slider; }
    QDoubleSpinBox* spinBox() const { return m_spinBox; }
    QLabel* nameLabel() const { return m_nameLabel; }

signals:
    void parameterValueChanged();
    void sliderPressed();
    void sliderReleased();

public slots:
    virtual void sliderMoved(int position);
    virtual void onSliderReleased();
    virtual void onSliderPressed();
    void paramSpinBoxEditingFinished();
    void editorTextChanged(QString text);
    void spinBoxValueChanged(double value);

protected:
    // Stores the value, moves the controls and reports the change.
    virtual void onValueChanged(float value);

private:
    float sliderTarget(float value) const;
    float valueOfSlider(int position) const;
    // Runs the change from that control unless it is propagating already.
    void changeFrom(QObject* source, float value);

    bool m_dragging = false;
    QHBoxLayout* m_mainLayout;
    QVBoxLayout* m_valueColumn;
    QHBoxLayout* m_labelRow;
    QLabel* m_nameLabel;
    QSlider* m_slider;
    QDoubleSpinBox* m_spinBox;
    QObject* m_changeSource = nullptr; // the control whose change is propagating
    int m_parameterId;
    float m_minimum = 0, m_maximum = 0;
    double m_spinMinimum = 0, m_spinMaximum = 0, m_spinStep = 0;
    float m_spinScale = 1; // not truncated: a scale below 1 must not become 0
    float m_step = 1;
    int m_sliderMinimum = 0, m_sliderMaximum = 0;
    int m_tickInterval = 1;
    float m_sliderFactor = 1;
    bool m_nonLinear;
    bool m_acceptingSpinChanges = false;
    float m_value = 0;
};
