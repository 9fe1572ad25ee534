#pragma once

#include "PaintColor.h"
#include "ilVQMemoryImg.h"
#include "ilXY.h"
#include "qoIString.h"
#include "qoReference.h"

class LayerTextObj;

// A drawing buffer: a flat image of four 8-bit channels (memory bytes red,
// green, blue, alpha, premultiplied) with a small vocabulary of lines, shapes
// and styled text, for tool overlays, value boxes, icons and text layers.
// Coordinates are the image's own pixels, x to the right and y up from its
// first memory row.  Drawing happens between BeginDrawing and EndDrawing, on
// the main thread.  Counted through the image family's count.
class TpDrawImage : public ilVQMemoryImg
{
public:
    static constexpr ilClassList classList{"TpDrawImage", &ilVQMemoryImg::classList};

    struct Point
    {
        float x = 0, y = 0;
    };
    struct Rect
    {
        float x = 0, y = 0, width = 0, height = 0;
    };
    enum TextAlignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // A new image of width x height, cleared; none for a size that is not
    // positive or lies beyond the canvas limits.
    static qo::Reference<TpDrawImage> Create(int width, int height);

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    // The rectangle set to the packed colour.
    void fillTile(int x, int y, int width, int height, const PaintColor& colour);

    virtual void BeginDrawing() = 0;
    // Lines are width 0.5 to 100 (black without a colour), dashed with
    // dashCount lengths from phase 0 when given.  Fewer than two points draw
    // nothing.
    virtual void PolyLine(int count, const Point* points, const PaintColor* stroke, float width, bool closed,
                          const float* dashes, int dashCount) = 0;
    // Filled with fill and outlined only when stroke is given too; without
    // fill, outlined (black by default).
    virtual void Rectangle(const Rect& rect, const PaintColor* stroke, const PaintColor* fill, float width,
                           const float* dashes, int dashCount) = 0;
    // An ellipse of radius scaled by (scaleX, scaleY) and turned by angle
    // degrees about (x, y); the values are brought into their ranges first
    // (radius 0.25 to 2048 in tenths, scaleY 0.01 to 1 in hundredths, scaleX
    // 0.01 to 10, angle 0 to 360 in tenths, with 90 to 180 turned half round).
    // Fill and stroke as Rectangle; the line width is not scaled.
    virtual void Circle(float x, float y, float radius, float scaleX, float scaleY, float angle,
                        const PaintColor* stroke, const PaintColor* fill, float width, const float* dashes,
                        int dashCount) = 0;
    // The size of a text: (0, -2, width, height); nothing is drawn.
    virtual Rect MeasureText(const qoString::IString& text, float size, const qoString::IString* fontName);
    // The text with its box's lower-left corner at (x, y - 2): at x for left
    // alignment, at x plus half the room left for centre, at the right edge
    // for right (x not used).  With outRect nothing is drawn and outRect gets
    // the box, x moved back by half or all the width for centre and right.
    // A missing font gives the default one; no colour draws black.
    virtual void Text(const qoString::IString& text, float x, float y, float size, const PaintColor* colour,
                      TextAlignment alignment, const qoString::IString* fontName, Rect* outRect) = 0;
    virtual void TextWithTraits(const qoString::IString& text, float x, float y, float size,
                                const PaintColor* colour, TextAlignment alignment, const qoString::IString* fontName,
                                Rect* outRect, bool bold, bool italic, bool underline, bool strikethrough,
                                float unused) = 0;
    virtual void EndDrawing() = 0;
    // -1 and the descent used by the line layout, size x 0.2.
    virtual void GetFontInformation(float& first, float& descent, const qoString::IString* fontName, float size,
                                    bool bold, bool italic, bool underline, bool strikethrough) = 0;

    // A value box of the text at size 18 x scale, centred.
    static qo::Reference<TpDrawImage> updateTextOverlayImage(TpDrawImage* image, const qoString::IString& text,
                                                             float scale);
    // A value box: a light grey box with a dark grey outline and the text at
    // (4, 4) in dark grey, drawn into image when given (whatever its size),
    // else into a new image 23 pixels wider and 8 taller than the text's
    // rounded-up size.
    static qo::Reference<TpDrawImage> updateTextOverlayImage(TpDrawImage* image, const qoString::IString& text,
                                                             float size, TextAlignment alignment);

    // ---- text layers ----------------------------------------------------------
    // Lays out and draws a text object: width and height of the drawn area
    // (trimmed to the pages that hold pixels), an image of it when asked, and
    // the scale the text was drawn at.  Zeros for no text object.
    static void GetTextSize(const LayerTextObj* text, float& width, float& height, qo::Reference<TpDrawImage>* image,
                            float* scale);
    // Renders the text of a layer of the current stack into the layer, scaled
    // and turned as its text object says; a layer without a text object
    // becomes transparent over the canvas.  A result beyond 4095 pixels
    // leaves the layer as it was.
    static void RenderText(void* layer);
    // A copy of source scaled and turned (radians) about the centre; none when
    // it would be wider or taller than 4095 pixels.  The offsets receive its
    // position relative to the source.
    static qo::Reference<ilVQMemoryImg> Transform(ilVQMemoryImg* source, float scaleX, float scaleY, float rotation,
                                                  float centreX, float centreY, int& offsetX, int& offsetY,
                                                  int filterX, int filterY);
    // The bounding box of a rectangle scaled per axis and turned (radians)
    // about a centre.
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;
    static void getTargetSizeAndOffset(const FloatPoint& origin, const FloatPoint& size, const FloatPoint& scale,
                                       float rotation, const FloatPoint& centre, FloatPoint& position,
                                       FloatPoint& extent);

protected:
    // Over pixels of width x height x 4 bytes that the subclass owns.
    TpDrawImage(void* pixels, int width, int height);
};
