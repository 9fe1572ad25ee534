// Auto-save of a devuro on disk: what a save writes and rewrites, when a save
// is due, how a failed save keeps its layers for the next one, and what the
// restore gives back, from whole, damaged and missing folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "CanvasViewPort.h"
#include "DocumentsOnDisk.h"
#include "FaultyOutput.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "TpAutoSaveFolderLock.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpApplication.h"
#include "TpAsyncTaskManager.h"
#include "TpAutoSaveWriters.h"
#include "TpDevuroDocument.h"
#include "TpPerspGuidesData.h"
#include "TpDocumentCache.h"
#include "TpDocumentsAdapter.h"
#include "TpServiceRegistry.h"
#include "DocumentsPort.h"
#include "qoAlertMessage.h"
#include "qoLayeredTiffIO.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

namespace fs = std::filesystem;

unsigned redGradient(int x, int) { return 0xff000000u | unsigned(x * 4 & 0xff); }
unsigned blueHalf(int x, int) { return x < 32 ? 0xffff0000u : 0u; }
unsigned greenDots(int x, int y) { return (x + y) % 5 == 0 ? 0xff00ff00u : 0u; }

// Answers every message box with its button of that position (the first
// unless told) and keeps the texts and the threads they came on; whileUp,
// when set, runs while a box is up.
struct RecordingPresenter : qoAlertMessage::Presenter
{
    explicit RecordingPresenter(int answer = 0) : answer(answer) { previous = qoAlertMessage::setPresenter(this); }
    ~RecordingPresenter() override { qoAlertMessage::setPresenter(previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        shown.push_back(std::string(alert.messageText.asUTF8()) + "\n" + alert.informativeText.asUTF8());
        threads.push_back(std::this_thread::get_id());
        if (whileUp)
            whileUp();
        return answer;
    }
    int answer;
    qoAlertMessage::Presenter* previous = nullptr;
    std::vector<std::string> shown;
    std::vector<std::thread::id> threads;
    std::function<void()> whileUp;
};

ino_t inodeOf(const std::string& path)
{
    struct stat seen = {};
    return stat(path.c_str(), &seen) == 0 ? seen.st_ino : 0;
}

int indexOf(void* handle)
{
    int layer = -1, owner = -1;
    PaintCore.GetLayerFromHandle(handle, layer, owner);
    return layer;
}

// A private world with the auto-save manager watching its current document.
class AutoSave : public ::testing::Test
{
public:
    void SetUp() override
    {
        manager().reset();
        qoLayeredTiffIO::initTiffLib();
    }
    void TearDown() override { manager().reset(); }

    static TpAutoSaveRestoreManager& manager() { return TpAutoSaveRestoreManager::theOne(); }
    std::string folder() const { return world.sharedFolder() + "/Autosave"; }

    // A new canvas of the base layer, "Paper", and the group "Inks" holding
    // "Blue wash" (60 %, blend 1) and "Green dots" (hidden, locked); shown.
    TpDevuroDocument& sampleDocument()
    {
        bool opened = true;
        TpDevuroDocument& document = world.newDocument();
        document.setNewCanvasSize(64, 48);
        world.attach(document, 64, 48, opened);
        const int stack = document.GetLayerStackHandle();
        paper = addPaintedLayer(stack, "Paper", &redGradient);
        group = addGroup(stack, "Inks");
        blue = addPaintedLayer(stack, "Blue wash", &blueHalf, group);
        green = addPaintedLayer(stack, "Green dots", &greenDots, group);
        PaintCore.SetLayerOpacity(0.6f, indexOf(blue), stack);
        PaintCore.SetLayerBlendMode(PSDBlendMode(1), blue, stack);
        PaintCore.SetLayerActive(false, indexOf(green), stack, 1);
        PaintCore.SetLayerLocked(true, indexOf(green), stack);
        world.composite();
        manager().onDocumentCreated(&document);
        return document;
    }

    // One change and the application going inactive: a save starts.
    void saveNow()
    {
        manager().onUndoQueueChange(true);
        manager().onAppIdle();
    }
    // Ticks until the save in flight is written and committed.
    void finish()
    {
        while (manager().cache() && manager().cache()->saving())
            manager().onRunIdleTimer();
    }
    bool saving() const { return manager().cache() && manager().cache()->saving(); }

    // A new document restoring the folder, attached; whether it was opened.
    TpDevuroDocument& restored(bool& opened)
    {
        TpDevuroDocument& document = world.newDocument();
        document.setRestoreFromAutoSave(true);
        world.attach(document, 64, 48, opened);
        return document;
    }

