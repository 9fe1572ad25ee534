#pragma once

#include <QLabel>

// The title strip of a vertical panel window; it tells when the pointer
// enters or leaves it, so that the window can repaint its hovered look.
class TpQVerticalWindowTitle : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    ~TpQVerticalWindowTitle() override;

signals:
    void hoverChanged(bool hover);

protected:
    bool event(QEvent* event) override;
};
