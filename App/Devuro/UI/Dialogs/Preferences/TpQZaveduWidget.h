#pragma once

#include <QFrame>
#include <QPixmap>

// The tool-ring picture of the Zavedu page: its bottom-left 215 × 170
// points, where the menu buttons are.  A press is reported in picture points
// with y up.
class TpQZaveduWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 215;
    static constexpr int kHeight = 170;

    explicit TpQZaveduWidget(QWidget* parent);

    // The picture at the widget's density, shown at once.
    void updateImage(const QPixmap& pixmap);

signals:
    void penDown(QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_pixmap;
};
