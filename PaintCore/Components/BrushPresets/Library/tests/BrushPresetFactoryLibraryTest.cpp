/*
 * Tests the factory brush library that the build makes and the generator program that makes it.
 * The first test loads the built file beside a new user folder and asks each brush for its icons,
 * texture and factory defaults, so a dangling reference fails under the id of its brush. The
 * second runs the generator twice on one description and compares the SQL dumps with each other
 * and with the built file.
 */
#include <cstdlib>
#include <filesystem>

#include "LibraryTestSupport.h"
#include "ilVQMemoryImg.h"

namespace {

using FactoryLibrary = PresetTest;

TEST_F(FactoryLibrary, TheBuiltLibraryOpensAsAFactoryFile)
{
    const std::string factory = BRUSHPRESETS_FACTORY_LIBRARY;
    // The user folder is new and empty, so the brushes found below come from the factory file.
    std::filesystem::create_directory(path("user"));
    BrushPresetDb db;
    ASSERT_TRUE(loadLibrary(db, toIString(factory), wide("user"))) << toStd(BrushPresetDb::getError());
    ASSERT_GT(db.getBrushCount(), 0u);
    EXPECT_GE(db.getBrushSetCount(), 1u) << "the composed view shows the factory sets";
    EXPECT_FALSE(db.findBrush(L"Pencil").isNull());
    EXPECT_FALSE(db.findBrush(L"Hard Eraser").isNull());
    EXPECT_FALSE(db.findBrush(L"Soft Eraser").isNull());
    for (size_t i = 0; i < db.getBrushCount(); ++i) {
        const qo::Reference<BrushPreset> brush = db.getBrushAt(i);
        SCOPED_TRACE(toStd(brush->getId()));
        EXPECT_NE(brush->getIcon(false, false), nullptr) << toStd(brush->getIconId());
        EXPECT_NE(brush->getIcon(true, false), nullptr) << toStd(brush->getIconId());
        if (!brush->getTextureId().isEmpty()) {
            EXPECT_NE(brush->getTexture(nullptr, false), nullptr) << toStd(brush->getTextureId());
        }
        EXPECT_FALSE(db.findDefaultBrush(brush->getId()).isNull()) << "a reset has its factory copy";
    }
    EXPECT_EQ(shell(factory, "PRAGMA integrity_check; PRAGMA user_version; PRAGMA encoding; PRAGMA journal_mode"),
              "ok\n100\nUTF-16le\ndelete");
}

TEST_F(FactoryLibrary, TwoRunsOfTheGeneratorGiveTheSameRows)
{
    // The command ends inside an open quote; each run appends its output path and the closing
    // quote.
    const std::string command = std::string("'") + BRUSHPRESETS_FACTORY_GENERATOR + "' '" +
                                BRUSHPRESETS_FACTORY_DESCRIPTION + "' '";
    ASSERT_EQ(std::system((command + path("one.sqlite3") + "'").c_str()), 0);
    ASSERT_EQ(std::system((command + path("two.sqlite3") + "'").c_str()), 0);
    const std::string dump = shell(path("one.sqlite3"), ".dump");
    // Two empty dumps would also be equal, so the dump must have a real size first.
    EXPECT_GT(dump.size(), 1000u);
    EXPECT_EQ(shell(path("two.sqlite3"), ".dump"), dump);
    EXPECT_EQ(shell(BRUSHPRESETS_FACTORY_LIBRARY, ".dump"), dump) << "the build's library is the same";

    // The JSON is well formed; its one favorite names a brush that the empty brush list does not
    // hold.
    writeBytes("broken.json", "{\"seed\": 1, \"icons\": [], \"textures\": [], \"brushes\": [], \"sets\": [],"
                              " \"favorites\": [\"Nobody\"]}");
    EXPECT_NE(std::system((std::string("'") + BRUSHPRESETS_FACTORY_GENERATOR + "' '" + path("broken.json") + "' '" +
                           path("three.sqlite3") + "' 2>/dev/null")
                              .c_str()),
              0)
        << "a mistake in the description stops the build";
    EXPECT_FALSE(exists("three.sqlite3"));
}

} // namespace
