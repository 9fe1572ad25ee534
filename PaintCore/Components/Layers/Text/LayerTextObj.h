#pragma once

#include <cstdint>

#include "Resource.h"
#include "ilXY.h"

// The style of one run of text.
struct TxtStyle
{
    static constexpr int kFontNameBytes = 100; // at most 99 characters and the NUL
    // The sizes a run can have, in points; readers of files refuse or hold
    // others at the nearest.
    static constexpr float kLargestSize = 100000.0f;
    static bool isSize(float points) { return points >= 0 && points <= kLargestSize; }

    char fontName[kFontNameBytes] = "Arial";
    float size = 36.0f; // points
    float red = 1.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
    std::uint8_t bold = 0, italic = 0, underline = 0, strikethrough = 0;
    // The font's character set number; 0 is the Western code page.
    std::int32_t charSet = 0;
};

// The text behind a text layer, kept so that it can be edited again and saved
// with the document: runs of UTF-8 text, each with its style, and the placement
// of the text block.  Copies are deep.  Runs come from files and dialogs, so a
// null string is taken as empty and run accessors check their index.
class LayerTextObj : public Resource
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    LayerTextObj();
    // count runs of strings and styles (a null array, or a null string in it,
    // gives empty strings and default styles); then the block's scales,
    // rotation and pivot.  Its size starts at 0, 0.
    LayerTextObj(char const** strings, TxtStyle const* styles, int count, float scaleX, float scaleY,
                 float rotation, const Point& pivot);
    LayerTextObj(const LayerTextObj& other);
    LayerTextObj& operator=(const LayerTextObj&) = delete;
    ~LayerTextObj() override;

    int getCount() const { return m_count; }
    // The text and the style of run i; null when i is not a run.
    char const* getTextString(int i) const;
    TxtStyle const* getTextStyle(int i) const;

    void setPivot(const Point& pivot) { m_pivot = pivot; }
    const Point& getPivot() const { return m_pivot; }
    void setScales(float x, float y) { m_scaleX = x; m_scaleY = y; }
    void getScales(float& x, float& y) const { x = m_scaleX; y = m_scaleY; }
    void setRotation(float rotation) { m_rotation = rotation; }
    float getRotation() const { return m_rotation; }
    void setSize(float width, float height) { m_width = width; m_height = height; }
    void getSize(float& width, float& height) const { width = m_width; height = m_height; }

private:
    // Takes count runs; the arrays may be null.
    void copyRuns(char const* const* strings, TxtStyle const* styles, int count);
    void freeRuns();

    std::int32_t m_count = 0;
    char** m_strings = nullptr;   // from qoMemAllocator, as is each string
    TxtStyle* m_styles = nullptr;
    Point m_pivot;
    float m_rotation = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_width = 0, m_height = 0;
};
