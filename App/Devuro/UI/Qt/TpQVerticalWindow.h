#pragma once

#include "TpQWindow.h"

class TpQVerticalWindowResizeGrip;
class TpQVerticalWindowTitle;

// A plain vertical panel: a title that moves it, the content below, and a
// bottom bar when it is vertically resizable, on a rounded grey background.
class TpQVerticalWindow : public TpQWindow
{
    Q_OBJECT
public:
    static const QColor& backgroundColor();

    explicit TpQVerticalWindow(QWidget* parent = nullptr);
    ~TpQVerticalWindow() override;

    TpQVerticalWindowTitle* title() const { return m_title; }
    // Null unless the window is vertically resizable.
    TpQVerticalWindowResizeGrip* resizeGrip() const { return m_resizeGrip; }

protected:
    void init() override;
    void paintEvent(QPaintEvent* event) override;

private:
    TpQVerticalWindowTitle* m_title = nullptr;
    TpQVerticalWindowResizeGrip* m_resizeGrip = nullptr;
};
