// Brush-set files over a copy of the factory library: the exchange file a
// group is written as, what the reader makes of files (tolerant and
// hostile), imports of archives and XML in one transaction, and exports.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BrushLibraryFixture.h"
#include "BrushPreset.h"
#include "BrushPresetSet.h"
#include "CraftedArchive.h"
#include "ImportBrushPresets.h"
#include "PictureFixtures.h"
#include "TpBrushManager.h"
#include "TpDbBrushIO.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"

namespace {

// Reads the whole file byte for byte. A file that can't be opened gives an empty string, not an
// error, so a comparison with expected text is what reveals it.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before the caller goes on to read it.
void spill(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A brush-set file of the version with the brush elements given.
std::string brushFile(const std::string& version, const std::string& brushes)
{
    // Both arguments are pasted in without escaping, which lets tests pass broken markup or odd
    // versions; text meant to be valid must arrive already escaped.
    return "<?xml version=\"1.0\"?><brushPresets version=\"" + version + "\"><group name=\"G\">" + brushes +
           "</group></brushPresets>";
}

// A small valid brush that names no texture or icon, so it can be repeated in a set without any
// picture files beside it.
const char* const kPen = "<brush name=\"P\"><strokeParameters/><brushParameters minRadius=\"2\" maxRadius=\"6\" "
                         "minOpacity=\"0.5\" maxOpacity=\"1\" squish=\"1\"/><mediaType value=\"pen\"/></brush>";

// Gives each test a started library, an "in" folder for the files it reads and writes, and a "tmp"
// folder that TMPDIR points to. Keeping the two apart lets a test look for leftovers in one while
// its own files stay in the other.
class BrushSetFiles : public BrushLibrary
{
protected:
    void SetUp() override
    {
        BrushLibrary::SetUp();
        // Every private folder of an import or export goes here.
        m_tmp = m_root + "/tmp";
        std::system(("mkdir -p '" + m_tmp + "' '" + m_root + "/in'").c_str());
        // An unset TMPDIR and an empty one are both remembered as an empty string, and TearDown
        // unsets the variable in either case.
        m_previousTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        if (m_previousTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_previousTmp.c_str(), 1);
        BrushLibrary::TearDown();
    }

    std::string in(const std::string& name) const { return m_root + "/in/" + name; }
    IString wide(const std::string& path) const { return IString(path.c_str(), qoString::UTF8); }
    // The output is sorted because find promises no order, so two listings can be compared as
    // text. An empty folder gives just ".\n".
    std::string listing(const std::string& folder) const { return shell("cd '" + folder + "' && find . | sort"); }

    // The read record of a file written with that text.
    ImportBrushPresets read(const std::string& text, bool* parsed = nullptr)
    {
        // The text always goes to the same set.xml, so each call overwrites the last file. It lies
        // in the "in" folder, where a test can put pictures beside it for the file to name.
        spill(in("set.xml"), text);
        ImportBrushPresets record;
        record.m_manager = &brushes;
        const bool ok = TpDbBrushIO(brushes, true).read(record, wide(in("set.xml")));
        if (parsed)
            *parsed = ok;
        return record;
    }

    // A group "Fixture & Co" at the end with two brushes, the second with a
    // name of its own and a grain texture; its index.
    uint64_t fixtureGroup()
    {
        // The count is one past the last index, so inserting there appends the group and leaves
        // the indexes of the factory groups alone.
        const uint64_t group = brushes.getGroupCount();
        EXPECT_TRUE(brushes.insertGroup(L"Fixture & Co", group));
        uint32_t first = 0, second = 0;
        EXPECT_TRUE(brushes.createBrush(BrushPreset::Brush, group, 0, first));
        // Passing the first brush's id puts the second behind it. Tests depend on this order:
        // position 0 is the brush with the radius and angle, position 1 the one with the name and
        // the texture.
        EXPECT_TRUE(brushes.createBrush(BrushPreset::Brush, group, first, second));
        qo::Reference<BrushPreset> a = brushes.getPresetById(first), b = brushes.getPresetById(second);
        a->setRadius({2, 12});
        a->setAngle(30);
        b->setPersonalizedName(L"Ink & Wash");
        b->setFlow({0.25f, 0.75f});
        // One flat colour makes the picture easy to recognise after a round trip, since any pixel
        // will do for the check. The empty string leaves the choice of an id to the library, which
        // returns it.
        const IString texture = brushes.addTexture(pictures::solid(4, 4, pictures::rgba(90, 60, 30, 255)).get(),
                                                   IString(), 2, true);
        EXPECT_FALSE(texture.isEmpty());
        b->setTextureId(texture, BrushPreset::kTextureColorShape);
        EXPECT_TRUE(brushes.save(a.get()) && brushes.save(b.get()));
        return group;
    }

    // Rows of the user library's tables, counted by the outside tool.
    std::string rowCounts() const
    {
        // Builds one text with a table name and its row count after another, such as "Brush=3", so
        // that a single string comparison covers all five tables.
        std::string out;
        for (const char* table : {"BrushSet", "Brush", "Brush_BrushSet_Map", "Textures", "Icons"})
            out += table + std::string("=") +
                   shell("sqlite3 '" + prefsPath() + "/UserBrushes_v100.sqlite3' 'select count(*) from " + table +
                         "' 2>/dev/null");
        return out;
    }

    std::string m_tmp, m_previousTmp;
};

TEST_F(BrushSetFiles, AGroupIsWrittenAsTheExchangeFile)
{
    const uint64_t group = fixtureGroup();
    const std::string path = in("Fixture.xml");
    ASSERT_TRUE(TpDbBrushIO(brushes, false).write((unsigned long)group, wide(path)));
    // The texture's id is the library's to choose.
    std::string written = slurp(path);
    const std::string texture = utf8(brushes.getPresetById(brushes.getBrushIdAt(group, 1))->getTextureId());
    // Each round replaces one occurrence until none is left. The check for an empty id matters: an
    // empty string is found at position 0 every time, and the loop would never end.
    for (size_t at; !texture.empty() && (at = written.find(texture)) != std::string::npos;)
        written.replace(at, texture.size(), "TEXTURE");
    // The comparison is exact, so a change in attribute order, number format or white space in the
    // writer also needs a new golden file. A failure prints the written text, with the id already
    // replaced, ready to compare.
    const std::string golden = slurp(DEVURO_BRUSHES_TEST_DATA "/fixture-group.xml");
    EXPECT_EQ(written, golden) << written;
    // xmllint prints nothing for well-formed XML, so the output is "fine" alone only if it
    // accepted the file. The ampersands in the group's and the brush's names make this a test of
    // escaping too.
    EXPECT_EQ(shell("xmllint --noout '" + path + "' 2>&1 && echo fine"), "fine\n");

    ASSERT_TRUE(brushes.insertGroup(L"Empty", group + 1));
    // Writes over the file from the first half. A group without brushes must still be written, as
    // a single self-closing element with its attributes.
    ASSERT_TRUE(TpDbBrushIO(brushes, false).write((unsigned long)(group + 1), wide(path)));
    EXPECT_NE(slurp(path).find("<group name=\"Empty\" displayName=\"\" collapsed=\"false\" maxCount=\"18\"/>"),
              std::string::npos)
        << slurp(path);
    EXPECT_FALSE(TpDbBrushIO(brushes, false).write((unsigned long)(group + 9), wide(path))) << "no such group";
}

TEST_F(BrushSetFiles, OneBrushIsWrittenAloneAndReadAsASetWithoutAName)
{
    const uint64_t group = fixtureGroup();
    // This binds to the preset itself and keeps no counted reference, so it is good only as long
    // as the manager holds the brush.
    const BrushPreset& brush = *brushes.getPresetById(brushes.getBrushIdAt(group, 0));
    const std::string path = in("One.xml");
    ASSERT_TRUE(TpDbBrushIO(brushes, false).write(brush, brush, wide(path)));
    EXPECT_EQ(slurp(path).find("<group"), std::string::npos);
    ImportBrushPresets record;
    record.m_manager = &brushes;
    ASSERT_TRUE(TpDbBrushIO(brushes, true).read(record, wide(path)));
    // The file has no group element, yet the reader still makes a set to hold the brush and leaves
    // its name empty. The 12 and 30 below are the values fixtureGroup gave its first brush.
    ASSERT_EQ(record.m_sets.size(), 1u);
    EXPECT_TRUE(record.m_sets[0]->m_name.isEmpty());
    ASSERT_EQ(record.m_sets[0]->m_brushes.size(), 1u);
    const BrushPreset& read = *record.m_sets[0]->m_brushes[0];
    EXPECT_FLOAT_EQ(read.getRadius().maximum, 12);
    EXPECT_FLOAT_EQ(read.getAngle(), 30);
    EXPECT_FALSE(TpDbBrushIO(brushes, false).write(brush, brush, IString())) << "no path";
}

TEST_F(BrushSetFiles, TheReaderTakesEveryVersionOneFileAndNoOther)
{
    const struct
    {
        const char* version;
        bool read;
        int major, minor;
    } cases[] = {
        {"1.4", true, 1, 4}, {"1.10", true, 1, 10}, {"1.", true, 1, 0}, {"1", true, 1, 0},
        {"2.0", false, 0, 0}, {"10", false, 0, 0},  {"", false, 0, 0},
    };
    // The parts of a version are whole numbers, not a decimal fraction: "1.10" is minor version
    // 10, and a missing minor part is 0. "10" is major version ten and is refused, so looking at
    // the first character would not be enough. An empty version is refused with the same status as
    // a newer one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        bool parsed = false;
        const ImportBrushPresets record = read(brushFile(c.version, kPen), &parsed);
        EXPECT_EQ(parsed, c.read);
        EXPECT_EQ(record.m_status, c.read ? ImportBrushPresets::kImported : ImportBrushPresets::kNewerVersion);
        if (c.read) {
            EXPECT_EQ(record.m_majorVersion, c.major);
            EXPECT_EQ(record.m_minorVersion, c.minor);
            ASSERT_EQ(record.m_sets.size(), 1u);
            EXPECT_EQ(record.m_sets[0]->m_brushes.size(), 1u);
        } else {
            EXPECT_TRUE(record.m_sets.empty());
        }
    }
    // Code 1 has a message. Code 0 and the unlisted code 5 both give an empty string, so an empty
    // string alone does not mean success.
    EXPECT_FALSE(TpBrushManager::getImportErrorString(1).isEmpty());
    EXPECT_TRUE(TpBrushManager::getImportErrorString(0).isEmpty());
    EXPECT_TRUE(TpBrushManager::getImportErrorString(5).isEmpty());
}

TEST_F(BrushSetFiles, TheReaderIsTolerantOfWhatFilesHold)
{
    const struct
    {
        const char* name;
        std::string file;
        // The values expected after reading. A radius that is missing or unusable becomes 0.1, and
        // a tilt factor that is missing or unusable becomes 1. For example, 1e39 is larger than a
        // float can hold, so it falls back to 0.1 instead of turning into infinity.
        float minRadius, maxRadius, tiltFactor;
    } cases[] = {
        {"1.3 swaps a reversed radius range",
         brushFile("1.3", "<brush><brushParameters minRadius=\"20\" maxRadius=\"5\"/><mediaType value=\"pen\"/></brush>"),
         5, 20, 1},
        {"1.4 keeps it", brushFile("1.4", "<brush><brushParameters minRadius=\"20\" maxRadius=\"5\"/></brush>"), 20, 5, 1},
        {"capitals are read", brushFile("1.4", "<BRUSH><BRUSHPARAMETERS MINRADIUS=\"3\" MaxRadius=\"4\"/></BRUSH>"), 3, 4,
         1},
        {"the defaults' copy is skipped",
         brushFile("1.4", "<brush><brushParameters minRadius=\"3\" maxRadius=\"4\"/><default><brushParameters "
                          "minRadius=\"30\" maxRadius=\"40\"/></default></brush>"),
         3, 4, 1},
        {"a missing tilt factor is raised to 1", brushFile("1.4", "<brush><strokeParameters spacingBias=\"2\"/></brush>"),
         0.1f, 0.1f, 1},
        {"a tilt factor comes in", brushFile("1.4", "<brush><strokeParameters tiltFactor=\"2.5\"/></brush>"), 0.1f,
         0.1f, 2.5f},
        {"not finite or beyond reason takes the fallback",
         brushFile("1.4", "<brush><brushParameters minRadius=\"nan\" maxRadius=\"1e39\"/><strokeParameters "
                          "tiltFactor=\"inf\"/></brush>"),
         0.1f, 0.1f, 1},
    };
    // Every case must still give one set with one brush: a bad value costs only that value, never
    // the brush or the file. The version matters as well, since a range of 20 to 5 is turned round
    // in a 1.3 file but kept in a 1.4 file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportBrushPresets record = read(c.file);
        ASSERT_EQ(record.m_sets.size(), 1u);
        ASSERT_EQ(record.m_sets[0]->m_brushes.size(), 1u);
        const BrushPreset& brush = *record.m_sets[0]->m_brushes[0];
        EXPECT_FLOAT_EQ(brush.getRadius().minimum, c.minRadius);
        EXPECT_FLOAT_EQ(brush.getRadius().maximum, c.maxRadius);
        EXPECT_FLOAT_EQ(brush.getTiltFactor(), c.tiltFactor);
    }

