/*
 * Checks the resource manager on a temporary folder that the tests fill with images, texts and
 * strings tables. The manager is one shared object, so SetUp gives it the folder, the language and
 * the normal resolution anew. The tests then cover the choice between an image and its @2x
 * variant, text decoding, and the fallback from a translation to a default or the key. The last
 * ones cover the table parser itself and the swapping of the manager.
 */
#include "qoMacResourceManager.h"
#include "qoStringsTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include "TempTree.h"

namespace {

// A resource folder of the test's own, with the user's language set to German.
class Resources : public TempTree {
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // The language is settled before the folder is handed over below. These three variables
        // would otherwise take precedence over LANG.
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "de_DE.UTF-8", 1);
        m_manager = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        m_manager->setResourceFolder(toIString(m_root));
        // The manager outlives a test, so a high resolution mode left by an earlier one would
        // carry over.
        m_manager->setHDMode(kNormalResolution);
    }

    // The tests give competing files different sides, so the width of a loaded image tells which
    // file it came from. The assertion ends only this helper; the test goes on, marked as failed.
    void writeImage(const std::string& relative, int side, Qt::GlobalColor colour)
    {
        QImage image(side, side, QImage::Format_RGBA8888);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(path(relative)), "PNG")) << relative;
    }

    qoMacResourceManager* m_manager = nullptr;
};

qoString::IString text(const char* utf8)
{
    return toIString(utf8);
}

TEST(ImageName, HighResolutionInsertsTheMarkBeforeTheExtension)
{
    // The mark goes in front of the last dot. A name without an extension still gets a dot:
    // "brush" becomes "brush@2x.".
    const struct {
        const char* name;
        EHDMode mode;
        const char* result;
    } cases[] = {
        {"icons/brush.png", kHighResolution, "icons/brush@2x.png"},
        {"brush.png", kHighResolution, "brush@2x.png"},
        {"brush", kHighResolution, "brush@2x."},
        {"a/b/c.tiff", kHighResolution, "a/b/c@2x.tiff"},
        {"icons/brush.png", kNormalResolution, "icons/brush.png"},
    };
    for (const auto& c : cases) {
        // updateImageName changes its argument in place, so each row works on its own copy.
        qoString::IString name = text(c.name);
        updateImageName(c.mode, name);
        EXPECT_EQ(toStd(name), c.result) << c.name;
    }
}

TEST_F(Resources, ImagesPreferTheirHighResolutionVariantInThatModeOnly)
{
    makeDir("icons");
    writeImage("icons/brush.png", 2, Qt::red);
    writeImage("icons/brush@2x.png", 4, Qt::blue);
    writeImage("icons/plain.png", 3, Qt::green);
    // An exact name switches the search for the variant off: brush.png gives width 2 even in high
    // resolution. Without a variant the plain file serves, as plain.png does with 3, and a variant
    // asked for by its own name loads in normal mode as well.
    const struct {
        const char* name;
        EHDMode mode;
        bool exactName;
        int width; // 0: no image
    } cases[] = {
        {"icons/brush.png", kHighResolution, false, 4},
        {"icons/brush.png", kHighResolution, true, 2},
        {"icons/brush.png", kNormalResolution, false, 2},
        {"icons/plain.png", kHighResolution, false, 3},
        {"icons/plain.png", kNormalResolution, false, 3},
        {"icons/missing.png", kHighResolution, false, 0},
        {"icons/brush@2x.png", kNormalResolution, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mode == kHighResolution ? " high" : " normal") +
                     (c.exactName ? " exact" : ""));
        m_manager->setHDMode(c.mode);
        qo::Reference<ilVQMemoryImg> image = m_manager->loadImage(text(c.name), c.exactName);
        if (c.width == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), c.width);
    }
    m_manager->setHDMode(kNormalResolution);
    EXPECT_EQ(toStd(m_manager->getImageFullPath(text("icons/plain.png"))), path("icons/plain.png"));
    EXPECT_TRUE(m_manager->getImageFullPath(text("icons/missing.png")).isEmpty());
}

