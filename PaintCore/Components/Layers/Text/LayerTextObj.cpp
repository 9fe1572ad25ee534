/*
 * Owns the runs of a text layer as deep copies, so the caller's arrays can change or go away after
 * construction. Both copying constructors go through copyRuns, and the destructor through
 * freeRuns. The two must agree on allocator and byte counts, since each block is freed with its
 * size.
 */
#include "LayerTextObj.h"

#include <cstring>

#include "qoMemAllocator.h"

namespace {

// A field-by-field copy; the font name keeps at most 99 bytes and always ends
// in a NUL, whatever the source holds.
void copyStyle(TxtStyle& to, const TxtStyle& from)
{
    // The search is bounded because the source may fill all 100 bytes without a NUL; such a name
    // is cut to 99.
    const size_t length = strnlen(from.fontName, TxtStyle::kFontNameBytes - 1);
    std::memcpy(to.fontName, from.fontName, length);
    to.fontName[length] = '\0';
    to.size = from.size;
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
    to.alpha = from.alpha;
    to.bold = from.bold;
    to.italic = from.italic;
    to.underline = from.underline;
    to.strikethrough = from.strikethrough;
    to.charSet = from.charSet;
}

// Returns a new block that the caller must free with its length plus one; null gives a block
// holding just the NUL.
char* copyString(char const* text)
{
    if (!text)
        text = "";
    const size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(qoMemAllocator::alloc(bytes));
    std::memcpy(copy, text, bytes);
    return copy;
}

} // namespace

LayerTextObj::LayerTextObj() = default;

LayerTextObj::LayerTextObj(char const** strings, TxtStyle const* styles, int count, float scaleX, float scaleY,
                           float rotation, const Point& pivot)
    : m_pivot(pivot), m_rotation(rotation), m_scaleX(scaleX), m_scaleY(scaleY)
{
    copyRuns(strings, styles, count);
}

LayerTextObj::LayerTextObj(const LayerTextObj& other)
    : Resource(other),
      m_pivot(other.m_pivot),
      m_rotation(other.m_rotation),
      m_scaleX(other.m_scaleX),
      m_scaleY(other.m_scaleY),
      m_width(other.m_width),
      m_height(other.m_height)
{
    // The copied fields above include the block size, which the array constructor leaves at 0, 0.
    copyRuns(other.m_strings, other.m_styles, other.m_count);
}

LayerTextObj::~LayerTextObj()
{
    freeRuns();
}

char const* LayerTextObj::getTextString(int i) const
{
    return i >= 0 && i < m_count ? m_strings[i] : nullptr;
}

TxtStyle const* LayerTextObj::getTextStyle(int i) const
{
    return i >= 0 && i < m_count ? &m_styles[i] : nullptr;
}

// Overwrites the array pointers without freeing them, so it is only for an object that has no runs
// yet.
void LayerTextObj::copyRuns(char const* const* strings, TxtStyle const* styles, int count)
{
    // Zero or a negative count leaves both arrays null.
    if (count < 1)
        return;
    m_styles = new TxtStyle[count];
    m_strings = static_cast<char**>(qoMemAllocator::alloc(sizeof(char*) * size_t(count)));
    for (int i = 0; i < count; ++i) {
        // Without a source array each style keeps the defaults of TxtStyle.
        if (styles)
            copyStyle(m_styles[i], styles[i]);
        m_strings[i] = copyString(strings ? strings[i] : nullptr);
    }
    m_count = count;
}

void LayerTextObj::freeRuns()
{
    // The size is worked out again from the text, so a stored string must keep its length: "hello"
    // was allocated as 6 bytes and is freed as 6.
    for (int i = 0; i < m_count; ++i)
        qoMemAllocator::free(m_strings[i], std::strlen(m_strings[i]) + 1);
    if (m_strings)
        qoMemAllocator::free(m_strings, sizeof(char*) * size_t(m_count));
    delete[] m_styles;
    // Once reset, a second call finds nothing to free.
    m_strings = nullptr;
    m_styles = nullptr;
    m_count = 0;
}