    // Brushes outside a group gather in one set without a name.
    const ImportBrushPresets loose =
        read("<brushPresets version=\"1.4\"><brush name=\"A\"/><brush><personalized name=\"Mine\"/></brush>"
             "</brushPresets>");
    ASSERT_EQ(loose.m_sets.size(), 1u);
    EXPECT_TRUE(loose.m_sets[0]->m_name.isEmpty());
    ASSERT_EQ(loose.m_sets[0]->m_brushes.size(), 2u);
    // Without a personalized element the brush's name attribute serves as its personalized name;
    // with one, that element's name is used.
    EXPECT_EQ(utf8(loose.m_sets[0]->m_brushes[0]->getPersonalizedName()), "A");
    EXPECT_EQ(utf8(loose.m_sets[0]->m_brushes[1]->getPersonalizedName()), "Mine");
}

TEST_F(BrushSetFiles, ImagesBesideTheFileAreLoadedOncePerIdAndOnlyUnderPlainNames)
{
    // The picture is written by the application's own image manager, so the reader meets a real
    // TIFF and not a made-up one.
    qoFileIOContext context;
    context.m_image = pictures::solid(8, 8, pictures::rgba(200, 10, 10, 255));
    context.m_fileType = "TIFF";
    context.m_filename = wide(in("grain.tif"));
    ASSERT_TRUE(qoImageFileManager::theOne()->saveFlattenedImageToFile(context));
    const std::string texture = "<customBrush type=\"texture\" name=\"grain.tif\"/>";
    // Two brushes name the same file. The record must hold a single texture, and the second brush
    // must still point to it by the id "grain", the file name without its extension.
    const ImportBrushPresets record =
        read(brushFile("1.4", "<brush>" + texture + "</brush><brush>" + texture + "</brush>"));
    ASSERT_EQ(record.m_textures.size(), 1u);
    EXPECT_EQ(record.m_textures.begin()->second->m_imageType, 2) << "a colour picture is a grain";
    EXPECT_EQ(utf8(record.m_sets[0]->m_brushes[1]->getTextureId()), "grain");

    const struct
    {
        const char* name;
        std::string element;
    } hostile[] = {
        {"a texture up the tree", "<customBrush type=\"shape\" name=\"../../etc/grain.tif\"/>"},
        {"an absolute texture path", "<customBrush type=\"shape\" texturePath=\"" + in("grain.tif") + "\"/>"},
        {"an icon id with a folder", "<personalized name=\"x\" icon=\"../in/grain\"/>"},
    };
    // The brush itself is still read each time; only the picture is dropped and the id replaced.
    // The absolute path leads to the TIFF saved above, so that case is turned down for its path
    // and not because the file is missing.
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        const ImportBrushPresets r = read(brushFile("1.4", "<brush>" + h.element + "</brush>"));
        EXPECT_TRUE(r.m_textures.empty());
        EXPECT_TRUE(r.m_icons.empty());
        const BrushPreset& brush = *r.m_sets[0]->m_brushes[0];
        for (const IString& id : {brush.getTextureId(), brush.getIconId()})
            EXPECT_EQ(utf8(id).find('/'), std::string::npos) << "a fresh id: " << utf8(id);
    }

    // A picture whose header claims 60000 x 60000 pixels is not decoded.
    std::string png = "\x89PNG\r\n\x1a\n";
    // The chunk's type and data are gathered apart from its length, because PNG computes a chunk's
    // checksum over type and data only. The two sides are added with the highest byte first, as
    // PNG stores numbers.
    std::string header = "IHDR";
    for (uint32_t side : {60000u, 60000u})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((side >> shift) & 0xff);
    // The length is given because the bytes include zeros, and a plain C string would end at the
    // first one. The same goes for the chunk length below, 13 for two sides of 4 bytes and these
    // 5.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    // The checksum is correct so that the picture can't be turned down merely as damaged. At four
    // bytes a pixel, 60000 x 60000 would need 14.4 GB, so the claimed size has to be judged from
    // the header.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(header.data()), uInt(header.size())));
    png += std::string("\x00\x00\x00\x0d", 4) + header;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += char((crc >> shift) & 0xff);
    spill(in("huge.png"), png);
    const ImportBrushPresets big = read(brushFile("1.4", "<brush><customBrush name=\"huge.png\"/></brush>"));
    EXPECT_TRUE(big.m_textures.empty());
}