    DocumentsOnDisk world;
    void* paper = nullptr;
    void* group = nullptr;
    void* blue = nullptr;
    void* green = nullptr;
};

// What holds a message back while it lasts, begun (on) and ended: a message
// box then would take the release that ends it.
void holdPenOrKey(AutoSave& t, bool on) { t.world.neighbours.m_inputHeld = on; }
void holdBrushStroke(AutoSave&, bool on)
{
    if (on)
        PaintCore.BeginBrushStroke();
    else
        PaintCore.EndBrushStroke();
    ASSERT_EQ(PaintCore.InBrushStroke(), on);
}
void holdLayerStackTask(AutoSave& t, bool on) { t.world.neighbours.m_busy = on; }

TEST_F(AutoSave, TheFolderHoldsOneWholeSaveAndOnlyDirtyLayersAreRewritten)
{
    TpDevuroDocument& document = sampleDocument();
    saveNow();
    ASSERT_TRUE(saving());
    finish();
    const int stack = document.GetLayerStackHandle();
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder()))
        names.push_back(fs::relative(entry.path(), folder()).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "0/0", "0/1", "0/2", "0/3", "0/4", "0/index", "index"}))
        << "no staged file and no commit marker is left";
    EXPECT_EQ(runProgram({"xmllint", "--noout", folder() + "/index", folder() + "/0/index"}), 0);

    std::map<std::string, ino_t> before;
    for (const std::string& name : names)
        before[name] = inodeOf(folder() + "/" + name);
    // Each file is replaced by a rename, so a rewritten file has a new inode.
    PaintCore.SetLayerDirty(true, blue, stack);
    saveNow();
    finish();
    for (const char* name : {"0/0", "0/1", "0/3", "0/4"})
        EXPECT_EQ(inodeOf(folder() + "/" + name), before[name]) << name << " was clean";
    EXPECT_NE(inodeOf(folder() + "/0/2"), before["0/2"]) << "the dirty layer";
    EXPECT_NE(inodeOf(folder() + "/0/index"), before["0/index"]);
}

