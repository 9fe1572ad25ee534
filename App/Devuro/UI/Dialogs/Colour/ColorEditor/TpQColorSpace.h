#pragma once

#include <QColor>
#include <QFrame>

class QStackedLayout;
class TpColorSliders;
class TpQComboBox;

// The colour editor's sliders page: a choice of RGB, HSL or Randomize above
// the matching slider group.  RGB and HSL report colours; Randomize reports
// the colour jitter, and choosing RGB or HSL reports no jitter.  The page
// posts nothing itself: its window decides what becomes an action.
class TpQColorSpace : public QFrame
{
    Q_OBJECT
public:
    enum Page { kRGBPage = 0, kHSLPage = 1, kRandomizePage = 2 };

    // The groups start on the colour given (made opaque) and no jitter.
    explicit TpQColorSpace(const QColor& start, QWidget* parent = nullptr);
    ~TpQColorSpace() override;

    QColor getColor() const;
    // Shown in the jitter sliders only while Randomize is shown.
    void setColorRandom(int hue, int saturation, int lightness);
    // The jitter the Randomize sliders hold.
    QColor jitterTriple() const;
    void leaveColorRandomMode();
    // 0 to 2; restoreSpace takes only 0 and 1.
    void setCurrentSpace(int index);
    void restoreSpace(int index);
    int currentSpace() const;

    TpColorSliders* rgbSliders() const { return m_rgbSliders; }
    TpColorSliders* hslSliders() const { return m_hslSliders; }
    TpColorSliders* jitterSliders() const { return m_jitterSliders; }
    TpQComboBox* spaceCombo() const { return m_spaceCombo; }

signals:
    void colorChanged(const QColor& colour);
    void colorRandomChanged(int hue, int saturation, int lightness);
    void sliderPressed();
    void sliderReleased();
    void activeSpaceChanged(int index);

public slots:
    // Both colour groups take a colour they do not show already.
    void setColor(const QColor& colour);
    void onColorRandom(const QColor& triple);
    void onActiveSpace(int index);

private:
    void switchTo(int index);

    TpColorSliders* m_rgbSliders;
    TpColorSliders* m_hslSliders;
    TpColorSliders* m_jitterSliders;
    TpQComboBox* m_spaceCombo;
    QStackedLayout* m_stack;
};
