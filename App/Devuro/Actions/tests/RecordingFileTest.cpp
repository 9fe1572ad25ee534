// Recording files: a live recording saved as XML matches the golden text,
// passes xmllint and loads back equal; packages list exactly their entries,
// carry their images byte for byte and replace an older archive whole; each
// reader error fails the load with its message and leaves the recorded list;
// a save that fails anywhere leaves the previous file; and every temporary
// folder goes.

#include "PlaybackSupport.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "TpPenEvent.h"
#include "ValueCompare.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

// The names and texts in these tests are UTF-8 and have to be converted as such.
qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

std::string readText(const std::string& path)
{
    const std::vector<unsigned char> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text)
{
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end())));
}

// Counts files and folders alike, leaving out the entries "." and "..". A folder that cannot be
// opened also counts as 0, which is why the fixture asserts that it made the one for temporaries.
int entryCount(const std::string& folder)
{
    int count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            count += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
        closedir(dir);
    }
    return count;
}

// Colour in every channel; with translucent, alpha varies and colour never
// exceeds it.
qo::Reference<ilVQMemoryImg> picture(int width, int height, int seed, bool translucent)
{
    // Four interleaved channels of one byte each, so a pixel is the four bytes p moves on by.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < width * height; ++i, p += 4) {
        // With seed 11 the first pixels get alpha 11 and 48; an opaque picture has 255 throughout.
        const int alpha = translucent ? (i * 37 + seed) % 256 : 255;
        // The remainder by alpha + 1 keeps the colour at or below alpha and avoids dividing by
        // zero where alpha is 0. For alpha 11, seed 11 and i = 0 the pixel is 11, 10, 11, 11.
        p[0] = static_cast<unsigned char>((i * 7 + seed) % (alpha + 1));
        p[1] = static_cast<unsigned char>((i * 13 + 2 * seed) % (alpha + 1));
        p[2] = static_cast<unsigned char>(alpha - (i * 3) % (alpha + 1));
        p[3] = static_cast<unsigned char>(alpha);
    }
    return image;
}

// A dictionary with a value of every kind but images.
qoDictionary* everyKind(qoDictionary* d)
{
    // Outer spaces, angle brackets, an ampersand and quotes each have to survive being written as
    // XML text and read back.
    d->setValueForKey(L"name", new qoStringValue(L"  Layer <1> & \"more\"  "));
    // Booleans are written as elements of their own, so they must come back as booleans and not as
    // 1 and 0.
    d->setValueForKey(L"visible", new qoNumberValue(true));
    d->setValueForKey(L"locked", new qoNumberValue(false));
    d->setValueForKey(L"opacity", new qoNumberValue(0.75f));
    d->setValueForKey(L"offset", new qoNumberValue(-12));
    // Larger than the greatest signed 32-bit number, 2147483647, so a reader using a plain int
    // would change it.
    d->setValueForKey(L"id", new qoNumberValue(4000000000u));
    // A null value keeps its key and is written as a null element. The array below has one too,
    // where dropping it would shorten the array.
    d->setValueForKey(L"nothing", nullptr);
    qoArray* colour = new qoArray;
    colour->addValue(new qoNumberValue(1.0));
    colour->addValue(new qoNumberValue(0.5));
    colour->addValue(nullptr);
    d->setValueForKey(L"color", colour);
    qoDictionary* nested = new qoDictionary;
    nested->setValueForKey(L"answer", new qoStringValue(L"yes"));
    d->setValueForKey(L"more", nested);
    // Returns the dictionary it was given, now filled.
    return d;
}

