#pragma once

#include <cstdint>
#include <memory>

#include <QImage>

#include "TpDrawImage.h"

class QFont;
class QPainter;

// The drawing image over its own pixels, drawn with QPainter on a QImage of
// the same memory (premultiplied RGBA bytes, as the image holds them).  The
// image's first memory row is the bottom row on screen while QImage's is the
// top: drawing flips the rows at its begin and back at its end, and the
// painter maps y up onto the flipped rows, so that text comes out upright.
// One point of a font is one pixel.
class TpCocoaDrawImage : public TpDrawImage
{
public:
    static constexpr ilClassList classList{"TpCocoaDrawImage", &TpDrawImage::classList};

    TpCocoaDrawImage(std::unique_ptr<std::uint8_t[]> pixels, int width, int height);
    ~TpCocoaDrawImage() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    void BeginDrawing() override;
    void PolyLine(int count, const Point* points, const PaintColor* stroke, float width, bool closed,
                  const float* dashes, int dashCount) override;
    void Rectangle(const Rect& rect, const PaintColor* stroke, const PaintColor* fill, float width,
                   const float* dashes, int dashCount) override;
    void Circle(float x, float y, float radius, float scaleX, float scaleY, float angle, const PaintColor* stroke,
                const PaintColor* fill, float width, const float* dashes, int dashCount) override;
    void Text(const qoString::IString& text, float x, float y, float size, const PaintColor* colour,
              TextAlignment alignment, const qoString::IString* fontName, Rect* outRect) override;
    void TextWithTraits(const qoString::IString& text, float x, float y, float size, const PaintColor* colour,
                        TextAlignment alignment, const qoString::IString* fontName, Rect* outRect, bool bold,
                        bool italic, bool underline, bool strikethrough, float unused) override;
    void EndDrawing() override;
    void GetFontInformation(float& first, float& descent, const qoString::IString* fontName, float size, bool bold,
                            bool italic, bool underline, bool strikethrough) override;

private:
    // A painter whose coordinates are the image's, y up.
    void beginPainter(QPainter& painter);
    // Fills and strokes a path as Rectangle says.
    void fillAndStroke(QPainter& painter, const class QPainterPath& path, const PaintColor* stroke,
                       const PaintColor* fill, float width, const float* dashes, int dashCount);

    std::unique_ptr<std::uint8_t[]> m_pixels;
    QImage m_surface;
};
