#pragma once

#include <QFrame>
#include <QPixmap>

#include "TpQIconRep.h"
#include "qoReference.h"

class QHBoxLayout;

// The bottom bar of a vertical panel window, which resizes it by its height;
// with corners, its outer 35 points also resize it sideways.
class TpQVerticalWindowResizeGrip : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kCornerWidth = 35;

    TpQVerticalWindowResizeGrip(int height, bool withCorners, QWidget* parent = nullptr);
    ~TpQVerticalWindowResizeGrip() override;

    // Whether a corner area exists and holds the point (global coordinates).
    bool isHLeftResizeGrip(const QPoint& globalPos) const;
    bool isHRightResizeGrip(const QPoint& globalPos) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initPixmap();

    QHBoxLayout* m_layout;
    QWidget* m_leftCorner = nullptr;
    QWidget* m_rightCorner = nullptr;
    QPixmap m_pixmap;
    qo::Reference<TpQIconRep> m_rep;
};