TEST_F(AutoSave, WhenASaveIsDue)
{
    sampleDocument();
    struct Case
    {
        const char* name;
        std::function<void(AutoSave&)> act;
        bool saves;
    };
    const Case cases[] = {
        {"25 changes", [](AutoSave&) { for (int i = 0; i < 25; ++i) manager().onUndoQueueChange(true); }, false},
        {"26 changes", [](AutoSave&) { for (int i = 0; i < 26; ++i) manager().onUndoQueueChange(true); }, true},
        {"a change flagged false", [](AutoSave&) { for (int i = 0; i < 30; ++i) manager().onUndoQueueChange(false); }, false},
        {"inactive after one change", [](AutoSave& t) { t.saveNow(); }, true},
        {"inactive after none", [](AutoSave&) { manager().onAppIdle(); }, false},
        {"the interval passed", [](AutoSave& t) { t.world.clock.advance(301); manager().onTimer(); }, true},
        {"not yet the interval", [](AutoSave& t) { t.world.clock.advance(299); manager().onTimer(); }, false},
        {"the stack is busy", [](AutoSave& t) { TpLayerStackBusy busy; t.saveNow(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts and stopwatch from the start.
        manager().reset();
        manager().onDocumentCreated(world.current());
        c.act(*this);
        EXPECT_EQ(saving(), c.saves);
        finish();
    }

    // A check while files are in flight does nothing and keeps counting.
    saveNow();
    ASSERT_TRUE(saving());
    const int committed = manager().cache()->committedSaves();
    for (int i = 0; i < 30; ++i)
        manager().onUndoQueueChange(true);
    finish();
    EXPECT_EQ(manager().cache()->committedSaves(), committed + 1);
    manager().onTimer();
    EXPECT_TRUE(saving()) << "the changes counted meanwhile make the next check save";
    finish();
}

// Layers of 8000 by 8000 pixels, painted only at two corners, so that their
// images span the whole size on few pages.
void* addWideLayer(int stack, const char* name)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    const std::uint32_t ink = 0xff0000ffu;
    image->setSubTile3D(0, 0, 0, 1, 1, 1, &ink, 0, 0, 0, 1, 1, 1, nullptr);
    image->setSubTile3D(7999, 7999, 0, 1, 1, 1, &ink, 7999, 7999, 0, 1, 1, 1, nullptr);
    void* handle = PaintCore.AddLayer(image.get(), nullptr, false, false, false, stack, false, 0, 0, -2, true, false,
                                      false, nullptr, true);
    PaintCore.SetLayerName(qoString::IString(name, qoString::UTF8), handle, stack);
    return handle;
}

TEST_F(AutoSave, ThreeLayersOf8000By8000TakeTwoSaves)
{
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(64, 48);
    world.attach(document, 64, 48, opened);
    const int stack = document.GetLayerStackHandle();
    PaintCore.DeleteAllLayers(stack);
    void* layers[] = {addWideLayer(stack, "One"), addWideLayer(stack, "Two"), addWideLayer(stack, "Three")};
    manager().onDocumentCreated(&document);
    saveNow();
    ASSERT_TRUE(saving());
    // The second layer crosses the budget and still goes; the third waits.
    EXPECT_FALSE(PaintCore.isLayerDirty(layers[0], stack));
    EXPECT_FALSE(PaintCore.isLayerDirty(layers[1], stack));
    EXPECT_TRUE(PaintCore.isLayerDirty(layers[2], stack));
    finish();
    EXPECT_TRUE(fs::exists(folder() + "/0/0"));
    EXPECT_TRUE(fs::exists(folder() + "/0/1"));
    EXPECT_FALSE(fs::exists(folder() + "/0/2"));
    manager().onTimer();
    ASSERT_TRUE(saving()) << "the layer left over makes the next check save without a change";
    finish();
    EXPECT_TRUE(fs::exists(folder() + "/0/2"));
    manager().onTimer();
    EXPECT_FALSE(saving()) << "nothing is left";
}

// Saves killed in an earlier run left temporary files of the layers and the
// index; the next start removes them, and what the last save wrote stays.
TEST_F(AutoSave, TheNextStartRemovesTheTemporaryFilesOfKilledSaves)
{
    sampleDocument();
    saveNow();
    finish();
    ASSERT_TRUE(fs::exists(folder() + "/0/2"));
    std::ofstream(folder() + "/.index.Kill01") << "part";
    std::ofstream(folder() + "/0/.2.Kill02") << "part";
    manager().reset();
    manager().initialize(600);
    EXPECT_FALSE(fs::exists(folder() + "/.index.Kill01"));
    EXPECT_FALSE(fs::exists(folder() + "/0/.2.Kill02"));
    EXPECT_TRUE(fs::exists(folder() + "/index"));
    EXPECT_TRUE(fs::exists(folder() + "/0/2"));
}

TEST_F(AutoSave, OffCrashedAndShutDown)
{
    manager().initialize(600);
    EXPECT_EQ(manager().interval(), 600);
    manager().reset();
    manager().initialize(0);
    EXPECT_EQ(manager().interval(), 300);
    sampleDocument();
    saveNow();
    finish();
    manager().onCrash();
    EXPECT_TRUE(manager().isDisabled());
    saveNow();
    EXPECT_FALSE(saving());
    manager().OnAppShutdown();
    EXPECT_TRUE(fs::exists(folder() + "/index")) << "a crash keeps the folder";

    manager().reset();
    manager().initialize(-1);
    EXPECT_TRUE(manager().isDisabled());
    manager().onDocumentCreated(world.current());
    EXPECT_TRUE(fs::exists(folder() + "/index")) << "switched off, a new document empties nothing";
    manager().reset();
    manager().onDocumentCreated(world.current());
    saveNow();
    finish();
    manager().OnAppShutdown();
    EXPECT_FALSE(fs::exists(folder())) << "a clean quit leaves no folder";
}

TEST_F(AutoSave, AQuitSignalKeepsOnlyUnsavedWorkForTheNextStart)
{
    TpDevuroDocument& document = sampleDocument();
    document.setDirty(false);
    EXPECT_FALSE(manager().keepUnsavedWork()) << "nothing unsaved";
    EXPECT_FALSE(manager().isDisabled());

    document.setDirty(true);
    saveNow(); // a save in flight when the signal comes
    ASSERT_TRUE(saving());
    addPaintedLayer(document.GetLayerStackHandle(), "Late", &greenDots); // painted meanwhile
    world.composite();
    const StackFingerprint unsaved = documentFingerprint(document.GetLayerStackHandle());
    EXPECT_TRUE(manager().keepUnsavedWork());
    EXPECT_FALSE(saving()) << "written before the quit goes on";
    manager().OnAppShutdown();
    ASSERT_TRUE(fs::exists(folder() + "/index")) << "kept for the next start";

    world.closeDocument();
    manager().onDocumentClosed(&document);
    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), unsaved);
}

TEST_F(AutoSave, AFailedWriteLeavesItsLayersDirtyForTheNextSave)
{
    TpDevuroDocument& document = sampleDocument();
    const int stack = document.GetLayerStackHandle();
    saveNow();
    finish();
    const StackFingerprint first = documentFingerprint(stack);
    // The frame folder is replaced by a file: no layer file can be written.
    PaintCore.SetLayerDirty(true, paper, stack);
    fs::rename(folder() + "/0", folder() + "/0.saved");
    std::ofstream(folder() + "/0") << "in the way";
    RecordingPresenter presenter;
    saveNow();
    finish();
    EXPECT_EQ(presenter.shown.size(), 1u) << "the user is told";
    EXPECT_TRUE(PaintCore.isLayerDirty(paper, stack)) << "not written, so not clean";
    EXPECT_FALSE(fs::exists(folder() + "/commit"));
    EXPECT_FALSE(fs::exists(folder() + "/index.new")) << "an uncommitted save leaves no staged file";

    fs::remove(folder() + "/0");
    fs::rename(folder() + "/0.saved", folder() + "/0");
    manager().onTimer();
    EXPECT_TRUE(saving()) << "the failed save is tried again at the next check";
    finish();
    EXPECT_FALSE(PaintCore.isLayerDirty(paper, stack));
    world.closeDocument();
    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), first);
}

// The files of the folder whose names a save stages or a writer works under.
std::vector<std::string> stagedFilesUnder(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".new") != std::string::npos)
            found.push_back(fs::relative(entry.path(), folder).string());
    return found;
}