// Adds a private folder for temporary files to the playback fixture, so that a test can count what
// a load or save left behind.
class RecordingFile : public PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        // TMPDIR already names this folder, but it does not exist until here, so no load or save
        // may run earlier.
        ASSERT_EQ(mkdir(m_folder.file("tmp").c_str(), 0700), 0);
    }

    // Where the program's temporary folders go: empty after every load and save.
    std::string temporaries() const { return m_folder.file("tmp"); }

    // Records, on the manual clock: a plain action with every value kind at
    // 0.25 s; a gesture with begin, down, drag, up and finish from 0.5 s; a
    // scroll with three timed events from 1.25 s; 2.5 s in all.
    void recordSession(bool withImage)
    {
        // Called again within one test by some loops, so it clears the previous session and turns
        // the clock back before recording.
        fresh();
        at(0);
        manager().startRecording();
        at(0.25);
        TestPlainAction* plain = new TestPlainAction("colour");
        everyKind(&plain->values());
        if (withImage)
            plain->values().setValueForKey(L"picture", new qoImageValue(picture(4, 3, 1, false).get()));
        manager().addAction(plain, true);

        TestPersistentAction* gesture = new TestPersistentAction(true);
        // The comma operator finishes its left side first, so the clock is moved before the step
        // is recorded and the step gets that time.
        at(0.5), gesture->begin(1, 2);
        at(0.6), gesture->down(TpPenEvent(3, 4, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1));
        at(0.7), gesture->drag(TpPenEvent(5.5f, 6.25f, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1));
        at(0.8), gesture->up(TpPenEvent(7, 8, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1));
        at(0.9), gesture->finish(9, 10);
        // Added at 1.0 when the gesture is over, though it starts at 0.5 with its first step.
        at(1.0), manager().addAction(gesture, false);

        TestPersistentAction* scroll = new TestPersistentAction(true);
        // The first scroll sets the action's start at 1.25; the next two come 0.5 and 0.75 s after
        // it.
        at(1.25), scroll->scroll(1, 2, 0.25f);
        at(1.75), scroll->scroll(1, 5, 0.5f);
        at(2.0), scroll->scroll(1, 4, 0.75f);
        at(2.25), manager().addAction(scroll, false);
        // Stopping at 2.5 fixes the duration that the load test expects back.
        at(2.5), manager().stopRecording();
    }

    // The folder member belongs to the base class and is therefore built first, so its path is
    // available here. The old TMPDIR is not needed by the tests.
    ScopedEnvironment m_temporaries{"TMPDIR", m_folder.file("tmp")};
};

std::string startText(const qoAction* a)
{
    char text[32];
    // Starts that differ only past the sixth decimal count as equal.
    std::snprintf(text, sizeof text, "%.6f", double(a->startTime()));
    return text;
}

// Expected and actual recordings: types, start times to 6 decimals,
// properties and events.
void expectSameRecording(const std::vector<qoAction*>& expected, qoActionList& actual)
{
    // Must hold before the loop, which indexes expected with the positions of actual.
    ASSERT_EQ(actual.numItems(), int(expected.size()));
    for (int i = 0; i < actual.numItems(); ++i) {
        qoAction* e = expected[size_t(i)];
        qoAction* a = actual.at(i);
        SCOPED_TRACE("action " + std::to_string(i));
        EXPECT_STREQ(a->stringName().asChar(), e->stringName().asChar());
        EXPECT_EQ(startText(a), startText(e));
        const qoValueOwner<qoDictionary> ep(e->properties()), ap(a->properties());
        // valueDifference gives an empty text when the values are equal; otherwise its text shows
        // up in the failure.
        EXPECT_EQ(valueDifference(ep.get(), ap.get()), "");
        // Asserted for the same reason as the number of actions: the inner loop indexes both event
        // lists.
        ASSERT_EQ(a->events().size(), e->events().size());
        for (int j = 0; j < a->events().size(); ++j) {
            qoActionEvent* ee = e->events()[j];
            qoActionEvent* ae = a->events()[j];
            EXPECT_EQ(ae->name(), ee->name()) << "event " << j;
            // Unlike the starts, the time stamps have to match exactly.
            EXPECT_EQ(ae->timeStamp(), ee->timeStamp()) << "event " << j;
            const qoValueOwner<qoDictionary> eep(ee->properties()), aep(ae->properties());
            EXPECT_EQ(valueDifference(eep.get(), aep.get()), "") << "event " << j;
        }
    }
}