TEST_F(BrushSetFiles, MutatedFilesGiveAClearAnswerAndNoCrash)
{
    const std::string valid = brushFile(
        "1.4", "<brush name=\"A\"><strokeParameters spacingBias=\"1\" profile=\"Hard Solid\"/><brushParameters "
               "minRadius=\"2\" maxRadius=\"3\"/><mediaType value=\"marker\"/><metaParameter name=\"wetness\" "
               "value=\"0.5\"/><personalized name=\"n\" icon=\"i\"/><customBrush name=\"t.tif\"/></brush>");
    // A fixed seed makes every run try the same 300 texts. The generator's raw numbers are used
    // with a remainder because the standard fixes them, while the results of its distributions may
    // differ between libraries.
    std::mt19937 random(11);
    const char* const inserts[] = {"<", ">", "\"", "&", "\xff\xfe", "1e39", "nan", "<brush>", "</group>",
                                   "<a><a><a><a><a><a><a><a>", " minRadius=\"-9\"", "\xc3"};
    for (int round = 0; round < 300; ++round) {
        std::string text = valid;
        // One to four edits build on each other: the text is cut short, gets a fragment inserted,
        // or has up to 39 of its own characters doubled in place.
        for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text = text.substr(0, at); break;
            case 1: text.insert(at, inserts[random() % (sizeof inserts / sizeof *inserts)]); break;
            default: text.insert(at, text.substr(at, random() % 40)); break;
            }
            // A cut at position 0 leaves nothing, and the next edit would then take a remainder by
            // zero. One character keeps the text usable and is still broken XML.
            if (text.empty())
                text = "<";
        }
        bool parsed = false;
        const ImportBrushPresets record = read(text, &parsed);
        // The exact answer depends on the damage, so only an unexpected status after a failed
        // parse counts as wrong. The main point is that the reader returns at all, and the text is
        // printed so that a failing case can be replayed.
        EXPECT_TRUE(parsed || record.m_status == ImportBrushPresets::kImported ||
                    record.m_status == ImportBrushPresets::kNewerVersion)
            << text;
    }
}