// A writer that tells when the auto-save worker has run it.
struct WorkerProbe : FileWriter
{
    WorkerProbe() : FileWriter(qoString::IString(L"probe")) {}
    void write() override { ran.set_value(); }
    std::promise<void> ran;
};

// Save after save, each of a new layer, with the disk full or not: the user
// is told once when saves start failing, not again while they go on failing,
// and again only after one was kept in between.  Nothing staged outlives a
// save, and the copy kept last is what a restore gives back.
TEST_F(AutoSave, AFullDiskIsToldOnceForEachRunOfFailedSaves)
{
    TpDevuroDocument& document = sampleDocument();
    const int stack = document.GetLayerStackHandle();
    RecordingPresenter presenter;
    // The worker goes on writing while the message is up.
    presenter.whileUp = [] {
        qo::Reference<WorkerProbe> probe(new WorkerProbe);
        std::future<void> ran = probe->ran.get_future();
        TpAsyncTaskManager::theOne().runTask(TpAsyncTaskManager::theOne().createTask(probe.get()));
        ran.wait();
    };
    const struct
    {
        const char* name;
        bool diskFull;
        size_t told;
        // Files a failed save's clean-up could not remove, there before it.
        std::vector<std::string> leftOver;
    } steps[] = {
        {"kept", false, 0, {}},
        {"the first save on a full disk tells", true, 1, {}},
        {"a second failure tells nothing more", true, 1, {}},
        {"nor a third", true, 1, {}},
        {"kept again, clearing what failures left", false, 1, {"index.new", "0/99.new", "0/index.new.77.1.tmp"}},
        {"failing after a kept save tells again", true, 2, {}},
        {"and then tells nothing more", true, 2, {}},
    };
    StackFingerprint keptLast;
    int layer = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (const std::string& file : step.leftOver)
            std::ofstream(folder() + "/" + file) << "left";
        addPaintedLayer(stack, ("Layer " + std::to_string(++layer)).c_str(), &greenDots);
        world.composite();
        {
            std::unique_ptr<FaultyOutput> full;
            if (step.diskFull)
                full = std::make_unique<FaultyOutput>(FaultyOutput::kDiskFull, 0);
            const int committed = manager().cache()->committedSaves();
            saveNow();
            ASSERT_TRUE(saving());
            finish();
            EXPECT_EQ(manager().cache()->committedSaves(), committed + (step.diskFull ? 0 : 1));
            if (full) {
                EXPECT_TRUE(full->struck());
            }
        }
        if (!step.diskFull)
            keptLast = documentFingerprint(stack);
        manager().onRunIdleTimer();
        EXPECT_EQ(presenter.shown.size(), step.told);
        EXPECT_EQ(stagedFilesUnder(folder()), std::vector<std::string>());
    }
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_NE(presenter.shown[0].find("not being kept for recovery"), std::string::npos) << presenter.shown[0];
    EXPECT_NE(presenter.shown[0].find("the disk may be full or not writable"), std::string::npos)
        << presenter.shown[0];
    EXPECT_NE(presenter.shown[0].find(folder()), std::string::npos) << "it says where: " << presenter.shown[0];
    EXPECT_EQ(presenter.threads, std::vector<std::thread::id>(2, std::this_thread::get_id()))
        << "shown on the main thread";

    world.closeDocument();
    manager().onDocumentClosed(&document);
    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), keptLast);
}