// The recorded list taken out of the manager, which keeps nothing.
std::vector<qoAction*> takeRecorded()
{
    std::vector<qoAction*> out;
    qoActionList& list = manager().getActions();
    for (int i = 0; i < list.numItems(); ++i)
        out.push_back(list.at(i));
    // Emptying the list leaves the caller as the holder of the actions. They outlive the next
    // load, so they can be compared with what it read, and have to be ended with destroyAll.
    list.clearList();
    return out;
}

void destroyAll(const std::vector<qoAction*>& actions)
{
    for (qoAction* a : actions)
        qoAction::destroy(a);
}

TEST_F(RecordingFile, AnXMLRecordingMatchesTheGoldenTextAndLoadsBackEqual)
{
    recordSession(false);
    const std::string path = m_folder.file("session.xml");
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(path))) << qoActionIO::instance()->lastError().asUTF8();
    // The whole text is compared, so a change to the file format, to the number format or to
    // recordSession needs the golden file changed with it.
    EXPECT_EQ(readText(path), readText(ACTIONS_TEST_DATA "/session.golden.xml"));
    // An exit status of 0 means that xmllint found the file well formed.
    EXPECT_EQ(runProgram({"xmllint", "--noout", path}), 0);
    EXPECT_EQ(entryCount(temporaries()), 0);

    // Taken out before the load, which would otherwise replace the very actions the result is
    // compared with.
    const std::vector<qoAction*> saved = takeRecorded();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path)))
        << qoActionIO::instance()->lastError().asUTF8();
    EXPECT_FLOAT_EQ(manager().duration(), 2.5f);
    // Loading must not leave the manager recording.
    EXPECT_FALSE(manager().isRecording());
    expectSameRecording(saved, manager().getActions());
    destroyAll(saved);
}

TEST_F(RecordingFile, APlainFileKeepsItsImagesBesideIt)
{
    recordSession(true);
    // The space in the name also has to get through saving and loading.
    const std::string path = m_folder.file("with image.xml");
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(path)));
    // The path in the file is the bare name of the attachment, so recording and images can be
    // moved together.
    EXPECT_NE(readText(path).find("<image path=\"00000001.tif\"/>"), std::string::npos);
    // Reading the image with the libtiff tool checks the file apart from the program's own reader.
    EXPECT_EQ(runProgram({"tiffinfo", m_folder.file("00000001.tif")}), 0);
    const std::vector<qoAction*> saved = takeRecorded();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path)));
    // The picture is one of the action's properties, so this comparison covers the image read
    // back.
    expectSameRecording(saved, manager().getActions());
    destroyAll(saved);
    EXPECT_EQ(entryCount(temporaries()), 0);
}

