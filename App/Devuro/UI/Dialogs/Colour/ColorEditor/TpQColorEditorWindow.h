#pragma once

#include <QColor>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "TpColorEditorWindowFace.h"
#include "TpQVerticalResizableWindow.h"

class TpQColorBuffer;
class TpQColorGroup;
class TpQColorItem;
class TpQColorSpace;
class TpQEnhanceColorWheel;
class TpQMainWindowWait;
class TpQScrollArea;

// The colour editor window: from the top the previous and current colour
// strip, the hue wheel with its buttons, the sliders page and the swatch
// area.  It decides which of its children's changes become a colour change:
// a drag on the wheel or on a colour slider posts once, at the release; a
// click on a swatch, the strip or the transparent button posts at once; a
// jitter slider posts every step.  Colours and jitters applied by its
// controller only change what it shows.  Its content is built at the first
// show; until then every operation does nothing.
class TpQColorEditorWindow : public TpQVerticalResizableWindow, public TpColorEditorWindowFace
{
    Q_OBJECT
public:
    static constexpr int kWidth = 204;
    static constexpr int kDefaultHeight = 470;
    // The scroll position snaps to whole swatch rows.
    static constexpr int kRowHeight = 34;
    static constexpr int kOpenDelayMs = 5;
    static constexpr int kCloseDelayMs = 15;

    explicit TpQColorEditorWindow(QWidget* parent = nullptr);
    ~TpQColorEditorWindow() override;

    void setColorRandom(int hue, int saturation, int lightness) override;
    void onEyeDropperChangedColor(const QColor& colour) override;
    void restorePreColor() override;
    void pushEyeDropperButton() override;
    void popEyeDropperButton() override;
    bool positionWindow() override;
    void changeUIAsPref() override;
    void resetColorGroups() override;
    bool realized() const override { return TpQWindow::realized(); }
    // Shown, or waiting for the main window to show.
    bool isWindowVisible() const override;
    // Shows the window at once, or once the main window is up, placed then:
    // its default place is taken from the main window's frame.
    void showWindow() override;
    void hideWindow() override;
    void frameEdges(int& left, int& top, int& right, int& bottom) const override;

    TpQColorBuffer* colorBuffer() const { return m_colorBuffer; }
    TpQEnhanceColorWheel* colorWheel() const { return m_colorWheel; }
    TpQColorSpace* colorSpace() const { return m_colorSpace; }
    TpQColorGroup* colorGroup() const { return m_colorGroup; }
    TpQScrollArea* scrollArea() const { return m_scrollArea; }

    // The never-placed window's top-left corner.
    static QPoint defaultPosition();

public slots:
    void setColor(const QColor& colour) override;
    void onEyeDropper();
    void wheelPressed();
    void wheelReleased();
    void colorSilderPressed();
    void colorSilderReleased();
    void colorRandomChanged(int hue, int saturation, int lightness);
    void activeSpaceChanged(int mode);
    void openColorSpace(bool open);
    void isPaletteVisible(bool& visible, QRect globalRect);
    void isPaletteVisibleForReorder(bool& visible, QPoint global);
    void ScrollMove(int delta);
    void ScrollEnd();

protected:
    void init() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initItems(bool reset);
    void connectScrolling(TpQColorItem* item);
    // Snapped and handed to the controller, which posts it unless it is
    // applying a colour itself.
    void notifyColorChanged(const QColor& colour);
    void postJitter(int hue, int saturation, int lightness);
    // Where no window manager keeps tool windows above their main window,
    // the window would stay under it once the main window shows or comes to
    // the front (at start-up, say): it rises after it.
    void staysOverMainWindow();

    TpQMainWindowWait* m_mainWindowWait; // a child
    TpQColorBuffer* m_colorBuffer = nullptr;
    TpQEnhanceColorWheel* m_colorWheel = nullptr;
    TpQColorSpace* m_colorSpace = nullptr;
    TpQColorGroup* m_colorGroup = nullptr;
    TpQScrollArea* m_scrollArea = nullptr;
    bool m_settingColor = false;
    bool m_dragging = false;
    bool m_shownOnce = false;
    QSize m_pendingSize{-1, -1};
    QPointer<QWidget> m_watchedMainWindow;
    bool m_awaitingMainWindow = false;
};