TEST_F(Resources, ImagesLoadedTogetherAreThoseLoadedOneByOne)
{
    makeDir("icons");
    const Qt::GlobalColor colours[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::cyan, Qt::magenta};
    std::vector<qoString::IString> names;
    // Makes 24 images 3 to 26 pixels wide and slips in the missing name after images 0, 5, 10, 15
    // and 20. The 29 names thus contain gaps and repeats, which would expose results that move to
    // another position.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "icons/p" + std::to_string(i) + ".png";
        writeImage(name, 3 + i, colours[i % 6]);
        names.push_back(text(name.c_str()));
        if (i % 5 == 0)
            names.push_back(text("icons/missing.png"));
    }
    // The plain p3 is 6 pixels wide and this one 9, so the modes differ for at least one name.
    writeImage("icons/p3@2x.png", 9, Qt::black);
    for (const EHDMode mode : {kNormalResolution, kHighResolution}) {
        for (const bool exact : {false, true}) {
            SCOPED_TRACE(std::string(mode == kHighResolution ? "high" : "normal") + (exact ? " exact" : ""));
            m_manager->setHDMode(mode);
            // The result has one entry per name in the same order, with an empty reference where
            // the image is missing.
            const std::vector<qo::Reference<ilVQMemoryImg>> together = m_manager->loadImages(names, exact);
            ASSERT_EQ(together.size(), names.size());
            for (size_t i = 0; i < names.size(); ++i) {
                SCOPED_TRACE(toStd(names[i]));
                const qo::Reference<ilVQMemoryImg> alone = m_manager->loadImage(names[i], exact);
                ASSERT_EQ(bool(together[i]), bool(alone));
                // Both are empty here, so there is nothing to compare.
                if (!alone)
                    continue;
                ASSERT_EQ(together[i]->getWidth(), alone->getWidth());
                ASSERT_EQ(together[i]->getHeight(), alone->getHeight());
                // Four bytes a pixel, with the rows following each other without padding.
                const size_t bytes = size_t(alone->getWidth()) * size_t(alone->getHeight()) * 4;
                EXPECT_EQ(std::memcmp(together[i]->getData(), alone->getData(), bytes), 0);
            }
        }
    }
    m_manager->setHDMode(kNormalResolution);
}