// The entry names of an archive, as unzip lists them.
std::vector<std::string> archiveEntries(const std::string& archive)
{
    std::string listing;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // With -Z1 unzip prints one bare name to a line.
    EXPECT_EQ(runProgram({"unzip", "-Z1", archive}, &listing), 0);
    std::vector<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

TEST_F(RecordingFile, APackageHoldsTheRecordingAndItsImagesAtTheTopLevel)
{
    fresh();
    manager().startRecording();
    at(0.5);
    TestPlainAction* plain = new TestPlainAction("pictures");
    // One opaque and one translucent picture of different sizes. Dictionaries are written in key
    // order, so first becomes 00000001.tif and second 00000002.tif.
    plain->values().setValueForKey(L"first", new qoImageValue(picture(6, 4, 3, false).get()));
    plain->values().setValueForKey(L"second", new qoImageValue(picture(5, 7, 11, true).get()));
    manager().addAction(plain, true);
    at(1), manager().stopRecording();

    // The mixed case shows that the ending is recognised in whatever letter case it has.
    const std::string path = m_folder.file("session.Zip");
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(path))) << qoActionIO::instance()->lastError().asUTF8();
    // Names without a folder part show that the entries lie at the top level and that no path of
    // the temporary folder got in.
    EXPECT_EQ(archiveEntries(path), (std::vector<std::string>{"recording.xml", "00000001.tif", "00000002.tif"}));
    std::string listing;
    EXPECT_EQ(runProgram({"unzip", "-l", path}, &listing), 0);
    ASSERT_EQ(mkdir(m_folder.file("out").c_str(), 0700), 0);
    // Unpacked with the system tool, so the checks of the XML and the images do not lean on the
    // program's own unpacking.
    ASSERT_EQ(runProgram({"unzip", "-qq", path, "-d", m_folder.file("out")}), 0);
    EXPECT_EQ(runProgram({"xmllint", "--noout", m_folder.file("out/recording.xml")}), 0);
    EXPECT_EQ(runProgram({"tiffinfo", m_folder.file("out/00000001.tif")}), 0);
    EXPECT_EQ(runProgram({"tiffinfo", m_folder.file("out/00000002.tif")}), 0);
    EXPECT_EQ(entryCount(temporaries()), 0);

    const std::vector<qoAction*> saved = takeRecorded();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path))) << qoActionIO::instance()->lastError().asUTF8();
    expectSameRecording(saved, manager().getActions()); // the images byte for byte
    destroyAll(saved);
    EXPECT_EQ(entryCount(temporaries()), 0);
}

TEST_F(RecordingFile, SavingOverAnArchiveLeavesOnlyTheNewEntries)
{
    writeText(m_folder.file("stale.txt"), "old");
    // Named like an attachment but with a number the new recording does not use, so updating the
    // old archive in place would leave it behind.
    writeText(m_folder.file("00000003.tif"), "old");
    const std::string path = m_folder.file("session.zip");
    // With -j zip stores the bare names, as a package has them.
    ASSERT_EQ(runProgram({"zip", "-jq", path, m_folder.file("stale.txt"), m_folder.file("00000003.tif")}), 0);
    recordSession(true);
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(path)));
    EXPECT_EQ(archiveEntries(path), (std::vector<std::string>{"recording.xml", "00000001.tif"}));
}

TEST_F(RecordingFile, OnlyXMLAndZipNamesAreRecordings)
{
    recordSession(false);
    for (const char* name : {"session.XML", "session.xMl"}) {
        EXPECT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file(name)))) << name;
        EXPECT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(m_folder.file(name)))) << name;
    }
    // The last ending decides: a name with .xml in the middle is refused just as one with no
    // ending is.
    for (const char* name : {"session.txt", "session", "session.xml.bak"}) {
        EXPECT_FALSE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file(name)))) << name;
        EXPECT_FALSE(qoActionIO::instance()->loadActionsFromFile(wide(m_folder.file(name)))) << name;
        // This is the message of the load, the later of the two calls.
        EXPECT_EQ(std::string(qoActionIO::instance()->lastError().asUTF8()), "a recording's name ends in .xml or .zip");
        struct stat info;
        EXPECT_NE(stat(m_folder.file(name).c_str(), &info), 0) << "nothing written";
    }
}

std::string recordingOf(const std::string& actions)
{
    // Wraps action elements in a complete recording lasting 4 s, the duration the tests below
    // expect when they use it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<recording version=\"1.2\">\n<duration>4</duration>\n"
           "<actions>\n" +
           actions + "\n</actions>\n</recording>\n";
}

std::string actionOf(const std::string& inside)
{
    // The start of 0.5 is the one seen in the expected summaries.
    return "<action><type>TestPersistentAction</type><start>0.5</start>" + inside + "</action>";
}

std::string eventOf(const std::string& inside)
{
    // The typeid is left to the caller, since the type name beside it does not choose the kind.
    return actionOf("<events><event><type>SimpleFloat</type>" + inside + "</event></events>");
}

std::string propertiesOf(const std::string& value)
{
    // Has no start element, so the action starts at 0.
    return "<action><type>TestPlainAction</type><properties>" + value + "</properties></action>";
}

