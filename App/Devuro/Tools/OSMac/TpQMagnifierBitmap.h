#pragma once

#include <QPixmap>

// The magnifier's picture: the enlarged sample inside a circle, with the
// frame image on top (the large one at scale 1.5 and above or on a dense
// screen), on a transparent square.
class TpQMagnifierBitmap
{
public:
    // The enlarged sample that the next pictures show.
    void setPixmap(const QPixmap& sample) { m_sample = sample; }
    const QPixmap& pixmap() const { return m_sample; }

    // A square of side `size` with the sample inside a circle of `radius`
    // about its centre, both times scale and view scale in pixels; its device
    // pixel ratio is the view scale, so that it measures size × scale points.
    QPixmap generate(int size, double radius, double scale, double viewScale) const;

private:
    QPixmap m_sample;
    // The frame loaded last, kept until the other one is asked for.
    mutable QPixmap m_frameImage;
    mutable bool m_frameIsLarge = false;
};
