// The hotkeys file: what is stored (only changed main keys), the exact text,
// reading back in any letter case and version, damaged and hostile files
// through the preferences (a clear message, the bindings read before the
// damage, a moved-aside copy), and seeded mutations of valid files.

#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzDriver.h"
#include "ShellTestSupport.h"
#include "TpHotkeyHandler.h"
#include "TpHotkeysIO.h"
#include "TpPreferences.h"

namespace {

// The Ctrl modifier bit of Qt, combined with a key code by OR. Ctrl with Y is 0x04000000 | 0x59,
// which is 67108953 in the decimal form the file uses.
constexpr int kCtrl = 0x04000000;
const char* const kFile = "config/Brenvik/Inkmoor/8.0/Zarin/customizedHotkeys.xml";
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The key is a long long so that rows can write values that no key code can hold, such as
// 99999999999, and see them refused by the reader.
std::string command(int id, long long key)
{
    return "  <command cmdId=\"" + std::to_string(id) + "\" key=\"" + std::to_string(key) + "\"/>\n";
}

// Builds the complete text, down to indentation and line ends. The tests compare whole files with
// it, so a change in the writer's layout must be made here as well.
std::string hotkeysFile(const std::string& commands)
{
    return kHeader + "<hotkeys version=\"1.0\">\n" + commands + "</hotkeys>\n";
}

class ShellHotkeysFile : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        std::filesystem::create_directories(prefFolder());
        // The handler is shared through makeMeTheOne(), so bindings changed by an earlier test
        // would still be there. Each test starts from the defaults.
        handler().resetHotkeysToDefault();
    }

    static TpHotkeyHandler& handler() { return *TpHotkeyHandler::makeMeTheOne(); }
    static int keyOf(int id) { return handler().getCommandHotkey(TpCommandID(id)); }

    TpPreferences m_preferences;
};

TEST_F(ShellHotkeysFile, OnlyChangedMainKeysAreStored)
{
    handler().updateHotkey(kCmdUndo, kCtrl | 0x59, false);
    m_preferences.storeHotkeysPreferences();
    EXPECT_EQ(readFile(kFile), hotkeysFile(command(532, kCtrl | 0x59)));
    // Needs xmllint on the machine running the tests. An exit status of 0 means that an
    // independent parser finds the file well formed.
    EXPECT_EQ(std::system(("xmllint --noout '" + path(kFile) + "'").c_str()), 0);

    handler().resetHotkeysToDefault();
    // Four updates follow, of which three reach the file. Copy is set to the key it already has by
    // default, so it does not count as changed.
    handler().updateHotkey(TpCommandID(2022), 0, false);    // cleared
    handler().updateHotkey(kCmdEnter, 0x4A, false);         // Enter stays second
    handler().updateHotkey(TpCommandID(504), 0x4B, false);  // a command without a default
    handler().updateHotkey(kCmdCopy, kCtrl | 0x43, false);  // back to its default
    m_preferences.storeHotkeysPreferences();
    EXPECT_EQ(readFile(kFile), hotkeysFile(command(504, 0x4B) + command(2022, 0) + command(9004, 0x4A)))
        << "ascending commands, second keys never";

    // The bindings are put back first, so whatever differs from the defaults afterwards must have
    // come from the file.
    handler().resetHotkeysToDefault();
    m_preferences.loadHotkeysPreferences();
    EXPECT_EQ(keyOf(2022), 0) << "a cleared binding reads back as no key";
    EXPECT_EQ(handler().commandOf(0x57), kCmdNone) << "W is free";
    // The file holds only 0x4A for Enter. The second key, 0x01000005, comes from the defaults and
    // must survive a load that replaces the main key.
    EXPECT_EQ(handler().getCommandHotkeys(kCmdEnter), (TpHotkeyHandler::KeyList{0x4A, 0x01000005}));
    EXPECT_EQ(handler().commandOf(0x4B), TpCommandID(504));
    EXPECT_EQ(keyOf(532), kCtrl | 0x5A) << "loading starts from the defaults";
}