std::string nestedArrays(int depth)
{
    // Opens all the arrays before closing them, so each lies inside the one before.
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml;
}

TEST_F(RecordingFile, EachReaderErrorFailsTheLoadAndKeepsTheRecordedList)
{
    // An image beside the recordings and one outside their folder, both readable.
    recordSession(true);
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(m_folder.file("source.xml"))));
    ASSERT_EQ(mkdir(m_folder.file("files").c_str(), 0700), 0);
    // Now the image lies one folder above files, where the bad recordings go. "../outside.tif"
    // therefore leads to a real, readable image, and the load has to fail because of the path and
    // not because the file is missing.
    ASSERT_EQ(rename(m_folder.file("00000001.tif").c_str(), m_folder.file("outside.tif").c_str()), 0);
    const std::string previous = m_folder.file("previous.xml");
    writeText(previous, recordingOf(actionOf("") + propertiesOf("<dict/>")));

    // 65564 is 65536 + 28, so cutting it to 16 bits would turn it into another code; the message
    // must show it whole. The number past 64 bits is reported as the greatest signed 64-bit value.
    // The 200 arrays inside a dict make 201 levels, one more than the limit.
    const struct
    {
        const char* name;
        std::string xml;
        // A part of the message is enough, as the reader may put a position around it.
        std::string message;
    } cases[] = {
        {"a wrong root", "<recordings/>", "expected recording element"},
        {"a dict inside a key", recordingOf(propertiesOf("<dict><key><dict/></key></dict>")),
         "can't have nested element in key element"},
        {"a second root element", recordingOf("") + "<recording/>", "Extra content at the end of the document"},
        {"a second dict in properties", recordingOf(propertiesOf("<dict/><dict/>")),
         "multiple dict elements not permitted"},
        {"an unknown action type", recordingOf("<action><type>NoSuchAction</type></action>"),
         "invalid action type: NoSuchAction"},
        {"an action without a type", recordingOf("<action><start>1</start></action>"),
         "missing or empty type element"},
        {"a missing typeid", recordingOf(eventOf("")), "missing or invalid typeid element"},
        {"a negative typeid", recordingOf(eventOf("<typeid>-3</typeid>")), "missing or invalid typeid element"},
        {"typeid 65564", recordingOf(eventOf("<typeid>65564</typeid>")), "invalid event typeid: 65564"},
        {"a typeid past 64 bits", recordingOf(eventOf("<typeid>99999999999999999999</typeid>")),
         "invalid event typeid: 9223372036854775807"},
        {"a kind not registered", recordingOf(eventOf("<typeid>28</typeid>")), "invalid event typeid: 28"},
        {"an unlisted element inside actions", recordingOf("<note/>"), "expected action element"},
        {"an unlisted element inside events", recordingOf(actionOf("<events><note/></events>")),
         "expected event element"},
        {"an action outside actions", "<recording><action/></recording>", "unexpected element: action"},
        {"an element inside start", recordingOf(actionOf("<start><b/></start>")), "unexpected element: b"},
        {"an image path with ../",
         recordingOf(propertiesOf("<dict><key>p</key><image path=\"../outside.tif\"/></dict>")),
         "can't open image file"},
        {"an absolute image path",
         recordingOf(propertiesOf("<dict><key>p</key><image path=\"" + m_folder.file("outside.tif") + "\"/></dict>")),
         "can't open image file"},
        {"nesting past the depth limit",
         recordingOf(propertiesOf("<dict><key>deep</key>" + nestedArrays(200) + "</dict>")),
         "values nested deeper than 200 levels"},
        {"a file cut short", recordingOf(actionOf("")).substr(0, 120), "line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, so a case that did damage the list cannot affect the next
        // one.
        ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(previous)));
        // The files say 4, so a load that took over the duration before failing would show.
        manager().setDuration(3);
        // The pointers are kept to prove that the very same action objects stay, not equal copies
        // made again.
        const std::vector<qoAction*> before = {manager().getActions().at(0), manager().getActions().at(1)};
        const std::string path = m_folder.file("files/bad.xml");
        writeText(path, c.xml);
        EXPECT_FALSE(qoActionIO::instance()->loadActionsFromFile(wide(path)));
        const std::string message = qoActionIO::instance()->lastError().asUTF8();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Asserted before at(0) and at(1) are asked for.
        ASSERT_EQ(manager().getActions().numItems(), 2);
        EXPECT_EQ(manager().getActions().at(0), before[0]);
        EXPECT_EQ(manager().getActions().at(1), before[1]);
        EXPECT_EQ(manager().duration(), 3);
    }
    // A file that is not there has its own message and does not reach the XML reader.
    EXPECT_FALSE(qoActionIO::instance()->loadActionsFromFile(wide(m_folder.file("missing.xml"))));
    EXPECT_EQ(std::string(qoActionIO::instance()->lastError().asUTF8()), "can't read the recording file");
}

