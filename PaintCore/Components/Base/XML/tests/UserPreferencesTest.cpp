/*
 * Checks how preference maps are saved to and loaded from an XML file, and how preferences are
 * created, reset and dumped in memory. The fixture tests either save through m_io and compare the
 * exact file text, or put text in the file, read it into a map and compare what describe() says of
 * an entry. Loading and creating depend on each other: a loaded value survives when code later
 * creates a preference of the same name and type, while the default is taken from the code. The
 * calls without a map argument and the reset handlers work on shared static state, so the order of
 * calls matters there.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "PreferencesTestSupport.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"

using qoString::IString;

namespace {

// Names the encoding explicitly, so that paths and generated names are taken as UTF-8 and not in
// the encoding of the locale.
IString wide(const std::string& s)
{
    return IString(s.c_str(), qoString::UTF8);
}

// The declaration that a saved file starts with. Expected texts are built on it, so a change of
// the written declaration has to be repeated here.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The helpers ask m_io for its path at each call, so they follow it when a test changes the file
// name or the folder.
class Preferences : public PreferenceFolderTest
{
protected:
    std::string filePath() const { return utf8(m_io.testPath().path); }
    std::string fileText() const { return readFile(filePath()); }
    void setFileText(const std::string& body) const { writeFile(filePath(), body); }

    // Every kind of preference, with values that show the formats.
    static void fillEveryType(qoPersistentDataMap& map)
    {
        *qoUserPreferenceBool::sCreateWithMap(L"a.bool", false, map) = true;
        *qoUserPreferenceColor::sCreateWithMap(L"b.color", PaintColor(0, 0, 0, 1), map) = PaintColor(1, 0.5f, 0, 1);
        *qoUserPreferenceDate::sCreateWithMap(L"c.date", qoTimeOfDay(2000, 1, 1), map) =
            qoTimeOfDay(2014, 5, 7, 13, 5, 9);
        *qoUserPreferenceFloat::sCreateWithMap(L"d.float", 1.5f, map) = 0.25f;
        *qoUserPreferenceInt::sCreateWithMap(L"e.int", 10, map) = -5;
        *qoUserPreferencePoint::sCreateWithMap(L"f.point", qoPoint(), map) = qoPoint{3, -4};
        *qoUserPreferenceRect::sCreateWithMap(L"g.rect", qoRect(), map) = qoRect{1, 2, 300, 400};
        *qoUserPreferenceString::sCreateWithMap(L"h.string", IString(), map) = L"a&b <#38;> \"q\" \u00e9";
        // This entry keeps its default, so the file shows 30 twice: a value equal to its default
        // is written as well.
        qoUserPreferenceUInt::sCreateWithMap(L"i.uint", 30u, map);
    }

    // The exact file expected for fillEveryType. The prefixes a. to i. rise in the order of
    // creation, so the expected order of the lines agrees with both the names and the order in
    // which the entries were made.
    static const std::string& everyTypeText()
    {
        // Floats have six decimals, and a date is year-month-day:hour:minute:second with leading
        // zeros. In the string, the characters & < > and the double quote become numeric
        // references, while # and ; stay, so the text <#38;> is stored as &#60;#38;&#62;. The e
        // with an accent is stored as its two UTF-8 bytes.
        static const std::string text = kHead +
            "<userPreferences version=\"1.1\">\n"
            "  <bool name=\"a.bool\" value=\"true\" default=\"false\"/>\n"
            "  <color name=\"b.color\" value=\"1.000000,0.500000,0.000000,1.000000\" "
            "default=\"0.000000,0.000000,0.000000,1.000000\"/>\n"
            "  <date name=\"c.date\" value=\"2014-05-07:13:05:09\" default=\"2000-01-01:00:00:00\"/>\n"
            "  <float name=\"d.float\" value=\"0.250000\" default=\"1.500000\"/>\n"
            "  <int name=\"e.int\" value=\"-5\" default=\"10\"/>\n"
            "  <point name=\"f.point\" value=\"3,-4\" default=\"0,0\"/>\n"
            "  <rect name=\"g.rect\" value=\"1,2,300,400\" default=\"0,0,0,0\"/>\n"
            "  <string name=\"h.string\" value=\"a&#38;b &#60;#38;&#62; &#34;q&#34; \xC3\xA9\" default=\"\"/>\n"
            "  <uint name=\"i.uint\" value=\"30\" default=\"30\"/>\n"
            "</userPreferences>\n";
        return text;
    }

};

} // namespace

// Follows the path through each way of setting it: the fixture's location, a new file name, a new
// folder, no location, and a folder that can't be created.
TEST_F(Preferences, LocationIsInTheUserDataFolder)
{
    EXPECT_EQ(filePath(), m_home.path() + "/Devuro/Prefs/userPreferences.xml");
    // The folder is there before this test has saved anything.
    EXPECT_EQ(m_home.listing(), "Devuro");

    // Changing the file name keeps the folder, and ourSetLocation below keeps the file name:
    // webLinks.xml moves from Devuro/Prefs straight into the home folder.
    m_io.testSetFilename(L"webLinks.xml");
    EXPECT_EQ(filePath(), m_home.path() + "/Devuro/Prefs/webLinks.xml");
    m_io.ourSetLocation(qoOS::Filename(wide(m_home.path())));
    EXPECT_EQ(filePath(), m_home.path() + "/webLinks.xml");

    qoPersistentDataMap map;
    // Without a location the path is the plain default file name, relative to the working
    // directory.
    qoUserPreferenceIO bare;
    EXPECT_EQ(utf8(bare.testPath().path), "userPreferences.xml");

    // A folder that cannot be made: the path is set all the same, writing fails.
    writeFile(m_home.file("plain"), "x");
    // XDG_DATA_HOME now names a regular file, so plain/App can't be created below it. The variable
    // has to change before setLocation, which builds the path from it.
    setenv("XDG_DATA_HOME", m_home.file("plain").c_str(), 1);
    qoUserPreferenceIO blocked;
    EXPECT_FALSE(blocked.setLocation(qoOS::Filename(IString(L"App"))));
    EXPECT_EQ(utf8(blocked.testPath().path), m_home.path() + "/plain/App/userPreferences.xml");
    EXPECT_FALSE(blocked.write(map, false, 0));
}

// Runs write, read and write again, first in the C locale and then with a decimal comma. If the
// locale reached the file, 0.25 would become 0,250000, and the comma would be taken for the one
// that separates the components of a colour.
TEST_F(Preferences, FileRoundTripOfEveryType)
{
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal-comma locale" : "C locale");
        std::unique_ptr<CommaLocale> locale;
        if (comma) {
            // Held by the pointer outside the if block, so that both writes and the read of this
            // pass run under the locale.
            locale.reset(new CommaLocale());
            // Stops the test if the locale didn't take effect, because the second pass would then
            // repeat the first and prove nothing.
            ASSERT_TRUE(locale->active());
        }
        {
            qoPersistentDataMap map;
            fillEveryType(map);
            ASSERT_TRUE(m_io.write(map, false, 0));
            EXPECT_EQ(fileText(), everyTypeText());
        }
        // Nothing is created in this map beforehand, so types, values and defaults come from the
        // file alone.
        qoPersistentDataMap read;
        ASSERT_TRUE(m_io.read(read));
        // describe() gives the type, the value, a slash and the default. The string below ends in
        // the slash because its default is empty.
        EXPECT_EQ(describe(read, "b.color"), "color 1.000000,0.500000,0.000000,1.000000/"
                                             "0.000000,0.000000,0.000000,1.000000");
        EXPECT_EQ(describe(read, "d.float"), "float 0.250000/1.500000");
        EXPECT_EQ(describe(read, "h.string"), "string a&b <#38;> \"q\" \xC3\xA9/");
        ASSERT_TRUE(m_io.write(read, false, 0));
        EXPECT_EQ(fileText(), everyTypeText()) << "what is read is written back unchanged";
    }
}

TEST_F(Preferences, ReadingElements)
{
    // The body is a single element, and expected is "type value/default", or "absent" when the map
    // holds no entry of that name.
    struct Case { const char* name; std::string body; const char* pref; std::string expected; };
    // What becomes of bad text depends on the type. An int is kept with 0 for "lots", but a point
    // or colour is dropped if either its value or its default lacks numbers. A rect fills up with
    // zeros, so "5,6" gives 5,6,0,0, yet "wide" drops it. A date default overwrites the value's
    // fields from the left: "2020-02" over 2014-05-07:13:05:09 gives 2020-02-07:13:05:09. In the
    // string case the parser resolves each &#38; once, so "a&#38;#38;" becomes "a&#38;" and isn't
    // decoded a second time.
    const Case cases[] = {
        {"element names ignore letter case", "<BOOL name='x' value='TRUE' default='no'/>", "x", "bool true/false"},
        {"malformed numbers read as zero", "<int name='x' value='lots' default='7'/>", "x", "int 0/7"},
        {"uint", "<uint name='x' value='4000000000' default='1'/>", "x", "uint 4000000000/1"},
        {"float with exponent", "<float name='x' value='1e-3' default=''/>", "x", "float 0.001000/0.000000"},
        {"colour components snap to 0 and 1",
         "<color name='x' value='0.99995,0.00005,0.5,1' default='1,0.5,0,1'/>", "x",
         "color 1.000000,0.000000,0.500000,1.000000/1.000000,0.500000,0.000000,1.000000"},
        {"a colour of one number is skipped", "<color name='x' value='0.5' default='1,1,1,1'/>", "x", "absent"},
        {"a colour of three numbers is skipped", "<color name='x' value='1,0.5,0' default='1,1,1,1'/>", "x",
         "absent"},
        {"an empty colour is skipped", "<color name='x' value='' default='1,1,1,1'/>", "x", "absent"},
        {"an empty colour default is skipped", "<color name='x' value='1,1,1,1' default=''/>", "x", "absent"},
        {"a point of one number is skipped", "<point name='x' value='3' default='0,0'/>", "x", "absent"},
        {"an empty point is skipped", "<point name='x' value='' default='0,0'/>", "x", "absent"},
        {"an empty point default is skipped", "<point name='x' value='3,4' default=''/>", "x", "absent"},
        {"date default starts from the value's fields",
         "<date name='x' value='2014-05-07:13:05:09' default='2020-02'/>", "x",
         "date 2014-05-07:13:05:09/2020-02-07:13:05:09"},
        {"empty rect texts count as read", "<rect name='x' value='' default='5,6'/>", "x", "rect 0,0,0,0/5,6,0,0"},
        {"strings keep every #38;", "<string name='x' value='#38;a&#38;#38;' default='&amp;'/>", "x",
         "string #38;a&#38;/&"},
        {"a missing attribute reads as empty", "<string name='x' default='d'/>", "x", "string /d"},
        {"unknown elements are ignored", "<widget name='x' value='1' default='1'/>", "x", "absent"},
        {"a malformed point is skipped", "<point name='x' value='word' default='0,0'/>", "x", "absent"},
        {"a malformed rect is skipped", "<rect name='x' value='1,2' default='wide'/>", "x", "absent"},
        {"a malformed date is skipped", "<date name='x' value='soon' default='2000-01-01:00:00:00'/>", "x",
         "absent"},
        {"a malformed colour is skipped", "<color name='x' value='red' default='1,1,1,1'/>", "x", "absent"},
    };
    // An older version number, or a lower-case root with no version, must give the same results as
    // the current root.
    for (const char* root : {"<userPreferences version=\"1.1\">", "<userPreferences version=\"1.0\">",
                             "<userpreferences>"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", root " << root);
            // Takes the 15 letters after the "<" as the name of the end tag, in the letter case of
            // this root, since XML requires both tags to match exactly. A root name of another
            // length needs another count.
            setFileText(kHead + root + "\n" + c.body + "\n<int name='z.after' value='3' default='4'/>\n</" +
                        std::string(root).substr(1, 15) + ">\n");
            qoPersistentDataMap map;
            // Holds for the absent cases too: a skipped element doesn't make read() fail.
            EXPECT_TRUE(m_io.read(map));
            EXPECT_EQ(describe(map, c.pref), c.expected);
            EXPECT_EQ(describe(map, "z.after"), "int 3/4") << "what follows is read";
        }
    }
}

// A damaged file costs only the damaged entries: everything else is loaded, and
// the next save writes it all back.
TEST_F(Preferences, DamagedFileKeepsEveryOtherSetting)
{
    // readsWhole is the result expected from read(). It is false for text that breaks off and true
    // when one entry is merely skipped.
    struct Case { const char* name; std::string text; bool readsWhole; std::string stored; };
    const std::string start = kHead + "<userPreferences version=\"1.1\">\n"
                                      "  <int name=\"a\" value=\"1\" default=\"0\"/>\n";
    const Case cases[] = {
        {"cut off inside an element", start + "  <bool name=\"b\" value=\"true\" default=\"false\"/>\n  <int na",
         false, "a b"},
        {"malformed point among others",
         start + "  <point name=\"p\" value=\"here\" default=\"0,0\"/>\n"
                 "  <bool name=\"b\" value=\"true\" default=\"false\"/>\n</userPreferences>\n",
         true, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFileText(c.text);
        qoPersistentDataMap map;
        // Capturing has to start before read(), which prints a message for the file that breaks
        // off. A skipped point prints nothing, so readsWhole also tells whether silence is
        // expected.
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_io.read(map), c.readsWhole);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.empty(), c.readsWhole) << printed;
        // In the first case a and b stand before the break, so entries already read stay in the
        // map although read() returns false.
        EXPECT_EQ(describe(map, "a"), "int 1/0");
        EXPECT_EQ(describe(map, "b"), "bool true/false");

        // The code then creates its settings; the values from the file survive.
        EXPECT_EQ(*qoUserPreferenceInt::sCreateWithMap(L"a", 5, map), 1);
        *qoUserPreferenceInt::sCreateWithMap(L"c", 9, map) = 2;
        ASSERT_TRUE(m_io.write(map, false, 0));
        // Both cases end in the same file. The entry a keeps its value 1 but gets the code's
        // default 5 in place of 0, and b goes back unchanged although no code created it here. The
        // malformed point is gone, because it didn't enter the map.
        EXPECT_EQ(fileText(), kHead + "<userPreferences version=\"1.1\">\n"
                                      "  <int name=\"a\" value=\"1\" default=\"5\"/>\n"
                                      "  <bool name=\"b\" value=\"true\" default=\"false\"/>\n"
                                      "  <int name=\"c\" value=\"2\" default=\"9\"/>\n"
                                      "</userPreferences>\n");
    }
}

// On a first run there is no file yet: that is quiet, and the code's defaults stay.
TEST_F(Preferences, FirstRunWithoutAFileIsQuiet)
{
    // The map holds an entry before read() is called, to show that a failed read neither clears
    // the map nor resets the value 4 to its default 3.
    qoPersistentDataMap map;
    *qoUserPreferenceInt::sCreateWithMap(L"kept", 3, map) = 4;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool read = m_io.read(map);
    // Both captures end before the first expectation, since a failure message printed meanwhile
    // would be swallowed by them.
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(read);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(describe(map, "kept"), "int 4/3");
}

// A save that runs out of disk space reports it and leaves the previous file whole.
TEST_F(Preferences, FailedSaveKeepsThePreviousFile)
{
    // The first save gives the file that has to survive; the second one, with far more entries, is
    // made to fail.
    qoPersistentDataMap map;
    fillEveryType(map);
    ASSERT_TRUE(m_io.write(map, false, 0));
    // Each of these lines takes more than 40 bytes, so 500 of them exceed 20000 bytes and run well
    // past the limit of 4096 set below.
    for (int i = 0; i < 500; ++i)
        qoUserPreferenceInt::sCreateWithMap(wide("z.filler." + std::to_string(i)), i, map);

    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. While it is
    // ignored, the write call fails with an error instead, as it would on a full disk.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Lowers the soft limit and leaves the hard one alone, so that the process may raise the soft
    // limit again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = m_io.write(map, false, 0);
    // Limit and handler apply to the whole process, so both are put back before the expectations,
    // which may print, and before later tests write files.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(fileText(), everyTypeText());
    EXPECT_EQ(m_home.listing("Devuro/Prefs"), "userPreferences.xml") << "no temporary file is left";
}

// The second argument of write() turns the group filter on and the third names the group. With
// false the group number has no effect: the last save passes 0 and still writes the entry of group
// 1.
TEST_F(Preferences, WritingOneGroup)
{
    qoPersistentDataMap map;
    qoUserPreferenceBool::sCreateWithMap(L"local", true, map);
    qoUserPreferenceInt::sCreateWithMap(L"shared", 4, map);
    // The entry named local stays in the group it was created with, which isn't 1, so the first
    // save leaves it out.
    map[L"shared"]->setGroup(1);
    map[L"empty"] = nullptr; // entries without an object are skipped

    ASSERT_TRUE(m_io.write(map, true, 1));
    EXPECT_EQ(fileText(), kHead + "<userPreferences version=\"1.1\">\n"
                                  "  <int name=\"shared\" value=\"4\" default=\"4\"/>\n"
                                  "</userPreferences>\n");
    // No entry belongs to group 2. The save still succeeds and replaces the file with an empty
    // root element, so what the file held before is lost.
    ASSERT_TRUE(m_io.write(map, true, 2));
    EXPECT_EQ(fileText(), kHead + "<userPreferences version=\"1.1\"/>\n");
    ASSERT_TRUE(m_io.write(map, false, 0));
    EXPECT_EQ(fileText(), kHead + "<userPreferences version=\"1.1\">\n"
                                  "  <bool name=\"local\" value=\"true\" default=\"true\"/>\n"
                                  "  <int name=\"shared\" value=\"4\" default=\"4\"/>\n"
                                  "</userPreferences>\n");
}

// Values from the file survive the code's creation; defaults always come from the code.
TEST_F(Preferences, CreateAndReset)
{
    setFileText(kHead + "<userPreferences version=\"1.1\">\n"
                        "  <int name=\"test.create.int\" value=\"50\" default=\"10\"/>\n"
                        "</userPreferences>\n");
    // sCreate and sGet look in this map, so the file has to be read into it before the first
    // sCreate for the value 50 to be found.
    qoPersistentDataMap& map = qoUserPreference::sPreferenceMap();
    ASSERT_TRUE(m_io.read(map));

    // Returns a pointer to the live value. The file's 50 stays, its default 10 gives way to the 30
    // passed here, and the entry is put in group 1.
    int32_t* value = qoUserPreferenceInt::sCreate(L"test.create.int", 30, 1);
    EXPECT_EQ(*value, 50);
    EXPECT_EQ(describe(map, "test.create.int"), "int 50/30");
    EXPECT_EQ(map[L"test.create.int"]->group(), 1u);
    // Creating the preference again, or getting it by name, gives the same pointer, so separate
    // pieces of code share one value.
    EXPECT_EQ(qoUserPreferenceInt::sCreate(L"test.create.int", 30, 1), value) << "same live value";
    EXPECT_EQ(qoUserPreferenceInt::sGet(L"test.create.int"), value);
    // Puts the code's default 30 into the live value, not the file's 10, and the pointer obtained
    // earlier sees the change.
    qoUserPreference::reset(L"test.create.int");
    EXPECT_EQ(*value, 30);
    qoUserPreference::reset(L"test.create.nothing"); // nothing happens

    // Another type under the same name: a fresh preference; the old value stays usable.
    float* other = qoUserPreferenceFloat::sCreate(L"test.create.int", 0.5f);
    // The stored int doesn't match the type float, so nothing carries over: the value is the new
    // default 0.5, not 30.
    EXPECT_EQ(*other, 0.5f);
    EXPECT_EQ(describe(map, "test.create.int"), "float 0.500000/0.500000");
    // The replaced entry was in group 1. The new one was created without a group argument and is
    // in group 0.
    EXPECT_EQ(map[L"test.create.int"]->group(), 0u);
    *value = 77;
    // This pointer leads to the int whose place in the map the float has taken. Code that created
    // it earlier may still hold it, so the replaced value has to stay in memory.
    EXPECT_EQ(*value, 77);

    // sGet makes what is missing with a zero value.
    EXPECT_FALSE(*qoUserPreferenceBool::sGet(L"test.get.bool"));
    EXPECT_TRUE(qoUserPreferenceString::sGet(L"test.get.string")->isEmpty());
    EXPECT_EQ(*qoUserPreferenceInt::sGet(L"test.get.int"), 0);
    // The call to sGet has put an entry into the map, so the preference would be saved from now
    // on.
    EXPECT_EQ(describe(map, "test.get.int"), "int 0/0");

    // These components are exact in binary, so the comparison after the reset can demand equality.
    PaintColor* color = qoUserPreferenceColor::sCreate(L"test.create.color", PaintColor(0.25f, 0.5f, 0.75f, 1));
    *color = PaintColor(1, 1, 1, 1);
    qoUserPreference::reset(L"test.create.color");
    EXPECT_EQ(*color, PaintColor(0.25f, 0.5f, 0.75f, 1));
    // A name not yet in the map gives the passed default as the value, checked here for the
    // remaining types.
    EXPECT_EQ(*qoUserPreferencePoint::sCreate(L"test.create.point", qoPoint{2, 3}), (qoPoint{2, 3}));
    EXPECT_EQ(*qoUserPreferenceUInt::sCreate(L"test.create.uint", 8u, 1), 8u);
    EXPECT_EQ(qoUserPreferenceDate::sCreate(L"test.create.date", qoTimeOfDay(2001, 2, 3), 0)->year(), 2001);
    EXPECT_EQ(*qoUserPreferenceString::sCreate(L"test.create.string", L"s", 0), IString(L"s"));
    EXPECT_TRUE(*qoUserPreferenceBool::sCreate(L"test.create.bool", true, 0));
}

namespace {

// Handlers share one log, so the order of calls across them can be compared as one string: handler
// a writes "a5 " for a reset of type 5 and "uia " for its UI update.
struct CountingHandler : qoPreferenceResetEventHandler
{
    // Not owned: the string has to outlive the handlers that write to it.
    std::string* log;
    char tag;
    std::function<void()> onReset;

    CountingHandler(std::string* l, char t) : log(l), tag(t) {}
    // The log entry is made before the hook runs, so whatever the hook sets off is logged after
    // it.
    void OnToResetData(qoPersistentData::PrefResetType type) override
    {
        *log += std::string(1, tag) + std::to_string(unsigned(type)) + " ";
        // Calling an empty std::function throws, and handlers without a hook leave it empty.
        if (onReset)
            onReset();
    }
    void OnToUpdateUI(qoPersistentData::PrefResetType) override { *log += std::string("ui") + tag + " "; }
};

} // namespace

// Registrations outlast a call to reset(), so the test revokes its handlers and ends by checking
// that a reset reaches none.
TEST(PreferenceReset, HandlersInRegistrationOrder)
{
    std::string log;
    CountingHandler a(&log, 'a'), b(&log, 'b'), late(&log, 'l');
    a.onReset = [&] {
        // Runs in the middle of a reset. The new handler still gets its turn in that same reset,
        // after those registered before it, and in the UI round.
        qoPersistentData::registerResetHandler(&late);
        a.onReset = nullptr;
    };
    qoPersistentData::registerResetHandler(&a);
    // Accepted without effect: the log below has no trace of it, and the handlers after it are
    // called.
    qoPersistentData::registerResetHandler(nullptr);
    qoPersistentData::registerResetHandler(&b);
    // A second registration isn't merged with the first, so b is called twice in each round.
    qoPersistentData::registerResetHandler(&b);

    // The UI round starts after the last data reset, so a handler that redraws finds the data of
    // the others already reset. The second argument asks for that round; with false, as below, it
    // is left out. The type number reaches the handlers unchanged.
    qoPersistentData::reset(qoPersistentData::PrefResetType(5), true);
    EXPECT_EQ(log, "a5 b5 b5 l5 uia uib uib uil ");

    log.clear();
    // Removes one registration of the two, which is why b2 still appears once in the next log.
    qoPersistentData::revokeResetHandler(&b);
    qoPersistentData::revokeResetHandler(&late);
    qoPersistentData::reset(qoPersistentData::PrefResetType(2), false);
    EXPECT_EQ(log, "a2 b2 ");

    // The handlers are local variables and the list refers to them by pointer, so they have to be
    // revoked before the test ends.
    qoPersistentData::revokeResetHandler(&a);
    qoPersistentData::revokeResetHandler(&b);
    qoPersistentData::revokeResetHandler(&b); // absent: nothing happens
    log.clear();
    qoPersistentData::reset(qoPersistentData::PrefResetType(1), true);
    EXPECT_EQ(log, "");
}

TEST(PreferenceDump, OneLinePerEntry)
{
    qoPersistentDataMap map;
    qoUserPreferenceInt::sCreateWithMap(L"count", 3, map);
    // An entry without an object has to be printed as NULL and not dereferenced.
    map[L"hole"] = nullptr;
    // The output is disabled until setEnabled(true), so the first dump must print nothing.
    qoDebugTools::qoDebugOutput output("test", "stdout");
    testing::internal::CaptureStdout();
    qoUserPreference::sDump(map, output);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "silent while disabled";

    output.setEnabled(true);
    testing::internal::CaptureStdout();
    qoUserPreference::sDump(map, output);
    const std::string text = testing::internal::GetCapturedStdout();
    // Looks for pieces of the text, so the layout of the heading may change, but each entry has to
    // end its line right after the value.
    EXPECT_NE(text.find("User Preferences"), std::string::npos) << text;
    EXPECT_NE(text.find("count (int) = 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hole = NULL\n"), std::string::npos) << text;
}