TEST_F(ShellHotkeysFile, AnyLetterCaseAndVersionReads)
{
    // Mixes the case of element names, uses another version number, and adds an unknown attribute
    // and a child element. None of these may stop the two commands from being read.
    writeFile(kFile, "<?xml version=\"1.0\"?>\n<HotKeys version=\"7.3\">\n"
                     "  <COMMAND cmdId=\"532\" key=\"67108953\"/>\n"
                     "  <Command cmdId=\"604\" key=\"75\" extra=\"x\"><note/></Command>\n"
                     "  <other cmdId=\"605\" key=\"76\"/>\n"
                     "</HotKeys>\n");
    TpHotkeysIO io;
    // Only the folder is set here. The read without a path below finds customizedHotkeys.xml in it
    // by itself.
    io.ourSetLocation(qoOS::Filename(wide("config/Brenvik/Inkmoor/8.0/Zarin")));
    LogCapture log;
    EXPECT_TRUE(io.read(handler()));
    EXPECT_EQ(keyOf(532), kCtrl | 0x59);
    EXPECT_EQ(keyOf(604), 0x4B);
    EXPECT_EQ(keyOf(605), 0x45) << "other elements are not bindings";
    // Checks the lookup from key to command. It is a separate direction from keyOf(), and both
    // have to agree after a read.
    EXPECT_EQ(handler().commandOf(kCtrl | 0x59), kCmdUndo) << "the key map follows the file";
    EXPECT_TRUE(log.lines.empty());

    EXPECT_FALSE(io.read(handler(), qoString::IString())) << "no path";
    EXPECT_FALSE(io.read(handler(), wide("nowhere.xml"))) << "no file";
    // The generic map overloads answer false. Hotkeys are read and written only through the
    // overloads that take the handler.
    qoPersistentDataMap map;
    EXPECT_FALSE(io.read(map));
    EXPECT_FALSE(io.write(map, false, 0));
}

TEST_F(ShellHotkeysFile, WritesThatCannotHappen)
{
    TpHotkeysIO io;
    EXPECT_FALSE(io.write(handler(), qoString::IString()));
    EXPECT_FALSE(io.write(handler(), wide("missing/folder/customizedHotkeys.xml")));
}

struct Damage
{
    const char* name;
    std::string file;
    bool parses;                 // read answers true
    std::vector<int> undoRedo;   // the main keys of 532 and 533 afterwards
    int skipped;                 // entries logged as skipped
};