TEST_F(Resources, PlatformImagesAndCursors)
{
    writeImage("plain.png", 3, Qt::green);
    writeImage("dense@2x.png", 8, Qt::blue);

    const QPixmap plain = m_manager->loadNSImage(QStringLiteral("plain.png"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.width(), 3);

    // Only the double-density file: it keeps the size of a plain one in points.
    const QPixmap dense = m_manager->loadNSImage(text("dense.png"));
    ASSERT_FALSE(dense.isNull());
    // The file is 8 pixels wide, and 8 / 2.0 makes 4 points.
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(dense.width() / dense.devicePixelRatio(), 4.0);

    EXPECT_TRUE(m_manager->loadNSImage(QStringLiteral("absent.png")).isNull());

    const std::unique_ptr<QCursor> cursor = m_manager->loadCursor(QStringLiteral("plain.png"), 1.4f, 2.0f);
    ASSERT_TRUE(cursor);
    // The fraction is dropped: 1.4 becomes 1.
    EXPECT_EQ(cursor->hotSpot(), QPoint(1, 2));
    // A missing picture gives a null pointer, so a caller has to check before using the cursor.
    EXPECT_FALSE(m_manager->loadCursor(QStringLiteral("absent.png"), 7, 7));
}

TEST_F(Resources, TextsAreUTF8ElseMacRoman)
{
    writeFile("utf8.txt", "caf\xc3\xa9 \xe2\x82\xac");
    // 0x8e cannot begin a UTF-8 character, so the file as a whole is read as Mac Roman.
    writeFile("roman.txt", "caf\x8e \xa5"); // e acute and a bullet in Mac Roman
    writeFile("empty.txt", "");
    EXPECT_EQ(toStd(m_manager->loadText(text("utf8.txt"))), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(toStd(m_manager->loadText(text("roman.txt"))), "caf\xc3\xa9 \xe2\x80\xa2");
    EXPECT_TRUE(m_manager->loadText(text("empty.txt")).isEmpty());
    // An absent file looks the same to the caller as an empty one.
    EXPECT_TRUE(m_manager->loadText(text("absent.txt")).isEmpty());
}

TEST_F(Resources, LocalisedStringsFallBackToTheKey)
{
    makeDir("de.lproj");
    makeDir("fr.lproj");
    // Comments and an entry without blanks around its equals sign are part of the test; "Brush" is
    // looked up below.
    writeFile("de.lproj/Localizable.strings",
              "/* Buttons */\n\"Cancel\" = \"Abbrechen\";\n// tools\n\"Brush\"=\"Pinsel\";\n");
    writeFile("de.lproj/Tools.strings", "\"Eraser\" = \"Radierer\";\n");
    writeFile("fr.lproj/Localizable.strings", "\"Cancel\" = \"Annuler\";\n");

    EXPECT_EQ(toStd(m_manager->localizedString(text("Cancel"))), "Abbrechen");
    EXPECT_EQ(toStd(m_manager->localizedString(text("Unknown text"))), "Unknown text");
    EXPECT_EQ(toStd(m_manager->localizedStringWithDefaultValue(text("Unknown"), text("Fallback"))), "Fallback");
    // An empty default counts as none, so the key comes back.
    EXPECT_EQ(toStd(m_manager->localizedStringWithDefaultValue(text("Unknown"), text(""))), "Unknown");
    EXPECT_EQ(toStd(m_manager->localizedStringWithDefaultValue(text("Brush"), text("Fallback"))), "Pinsel");
    EXPECT_EQ(toStd(m_manager->localizedStringFromTable(text("Eraser"), text("Tools"))), "Radierer");
    // "Cancel" is translated in Localizable but not in Tools: a lookup in a named table does not
    // go on to the main one.
    EXPECT_EQ(toStd(m_manager->localizedStringFromTable(text("Cancel"), text("Tools"))), "Cancel");
    EXPECT_EQ(toStd(m_manager->localizedStringFromTable(text("Eraser"), text("NoSuchTable"))), "Eraser");
    EXPECT_EQ(toStd(m_manager->localizedStringFromTableWithDefaultValue(text("Pen"), text("Tools"), text("Stift"))),
              "Stift");

    // The first of the user's languages that the resources have wins.
    setenv("LANGUAGE", "it:fr", 1);
    // Setting the folder again makes the manager choose its language anew.
    m_manager->setResourceFolder(toIString(m_root));
    EXPECT_EQ(toStd(m_manager->localizedString(text("Cancel"))), "Annuler");
}

TEST(StringsTable, EntriesCommentsAndEscapes)
{
    std::map<qoString::IString, qoString::IString> table;
    // The parser sees single backslashes, as the C++ literal doubles them. A key may stand without
    // quotes, a key without a value stands for itself, and the two \U escapes of "smile" form a
    // surrogate pair that becomes one character.
    EXPECT_TRUE(readStringsTable("// comment\n/* block\n comment */ \"a\" = \"x\\\"y\\\\z\\n\";\n"
                                 "word = \"unquoted key\";\n\"same\";\n\"smile\" = \"\\UD83D\\UDE00 \\U00e9\";\n",
                                 table));
    EXPECT_EQ(toStd(table[toIString("a")]), "x\"y\\z\n");
    EXPECT_EQ(toStd(table[toIString("word")]), "unquoted key");
    EXPECT_EQ(toStd(table[toIString("same")]), "same");
    EXPECT_EQ(toStd(table[toIString("smile")]), "\xf0\x9f\x98\x80 \xc3\xa9");

    // UTF-16 with a byte-order mark, as the platform's tools write it.
    const std::string utf16("\xff\xfe\"\0k\0\"\0=\0\"\0\xfc\0\"\0;\0", 18);
    std::map<qoString::IString, qoString::IString> wide;
    EXPECT_TRUE(readStringsTable(utf16, wide));
    EXPECT_EQ(toStd(wide[toIString("k")]), "\xc3\xbc");

    std::map<qoString::IString, qoString::IString> broken;
    // The second entry lacks its semicolon. Reading stops there and reports failure, but the first
    // entry, already complete, stays in the table; the third is not reached.
    EXPECT_FALSE(readStringsTable("\"first\" = \"1\";\n\"second\" = \"2\"\n\"third\" = \"3\";", broken));
    EXPECT_EQ(broken.size(), 1u);
    EXPECT_FALSE(readStringsTable("\"open = \"never closed;", broken));
}

} // namespace

// A manager that a test puts in place answers every caller until the platform's
// is put back.
TEST(ResourceManagerInstall, AnInstalledManagerStandsInForThePlatformsUntilPutBack)
{
    // Overrides a single method, so a lookup that returns "served" proves that this object
    // answered.
    class Serving : public qoMacResourceManager
    {
    public:
        qoString::IString localizedString(const qoString::IString&) override { return text("served"); }
    };
    qoResourceManager* platform = qoResourceManager::makeMeTheOne();
    Serving serving;
    // install returns the manager that was current until now, which a caller can keep in order to
    // put it back.
    EXPECT_EQ(qoResourceManager::install(&serving), platform);
    EXPECT_EQ(qoResourceManager::makeMeTheOne(), &serving);
    EXPECT_EQ(qoResourceManager::makeMeTheOne()->localizedString(text("Close")), text("served"));
    // Must happen before `serving` goes out of scope, or later callers would be handed a destroyed
    // object.
    EXPECT_EQ(qoResourceManager::install(nullptr), &serving);
    EXPECT_EQ(qoResourceManager::makeMeTheOne(), platform) << "null brings the platform's back";
}
