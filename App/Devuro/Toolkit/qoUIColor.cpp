/*
 * Holds a colour as a value array that it alone owns; fromRGBA() builds one from four ints.
 */
#include "qoUIColor.h"

#include <utility>

namespace qoUI {

Color::Color(std::unique_ptr<IValueArray> values) : m_values(std::move(values))
{
}

Color::~Color() = default;

qo::Reference<Color> Color::fromRGBA(int r, int g, int b, int a)
{
    const int rgba[4] = {r, g, b, a};
    return qo::Reference<Color>(new Color(std::make_unique<IntValueArray>(rgba, 4)));
}

} // namespace qoUI
