#pragma once

#include <QImage>

class qoMarkItem;

// A picture at standard density and its double-density form; an item draws
// the one that matches the view it is shown in.  Either may be null.
struct qoMarkImagePair
{
    QImage standard;
    QImage high;
};

// The drawing target that a menu hands to its items.  Coordinates are menu
// points, relative to the centre, with y upwards.
class qoMarkRender
{
public:
    virtual ~qoMarkRender() = default;
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void drawBox(float x, float y, float width, float height) = 0;
    virtual void drawDefaultMenuCenter(bool rolledOver) = 0;
    virtual void drawImage(const qoMarkImagePair& image, float x, float y) = 0;
    virtual void drawTextItem(const qoMarkItem& item, float x, float y) = 0;
    virtual void drawOptionBox(float x, float y, float size, int state) = 0;
    virtual void offset(float dx, float dy) = 0;
};
