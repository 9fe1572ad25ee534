/*
 * Tests how the icon and texture tables of a library load, decode, flip, store and delete their
 * images. Each test builds a small library from an SQL script and opens it through BrushPresetDb,
 * then compares three views: the records in memory, the pixels they return and the rows in the
 * file. StatementCounter watches the SQL sent by the connection, which is how the tests tell an
 * image held in memory from one read again. Several tests open a second library on the same file,
 * or query it through the shell, to see what was really stored.
 */
#include <filesystem>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Icon = BrushPresetIconTable::BrushIcon;
using Texture = BrushPresetTextureTable::BrushTexture;

// Copies the pixels out as width times height times channels bytes, so it fits images with one
// byte a channel and no padding between rows. The image must not be null.
Bytes pixelsOf(ilVQMemoryImg* image)
{
    const uint8_t* data = image->getData();
    return Bytes(data, data + size_t(image->getWidth()) * size_t(image->getHeight()) * size_t(image->getNumChans()));
}

// The height is half the byte count, so {1, 2, 3, 4} gives two rows, 1 2 and 3 4. The count must
// be even, because the copy writes every byte given.
qo::Reference<ilVQMemoryImg> greyImage(const Bytes& rows) // 2 pixels a row
{
    qo::Reference<ilVQMemoryImg> image(
        new ilVQMemoryImg(ilSize(2, int(rows.size() / 2), 1, 1), ilUChar, ilInterleaved));
    std::copy(rows.begin(), rows.end(), image->getData());
    return image;
}

// Two rows of two pixels, four bytes a pixel. The flipped form swaps the two groups of eight bytes
// and leaves the order within a row alone.
const Bytes kFactoryIcon = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
const Bytes kFactoryIconFlipped = {0, 0, 255, 255, 10, 20, 30, 40, 255, 0, 0, 255, 0, 255, 0, 255};

class Images : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        buildFromScript("library.sqlite3", "factory.sql");
    }

    // The fixture file opened read-write as a stand-alone library, icons loaded.
    void openLibrary(BrushPresetDb& db)
    {
        ASSERT_TRUE(db.open(wide("library.sqlite3"), qoString::IString()));
        ASSERT_TRUE(db.loadIcons());
    }

    // Returns the shell's answer as text, so numbers are compared as strings such as "1". It reads
    // the file itself and not the tables held in memory.
    std::string count(const std::string& sql) { return shell(path("library.sqlite3"), sql); }
};

TEST_F(Images, LoadingReadsNoImageAndFirstUseReadsOneBlob)
{
    std::filesystem::create_directory(path("user"));
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("library.sqlite3"), wide("user")));
    {
        StatementCounter loads(db.getSqliteDb(), "");
        ASSERT_TRUE(db.loadIcons());
        EXPECT_GE(loads.count(), 2);
        // Neither image column of the icons nor the texture column may be named in a loading
        // statement; the blobs wait for their first use.
        for (const std::string& text : loads.texts()) {
            EXPECT_EQ(text.find("img"), std::string::npos) << text;
            EXPECT_EQ(text.find("[texture]"), std::string::npos) << text;
        }
    }
    ASSERT_EQ(db.getIconTable().getCount(), 2u);
    ASSERT_EQ(db.getTextureTable().getCount(), 1u);

    StatementCounter icons(db.getSqliteDb(), "Icons");
    qo::Reference<Icon> icon = db.getIconTable().getIcon(L"factoryICON");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(toStd(icon->getPersonalizedName()), "Factory icon");
    ilVQMemoryImg* image = icon->getIcon(false, false);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(icons.count(), 1);
    EXPECT_NE(icons.texts()[0].find("[img]"), std::string::npos);
    EXPECT_EQ(icons.texts()[0].find("imgHD"), std::string::npos) << "one blob column only";
    EXPECT_EQ(pixelsOf(image), kFactoryIcon);

    // With the counter back at zero, a second request for the same image must send no SQL. The
    // high-resolution image is a separate column, so asking for it costs one statement even though
    // it turns out to be null.
    icons.reset();
    EXPECT_EQ(icon->getIcon(false, false), image) << "decoded once";
    EXPECT_EQ(icons.count(), 0);
    EXPECT_EQ(icon->getIcon(true, false), nullptr) << "no high-resolution image, no fallback";
    EXPECT_EQ(icons.count(), 1);

    StatementCounter textures(db.getSqliteDb(), "Textures");
    unsigned flags = 0;
    ilVQMemoryImg* texture = db.getTextureTable().get(L"FACTORYtexture", flags, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(flags, 18u);
    EXPECT_EQ(pixelsOf(texture), (Bytes{0, 64, 128, 255}));
    EXPECT_EQ(textures.count(), 1);
    // The id is spelled differently from the first call, yet the same image comes back and the
    // count stays at 1.
    EXPECT_EQ(db.getTextureTable().get(L"FactoryTexture", flags, false), texture);
    EXPECT_EQ(textures.count(), 1);
}