// Sets of pens, one group element each with the given number of brushes.
std::string setsFile(const std::vector<int>& counts)
{
    // The length of the list is the number of groups and each entry the number of brushes in that
    // group: {36, 4} gives "Set 0" with 36 pens and "Set 1" with 4.
    std::string text = "<?xml version=\"1.0\"?><brushPresets version=\"1.4\">";
    for (size_t g = 0; g < counts.size(); ++g) {
        text += "<group name=\"Set " + std::to_string(g) + "\" displayName=\"Shown " + std::to_string(g) + "\">";
        for (int b = 0; b < counts[g]; ++b)
            text += kPen;
        text += "</group>";
    }
    return text + "</brushPresets>";
}

TEST_F(BrushSetFiles, AnExportedGroupComesBackAsNewBrushesWithItsPictures)
{
    const uint64_t group = fixtureGroup();
    const std::string archive = in("Fixture.ikbrushes");
    ASSERT_TRUE(brushes.exportCustomGroup(group, wide(archive)));
    // Lists bare member names, one a line, in archive order. The XML must come first, followed by
    // the one texture under its id; the brush without a texture adds nothing.
    const std::string listed = shell("unzip -Z1 '" + archive + "'");
    const BrushPreset& textured = *brushes.getPresetById(brushes.getBrushIdAt(group, 1));
    EXPECT_EQ(listed, "Fixture.xml\n" + utf8(textured.getTextureId()) + ".tif\n");
    EXPECT_EQ(listing(m_tmp), ".\n") << "the staging folder went";

    std::vector<uint64_t> made;
    const uint64_t before = brushes.getGroupCount();
    ASSERT_EQ(brushes.importCustomGroup(wide(archive), TpBrushManager::kNoGroup, made), 0);
    // With kNoGroup the import goes to the very front, so every older group moves up by one. That
    // is why the originals are looked up at group + 1 below and the copies at 0.
    EXPECT_EQ(made, std::vector<uint64_t>{0});
    EXPECT_EQ(brushes.getGroupCount(), before + 1);
    EXPECT_EQ(utf8(brushes.getGroupDisplayName(0)), "Fixture & Co");
    ASSERT_EQ(brushes.getBrushCount(0), 2u);
    for (uint64_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const BrushPreset& original = *brushes.getPresetById(brushes.getBrushIdAt(group + 1, p));
        const BrushPreset& imported = *brushes.getPresetById(brushes.getBrushIdAt(0, p));
        // The import must give each brush an id of its own. Sharing one would make the copy and
        // the original the same brush in the library.
        EXPECT_NE(utf8(imported.getId()), utf8(original.getId()));
        // The values travel through text in the XML, so they are compared with a small tolerance
        // rather than bit for bit.
        EXPECT_NEAR(imported.getRadius().minimum, original.getRadius().minimum, 1e-6);
        EXPECT_NEAR(imported.getRadius().maximum, original.getRadius().maximum, 1e-6);
        EXPECT_NEAR(imported.getFlow().minimum, original.getFlow().minimum, 1e-6);
        EXPECT_NEAR(imported.getAngle(), original.getAngle(), 1e-6);
        EXPECT_EQ(utf8(imported.getPersonalizedName()), utf8(original.getPersonalizedName()));
    }
    const BrushPreset& copy = *brushes.getPresetById(brushes.getBrushIdAt(0, 1));
    const qo::Reference<ilVQMemoryImg> picture = brushes.loadTexture(copy.getTextureId(), true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(pictures::at(*picture, 3, 3), pictures::rgba(90, 60, 30, 255));
    EXPECT_EQ(listing(m_tmp), ".\n") << "the private folder went";
    // sHeard holds the notices the fixture has collected. The entry looked for is a plus sign, the
    // new brush's id and its personalized name, so the notice must carry the new id and not the
    // original's.
    EXPECT_NE(std::find(sHeard.begin(), sHeard.end(), "+" + std::to_string(brushes.getBrushIdAt(0, 1)) +
                                                            " Ink & Wash @"),
              sHeard.end())
        << "the marking menus list the new brushes";
}

TEST_F(BrushSetFiles, TheExtensionSaysArchiveOrXMLAndTheArchiveHoldsTheXML)
{
    spill(in("Other.xml"), setsFile({1}));
    // The j option stores bare file names without folders. The member is called Other.xml in both
    // archives, so the import has to find the XML by looking inside, not by deriving its name from
    // the archive's.
    const std::string zipped = "cd '" + m_root + "/in' && zip -qj ";
    std::system((zipped + "'Set.IKBRUSHES' Other.xml").c_str());
    std::system((zipped + "'MyBrushes.ikbrushes' Other.xml").c_str());
    spill(in("notes.txt"), "nothing");
    std::system((zipped + "'Empty.zip' notes.txt").c_str());
    spill(in("set.xml"), setsFile({1}));
    spill(in("set.txt"), "a shopping list");
    const struct
    {
        const char* file;
        int result;
    } cases[] = {
        {"Set.IKBRUSHES", 0}, {"MyBrushes.ikbrushes", 0}, {"set.xml", 0}, {"set.txt", 2}, {"Empty.zip", 2},
        {"missing.ikbrushes", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint64_t> made;
        // A file that is missing, is not XML or holds no brush set gives 2 each time and leaves
        // the list of made groups empty. On success the list has one entry, since Other.xml and
        // set.xml each hold one group.
        EXPECT_EQ(brushes.importCustomBrush(wide(in(c.file)), 0, made), c.result);
        EXPECT_EQ(made.size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(listing(m_tmp), ".\n") << "the private folder went";
    }
}

TEST_F(BrushSetFiles, NewGroupsGoAfterTheGroupGivenAndAFullGroupGoesOnInANewOne)
{
    spill(in("two.xml"), setsFile({1, 1}));
    spill(in("many.xml"), setsFile({37}));
    const struct
    {
        const char* name;
        const char* file;
        // The new groups follow this index, so 3 gives 4 and 5, and kNoGroup puts them at 0 and 1.
        // In the last case a group takes 36 brushes, and the 37th opens another group right behind
        // it.
        uint64_t after;
        std::vector<uint64_t> made;
        std::vector<uint64_t> counts;
    } cases[] = {
        {"first", "two.xml", TpBrushManager::kNoGroup, {0, 1}, {1, 1}},
        {"after the third", "two.xml", 3, {4, 5}, {1, 1}},
        {"a 37th brush", "many.xml", 0, {1, 2}, {36, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start());
        std::vector<uint64_t> made;
        ASSERT_EQ(brushes.importCustomGroup(wide(in(c.file)), c.after, made), 0);
        EXPECT_EQ(made, c.made);
        // The check on made above does not stop the test when it fails, so the loop is bounded by
        // both lists and can't run past the shorter one.
        for (size_t i = 0; i < made.size() && i < c.counts.size(); ++i)
            EXPECT_EQ(brushes.getBrushCount(made[i]), c.counts[i]);
        // Deletes the user library so that the next case's start() begins again from the factory
        // groups. Without this the groups of one case would shift the indexes expected in the
        // next.
        std::system(("rm -f '" + prefsPath() + "/UserBrushes_v100.sqlite3'").c_str());
    }
}

TEST_F(BrushSetFiles, AnImportLeavesThePaintersQuickSetWhereverItGoes)
{
    // No quick set is stored for a fresh painter: the first set is shown.
    spill(in("forty.xml"), setsFile({36, 4}));
    const std::string quick = utf8(brushes.getQuickBrushSetName());
    const unsigned long count = brushes.getQuickBrushCount();
    ASSERT_FALSE(quick.empty());
    ASSERT_TRUE(brushes.isQuickBrushSet(0));
    // The import at the front is the hard case: index 0 then belongs to a new group, so a quick
    // set remembered only as "the first one" would silently change to it.
    for (const uint64_t after : {TpBrushManager::kNoGroup, uint64_t(0)}) {
        std::vector<uint64_t> made;
        ASSERT_EQ(brushes.importCustomGroup(wide(in("forty.xml")), after, made), 0);
        // The first pass looks at the running manager, the second at what a fresh start reads
        // back. The restart at the end of the loop body separates the two, so the choice has to be
        // stored and not just kept in memory.
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "at once");
            EXPECT_EQ(utf8(brushes.getQuickBrushSetName()), quick);
            EXPECT_EQ(brushes.getQuickBrushCount(), count);
            for (const uint64_t group : made)
                EXPECT_FALSE(brushes.isQuickBrushSet(group));
            ASSERT_TRUE(start());
        }
    }
    // The painter still pins another.
    brushes.setQuickBrushSet(brushes.getGroupAt(0)->m_name);
    EXPECT_TRUE(brushes.isQuickBrushSet(0));
    EXPECT_EQ(brushes.getQuickBrushCount(), 36u);
}

TEST_F(BrushSetFiles, AFailureAnywhereLeavesTheLibraryAsItWas)
{
    spill(in("sets.xml"), setsFile({3, 3}));
    spill(in("one.xml"), setsFile({1}));
    std::vector<uint64_t> made;
    // One import that succeeds comes first, so that the user library exists and has rows to count.
    // Otherwise the comparison after the failure would have nothing to hold on to.
    ASSERT_EQ(brushes.importCustomGroup(wide(in("one.xml")), 0, made), 0) << "the user library has every table";
    const std::string rows = rowCounts();
    EXPECT_EQ(rows.find("=\n"), std::string::npos) << rows;
    const uint64_t groups = brushes.getGroupCount();
    // Drops the notices of that first import, so anything heard later comes from the one that
    // fails.
    sHeard.clear();
    // Both numbers count from zero: set 1, brush 2 is the last of the six brushes in the file.
    // Failing that late means there is earlier work to undo, which a failure on the first brush
    // would not show.
    brushes.refuseImportedBrushForTests(1, 2);
    EXPECT_EQ(brushes.importCustomGroup(wide(in("sets.xml")), 0, made), 3);
    // The largest index matches no set or brush, which switches the refusal off again.
    brushes.refuseImportedBrushForTests(~size_t(0), ~size_t(0));
    EXPECT_EQ(rowCounts(), rows);
    EXPECT_EQ(brushes.getGroupCount(), groups) << "memory too";
    EXPECT_TRUE(sHeard.empty());
    // The same file must now go in, which shows that the failed attempt left no open transaction
    // or half-made group behind.
    EXPECT_EQ(brushes.importCustomGroup(wide(in("sets.xml")), 0, made), 0) << "nothing stands in the way after";
}

TEST_F(BrushSetFiles, HostileArchivesAreRefusedBeforeAnythingIsWritten)
{
    using craftedZip::CraftedEntry;
    const std::string xml = setsFile({1});
    // Each entry is harmless and valid by itself, so it is the number of them that must get the
    // archive refused.
    std::vector<CraftedEntry> crowd;
    for (int i = 0; i < 3000; ++i)
        crowd.push_back({"f" + std::to_string(i) + ".xml", xml});
    CraftedEntry link{"Set.xml", "/etc"};
    // The mode marks the entry as a symbolic link, and its content, /etc, is the link's target.
    // Unpacked as it stands, it would point out of the private folder.
    link.mode = 0120777;
    const struct
    {
        const char* name;
        std::vector<CraftedEntry> entries;
    } cases[] = {
        {"a member up the tree", {{"../Set.xml", xml}}},
        {"an absolute member", {{m_root + "/in/escaped.xml", xml}}},
        {"a link", {link}},
        {"3000 entries", crowd},
    };
    // Taken before the archive is put down, so the archive has to be removed again before each
    // comparison. The listing covers the whole test root, including tmp and the target of the
    // absolute member, so a file that got out to there would show.
    const std::string watched = listing(m_root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spill(in("Set.ikbrushes"), craftedZip::craftArchive(c.entries));
        std::vector<uint64_t> made;
        EXPECT_EQ(brushes.importCustomBrush(wide(in("Set.ikbrushes")), 0, made), 2);
        std::remove(in("Set.ikbrushes").c_str());
        EXPECT_EQ(listing(m_root), watched);
    }
}

TEST_F(BrushSetFiles, AnExportThatCannotBeWrittenLeavesNoArchive)
{
    const uint64_t group = fixtureGroup();
    const std::string archive = in("Full.ikbrushes");
    // The file size limit applies to a whole process, and an ordinary process can't raise its hard
    // limit again. A child takes it on, so the test program itself can still write its files.
    const pid_t child = ::fork();
    if (child == 0) {
        // A file system that takes no more than a few hundred bytes a file.
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 300 bytes. With the signal ignored, a write past the limit
        // returns an error instead of killing the child, so the export gets to report and clean
        // up. The child then leaves through _exit, without running the parent's exit handlers or
        // the remaining tests.
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(brushes.exportGroup(group, wide(archive)) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 when the export returned false. A child killed by a signal does not
    // count as exited, so a crash is not taken for a reported failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export says it failed";
    EXPECT_FALSE(exists(archive));
    // The unfinished file lies next to the target under a hidden name, so it is searched for there
    // as well as the archive itself.
    EXPECT_EQ(shell("find '" + m_root + "/in' -name '.brushes-export-*'"), "");
    // The same export without the limit succeeds, which shows that the failure came from the lack
    // of room and not from the group or the path.
    ASSERT_TRUE(brushes.exportGroup(group, wide(archive))) << "with room it goes";
    EXPECT_TRUE(exists(archive));
}

} // namespace
