// The crash clean-up inside a real fault: a program that arms the crash
// reporter as the shell does, with the on-canvas controls' clean-up, crashes;
// then the next start finds what it left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "DocumentsOnDisk.h"
#include "RunProgram.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "qoLayeredTiffIO.h"

namespace {

namespace fs = std::filesystem;

// Sets a variable for the scope, and puts back what was there.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        const char* previous = std::getenv(name);
        m_had = previous != nullptr;
        m_previous = previous ? previous : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { m_had ? setenv(m_name, m_previous.c_str(), 1) : unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_previous;
};

// The side file: one key and the rest of its line; repeated keys are counted.
std::multimap<std::string, std::string> readSide(const std::string& path)
{
    std::multimap<std::string, std::string> lines;
    std::ifstream in(path);
    for (std::string key; in >> key;) {
        std::string rest;
        std::getline(in >> std::ws, rest);
        lines.emplace(key, rest);
    }
    return lines;
}

std::string value(const std::multimap<std::string, std::string>& side, const std::string& key)
{
    auto found = side.find(key);
    return found == side.end() ? std::string() : found->second;
}

TEST(CrashCleanup, ACrashWritesNoDocumentAndLeavesTheAutoSaveWithItsMarkForTheNextStart)
{
    TestFolder drivers;
    const std::string side = drivers.file("side");
    int status = -1;
    {
        // The driver's world goes inside this test's folder.
        ScopedVariable tmp("TMPDIR", drivers.path());
        // The program's own crash handler stands beside the sanitizer's.
        const char* const asan = std::getenv("ASAN_OPTIONS");
        ScopedVariable sanitizer("ASAN_OPTIONS",
                                 std::string(asan ? asan : "") +
                                     ":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0"
                                     ":allow_user_segv_handler=1");
        status = runProgram({CRASH_CLEANUP_DRIVER, side});
    }
    const auto left = readSide(side);
    ASSERT_EQ(left.count("armed"), 1u) << "the driver got as far as the fault";
    EXPECT_EQ(status, 254) << "the crash status";
    EXPECT_EQ(left.count("dialog"), 0u) << value(left, "dialog");

    const std::string document = value(left, "document");
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(readFileBytes(document), readFileBytes(value(left, "saved"))) << "the file as the user saved it";
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(document).parent_path())) {
        EXPECT_EQ(entry.path(), document) << "nothing else written beside it";
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    const std::string autosave = value(left, "folder") + "/Autosave";
    EXPECT_TRUE(fs::exists(autosave + "/index")) << "the auto-save folder stays";
    EXPECT_TRUE(fs::exists(autosave + "/crashed")) << "with the crash mark";

    // The next start, in a world of its own with what the crash left.
    qoLayeredTiffIO::initTiffLib();
    DocumentsOnDisk world;
    TpAutoSaveRestoreManager& manager = TpAutoSaveRestoreManager::theOne();
    manager.reset();
    fs::create_directories(world.sharedFolder());
    fs::copy(autosave, world.sharedFolder() + "/Autosave", fs::copy_options::recursive);
    EXPECT_TRUE(manager.crashMarked());
    qoString::IString name;
    int type = -1;
    ASSERT_TRUE(manager.hasRestorableContent(name, type));
    EXPECT_EQ(type, 0);
    bool opened = false;
    TpDevuroDocument& restored = world.newDocument();
    restored.setRestoreFromAutoSave(true);
    world.attach(restored, 64, 48, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::to_string(std::hash<std::string>()(documentFingerprint(restored.GetLayerStackHandle()).text)),
              value(left, "autosaved"))
        << "the change made after the save is back";
    world.closeDocument();
    manager.reset();
}

} // namespace
