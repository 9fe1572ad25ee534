/*
 * Stores custom marker colours as XML and reads them back, with the registry from
 * sTavixPresetMap() as the source and the target. Tests fill the registry through custom() or
 * load(), call store() and compare the file's text or the records. A file that is missing, cut
 * short or cannot be written must give false, without losing colours already read or the file
 * stored before.
 */
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "MarkerTestSupport.h"
#include "qoPersistentDataMap.h"
#include "qoTavixPreset.h"
#include "qoTavixPresetIO.h"

namespace {

// Each store() and load() makes a new qoTavixPresetIO for the test's folder, so nothing passes
// between them but the file and the registry.
class TavixPresetFile : public MarkerFolderTest
{
protected:
    qoTavixPresetIO io() const
    {
        qoTavixPresetIO io;
        io.ourSetLocation(folder());
        return io;
    }
    std::string path() const { return file("tavixPresets.xml"); }
    bool store() const { return io().write(*qoTavixPreset::sTavixPresetMap(), false, 0); }
    // Replaces the file, then reads it into the registry without emptying that first. A test that
    // loads several texts has to call clearMarkerRegistry() in between.
    bool load(const std::string& text)
    {
        writeFile(path(), text);
        return io().read(*qoTavixPreset::sTavixPresetMap());
    }
};

// sCreate also enters the record in the registry, which is why callers may drop the returned
// pointer and still find the colour in the stored file. Green, blue and alpha are fixed; only red
// varies.
qoTavixPreset* custom(const wchar_t* name, const wchar_t* base, unsigned char r, unsigned int id)
{
    qoTavixPreset* record = qoTavixPreset::sCreate(qoString::IString(name), qoString::IString(L"Custom"),
                                                   qoString::IString(base));
    record->Set(r, 128, 0, 255);
    record->SetCmdID(id);
    return record;
}

// Compared byte for byte with the stored file, so attribute order, the indent of two spaces and
// the final line break all count.
const char* const kTwoColours =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<tavixPresets version=\"1.2\">\n"
    "  <tavix name=\"Custom_001\" baseColorName=\"B02\" group=\"Custom\">\n"
    "    <color r=\"255\" g=\"128\" b=\"0\" a=\"255\"/>\n"
    "    <object cmdId=\"20031\" enable=\"true\"/>\n"
    "  </tavix>\n"
    "  <tavix name=\"Custom_003\" baseColorName=\"Y11\" group=\"Custom\">\n"
    "    <color r=\"10\" g=\"128\" b=\"0\" a=\"255\"/>\n"
    "    <object cmdId=\"20033\" enable=\"true\"/>\n"
    "  </tavix>\n"
    "</tavixPresets>\n";

} // namespace

// Custom_002 is disabled and Custom_004 has an empty base name, so both are left out. The other
// two are written with enable="true" though nothing here sets it: a new record starts enabled.
TEST_F(TavixPresetFile, OnlyEnabledColoursWithABaseAreWrittenAndXmllintReadsTheFile)
{
    custom(L"Custom_001", L"B02", 255, 20031);
    custom(L"Custom_002", L"R05", 40, 20032)->SetEnable(false);
    custom(L"Custom_003", L"Y11", 10, 20033);
    custom(L"Custom_004", L"", 90, 20034);
    ASSERT_TRUE(store());
    EXPECT_EQ(readFile(path()), kTwoColours);
    std::string out;
    // Exit status 0 means that xmllint found the XML well formed. Its messages go to out, which is
    // printed if the check fails.
    EXPECT_EQ(run("xmllint --noout " + path(), &out), 0) << out;
}