// The message waits while the user holds the pen or a key, paints a stroke,
// or a task works on the layer stack: a message box then would take the
// release that ends it.  Once a save is kept there is nothing left to tell.
TEST_F(AutoSave, TheFullDiskMessageWaitsForTheStrokeToEnd)
{
    const struct
    {
        const char* name;
        std::function<void(AutoSave&, bool)> hold;
        bool keptMeanwhile;
        size_t told;
    } cases[] = {
        {"the pen or a key held", &holdPenOrKey, false, 1},
        {"a brush stroke", &holdBrushStroke, false, 1},
        {"a task on the layer stack", &holdLayerStackTask, false, 1},
        {"a save kept before the pen is up", &holdPenOrKey, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager().reset();
        TpDevuroDocument& document = sampleDocument();
        const int stack = document.GetLayerStackHandle();
        PaintCore.SetCurrentLayer(indexOf(paper), stack, false, false, true);
        saveNow();
        finish();
        RecordingPresenter presenter;
        {
            FaultyOutput full(FaultyOutput::kDiskFull, 0);
            PaintCore.SetLayerDirty(true, paper, stack);
            saveNow();
            c.hold(*this, true);
            finish();
            for (int tick = 0; tick < 3; ++tick)
                manager().onRunIdleTimer();
            EXPECT_EQ(presenter.shown.size(), 0u) << "told while held";
        }
        if (c.keptMeanwhile) {
            manager().onTimer();
            ASSERT_TRUE(saving()) << "the failed save is tried again";
            finish();
        }
        c.hold(*this, false);
        manager().onRunIdleTimer();
        EXPECT_EQ(presenter.shown.size(), c.told);
        world.closeDocument();
        manager().onDocumentClosed(&document);
    }
}

// A program that finds the folder held by another one (its lock taken in an
// open file of its own, as another process takes it) keeps nothing of its
// user's work, and says so once its window shows a document: not before, not
// while a stroke, a held pen or key or a task on the layer stack would lose
// its release, and not again at the saves it leaves out.  A free folder shows
// nothing; nor does auto-save switched off, where nothing was to be kept, nor
// a quit signal, which asks nothing.
TEST_F(AutoSave, AFolderHeldByAnotherProgramIsToldOnceTheWindowShows)
{
    const struct
    {
        const char* name;
        bool held;
        int seconds;
        void (*hold)(AutoSave&, bool);
        bool quitSignal;
        size_t told;
    } cases[] = {
        {"the folder free", false, 0, nullptr, false, 0},
        {"held", true, 0, nullptr, false, 1},
        {"held, the pen or a key down", true, 0, &holdPenOrKey, false, 1},
        {"held, a brush stroke", true, 0, &holdBrushStroke, false, 1},
        {"held, a task on the layer stack", true, 0, &holdLayerStackTask, false, 1},
        {"held, auto-save off", true, -1, nullptr, false, 0},
        {"held, a quit signal before the tick", true, 0, nullptr, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager().reset();
        fs::remove_all(folder());
        TpAutoSaveFolderLock other;
        if (c.held) {
            ASSERT_TRUE(other.take(world.sharedFolder() + "/Autosave.lock"));
        }
        RecordingPresenter presenter;
        manager().initialize(c.seconds);
        manager().onRunIdleTimer();
        EXPECT_EQ(presenter.shown.size(), 0u) << "told before the window shows a document";

        TpDevuroDocument& document = sampleDocument();
        PaintCore.SetCurrentLayer(indexOf(paper), document.GetLayerStackHandle(), false, false, true);
        if (c.hold) {
            c.hold(*this, true);
            for (int tick = 0; tick < 3; ++tick)
                manager().onRunIdleTimer();
            EXPECT_EQ(presenter.shown.size(), 0u) << "told while held";
            c.hold(*this, false);
        }
        if (c.quitSignal)
            manager().keepUnsavedWork();
        manager().onRunIdleTimer();
        EXPECT_EQ(presenter.shown.size(), c.told);

        // Saves due by changes, by the application going inactive and by the
        // interval.
        for (int save = 0; save < 3; ++save) {
            saveNow();
            world.clock.advance(301);
            manager().onTimer();
            finish();
            manager().onRunIdleTimer();
        }
        EXPECT_EQ(presenter.shown.size(), c.told) << "told again at a later save";
        EXPECT_EQ(fs::exists(folder() + "/index"), !c.held) << "saved only into a folder of its own";
        for (const std::string& text : presenter.shown) {
            EXPECT_NE(text.find("not being kept for recovery"), std::string::npos) << text;
            EXPECT_NE(text.find("Another Inkmoor program is using the auto-save folder"), std::string::npos) << text;
            EXPECT_NE(text.find(folder()), std::string::npos) << "it says which: " << text;
        }
        world.closeDocument();
        manager().onDocumentClosed(&document);
    }
}

// A quit signal asks nothing, a full disk included: the work it cannot write
// is logged, and the copy kept before is what the next start restores.
TEST_F(AutoSave, AQuitSignalOnAFullDiskAsksNothingAndKeepsTheEarlierCopy)
{
    TpDevuroDocument& document = sampleDocument();
    saveNow();
    finish();
    const StackFingerprint kept = documentFingerprint(document.GetLayerStackHandle());
    addPaintedLayer(document.GetLayerStackHandle(), "Late", &greenDots);
    world.composite();
    document.setDirty(true);
    RecordingPresenter presenter;
    {
        FaultyOutput full(FaultyOutput::kDiskFull, 0);
        EXPECT_TRUE(manager().keepUnsavedWork()) << "the earlier copy is kept";
        manager().onRunIdleTimer();
    }
    EXPECT_EQ(presenter.shown, std::vector<std::string>());
    manager().OnAppShutdown();
    world.closeDocument();
    manager().onDocumentClosed(&document);
    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), kept);
}

