// Hostile recordings: seeded mutations of valid XML recordings and packages,
// and seeds made to hurt (huge numbers, a 100,000-character string, deep
// nesting, images outside the recording, zip entries that climb out with
// ".." or an absolute name, links, names that are not text).  No input may crash or hang the reader,
// read an image from outside the recording, write anywhere but the private
// temporary folder (which must be gone afterwards), or touch the recording
// already loaded when it fails; a failure always says why.
// DEVURO_FUZZ_SECONDS runs it longer by hand.

#include "PlaybackSupport.h"

#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <zlib.h>

#include "FuzzDriver.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoStringValue.h"

namespace {

qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

qo::Reference<ilVQMemoryImg> picture(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < width * height * 4; ++i)
        p[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : i * 5);
    return image;
}

// The outside image has a size no image of the recordings has.
const int kOutsideWidth = 7;
const int kOutsideHeight = 5;

bool holdsOutsideImage(const qoValue* value)
{
    if (const auto* image = dynamic_cast<const qoImageValue*>(value))
        return image->image() && image->image()->getWidth() == kOutsideWidth &&
               image->image()->getHeight() == kOutsideHeight;
    if (const auto* array = dynamic_cast<const qoArray*>(value)) {
        for (int i = 0; i < array->count(); ++i)
            if (holdsOutsideImage(array->valueAtIndex(i)))
                return true;
    } else if (const auto* dictionary = dynamic_cast<const qoDictionary*>(value)) {
        qoDictionary::Enumerator entries = dictionary->enumerator();
        qoString::IString key;
        qoValue* v = nullptr;
        while (entries.next(key, v))
            if (holdsOutsideImage(v))
                return true;
    }
    return false;
}

// A stored zip entry made byte by byte, for the names and kinds the zip
// program never writes.
struct CraftedEntry
{
    std::string name;
    std::string data;
    unsigned mode = 0100644; // a regular file; 0120777 a link whose target is the data
};

void put16(std::string& out, unsigned v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void put32(std::string& out, unsigned v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

FuzzBytes craftZip(const std::vector<CraftedEntry>& entries)
{
    std::string archive, directory;
    for (const CraftedEntry& e : entries) {
        const unsigned crc = unsigned(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const unsigned offset = unsigned(archive.size());
        put32(archive, 0x04034b50);
        for (unsigned v : {20u, 0u, 0u, 0u, 0x21u})
            put16(archive, v);
        put32(archive, crc);
        put32(archive, unsigned(e.data.size()));
        put32(archive, unsigned(e.data.size()));
        put16(archive, unsigned(e.name.size()));
        put16(archive, 0);
        archive += e.name + e.data;

        put32(directory, 0x02014b50);
        for (unsigned v : {3u << 8 | 30u, 20u, 0u, 0u, 0u, 0x21u})
            put16(directory, v);
        put32(directory, crc);
        put32(directory, unsigned(e.data.size()));
        put32(directory, unsigned(e.data.size()));
        put16(directory, unsigned(e.name.size()));
        for (int i = 0; i < 4; ++i)
            put16(directory, 0);
        put32(directory, e.mode << 16);
        put32(directory, offset);
        directory += e.name;
    }
    const unsigned directoryOffset = unsigned(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, unsigned(entries.size()));
    put16(archive, unsigned(entries.size()));
    put32(archive, unsigned(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return FuzzBytes(archive.begin(), archive.end());
}

FuzzBytes bytesOf(const std::string& text)
{
    return FuzzBytes(text.begin(), text.end());
}

std::string textOf(const FuzzBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string recordingOf(const std::string& actions)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<recording version=\"1.2\">\n<duration>4</duration>\n"
           "<actions>\n" +
           actions + "\n</actions>\n</recording>\n";
}

std::string plainWith(const std::string& dict)
{
    return "<action><type>TestPlainAction</type><start>1</start><properties>" + dict + "</properties></action>";
}

std::string nested(const std::string& name, int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<" + name + ">";
        close += "</" + name + ">";
    }
    return open + close;
}

class RecordingFuzz : public PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        ASSERT_EQ(mkdir(m_folder.file("tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(m_folder.file("in").c_str(), 0700), 0);
        // The image outside the recordings' folder, and a link to it inside.
        {
            TestPlainAction* action = new TestPlainAction("outside");
            action->values().setValueForKey(L"p", new qoImageValue(picture(kOutsideWidth, kOutsideHeight).get()));
            load({action}, 1);
            ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file("outside.xml"))));
            ASSERT_EQ(rename(m_folder.file("00000001.tif").c_str(), m_folder.file("secret.tif").c_str()), 0);
            ASSERT_EQ(unlink(m_folder.file("outside.xml").c_str()), 0);
        }
        ASSERT_EQ(symlink("../secret.tif", m_folder.file("in/link.tif").c_str()), 0);

        // A valid recording with two images beside it, as XML and as a package.
        TestPlainAction* action = new TestPlainAction("pictures");
        action->values().setValueForKey(L"first", new qoImageValue(picture(3, 2).get()));
        action->values().setValueForKey(L"second", new qoImageValue(picture(2, 4).get()));
        TestPersistentAction* gesture = new TestPersistentAction(false);
        gesture->setEvents({new TpSimpleFloatEvent(0, 1, 2), new TpSimpleFloatEvent(2, 3, 4),
                            new TpSimpleFloatEvent(1, 5, 6)});
        load({action, gesture}, 2);
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file("in/pictures.xml"))));
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file("pictures.zip"))));
        m_picturesXML = readFileBytes(m_folder.file("in/pictures.xml"));
        m_picturesZip = readFileBytes(m_folder.file("pictures.zip"));
        ASSERT_EQ(unlink(m_folder.file("pictures.zip").c_str()), 0);
        ASSERT_EQ(unlink(m_folder.file("in/pictures.xml").c_str()), 0);

        m_top = entriesOf(m_folder.path());
        m_inside = entriesOf(m_folder.file("in"));
        ensureSentinel();
    }

    // A recording the loads must leave as it is when they fail.
    void ensureSentinel()
    {
        if (manager().getActions().numItems() == 1 && manager().getActions().at(0) == m_sentinel)
            return;
        m_sentinel = new TestPlainAction("sentinel");
        load({m_sentinel}, 9);
    }

    void loadOne(const FuzzBytes& bytes, const char* extension)
    {
        const std::string input = m_folder.file(std::string("in/input.") + extension);
        writeFileBytes(input, bytes);
        const bool loaded = qoActionIO::instance()->loadActionsFromFile(wide(input));
        unlink(input.c_str());

        ASSERT_FALSE(manager().isRecording());
        if (loaded) {
            qoActionList& list = manager().getActions();
            for (int i = 0; i < list.numItems(); ++i) {
                const qoValueOwner<qoDictionary> properties(list.at(i)->properties());
                ASSERT_FALSE(holdsOutsideImage(properties.get())) << "an image was read from outside";
            }
            ensureSentinel();
        } else {
            ASSERT_FALSE(qoActionIO::instance()->lastError().isEmpty()) << "a failure says why";
            ASSERT_EQ(manager().getActions().numItems(), 1);
            ASSERT_EQ(manager().getActions().at(0), m_sentinel) << "the loaded recording is untouched";
            ASSERT_EQ(manager().duration(), 9);
        }
        ASSERT_EQ(entriesOf(m_folder.file("tmp")), std::set<std::string>()) << "the temporary folder is gone";
        ASSERT_EQ(entriesOf(m_folder.path()), m_top) << "nothing written outside";
        ASSERT_EQ(entriesOf(m_folder.file("in")), m_inside) << "nothing written beside the recording";
    }

    void fuzz(const std::vector<FuzzBytes>& seeds, const char* extension, unsigned seed)
    {
        FuzzOptions options;
        options.seed = seed;
        options.seconds = fuzzSeconds(2);
        options.hangFile = m_folder.path() + ".hang";
        const int runs = runFuzz(
            seeds,
            [this, extension](const FuzzBytes& bytes) {
                if (!::testing::Test::HasFatalFailure())
                    loadOne(bytes, extension);
            },
            options);
        EXPECT_GT(runs, int(seeds.size()));
    }

    ScopedEnvironment m_temporaries{"TMPDIR", m_folder.file("tmp")};
    FuzzBytes m_picturesXML;
    FuzzBytes m_picturesZip;
    std::set<std::string> m_top;
    std::set<std::string> m_inside;
    qoAction* m_sentinel = nullptr;
};

