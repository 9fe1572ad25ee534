// The auto-save folder of a program that runs beside another over the same
// user's folders without reaching it: the folder's lock keeps the second
// program out of the first one's copy.

#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAutoSaveFolderLock.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "qoLayeredTiffIO.h"
#include "qoLog.h"
#include "qoLogWriter.h"

namespace {

namespace fs = std::filesystem;

// Plays both programs in one process: the singleton manager first writes a copy and is reset, then
// starts again while a separate lock object holds the lock file. The index file's presence and
// write time show whether the second run touched the folder, and the captured log whether it said
// why. Releasing the lock and initializing once more hands the folder on. Every step builds on the
// manager and disk state left by the one before, so the order matters.
unsigned redGradient(int x, int) { return 0xff000000u | unsigned(x * 4 & 0xff); }

// Counts the auto-save log lines that hold a text.
class AutoSaveLog : public qoLogWriter
{
public:
    // The previous writer is fetched before this one is installed, so that the destructor can put
    // it back and the log keeps no pointer to a destroyed object.
    AutoSaveLog() : m_previous(qoLog::getLogWriter())
    {
        qoLog::setLogWriter(this);
        qoLog::enable();
        qoLog::enableCategory("AutoSave");
    }
    ~AutoSaveLog() override { qoLog::setLogWriter(m_previous); }
    void log(const char*, const char* format, va_list arguments) override
    {
        char text[4096];
        // Text beyond 4095 characters is cut off, so count() cannot find it.
        std::vsnprintf(text, sizeof text, format, arguments);
        lines.push_back(text);
    }
    void wlog(const char*, const wchar_t*, va_list) override {}
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> lines;

private:
    qoLogWriter* m_previous;
};

TEST(AutoSaveFolderLock, AFolderAnotherProgramHoldsIsLeftAlone)
{
    TpAutoSaveRestoreManager& manager = TpAutoSaveRestoreManager::theOne();
    manager.reset();
    qoLayeredTiffIO::initTiffLib();
    DocumentsOnDisk world;
    const std::string folder = world.sharedFolder() + "/Autosave";

    // The first program's copy of its work.
    TpDevuroDocument& document = newCanvas(world);
    addPaintedLayer(document.GetLayerStackHandle(), "Paper", &redGradient);
    world.composite();
    manager.initialize(0);
    manager.onDocumentCreated(&document);
    manager.onUndoQueueChange(true);
    // One counted change is enough for a save once the application goes inactive; without that it
    // would take 26.
    manager.onAppIdle();
    while (manager.cache() && manager.cache()->saving())
        manager.onRunIdleTimer();
    ASSERT_TRUE(fs::exists(folder + "/index"));
    const fs::file_time_type written = fs::last_write_time(folder + "/index");
    manager.onDocumentClosed(&document);
    manager.reset(); // as if that program's lock were another process's

    TpAutoSaveFolderLock first;
    ASSERT_TRUE(first.take(world.sharedFolder() + "/Autosave.lock"));
    {
        AutoSaveLog log;
        manager.prepareCrashMark();
        // An interval of 0 selects the default of 300 seconds and only a negative one switches
        // auto-save off, so the disabled state below comes from the held lock.
        manager.initialize(0);
        EXPECT_TRUE(manager.isDisabled()) << "the second program saves nothing";
        qoString::IString name;
        int type = 0;
        EXPECT_FALSE(manager.hasRestorableContent(name, type)) << "nor restores the first one's copy";
        manager.onDocumentCreated(&newCanvas(world));
        manager.onUndoQueueChange(true);
        manager.onAppIdle();
        EXPECT_FALSE(manager.cache() && manager.cache()->saving());
        manager.onCrash();
        manager.OnAppShutdown();
        EXPECT_TRUE(fs::exists(folder + "/index")) << "nor empties it";
        EXPECT_EQ(fs::last_write_time(folder + "/index"), written);
        EXPECT_FALSE(fs::exists(folder + "/crashed")) << "nor marks a crash of its own in it";
        // Exactly one: the change and the idle call after the start must not log it again.
        EXPECT_EQ(log.count("is held by another program"), 1);
    }

    // Once the first has gone the folder is the next program's.
    first.release();
    manager.reset();
    manager.initialize(0);
    EXPECT_FALSE(manager.isDisabled());
    qoString::IString name;
    int type = 0;
    EXPECT_TRUE(manager.hasRestorableContent(name, type));
    TpAutoSaveFolderLock third;
    EXPECT_FALSE(third.take(world.sharedFolder() + "/Autosave.lock")) << "held while the program uses the folder";
    manager.OnAppShutdown();
    // The same object failed to take the lock just above; a refused take can be repeated.
    EXPECT_TRUE(third.take(world.sharedFolder() + "/Autosave.lock")) << "let go at the shutdown";
    manager.reset();
}

} // namespace
