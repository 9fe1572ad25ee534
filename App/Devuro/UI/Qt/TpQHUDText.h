#pragma once

#include <QPointer>
#include <QWidget>

#include "qoIString.h"

class QLabel;

// The one line of feedback over the canvas while an operation runs (zoom,
// brush size, a transform), 60 points from the main window's edge away
// from the tool bar.  A child of the main window that covers it, lets
// every pointer event through and paints nothing but its label, which the
// style sheet styles by its object name "HUDLabel-mac".  Between uses the
// label is hidden and the widget shrinks to one pixel.
class TpQHUDText : public QWidget
{
    Q_OBJECT
public:
    // The label's distance from the main window's top edge.
    static constexpr int kLabelTop = 60;

    // Over that main window; without one the text is kept but never shown.
    explicit TpQHUDText(QWidget* mainWindow);
    ~TpQHUDText() override;

    // The window manager's heads-up text, made on the first request.
    static TpQHUDText* theOne();

    // The text is shown as it is, never read as markup.  Hidden, the label
    // is placed but stays hidden.
    void setText(const qoString::IString& text);
    void show();
    void hide();
    // Minimised, the whole widget hides; restoring shows nothing by itself.
    void onMainWindowMinimized(bool minimized);

    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverMainWindow();
    // 60 below the top, or 60 above the bottom while the tool bar pane lies
    // in the main window's upper half, so that the label stays clear of it.
    void positionLabel();
    static bool toolBarIsHigh();

    QPointer<QWidget> m_mainWindow;
    QLabel* m_label;
};
