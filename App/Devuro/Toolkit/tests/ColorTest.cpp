#include <gtest/gtest.h>

#include <memory>

#include "qoUIColor.h"

namespace {

using qoUI::Color;
using qoUI::IntValueArray;
using qoUI::IValueArray;

TEST(Color, FromRGBAKeepsTheValuesAsGiven)
{
    // 300 and -1 lie outside 0 to 255 on purpose: a clamp in fromRGBA would show here.
    qo::Reference<Color> c = Color::fromRGBA(300, -1, 0, 255);
    double d[4];
    c->values().toDoubles(d, 1.0);
    EXPECT_EQ(d[0], 300);
    EXPECT_EQ(d[1], -1);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(d[3], 255);
    EXPECT_NE(dynamic_cast<const IntValueArray*>(&c->values()), nullptr);
}

// toInts and setDoubleAt add one half and truncate: halves round up.
TEST(ValueArray, RoundingOfScaledAndSetValues)
{
    const int values[3] = {1, 3, 5};
    const struct
    {
        double scale;
        int expected[3];
    } scales[] = {
        {0.5, {1, 2, 3}},   // 0.5, 1.5, 2.5
        {1.0, {1, 3, 5}},
        {0.1, {0, 0, 1}},   // 0.1, 0.3, 0.5
        {0.49, {0, 1, 2}},  // 0.49, 1.47, 2.45
    };
    const IntValueArray array(values, 3);
    for (const auto& c : scales) {
        // No expected value is -9, so an element that toInts failed to write shows up.
        int out[3] = {-9, -9, -9};
        array.toInts(out, c.scale);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << "scale " << c.scale << " value " << i;
    }

    IntValueArray set(values, 3);
    // 2.5 + 0.5 truncates to 3, and 2.49 + 0.5 = 2.99 truncates to 2.
    set.setDoubleAt(0, 2.5);
    set.setDoubleAt(1, 2.49);
    set.setIntAt(2, -7);
    int out[3];
    set.toInts(out, 1.0);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], -6) << "-7 + 0.5 truncates toward zero";
    // Reading as doubles adds no half, so the stored -7 comes back exact where toInts gave -6.
    double d[3];
    set.toDoubles(d, 1.0);
    EXPECT_EQ(d[2], -7);
}

TEST(ValueArray, PlainArraysIgnoreTheSetters)
{
    const int values[2] = {4, 8};
    qoUI::ValueArray<int> plain(values, 2);
    plain.setIntAt(0, 99);
    plain.setDoubleAt(1, 99);
    double d[2];
    // The setters left 4 and 8 in place, so a scale of 2 gives 8 and 16, not 198.
    plain.toDoubles(d, 2.0);
    EXPECT_EQ(d[0], 8);
    EXPECT_EQ(d[1], 16);
}

// A clone has its own copy of the values and stays a colour's kind of array.
TEST(ValueArray, CloneCopiesTheValues)
{
    const int values[4] = {10, 20, 30, 40};
    IntValueArray original(values, 4);
    std::unique_ptr<IValueArray> copy = original.clone();
    // Each side is changed at a different index, so storage shared in either direction would be
    // noticed.
    original.setIntAt(0, 0);
    copy->setIntAt(3, 41);
    int o[4], c[4];
    original.toInts(o, 1.0);
    copy->toInts(c, 1.0);
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[3], 40);
    EXPECT_EQ(c[0], 10);
    EXPECT_EQ(c[1], 20);
    EXPECT_EQ(c[2], 30);
    EXPECT_EQ(c[3], 41);
    EXPECT_NE(dynamic_cast<IntValueArray*>(copy.get()), nullptr);

    std::unique_ptr<IValueArray> plainCopy = qoUI::ValueArray<int>(values, 4).clone();
    plainCopy->setIntAt(0, 0);
    plainCopy->toInts(c, 1.0);
    EXPECT_EQ(c[0], 10) << "a plain array's clone is plain";
}

} // namespace
