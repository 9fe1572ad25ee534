/*
 * Checks how a brush row becomes a BrushPreset and how a preset gets back into its row. The
 * reading tests build a SQLite file from a script, open it through BrushPresetDb, load the brushes
 * and compare the getters with the values expected after the layout, range and type rules. The
 * writing tests change presets of an opened library and then ask the file itself with SQL, so a
 * mistake shared by reader and writer can't cancel out. A file must be built before it is opened,
 * and the brushes loaded before one is looked up.
 */
#include <cmath>
#include <sqlite3.h>

#include "BrushParameters.h"
#include "BrushPresetTestAccess.h"
#include "LibraryTestSupport.h"
#include "ilVQMemoryImg.h"

namespace {

class Rows : public LibraryTest
{
protected:
    // A library of rows from a script, opened standing alone with its brushes loaded.
    void load(BrushPresetDb& db, const std::string& script)
    {
        // The script name is part of the file name, so rows_v7.sql gives rows_v7.sql.sqlite3 and
        // layouts never share a file.
        const std::string file = script + ".sqlite3";
        // Several cases of one test use the same script. The first builds the file and the later
        // ones open it again.
        if (!exists(file))
            buildFromScript(file, script);
        // A failed ASSERT leaves only this helper, not the calling test, so callers still check
        // that the preset they look up isn't null.
        ASSERT_TRUE(db.open(wide(file), qoString::IString()));
        ASSERT_TRUE(db.loadBrushes()) << toStd(BrushPresetDb::getError());
    }
};

// The expected hardness comes from the engine's own converter. The tests pin which profile a row
// maps to, not the number behind that profile.
float hardnessOf(BrushProfile::BrushProfileType profile)
{
    return BrushParameters::HardnessConverter(profile);
}

TEST_F(Rows, OlderLayoutsReadWithTheirRules)
{
    // One row of an older file and what its preset must hold after reading. The enums are plain
    // ints here because the numbers are compared with what the rules make of the stored columns.
    struct Case {
        const char* name;
        const char* script;
        const wchar_t* uuid; // the index key of older files
        int style, mode, textureType, rotation;
        float hardness, flowJitter, angle, squish;
        // Only the number of parameters is compared here. The single one of u-eraser shows its
        // content in the copy test at the end, as wetness 0.5.
        size_t extraParams;
    };
    // The numbers after the hardness are flow jitter, angle, squish and the parameter count. For
    // u-words the squish is 0.01 where the other rows expect 0: its unreadable column left the
    // value of a new preset in place instead of writing 0 over it.
    const Case cases[] = {
        {"v7 eraser by its type text", "rows_v7.sql", L"u-eraser", 8, 0, 1, 0, hardnessOf(BrushProfile::eRegularSolid),
         0, 0, 0, 1},
        {"v7 values out of range", "rows_v7.sql", L"u-odd", 0, 0, 0, 1, hardnessOf(BrushProfile::eAirbrush), 0, 0, 0,
         0},
        {"v7 acrylic turns a colour texture to a shape", "rows_v7.sql", L"u-custom", 3, 0, 1, 0,
         hardnessOf(BrushProfile::eCustom), 0, 0, 0, 0},
        {"v7 text and blob in real columns keep their defaults", "rows_v7.sql", L"u-words", 0, 0, 0, 0,
         hardnessOf(BrushProfile::eAirbrush), 0, 0, 0.01f, 0},
        {"v8 rotate flag 3, profile 9", "rows_v8.sql", L"u-rotate", 0, 5, 2, 1, hardnessOf(BrushProfile::eAirbrush),
         0.25f, 0, 0, 0},
        {"v8 glow, mode out of range, texture type 3", "rows_v8.sql", L"u-still", 9, 0, 0, 0,
         hardnessOf(BrushProfile::eHardSolid), 0, 0, 0, 0},
        {"v8 marker blends on its own", "rows_v8.sql", L"u-marker", 1, 0, 2, 0, hardnessOf(BrushProfile::eCustom), 0,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database object for each case, so no preset loaded for an earlier case can answer
        // the lookup.
        BrushPresetDb db;
        load(db, c.script);
        // Older rows are found by their uuid although getId() is empty, so the table's index key
        // and the preset's id are not the same thing for them.
        const qo::Reference<BrushPreset> p = db.getBrushTable().findBrush(c.uuid);
        ASSERT_FALSE(p.isNull());
        EXPECT_TRUE(p->getId().isEmpty()) << "older rows have no id";
        EXPECT_EQ(p->getStampBlendStyle(), c.style);
        EXPECT_EQ(p->getStrokeBlendMode(), c.mode);
        EXPECT_EQ(p->getTextureType(), c.textureType);
        EXPECT_EQ(p->getRotationType(), c.rotation);
        EXPECT_FLOAT_EQ(p->getHardness(), c.hardness);
        EXPECT_FLOAT_EQ(p->getFlowJitter(), c.flowJitter);
        EXPECT_FLOAT_EQ(p->getAngle(), c.angle);
        EXPECT_FLOAT_EQ(p->getSquish(), c.squish);
        EXPECT_EQ(p->getExtraParams().size(), c.extraParams);
        EXPECT_EQ(p->getMediaType(), BrushPreset::kUnsetMediaType) << "migration gives the medium";
        EXPECT_TRUE(p->getPersonalizedName().isEmpty());
    }

    // The loop has already built this file and found u-rotate in it, or the test would have ended
    // there. That is why the lookup below is used without a null check.
    BrushPresetDb v8;
    load(v8, "rows_v8.sql");
    const qo::Reference<BrushPreset> rotating = v8.getBrushTable().findBrush(L"u-rotate");
    EXPECT_EQ(toStd(rotating->getName()), "Rotating");
    EXPECT_EQ(toStd(BrushPresetTestAccess::typeText(*rotating)), "brush");
    EXPECT_FLOAT_EQ(rotating->getStrokeOpacityJitter(), 0) << "column 8 is not read";
    EXPECT_TRUE(rotating->useStrokeTimer());
    EXPECT_FALSE(rotating->scaleSaturation()) << "only 1 is true";
    EXPECT_EQ(rotating->getTier(), 10);
    // The lookup by name and the one by uuid must give the same preset, not two equal ones.
    EXPECT_EQ(v8.getBrushTable().findBrushByName(L"Still"), v8.getBrushTable().findBrush(L"u-still"));
}

TEST_F(Rows, CurrentLayoutReadsWithRangesAndKinds)
{
    BrushPresetDb db;
    load(db, "rows_v100.sql");
    BrushPresetTable& brushes = db.getBrushTable();
    // Three rows are checked by the table below. The fourth, kinds, has values of the wrong
    // storage class and is checked on its own.
    ASSERT_EQ(brushes.getBrushCount(), 4u);

    struct Case {
        const char* name;
        const wchar_t* id;
        int style, mode, textureType, rotation, media, subMedia;
        float tilt;
    };
    // In the range row the style, mode and texture type are each out of range and fall back to 0,
    // not to the nearest valid value, while the tilt of 0.5 is raised to 1. The rule row shows
    // that a tilt of 2.5 passes unchanged.
    const Case cases[] = {
        {"style 12, mode 40, texture 7, tilt 0.5", L"range", 0, 0, 0, 2, 1, 3, 1.0f},
        {"smudge forces mode 0 and a shape texture", L"rule", 2, 0, 1, 0, 2, 0, 2.5f},
        {"the unset medium as stored", L"nomedia", 0, 3, 1, 1, BrushPreset::kUnsetMediaType, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<BrushPreset> p = brushes.findBrush(c.id);
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p->getStampBlendStyle(), c.style);
        EXPECT_EQ(p->getStrokeBlendMode(), c.mode);
        EXPECT_EQ(p->getTextureType(), c.textureType);
        EXPECT_EQ(p->getRotationType(), c.rotation);
        EXPECT_EQ(p->getMediaType(), c.media);
        EXPECT_EQ(p->getSubMediaType(), c.subMedia);
        EXPECT_FLOAT_EQ(p->getTiltFactor(), c.tilt);
    }

    // SQLite doesn't enforce declared column types: text that doesn't look like a number stays
    // text in a REAL column. Such a row is therefore possible in a valid file, and it must load
    // with default values instead of failing.
    const qo::Reference<BrushPreset> kinds = brushes.findBrush(L"kinds");
    ASSERT_FALSE(kinds.isNull());
    EXPECT_FLOAT_EQ(kinds->getRadius().maximum, BrushPreset::s_RADIUS_RANGE.maximum) << "text in a real column";
    EXPECT_FLOAT_EQ(kinds->getAngle(), 0);
    EXPECT_TRUE(kinds->getIconId().isEmpty()) << "a blob is no id";
    EXPECT_TRUE(kinds->getPersonalizedName().isEmpty());
    EXPECT_TRUE(kinds->getExtraParams().empty()) << "a number is no parameter object";
    EXPECT_TRUE(BrushPresetTestAccess::stampData(*kinds, 0).isNull()) << "a text is no stamp";
}

TEST_F(Rows, ShortRowsKeepTheNewPresetValues)
{
    // The first ten columns of the current layout only.
    BrushPresetDb db;
    // The row ends after maximumFlowRange, so each later column is absent, not NULL. The table is
    // made by hand because createTable() would give it the full set of columns.
    buildFromScript("rows.sqlite3", "versioned.sql",
                    "PRAGMA user_version = 100;"
                    "CREATE TABLE Brush ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER, "
                    "[strokeBlendMode] INTEGER, [angle] REAL, [flowJitter] REAL, [strokeOpacityJitter] REAL, "
                    "[radiusJitter] REAL, [rotationJitter] REAL, [maximumFlow] REAL, [maximumFlowRange] REAL);"
                    "INSERT INTO Brush VALUES('short', 1, 0, 45, 0.5, 0, 0, 0, 0.75, 1);");
    ASSERT_TRUE(db.open(wide("rows.sqlite3"), qoString::IString()));
    ASSERT_TRUE(db.loadBrushes());
    const qo::Reference<BrushPreset> p = db.getBrushTable().findBrush(L"short");
    ASSERT_FALSE(p.isNull());
    // The stored stampBlendType 1 is the marker style. This and the flow jitter show that the
    // columns which do exist are read.
    EXPECT_EQ(p->getStampBlendStyle(), StrokeParameters::eStampBlendMarker);
    EXPECT_FLOAT_EQ(p->getFlowJitter(), 0.5f);
    EXPECT_FLOAT_EQ(p->getTiltFactor(), 1);
    EXPECT_FLOAT_EQ(p->getSubImageOpacity(), 1);
    // The medium is the exception among the absent columns: it reads as 0, which is Pencil, while
    // rows of the older layouts get kUnsetMediaType.
    EXPECT_EQ(p->getMediaType(), BrushPreset::Pencil) << "a missing medium counts as 0";
    EXPECT_EQ(toStd(p->getPersonalizedName()), "");
    EXPECT_EQ(p->getTier(), 20);
}

TEST_F(Rows, SaveWritesEveryColumnOfTheRow)
{
    BrushPresetDb db;
    openStandAlone(db);
    const qo::Reference<BrushPreset> p = db.getBrushTable().findBrush(L"marker");
    ASSERT_FALSE(p.isNull());
    // Stored as stampBlendType 5 and strokeBlendMode 3, the first two fields of the expected row.
    p->setBlendStyles(StrokeParameters::eStampBlendOilPainting, npc::BlendMode(3));
    p->setAngle(30);
    p->setFlowJitter(0.125f);
    p->setStrokeOpacityJitter(0.25f);
    p->setRadiusJitter(0.375f);
    p->setRotationJitter(0.5f);
    // The allowed range and the chosen radius are separate pairs with the minimum first. {1, 100}
    // lands in the two RadiusRange columns and {2, 50} in minimumRadius and maximumRadius.
    p->setRadiusRange({1, 100});
    p->setRadius({2, 50});
    p->setFlow({0.25f, 0.75f});
    p->setStrokeOpacity({0.5f, 0.625f});
    p->setSpacingNoise(0.0625f);
    p->setHardness(0.875f);
    p->setRotationType(BrushPreset::kRotateByTilt);
    p->setSpacingBias(1.5f);
    p->setSquish(0.5f);
    p->setUseStrokeTimer(true);
    p->setScaleSaturation(true);
    p->setTextureId(L"FactoryTexture", BrushPreset::kTextureColorShape);
    p->setIconId(L"GreyIcon");
    p->setExtraParam(L"dilution", 0.5f, false);
    p->setTier(10);
    p->setAutoCleanStrokeTip(true);
    p->setPersonalizedName(L"Saved");
    p->setUseTextureIcon(true);
    p->setSubImageOpacity(0.75f);
    p->setSubMediaType(4);
    p->setTiltFactor(2);
    ASSERT_TRUE(p->save());

    // The fields follow the order of the SELECT. The fractions set above are exact in binary, so
    // they read back unchanged, but the 0.01 in minimumFlowRange is not, and it shows the
    // widening. The icon id goes to the thumbnail column. The state, isReserved, mediaType and
    // customizable values aren't set by this test, so they show that a save keeps what the preset
    // already held.
    EXPECT_EQ(ask("SELECT stampBlendType, strokeBlendMode, angle, flowJitter, strokeOpacityJitter, radiusJitter, "
                  "rotationJitter, maximumFlow, maximumFlowRange, minimumFlow, minimumFlowRange, maximumRadius, "
                  "maximumRadiusRange, minimumRadius, minimumRadiusRange, maximumStrokeOpacity, minimumStrokeOpacity, "
                  "spacingNoise, hardness, rotateToStroke, spacingBias, squish, useStrokeTimer, scaleSaturation, "
                  "textureType, texture, thumbnail, state, extraParams, tier, isReserved, mediaType, "
                  "autoCleanStrokeTip, metaParams, personalizedName, useTextureIcon, subImageOpacity, subMediaType, "
                  "customizable, tiltFactor FROM Brush WHERE id = 'marker'"),
              "5|3|30.0|0.125|0.25|0.375|0.5|0.75|1.0|0.25|0.00999999977648258|50.0|100.0|2.0|1.0|0.625|0.5|0.0625|"
              "0.875|2|1.5|0.5|1|1|2|FactoryTexture|GreyIcon|common|{\"dilution\":0.5}|10|0|2|1||Saved|1|0.75|4|0|2.0")
        << "floats are written widened from single precision";
    EXPECT_EQ(shell(libraryFile(), "SELECT count(*) FROM Brush"), "4") << "an update, no new row";

    // A second database object has to read the file, so these values can't come from the preset
    // still in memory.
    BrushPresetDb again;
    reopen(again);
    const qo::Reference<BrushPreset> read = again.getBrushTable().findBrush(L"marker");
    EXPECT_EQ(toStd(read->getPersonalizedName()), "Saved");
    EXPECT_EQ(read->getRotationType(), BrushPreset::kRotateByTilt);
    EXPECT_FLOAT_EQ(read->getStrokeOpacity().maximum, 0.625f);
}

TEST_F(Rows, SavesOfAMissingRowFail)
{
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetTable& table = db.getBrushTable();
    // The preset has a table but was never inserted, so the file holds no row with its id.
    qo::Reference<BrushPreset> ghost(new BrushPreset(&table));
    ghost->setId(L"ghost");
    // An UPDATE that matches no row is no error in SQLite. The failure must come from more than
    // the statement's return code.
    EXPECT_FALSE(ghost->_save()) << "an update of no row saves nothing";
    EXPECT_FALSE(ghost->_saveBlobData());
    EXPECT_EQ(shell(libraryFile(), "SELECT count(*) FROM Brush WHERE id = 'ghost'"), "0");

    BrushPreset detached(nullptr);
    EXPECT_FALSE(detached.save()) << "no table";
    EXPECT_FALSE(BrushPreset::saveBlobData(detached, nullptr, true));
}

TEST_F(Rows, StampsAreWrittenAsTheyAreHeld)
{
    BrushPresetDb db;
    openStandAlone(db);
    const qo::Reference<BrushPreset> ink = db.getBrushTable().findBrush(L"ink");
    ASSERT_FALSE(BrushPresetTestAccess::stampData(*ink, 0).isNull());
    // The bytes are taken before the save, to compare with the column afterwards.
    const std::string stored = ask("SELECT hex(stamp1) FROM Brush WHERE id = 'ink'");

    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(3, 2, 1, 1), ilUChar, ilInterleaved));
    // Stamp indexes count from 0 and the columns from 1, so index 2 is written to stamp3.
    ink->setStampImage(2, image.get());
    ASSERT_TRUE(ink->_saveBlobData());
    EXPECT_EQ(ask("SELECT hex(stamp1) FROM Brush WHERE id = 'ink'"), stored) << "stored data is written back as it is";
    EXPECT_EQ(ask("SELECT typeof(stamp2), typeof(stamp3), typeof(stamp4), typeof(stamp5) FROM Brush WHERE id = 'ink'"),
              "null|blob|null|null")
        << "an image is encoded";