TEST_F(ShellHotkeysFile, DamagedAndHostileFiles)
{
    // The default main keys that a row falls back to when its entry is not used: Ctrl with Z for
    // Undo, and Ctrl, Shift and Z for Redo.
    const int undo = kCtrl | 0x5A, redo = 0x0600005A;
    const std::string two = command(532, 89) + command(533, 90);
    const std::string full = hotkeysFile(two);
    // The first row cuts the text 12 characters into the second entry, just after "<command cmd".
    // Entry 532 was complete and keeps its key 89, while 533 stays at its default. Rows that parse
    // skip a bad entry and still read the one after it, so Redo becomes 90 there.
    const Damage cases[] = {
        {"cut mid-file", full.substr(0, full.find("<command cmdId=\"533\"") + 12), false, {89, redo}, 0},
        {"wrong root", kHeader + "<userPreferences version=\"1.0\">\n" + two + "</userPreferences>\n", false,
         {undo, redo}, 0},
        {"entity declaration", kHeader + "<!DOCTYPE hotkeys [<!ENTITY k \"89\">]>\n<hotkeys version=\"1.0\">\n"
                                         "  <command cmdId=\"532\" key=\"&k;\"/>\n</hotkeys>\n",
         false, {undo, redo}, 0},
        {"refused key: Escape for Undo", hotkeysFile(command(532, 0x01000000) + command(533, 90)), true,
         {undo, 90}, 1},
        {"refused key: Tab", hotkeysFile(command(500, 0x01000001) + command(533, 90)), true, {undo, 90}, 1},
        {"key beyond a key code", hotkeysFile(command(532, 0x40000041LL) + command(533, 90)), true, {undo, 90}, 1},
        {"huge key", hotkeysFile(command(532, 99999999999LL) + command(533, 90)), true, {undo, 90}, 1},
        {"negative key", hotkeysFile(command(532, -89) + command(533, 90)), true, {undo, 90}, 1},
        {"huge command", hotkeysFile(command(532, 89) + command(2147483648LL, 90)), true, {89, redo}, 1},
        {"negative command", hotkeysFile(command(-532, 89)), true, {undo, redo}, 1},
        {"command outside the ranges", hotkeysFile(command(1234, 89) + command(9015, 90)), true, {undo, redo}, 2},
        {"command with text", hotkeysFile("  <command cmdId=\"532x\" key=\"89\"/>\n"), true, {undo, redo}, 1},
        {"missing key", hotkeysFile("  <command cmdId=\"532\"/>\n" + command(533, 90)), true, {undo, 90}, 1},
        {"empty file", "", false, {undo, redo}, 0},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        handler().resetHotkeysToDefault();
        writeFile(kFile, c.file);
        {
            // The block limits the log capture to this one read. The load through the preferences
            // further down reads the same file again and would otherwise be counted too.
            TpHotkeysIO io;
            LogCapture log;
            EXPECT_EQ(io.read(handler(), wide(kFile)), c.parses);
            EXPECT_EQ(log.count("is skipped"), c.skipped);
            // A file that does not parse gives one message with its path and a line number. A file
            // that parses gives none of that form, even when entries are skipped.
            EXPECT_EQ(log.count(path(kFile) + ", line "), c.parses ? 0 : 1) << "one clear message";
        }
        EXPECT_EQ(keyOf(532), c.undoRedo[0]);
        EXPECT_EQ(keyOf(533), c.undoRedo[1]);
        EXPECT_EQ(handler().commandOf(0x01000000), kCmdEscape) << "Escape still cancels";
        EXPECT_EQ(handler().commandOf(0x01000001), kCmdShowHideUI);

        // Through the preferences: a file that did not parse is moved aside
        // before the bindings are stored again.
        m_preferences.loadHotkeysPreferences();
        m_preferences.storeHotkeysPreferences();
        const char* copy = "config/Brenvik/Inkmoor/8.0/Zarin/customizedHotkeys.damaged-1.xml";
        if (c.parses) {
            EXPECT_FALSE(exists(copy)) << "a file that parses is not moved aside";
        } else {
            EXPECT_EQ(readFile(copy), c.file) << "the damaged file is kept";
            // The copy must go before the next row. A row that parses checks that no such copy
            // exists and would fail on one left behind.
            std::filesystem::remove(path(copy));
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. It holds for every row, whatever bindings follow.
        EXPECT_EQ(readFile(kFile).rfind(kHeader + "<hotkeys version=\"1.0\"", 0), 0u) << "the bindings stored anew";
    }
}

// Mutations of valid files: no crash and no hang; whatever is read, a key
// that cannot be bound never moves to another command, and every bound key
// is one that can be bound or one of the built-in ones.
TEST_F(ShellHotkeysFile, FuzzTheReader)
{
    const std::vector<std::string> valid = {
        hotkeysFile(command(532, kCtrl | 0x59) + command(2022, 0) + command(9004, 0x4A)),
        hotkeysFile(command(500, 0x01000012) + command(10004, 0x0C000041) + command(2550, 0x31)),
    };
    std::vector<FuzzBytes> seeds;
    for (const std::string& file : valid)
        seeds.emplace_back(file.begin(), file.end());
    // Maps each default key to its command. These keys are allowed even when isValidHotkey()
    // refuses them: Escape cannot be assigned from a file, but it is bound by default.
    std::map<int, TpCommandID> builtIn;
    for (const auto& binding : TpHotkeyHandler::defaultHotkeys())
        for (int key : binding.second)
            builtIn.emplace(key, binding.first);

    LogCapture log;
    FuzzOptions options;
    options.seconds = fuzzSeconds(1.0);
    TpHotkeysIO io;
    const int runs = runFuzz(seeds, [&](const FuzzBytes& input) {
        writeFile(kFile, std::string(input.begin(), input.end()));
        // Every input starts from the defaults, so a failure depends on that input alone and not
        // on what earlier ones left behind.
        handler().resetHotkeysToDefault();
        io.read(handler(), wide(kFile));
        // Damaged inputs can log many messages. Clearing them on each run keeps the captured log
        // from growing for the whole duration.
        log.lines.clear();
        for (const auto& binding : handler().commandMap()) {
            for (int key : binding.second) {
                if (key == 0 || TpHotkeyHandler::isValidHotkey(key))
                    continue;
                // A key that cannot be bound is accepted only on the command that owns it by
                // default. Key 0 is passed over above because it stands for a cleared binding.
                const auto original = builtIn.find(key);
                ASSERT_TRUE(original != builtIn.end() && original->second == binding.first)
                    << "key " << key << " bound to " << binding.first;
            }
        }
        // An input may leave Escape without a command, but may not give it to another one.
        const TpCommandID escape = handler().commandOf(0x01000000);
        ASSERT_TRUE(escape == kCmdEscape || escape == kCmdNone) << "Escape went to " << escape;
    }, options);
    // There are two seeds, so a higher count shows that more than the seeds themselves was tried.
    EXPECT_GT(runs, 2);
}

} // namespace