TEST_F(AutoSave, ARestoreGivesBackTheLastSaveAndKeepsItUntilTheNextOne)
{
    TpDevuroDocument& document = sampleDocument();
    saveNow();
    finish();
    const StackFingerprint saved = documentFingerprint(document.GetLayerStackHandle());
    world.closeDocument();
    manager().onDocumentClosed(&document);
    std::ofstream(folder() + "/crashed") << "crashed\n"; // as a crash leaves it

    qoString::IString name;
    int type = -1;
    ASSERT_TRUE(manager().hasRestorableContent(name, type));
    EXPECT_TRUE(manager().crashMarked());
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(name.isEmpty()) << "never saved";
    EXPECT_TRUE(manager().autoRestore());
    manager().suspendAutoRestore();
    EXPECT_FALSE(manager().autoRestore()) << "a crash during the restore leads to a question";
    {
        setenv("IKZ_AUTORESTORE_OFF", "", 1);
        EXPECT_FALSE(manager().hasRestorableContent(name, type));
        unsetenv("IKZ_AUTORESTORE_OFF");
    }

    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), saved);
    EXPECT_TRUE(again.isDirty()) << "restored work was never saved";
    manager().onDocumentCreated(&again);
    EXPECT_TRUE(fs::exists(folder() + "/index")) << "kept until the restored document has its own save";
    EXPECT_TRUE(manager().crashMarked()) << "and so is its crash mark";
    saveNow();
    finish();
    manager().onRunIdleTimer();
    EXPECT_TRUE(manager().autoRestore()) << "once saved again, a crash restores without asking";
    EXPECT_FALSE(manager().crashMarked()) << "the copy is this run's now";
    EXPECT_TRUE(fs::exists(folder() + "/index"));
}

std::string guidesText(TpDevuroDocument& document)
{
    char text[TpPerspectiveGuidesData::kTextSize] = {};
    document.perspectiveGuides().serialize(text, 0, 0);
    return text;
}

TEST_F(AutoSave, ARestoreBringsThePerspectiveGuidesBack)
{
    TpDevuroDocument& document = sampleDocument();
    TpPerspectiveGuidesData& guides = document.perspectiveGuides();
    guides.initialize();
    ASSERT_TRUE(guides.isInitialized());
    guides.setCurrentMode(TpPerspectiveGuidesData::kThreePoints);
    guides.setVanishPointPosition(TpPerspectiveGuidesData::kThreePoints, 1, {7.5f, 9.25f});
    const std::string saved = guidesText(document);
    saveNow();
    finish();
    world.closeDocument();
    manager().onDocumentClosed(&document);

    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(again.perspectiveGuides().isInitialized());
    EXPECT_EQ(guidesText(again), saved);
    EXPECT_EQ(again.perspectiveGuides().getCurrentMode(), TpPerspectiveGuidesData::kThreePoints);
}

// Gives the first directory's tag from of a TIFF file the number to, as a
// flipped bit of its entry does; whether it was there.
bool renameTag(const std::string& path, unsigned from, unsigned to)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char head[8] = {};
    if (!file.read(reinterpret_cast<char*>(head), 8))
        return false;
    const bool little = head[0] == 'I';
    const auto number = [little](const unsigned char* p, int bytes) {
        unsigned value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= unsigned(p[little ? i : bytes - 1 - i]) << (8 * i);
        return value;
    };
    const unsigned directory = number(head + 4, 4);
    unsigned char count[2] = {};
    file.seekg(directory);
    if (!file.read(reinterpret_cast<char*>(count), 2))
        return false;
    for (unsigned entry = 0; entry < number(count, 2); ++entry) {
        unsigned char tag[2] = {};
        const std::streamoff at = std::streamoff(directory) + 2 + 12 * std::streamoff(entry);
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(tag), 2))
            return false;
        if (number(tag, 2) != from)
            continue;
        const unsigned char renamed[2] = {static_cast<unsigned char>(little ? to & 0xff : to >> 8),
                                          static_cast<unsigned char>(little ? to >> 8 : to & 0xff)};
        file.seekp(at);
        return bool(file.write(reinterpret_cast<const char*>(renamed), 2));
    }
    return false;
}