    // With neither data nor an image a stamp column becomes NULL, not an empty blob.
    const qo::Reference<BrushPreset> marker = db.getBrushTable().findBrush(L"marker");
    ASSERT_TRUE(marker->_saveBlobData());
    EXPECT_EQ(ask("SELECT typeof(stamp1), typeof(stamp2), typeof(stamp3), typeof(stamp4), typeof(stamp5) "
                  "FROM Brush WHERE id = 'marker'"),
              "null|null|null|null|null");
}

TEST_F(Rows, CopyingAnOlderRowMovesItsExtraParametersIntoTheSliders)
{
    // Stays open until the end of the test, because the source preset belongs to its table while
    // the copy runs.
    BrushPresetDb older;
    load(older, "rows_v7.sql");
    const qo::Reference<BrushPreset> source = older.getBrushTable().findBrush(L"u-eraser");
    ASSERT_EQ(source->getExtraParams().size(), 1u);

    BrushPresetDb db;
    openStandAlone(db);
    const qo::Reference<BrushPreset> target = db.getBrushTable().findBrush(L"chalk");
    target->copyFrom(source.get(), false, false, BrushPreset::kResetAll);
    // The JSON text and the parsed map are two views of the same parameters. Both must be empty,
    // or a later save could bring the old values back.
    EXPECT_TRUE(target->getExtraParamsJString().isEmpty());
    EXPECT_TRUE(target->getExtraParams().empty());
    EXPECT_EQ(toStd(target->getMetaParamsJString()), "{\"wetness\":0.5}");
}

} // namespace