TEST_F(TavixPresetFile, ReadingAndWritingAgainGivesTheSameFile)
{
    ASSERT_TRUE(load(kTwoColours));
    qoTavixPreset* first = qoTavixPreset::sGet(qoString::IString(L"Custom_001"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColor(), PaintColor(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(first->GetName(), qoString::IString(L"Custom_001"));
    EXPECT_EQ(first->GetCmdID(), 20031u);
    ASSERT_TRUE(store());
    EXPECT_EQ(readFile(path()), kTwoColours);
}

// Missing data and odd data have different defaults. An object element without enable disables the
// colour, while no object element at all leaves it enabled. Channel values are clamped, so 300
// gives 1 and -4 gives 0, and text such as "x" reads as 0.
TEST_F(TavixPresetFile, TheReaderTakesWhatEachElementGives)
{
    struct Case {
        const char* name;
        const char* element;
        PaintColor colour;
        bool enabled;
        unsigned int id;
    };
    const Case cases[] = {
        {"object without enable is disabled", "<tavix name=\"C\"><color r=\"0\" g=\"0\" b=\"255\" a=\"255\"/>"
                                              "<object cmdId=\"7\"/></tavix>",
         PaintColor(0, 0, 1, 1), false, 7},
        {"no colour is transparent black, no object enabled with id 0", "<tavix name=\"C\"></tavix>",
         PaintColor(0, 0, 0, 0), true, 0},
        {"a byte above 255 is full, below 0 none", "<tavix name=\"C\"><color r=\"300\" g=\"-4\" b=\"x\" a=\"255\"/>"
                                                    "<object cmdId=\"2\" enable=\"yes\"/></tavix>",
         PaintColor(1, 0, 0, 1), true, 2},
        {"names in any letter case", "<TAVIX NAME=\"C\"><Color R=\"255\" G=\"0\" B=\"0\" A=\"0\"/>"
                                     "<OBJECT CMDID=\"9\" ENABLE=\"TRUE\"/></TAVIX>",
         PaintColor(1, 0, 0, 0), true, 9},
        {"a second element of one name replaces the first's values",
         "<tavix name=\"C\"><object cmdId=\"1\" enable=\"true\"/></tavix>"
         "<tavix name=\"C\"><color r=\"0\" g=\"255\" b=\"0\" a=\"255\"/><object cmdId=\"5\" enable=\"false\"/></tavix>",
         PaintColor(0, 1, 0, 1), false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the name C, so a record left from the case before would lend its values
        // to the next and hide a wrong default.
        clearMarkerRegistry();
        ASSERT_TRUE(load(std::string("<tavixPresets version=\"1.2\">") + c.element + "</tavixPresets>"));
        EXPECT_EQ(qoTavixPreset::sTavixPresetMap()->size(), 1);
        const qoTavixPreset* record = qoTavixPreset::sGet(qoString::IString(L"C"));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetColor(), c.colour);
        EXPECT_EQ(record->GetEnable(), c.enabled);
        EXPECT_EQ(record->GetCmdID(), c.id);
    }
}

TEST_F(TavixPresetFile, ADamagedFileReadsFalseAndKeepsTheColoursBeforeTheDamage)
{
    // Has to come before the load below, which creates the file.
    EXPECT_FALSE(io().read(*qoTavixPreset::sTavixPresetMap())) << "no file";
    // The cut falls 30 characters into the second element, inside the attribute name
    // baseColorName. Custom_001 is complete by then, while the start tag of Custom_003 never
    // closes.
    EXPECT_FALSE(load(std::string(kTwoColours).substr(0, std::string(kTwoColours).find("<tavix name=\"Custom_003\"") + 30)));
    EXPECT_TRUE(qoTavixPreset::sFind(qoString::IString(L"Custom_001")));
    EXPECT_FALSE(qoTavixPreset::sFind(qoString::IString(L"Custom_003")));
}

TEST_F(TavixPresetFile, AStoreThatFailsHalfWayKeepsThePreviousFile)
{
    custom(L"Custom_001", L"B02", 255, 20031);
    ASSERT_TRUE(store());
    const std::string previousFile = readFile(path());
    // With 198 more records the text grows far past the limit of 2000 bytes set below, while the
    // file with one record stays under it.
    for (int i = 2; i < 200; ++i) {
        qoString::IString name;
        name.format(L"Custom_%03d", i);
        custom(name.asWChar(), L"B02", 1, 20000 + i);
    }
    // A file size limit makes writes fail the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = store();
    // Limit and handler are put back before anything is checked, because they hold for the whole
    // process and would also hit later tests. That is why the result waits in written.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path()), previousFile);
    // /proc takes no new folders, not even from root, so this write fails when it opens its
    // target.
    qoTavixPresetIO nowhere;
    nowhere.ourSetLocation(qoOS::Filename(L"/proc/no-such-folder"));
    EXPECT_FALSE(nowhere.write(*qoTavixPreset::sTavixPresetMap(), false, 0));
}