TEST_F(Images, OrientationFlipsTheHeldImageInPlace)
{
    BrushPresetDb db;
    openLibrary(db);
    qo::Reference<Icon> icon = db.getIconTable().getIcon(L"FactoryIcon");
    struct Step {
        bool flipped;
        const Bytes* expected;
    };
    // The second step repeats the orientation of the first. Code that flipped on each request,
    // without remembering how the image is held, would return the upright pixels there.
    const Step steps[] = {{true, &kFactoryIconFlipped}, {true, &kFactoryIconFlipped},
                          {false, &kFactoryIcon},       {true, &kFactoryIconFlipped}};
    ilVQMemoryImg* first = nullptr;
    for (const Step& step : steps) {
        ilVQMemoryImg* image = icon->getIcon(false, step.flipped);
        ASSERT_NE(image, nullptr);
        if (!first)
            first = image;
        EXPECT_EQ(image, first) << "one image, never a second copy";
        EXPECT_EQ(pixelsOf(image), *step.expected);
    }
}

TEST_F(Images, IdsDifferingInCaseNameOneRecord)
{
    BrushPresetDb db;
    openLibrary(db);
    BrushPresetIconTable& icons = db.getIconTable();
    // The lookup, the rename and the delete below each use a spelling other than the stored
    // GreyIcon, and the queries show that the stored row was the one changed.
    EXPECT_TRUE(icons.exists(L"GREYICON"));
    EXPECT_EQ(icons.getIcon(L"greyicon"), icons.getIcon(L"GreyIcon"));
    EXPECT_TRUE(icons.setPersonalizedName(L"GREYicon", L"Grey"));
    EXPECT_EQ(count("SELECT personalizedName FROM Icons WHERE id = 'GreyIcon'"), "Grey");
    EXPECT_TRUE(icons.deleteIcon(L"greyICON"));
    EXPECT_FALSE(icons.exists(L"GreyIcon"));
    EXPECT_EQ(icons.getCount(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM Icons"), "1");
    EXPECT_TRUE(db.getTextureTable().deleteTexture(L"FACTORYTEXTURE"));
    EXPECT_EQ(count("SELECT count(*) FROM Textures"), "0");
}

TEST_F(Images, DuplicateAddsListAnIconTwiceAndRefuseATexture)
{
    BrushPresetDb db;
    openLibrary(db);
    BrushPresetIconTable& icons = db.getIconTable();
    qo::Reference<Icon> older = icons.getIcon(L"GreyIcon");
    qo::Reference<Icon> newer(new Icon(L"GREYICON"));
    newer->setPersonalizedName(L"not written");
    // The add succeeds although the id is held already: the list grows from 2 to 3 while the file
    // keeps its one row.
    EXPECT_TRUE(icons.add(newer, 3));
    EXPECT_EQ(icons.getCount(), 3u) << "both listed";
    EXPECT_EQ(icons.getIcon(L"greyicon"), newer) << "the index points at the new record";
    // The older record keeps position 1 and stays reachable by position only. With three entries
    // the last position is 2, so 3 gives null.
    EXPECT_EQ(icons.getIconAt(1), older);
    EXPECT_EQ(icons.getIconAt(3), nullptr);
    // The answer "1|-" means one row whose name is still null; the name set on the newer record
    // never reached it.
    EXPECT_EQ(count("SELECT count(*), ifnull(personalizedName, '-') FROM Icons WHERE id = 'GreyIcon'"), "1|-")
        << "nothing written";

    BrushPresetTextureTable& textures = db.getTextureTable();
    qo::Reference<Texture> original = textures.getTexture(L"FactoryTexture");
    // Unlike the icon table, the texture table refuses an id it holds in another case, and its
    // list and index stay as they were.
    EXPECT_FALSE(textures.add(new Texture(L"factorytexture"), 3));
    EXPECT_EQ(textures.getCount(), 1u);
    EXPECT_EQ(textures.getTexture(L"FactoryTexture"), original);
    EXPECT_FALSE(icons.add(nullptr, 3));
}

TEST_F(Images, DeletingAnIdNotHeldLeavesTheRow)
{
    BrushPresetDb db;
    openLibrary(db);
    // Clearing empties the lists in memory and leaves the rows alone. The deletes and the rename
    // then find no record and must fail before touching the file.
    db.getIconTable().clear();
    db.getTextureTable().clear();
    EXPECT_FALSE(db.getIconTable().deleteIcon(L"FactoryIcon"));
    EXPECT_FALSE(db.getTextureTable().deleteTexture(L"FactoryTexture"));
    EXPECT_FALSE(db.getIconTable().setPersonalizedName(L"FactoryIcon", L"renamed"));
    EXPECT_EQ(count("SELECT count(*) FROM Icons WHERE personalizedName = 'Factory icon'"), "1");
    EXPECT_EQ(count("SELECT count(*) FROM Textures"), "1");
}

TEST_F(Images, ImagesAreStoredUpright)
{
    BrushPresetDb db;
    openLibrary(db);
    const Bytes upright = {1, 2, 3, 4};
    qo::Reference<Icon> icon(new Icon(L"drawn"));
    // The rows 3 4 and 1 2 are declared flipped, so turning them over for storage gives 1 2 and 3
    // 4, the same bytes as upright.
    icon->setImage(false, greyImage({3, 4, 1, 2}).get(), true); // held upside down
    icon->setImage(true, greyImage(upright).get(), false);
    icon->setFlags(BrushPresetIconTable::kUserIcon);
    ASSERT_TRUE(db.getIconTable().add(icon, 3));
    // Asks for the flipped orientation, the one in which the image is held, so the request itself
    // turns nothing over.
    EXPECT_EQ(pixelsOf(icon->getIcon(false, true)), (Bytes{3, 4, 1, 2})) << "the held image is not flipped back";

    qo::Reference<Texture> texture(new Texture(L"paper"));
    texture->setImage(greyImage({3, 4, 1, 2}).get(), true);
    texture->setFlags(5);
    ASSERT_TRUE(db.getTextureTable().add(texture, 3));

    // A second library on the same file has none of the first one's images in memory, so its
    // pixels come from the stored rows.
    BrushPresetDb reopened;
    openLibrary(reopened);
    qo::Reference<Icon> stored = reopened.getIconTable().getIcon(L"drawn");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored->getFlags(), 1);
    EXPECT_EQ(pixelsOf(stored->getIcon(false, false)), upright);
    EXPECT_EQ(pixelsOf(stored->getIcon(true, false)), upright);
    unsigned flags = 0;
    EXPECT_EQ(pixelsOf(reopened.getTextureTable().get(L"paper", flags, false)), upright);
    EXPECT_EQ(flags, 5u);
}

TEST_F(Images, AFailedWriteLeavesNoRowAndNoRecord)
{
    buildFromScript("library.sqlite3", "faults.sql");
    BrushPresetDb db;
    openLibrary(db);
    qo::Reference<Icon> icon(new Icon(L"doomed"));
    // With faults.sql applied, a write that carries the name "poison" fails.
    icon->setPersonalizedName(L"poison");
    EXPECT_FALSE(db.getIconTable().add(icon, 3));
    EXPECT_FALSE(db.getIconTable().exists(L"doomed"));
    qo::Reference<Texture> texture(new Texture(L"doomed"));
    texture->setPersonalizedName(L"poison");
    EXPECT_FALSE(db.getTextureTable().add(texture, 3));
    EXPECT_FALSE(db.getTextureTable().exists(L"doomed"));
    // The two counts are added, so the answer is 0 only if neither table kept a row.
    EXPECT_EQ(count("SELECT (SELECT count(*) FROM Icons WHERE id = 'doomed') + "
                    "(SELECT count(*) FROM Textures WHERE id = 'doomed')"),
              "0")
        << "no row holding only the id";

    // A failed rename must leave the old name in memory as well, or the record would disagree with
    // its row.
    EXPECT_FALSE(db.getTextureTable().setPersonalizedName(L"FactoryTexture", L"poison"));
    EXPECT_EQ(toStd(db.getTextureTable().getTexture(L"FactoryTexture")->getPersonalizedName()), "Paper");
}

TEST_F(Images, UndecodableTextureIsReadAgainNextTime)
{
    // The image is five bytes that do not decode.
    runSql("library.sqlite3", "INSERT INTO Textures VALUES('broken', X'0102030405', NULL, 0)");
    BrushPresetDb db;
    openLibrary(db);
    StatementCounter reads(db.getSqliteDb(), "Textures");
    unsigned flags = 99;
    EXPECT_EQ(db.getTextureTable().get(L"broken", flags, false), nullptr);
    EXPECT_EQ(db.getTextureTable().get(L"broken", flags, false), nullptr);
    // Two requests cost two reads: the failure is not remembered. The flags start at 99 to show
    // that they are set for a held id even when its image fails.
    EXPECT_EQ(reads.count(), 2);
    EXPECT_EQ(flags, 0u);
    flags = 99;
    EXPECT_EQ(db.getTextureTable().get(L"unknown", flags, false), nullptr);
    EXPECT_EQ(flags, 99u) << "flags untouched for an id not held";
}

TEST_F(Images, OlderFilesListNoImages)
{
    // The tables and their rows are still in the file; the version number alone makes the library
    // list no images.
    runSql("library.sqlite3", "PRAGMA user_version = 8");
    BrushPresetDb db;
    openLibrary(db);
    EXPECT_EQ(db.getIconTable().getCount(), 0u);
    EXPECT_EQ(db.getTextureTable().getCount(), 0u);
}

TEST_F(Images, RecordsOutliveTheirTable)
{
    // Declared outside the block so that both records are still held after the library is gone.
    qo::Reference<Icon> icon;
    qo::Reference<Texture> copy;
    {
        BrushPresetDb db;
        openLibrary(db);
        icon = db.getIconTable().getIcon(L"GreyIcon");
        qo::Reference<Texture> texture = db.getTextureTable().getTexture(L"FactoryTexture");
        // Reads the image while the table is still there, so that the copy gets pixels of its own.
        ASSERT_NE(texture->getImg(false), nullptr);
        copy = texture->replicate();
        EXPECT_NE(copy->getImg(false), texture->getImg(false)) << "a copy of the image";
        EXPECT_EQ(copy->getFlags(), 18u);
        EXPECT_EQ(toStd(copy->getPersonalizedName()), "Paper");
        EXPECT_EQ(copy->getTable(), nullptr);
        // Closing detaches the records from their table. The image of this icon was never read
        // before, so it can no longer be loaded, while the copied texture still has its pixels.
        db.close();
        EXPECT_EQ(icon->getTable(), nullptr);
    }
    EXPECT_EQ(icon->getIcon(false, false), nullptr) << "nothing to read from";
    EXPECT_EQ(pixelsOf(copy->getImg(false)), (Bytes{0, 64, 128, 255}));
}

} // namespace