// A damaged layer file is left out, with the hierarchy remapped, the other
// layers come back and the user is told.  A file whose place record is lost
// holds pixels it cannot place: it came back as an empty layer.
TEST_F(AutoSave, ADamagedLayerIsLeftOutWithTheHierarchyRemappedAndTheUserTold)
{
    // Each damages "Blue wash", inside the group; the group lies above it.
    const struct
    {
        const char* name;
        std::function<bool(const std::string&)> damage;
    } cases[] = {
        {"cut short", [](const std::string& file) { fs::resize_file(file, 40); return true; }},
        {"place record lost", [](const std::string& file) { return renameTag(file, 316, 65000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager().reset();
        TpDevuroDocument& document = sampleDocument();
        saveNow();
        finish();
        world.closeDocument();
        manager().onDocumentClosed(&document);
        ASSERT_TRUE(c.damage(folder() + "/0/2"));
        RecordingPresenter presenter;
        bool opened = false;
        TpDevuroDocument& again = restored(opened);
        ASSERT_TRUE(opened);
        const int stack = again.GetLayerStackHandle();
        ASSERT_EQ(PaintCore.GetLayerCount(stack, true), 4);
        std::vector<std::string> names;
        for (int index = 2; index <= 4; ++index)
            names.push_back(PaintCore.GetLayerName(index, stack).asUTF8());
        EXPECT_EQ(names, (std::vector<std::string>{"Paper", "Green dots", "Inks"}));
        void* dots = PaintCore.GetLayerHandle(3, stack, true);
        void* inks = PaintCore.GetLayerHandle(4, stack, true);
        EXPECT_EQ(PaintCore.GetGroup(dots, stack), inks) << "the parent follows the kept layers";
        EXPECT_NE(PaintCore.GetGroup(PaintCore.GetLayerHandle(2, stack, true), stack), inks);
        manager().onDocumentCreated(&again);
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_NE(presenter.shown[0].find("could not be restored"), std::string::npos) << presenter.shown[0];
        EXPECT_NE(presenter.shown[0].find("left out: 1"), std::string::npos) << presenter.shown[0];
        EXPECT_TRUE(fs::exists(folder() + "/index")) << "the copy stays until the document's own save";
        world.closeDocument();
        manager().onDocumentClosed(&again);
    }
}

TEST_F(AutoSave, AFailedRestoreKeepsTheFolderAndSaysWhere)
{
    TpDevuroDocument& document = sampleDocument();
    saveNow();
    finish();
    world.closeDocument();
    manager().onDocumentClosed(&document);
    for (const char* layer : {"0", "1", "2", "3", "4"})
        fs::resize_file(folder() + "/0/" + layer, 10);
    RecordingPresenter presenter;
    bool opened = true;
    TpDevuroDocument& fresh = restored(opened);
    EXPECT_FALSE(opened);
    manager().onDocumentCreated(&fresh);
    const std::string kept = folder() + " (not restored)";
    EXPECT_TRUE(fs::exists(kept + "/0/index"));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find(kept), std::string::npos) << presenter.shown[0];
}

TEST_F(AutoSave, ACancelledRestoreLeavesTheStackAlone)
{
    TpDevuroDocument& document = sampleDocument();
    saveNow();
    finish();
    const int stack = document.GetLayerStackHandle();
    const StackFingerprint before = documentFingerprint(stack);
    FrameInfo frame;
    ASSERT_EQ(TpDocumentCache::loadFrameInfo(qoString::IString(L"0"), frame).code(), 0);
    qoUtil::AsyncTaskProgress progress;
    progress.cancel();
    PaintCore.SetLayerName(qoString::IString(L"Renamed"), indexOf(paper), stack);
    const StackFingerprint renamed = documentFingerprint(stack);
    EXPECT_EQ(TpDocumentCache::loadLayerStack(qoString::IString(L"0"), frame, stack, &progress, 0.1f).code(), 6);
    EXPECT_EQ(documentFingerprint(stack), renamed);
    EXPECT_NE(renamed, before);
}

} // namespace

namespace {

// What a killed driver left: its shared folder, the fingerprints of the
// saves it started and the saves it finished.
struct DriverRun
{
    std::string folder;
    std::map<int, std::string> started;
    int done = 0;
};

DriverRun readSide(const std::string& path)
{
    DriverRun run;
    std::ifstream in(path);
    for (std::string word; in >> word;) {
        if (word == "folder") {
            std::getline(in >> std::ws, run.folder);
        } else if (word == "start") {
            int save = 0;
            in >> save >> run.started[save];
        } else if (word == "done") {
            in >> run.done;
        }
    }
    return run;
}

TEST_F(AutoSave, AtStartUpAnInterruptedRestoreIsAskedAboutAndCancelStartsAfresh)
{
    const std::string question =
        "Inkmoor was not shut down correctly last time, do you want to restore your unsaved documents?\n";
    struct Case
    {
        const char* name;
        bool marker;
        bool restoreOff;
        int answer;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"a restore cut short, cancelled", true, false, 1, {question}},
        {"no restore cut short", false, false, 1, {}},
        {"restores switched off", true, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().reset();
        TpDevuroDocument& document = sampleDocument();
        saveNow();
        finish();
        if (c.marker)
            manager().suspendAutoRestore();
        world.closeDocument();
        manager().onDocumentClosed(&document);
        manager().reset();

        // The program's own start-up calls, through the documents port.
        registerDocumentAdapters(TpServiceRegistry::theOne());
        TpApplication::initializeAutoSaveRestoreManager();
        if (c.restoreOff)
            setenv("IKZ_AUTORESTORE_OFF", "1", 1);
        RecordingPresenter presenter(c.answer);
        EXPECT_FALSE(TpApplication::theOne()->restoreUnsavedContent());
        unsetenv("IKZ_AUTORESTORE_OFF");
        EXPECT_EQ(presenter.shown, c.asked);
        if (c.marker && !c.restoreOff && c.answer == 1) {
            EXPECT_FALSE(manager().autoRestore()) << "Cancel leaves the marker as it was";
        }
        // Start-up goes on with a new document, whose showing empties the folder.
        bool opened = true;
        TpDevuroDocument& fresh = world.newDocument();
        world.attach(fresh, 64, 48, opened);
        EXPECT_FALSE(fs::exists(folder() + "/index"));
        EXPECT_FALSE(fs::exists(folder() + "/auto_recover_off"));
        world.closeDocument();
        TpServiceRegistry::theOne().clear();
        TpApplication::resetForTesting();
    }
}

TEST_F(AutoSave, ACrashKeepsTheFolderForTheNextStart)
{
    // Through the documents port, as the crash reporter calls it: a shutdown
    // after the clean-up keeps the folder, and no save starts.
    registerDocumentAdapters(TpServiceRegistry::theOne());
    sampleDocument();
    saveNow();
    finish();
    const DocumentsPort::CrashMark markCrash = tpPort<DocumentsPort>().prepareCrashMark();
    ASSERT_NE(markCrash, nullptr);
    markCrash();
    EXPECT_TRUE(manager().isDisabled());
    saveNow();
    EXPECT_FALSE(saving());
    manager().OnAppShutdown();
    EXPECT_TRUE(fs::exists(folder() + "/index"));
    EXPECT_TRUE(manager().crashMarked());
    TpServiceRegistry::theOne().clear();
    world.closeDocument();

    // A real fault with the reporter armed: the process ends as a crash and
    // the next start restores the save it had completed.
    const std::string drivers = world.file("drivers");
    fs::create_directory(drivers);
    const char* const tmp = std::getenv("TMPDIR");
    const std::string previousTmp = tmp ? tmp : "";
    setenv("TMPDIR", drivers.c_str(), 1);
    // The program's own crash handler stands beside the sanitizer's.
    const char* const asan = std::getenv("ASAN_OPTIONS");
    const std::string previousAsan = asan ? asan : "";
    setenv("ASAN_OPTIONS",
           (previousAsan + ":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0"
                           ":allow_user_segv_handler=1")
               .c_str(),
           1);
    const std::string side = world.file("side");
    const int status = runProgram({AUTO_SAVE_KILL_DRIVER, side, "2", "-1"});
    tmp ? setenv("TMPDIR", previousTmp.c_str(), 1) : unsetenv("TMPDIR");
    asan ? setenv("ASAN_OPTIONS", previousAsan.c_str(), 1) : unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(status, 254) << "the crash reporter's exit status";
    const DriverRun left = readSide(side);
    ASSERT_EQ(left.done, 2);
    fs::remove_all(folder());
    fs::copy(left.folder + "/Autosave", folder(), fs::copy_options::recursive);
    EXPECT_TRUE(manager().crashMarked());
    qoString::IString name;
    int type = -1;
    ASSERT_TRUE(manager().hasRestorableContent(name, type));
    bool opened = false;
    TpDevuroDocument& again = restored(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::to_string(std::hash<std::string>()(documentFingerprint(again.GetLayerStackHandle()).text)),
              left.started.at(2));
    fs::remove_all(drivers);
}

TEST_F(AutoSave, AKillDuringAnAutoSaveRestoresTheLastWholeSaveOrTheOneInFlight)
{
    std::mt19937 random(64);
    const int points[] = {0, 1, 2, 3, 5, 8, 11, 12, 13, 14, 16};
    // The drivers' own folders go with this test's.
    const std::string drivers = world.file("drivers");
    const char* const tmp = std::getenv("TMPDIR");
    const std::string previousTmp = tmp ? tmp : "";
    for (int run = 0; run < 100; ++run) {
        const int save = int(random() % 3) + 1;
        const int point = points[random() % (sizeof points / sizeof *points)];
        SCOPED_TRACE("save " + std::to_string(save) + ", point " + std::to_string(point));
        const std::string side = world.file("side");
        fs::remove_all(drivers);
        fs::create_directory(drivers);
        setenv("TMPDIR", drivers.c_str(), 1);
        runProgram({AUTO_SAVE_KILL_DRIVER, side, std::to_string(save), std::to_string(point)});
        tmp ? setenv("TMPDIR", previousTmp.c_str(), 1) : unsetenv("TMPDIR");
        DriverRun left = readSide(side);
        ASSERT_FALSE(left.folder.empty());
        fs::remove_all(folder());
        fs::create_directories(world.sharedFolder());
        std::error_code missing;
        fs::copy(left.folder + "/Autosave", folder(), fs::copy_options::recursive, missing);

        qoString::IString name;
        int type = 0;
        const bool offered = manager().hasRestorableContent(name, type);
        // Whatever the kill left half done was finished or removed.
        for (const auto& entry : fs::recursive_directory_iterator(world.sharedFolder(), missing))
            EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
        EXPECT_FALSE(fs::exists(folder() + "/commit"));
        if (left.done == 0 && !offered)
            continue;
        ASSERT_TRUE(offered) << "a save was completed";
        bool opened = false;
        TpDevuroDocument& again = restored(opened);
        ASSERT_TRUE(opened);
        const std::string seen = std::to_string(std::hash<std::string>()(documentFingerprint(again.GetLayerStackHandle()).text));
        const bool last = left.done > 0 && seen == left.started[left.done];
        const bool inFlight = seen == left.started[left.done + 1];
        EXPECT_TRUE(last || inFlight) << "restored neither the last completed save (" << left.done
                                      << ") nor the one in flight";
        world.closeDocument();
    }
    fs::remove_all(drivers);
}

} // namespace