TEST_F(RecordingFile, TheReaderSkipsWhatItDoesNotKnowWhereTheFormatAllowsIt)
{
    const struct
    {
        const char* name;
        std::string xml;
        // Texts as summary() makes them. A plain action without a label shows two spaces before
        // the time, and an event of code 22 without properties is type 0, so it reads as down.
        std::vector<std::string> expected;
        // 0 where the file has no duration element.
        float duration;
    } cases[] = {
        {"a recording without actions empties the list and takes its duration", "<recording><duration>7.5</duration></recording>",
         {}, 7.5f},
        {"an action without start starts at 0", recordingOf("<action><type>TestPlainAction</type></action>"),
         {"TestPlainAction  @0.000"}, 4},
        {"unlisted elements inside recording, action and event go with their content",
         "<recording><note><action/><dict/></note><actions>" +
             eventOf("<typeid>22</typeid><extra><dict><key>x</key></dict></extra>") +
             "</actions><more/></recording>",
         {"TestPersistentAction @0.500 [down]"}, 0},
        {"an event without properties keeps its defaults", recordingOf(eventOf("<typeid>1</typeid>")),
         {"TestPersistentAction @0.500 [Scroll@0.000]"}, 4},
        {"names in other letter cases", "<RECORDING><Actions><ACTION><Type> TestPlainAction </Type><START>2</START>"
                                        "</ACTION></Actions></RECORDING>",
         {"TestPlainAction  @2.000"}, 0},
        {"the event's type name is not used", recordingOf(eventOf("<type>Crop</type><typeid>22</typeid>")),
         {"TestPersistentAction @0.500 [down]"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the list and sets the duration to 2.5 first, so an empty list or a duration of 0
        // afterwards must come from the load.
        recordSession(false);
        const std::string path = m_folder.file("odd.xml");
        writeText(path, c.xml);
        ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path)))
            << qoActionIO::instance()->lastError().asUTF8();
        EXPECT_EQ(recorded(), c.expected);
        EXPECT_EQ(manager().duration(), c.duration);
    }
}