TEST_F(RecordingFuzz, XMLRecordings)
{
    const std::string secret = m_folder.file("secret.tif");
    std::string longText(100000, 'w');
    fuzz({bytesOf(textOf(readFileBytes(ACTIONS_TEST_DATA "/session.golden.xml"))), m_picturesXML,
          bytesOf(recordingOf("<action><type>TestPersistentAction</type><start>1e400</start><events><event>"
                              "<typeid>99999999999999999999</typeid></event></events></action>")),
          bytesOf(recordingOf(plainWith("<dict><key>n</key><integer>0xFFFFFFFFFFFFFFFFFFFFFFFF</integer>"
                                        "<key>r</key><real>-1e999</real><key>s</key><string>" +
                                        longText + "</string></dict>"))),
          bytesOf(recordingOf(plainWith("<dict><key>deep</key>" + nested("array", 199) + "</dict>"))),
          bytesOf(recordingOf(plainWith("<dict><key>deeper</key>" + nested("array", 250) + "</dict>"))),
          bytesOf(recordingOf(nested("note", 300))),
          bytesOf(recordingOf(plainWith("<dict><key>a</key><image path=\"../secret.tif\"/><key>b</key>"
                                        "<image path=\"" +
                                        secret + "\"/><key>c</key><image path=\"link.tif\"/></dict>")))},
         "xml", 61);
}

TEST_F(RecordingFuzz, Packages)
{
    const std::string recording = textOf(m_picturesXML);
    fuzz({m_picturesZip,
          craftZip({{"recording.xml", recording}, {"../x", "climbs out"}}),
          craftZip({{"recording.xml", recording}, {m_folder.file("escape"), "absolute"}}),
          craftZip({{"recording.xml", recording}, {"00000001.tif", "../secret.tif", 0120777}}),
          craftZip({{"recording.xml", "../secret.tif", 0120777}}),
          craftZip({{"sub/recording.xml", recording}}),
          craftZip({{"recording.xml", recording}, {"000\xff" "0001.tif", "a name that is not text"}}),
          craftZip({{"recording.xml/", ""}})},
         "zip", 62);
}

} // namespace
