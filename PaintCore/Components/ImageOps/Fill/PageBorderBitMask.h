#pragma once

#include "qoUtilBitField.h"

namespace PageBorder {
enum Enum { Left = 0, Right = 1, Top = 2, Bottom = 3 };
}

// The border pixels of one 128 x 128 page that fronts of the flood fill
// reached from the neighbouring pages and that still wait to be swept.  Bit i
// of the left and right fields is row i of that border, bit i of the top
// (y = 0) and bottom (y = 127) fields is column i.
class PageBorderBitMask {
public:
    static constexpr int kSide = 128;

    PageBorderBitMask() : m_borders{qoUtil::BitField(kSide), qoUtil::BitField(kSide), qoUtil::BitField(kSide),
                                     qoUtil::BitField(kSide)}
    {
    }
    virtual ~PageBorderBitMask() = default;

    qoUtil::BitField& border(PageBorder::Enum side) { return m_borders[side]; }
    const qoUtil::BitField& border(PageBorder::Enum side) const { return m_borders[side]; }

private:
    qoUtil::BitField m_borders[4];
};