TEST_F(RecordingFile, TheCanvasARecordingStartedOnGoesWithIt)
{
    recordSession(false);
    // Set after recording, as starting the next recording might take the size anew; saving writes
    // what the manager holds.
    manager().setCanvasSize(1440, 810);
    const std::string path = m_folder.file("sized.xml");
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(path))) << qoActionIO::instance()->lastError().asUTF8();
    EXPECT_NE(readText(path).find("<canvasWidth>1440</canvasWidth>"), std::string::npos);
    // Cleared so that the size found after loading can only come from the file.
    manager().setCanvasSize(0, 0);
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path)));
    EXPECT_EQ(manager().canvasWidth(), 1440);
    EXPECT_EQ(manager().canvasHeight(), 810);

    // A side counts only if the whole text, apart from outer spaces, is one to nine digits: "64x0"
    // is not read as 64, and even a plus sign is refused. Each side is judged alone, so a width of
    // ten digits gives 0 while the height stays 480.
    const struct
    {
        const char* name;
        const char* sides;
        int width, height;
    } cases[] = {
        {"both sides", "<canvasWidth> 640 </canvasWidth><canvasHeight>480</canvasHeight>", 640, 480},
        {"none, as older recordings", "", 0, 0},
        {"not a whole number", "<canvasWidth>64x0</canvasWidth><canvasHeight>4.5</canvasHeight>", 0, 0},
        {"a sign", "<canvasWidth>-640</canvasWidth><canvasHeight>+480</canvasHeight>", 0, 0},
        {"more than nine digits", "<canvasWidth>1234567890</canvasWidth><canvasHeight>480</canvasHeight>", 0, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither 0 nor a size from the table, so an absent or refused side has to be reset by the
        // load.
        manager().setCanvasSize(7, 7);
        writeText(path, std::string("<recording><duration>1</duration>") + c.sides + "<actions/></recording>");
        ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(path)))
            << qoActionIO::instance()->lastError().asUTF8();
        EXPECT_EQ(manager().canvasWidth(), c.width);
        EXPECT_EQ(manager().canvasHeight(), c.height);
    }
}

// A value of a class the file format has no element for.
struct Foreign : qoValue
{
    // Having a text is not enough to be written: the writer goes by the value's class and fails
    // for this one.
    qoString::IString stringValue() const override { return L"foreign"; }
};

TEST_F(RecordingFile, ASaveThatFailsAnywhereLeavesThePreviousFile)
{
    const struct
    {
        const char* name;
        const char* file;
        // Changes the action so that writing it fails; the folder cases leave it as it is and fail
        // on the path.
        std::function<void(TestPlainAction&)> spoil;
        const char* message;
    } cases[] = {
        {"a value of another class", "session.xml",
         [](TestPlainAction& a) { a.values().setValueForKey(L"odd", new Foreign); },
         "can't write the properties of a TestPlainAction action"},
        {"an image that cannot be saved", "session.xml",
         [](TestPlainAction& a) {
             // A picture with one channel instead of four, which the attachment writer cannot
             // save.
             a.values().setValueForKey(
                 L"mask", new qoImageValue(qo::Reference<ilVQMemoryImg>(
                              new ilVQMemoryImg(ilSize(4, 4, 1, 1), ilUChar, ilInterleaved)).get()));
         },
         "can't write the properties of a TestPlainAction action"},
        {"the same in a package", "session.zip",
         [](TestPlainAction& a) { a.values().setValueForKey(L"odd", new Foreign); },
         "can't write the properties of a TestPlainAction action"},
        {"a folder that does not exist", "nowhere/session.xml", [](TestPlainAction&) {}, "can't write"},
        {"a package in a folder that does not exist", "nowhere/session.zip", [](TestPlainAction&) {},
         "can't write"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the count at the end sees nothing of the cases before.
        const std::string folder = m_folder.file("case" + std::to_string(++number));
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string path = folder + "/" + c.file;
        // A slash in the name stands for the folder nowhere, which is never made, so there is no
        // previous file to keep.
        const bool exists = std::string(c.file).find('/') == std::string::npos;
        if (exists)
            writeText(path, "the previous recording");
        recordSession(false);
        TestPlainAction* action = new TestPlainAction("spoilt");
        c.spoil(*action);
        // Replaces the session just recorded with the spoilt action alone.
        load({action}, 1);

        EXPECT_FALSE(qoActionIO::instance()->saveActionsToFile(wide(path)));
        const std::string message = qoActionIO::instance()->lastError().asUTF8();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        if (exists) {
            // The old text must be there in full, so a save may not open the target for writing
            // until all else has succeeded.
            EXPECT_EQ(readText(path), "the previous recording");
        }
        // Either the previous file is alone in the folder or the folder is still empty.
        EXPECT_EQ(entryCount(folder), exists ? 1 : 0) << "no attachment or partial file beside it";
        EXPECT_EQ(entryCount(temporaries()), 0);
    }
}

} // namespace
