/*
 * Tests the manifest reader, the shape test and the naming of the double-size form. readText()
 * puts literal text into a temporary file, so that each manifest goes through the real read() with
 * its path, area and line numbers. The shape test works on entries read this way too, which ties
 * the meaning of the words to the geometry.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ArtworkManifest.h"

namespace {

// Reads the text as the manifest "area.artwork".
bool readText(const QByteArray& text, QVector<ArtworkManifest::Entry>& entries, QString& error)
{
    // The folder is removed when this goes out of scope, after read() has finished with the file.
    QTemporaryDir folder;
    QFile file(folder.filePath("area.artwork"));
    // A failure here leaves error empty, so the refusal test cannot take it for a refused line.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Closing flushes the text, which read() then opens by name.
    file.close();
    return ArtworkManifest::read(file.fileName(), entries, error);
}

TEST(ArtworkManifest, ReadsSizesInsetsShapesAndPadsOfTheirArea)
{
    QVector<ArtworkManifest::Entry> entries;
    QString error;
    ASSERT_TRUE(readText("# comment\n\nplain.png 44 44\nframe.png 40 60 4 4 20 13  # insets\n"
                         "ring.png 95 95 disc 47 47 27 hole 47 47 6\n"
                         "pad.png 95 95 pad 46 49 47 26 82 84 10\n",
                         entries, error))
        << error.toStdString();
    // Six lines give four entries: the comment and the blank line add none.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].name, "plain.png");
    EXPECT_EQ(entries[0].area, "area");
    EXPECT_FALSE(entries[0].isNineSlice);
    EXPECT_TRUE(entries[1].isNineSlice);
    EXPECT_EQ(entries[1].top, 20);
    EXPECT_EQ(entries[1].bottom, 13);
    EXPECT_EQ(entries[2].shapes.size(), 2);
    EXPECT_TRUE(entries[3].isPad);
    EXPECT_EQ(entries[3].pad.button, 10);
}

TEST(ArtworkManifest, RefusesMalformedLinesNamingTheLine)
{
    const char* const cases[] = {
        "x.png 44\n",                          // no height
        "x.png 44 44 4 4\n",                   // two insets of four
        "x.png 0 44\n",                        // empty
        "x.png 44 44 disc 1 2\n",              // a disc without radius
        "x.png 44 44 half middle 3\n",         // no such half
        "x.png 44 44 4 4 -1 4\n",              // a negative inset
        "x.png 95 95 pad 46 49 47 26 82 84 a\n" // not a number
    };
    for (const char* text : cases) {
        QVector<ArtworkManifest::Entry> entries;
        QString error;
        EXPECT_FALSE(readText(QByteArray("ok.png 1 1\n") + text, entries, error)) << text;
        EXPECT_TRUE(error.contains("area.artwork:2:")) << error.toStdString();
    }
}

TEST(ArtworkManifest, ShapesAreMeasuredUpwardFromTheLowerLeft)
{
    QVector<ArtworkManifest::Entry> entries;
    QString error;
    ASSERT_TRUE(readText("ring.png 95 95 disc 47 47 27 hole 47 47 6\n"
                         "lower.png 95 95 disc 47 47 25 half lower 47\n"
                         "pad.png 95 95 pad 46 49 47 26 82 84 10\n"
                         "whole.png 10 10\n",
                         entries, error));
    // In the first picture (47, 75) is 28 above the centre, past the radius of 27. On the pad,
    // (85, 86) is beyond the ring, as 39 * 39 + 37 * 37 = 2890 exceeds 47 * 47 = 2209, but within
    // the button, as 3 * 3 + 2 * 2 = 13 is below 100.
    struct Case
    {
        int entry;
        double x, y;
        bool in;
    } const cases[] = {
        {0, 47, 47, false}, {0, 47, 60, true},  {0, 47, 75, false}, // the hole, the ring, beyond it
        {1, 47, 40, true},  {1, 47, 50, false},                     // below and above the cut
        {2, 46, 95, true},  {2, 85, 86, true},  {2, 94, 94, false}, // the ring, the button, past both
        {3, 0, 0, true},    {3, 9.9, 9.9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArtworkManifest::inShape(entries[c.entry], c.x, c.y), c.in)
            << entries[c.entry].name.toStdString() << " at " << c.x << ", " << c.y;
}

TEST(ArtworkManifest, TheDoubleSizeFormGoesBeforeTheLastDot)
{
    EXPECT_EQ(ArtworkManifest::variant("Nub.png", 1), "Nub.png");
    EXPECT_EQ(ArtworkManifest::variant("Nub.png", 2), "Nub@2x.png");
    EXPECT_EQ(ArtworkManifest::variant("a.b.png", 2), "a.b@2x.png");
    EXPECT_EQ(ArtworkManifest::variant("plain", 2), "plain@2x");
}

} // namespace
