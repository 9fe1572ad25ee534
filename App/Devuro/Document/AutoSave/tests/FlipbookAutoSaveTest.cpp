// Auto-save of a flipbook: a folder per frame named by the frame's id, only
// changed or moved frames written again, and the restore of every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "AnimFrame.h"
#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDocumentCache.h"
#include "TpDocumentManager.h"
#include "TpDocumentsAdapter.h"
#include "TpMultiFrameDocumentCache.h"
#include "TpServiceRegistry.h"
#include "DocumentsPort.h"
#include "TpApplication.h"
#include "ViewerParms.h"
#include "qoAlertMessage.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"

namespace {

namespace fs = std::filesystem;

// The three patterns paint different pixels, so stacks painted with different ones can be told
// apart by their fingerprints. This one fills columns 0, 4, 8 and so on, and returns 0 elsewhere.
unsigned redStripes(int x, int) { return x % 4 == 0 ? 0xff0000ffu : 0u; }
unsigned greenBlock(int x, int y) { return x < 10 && y < 10 ? 0xff00ff00u : 0u; }
// Row 0 and column 0 are filled completely, since their product is 0; (1, 7) is painted and (1, 6)
// is not.
unsigned blueDots(int x, int y) { return (x * y) % 7 == 0 ? 0xffff0000u : 0u; }

// Tells whether a file was replaced between two saves: a new file put in its place shows another
// inode, while an untouched one keeps its own. Returns 0 when the file can't be examined.
ino_t inodeOf(const std::string& path)
{
    struct stat seen = {};
    return stat(path.c_str(), &seen) == 0 ? seen.st_ino : 0;
}

// A frame as restored: its number and what its stack holds.
struct FrameContent
{
    // 0 stands for the background in contentOf.
    unsigned int number;
    StackFingerprint stack;
    bool operator==(const FrameContent& other) const { return number == other.number && stack == other.stack; }
};

// Answers every message box with its first button.
struct AnsweringPresenter : qoAlertMessage::Presenter
{
    // Installs itself on construction and puts the earlier presenter back on destruction, so it
    // only has to live as long as the scope that expects alerts.
    AnsweringPresenter() { previous = qoAlertMessage::setPresenter(this); }
    ~AnsweringPresenter() override { qoAlertMessage::setPresenter(previous); }
    int present(const qoAlertMessage::Alert&) override { return 0; }
    qoAlertMessage::Presenter* previous = nullptr;
};

// Drives the real auto-save manager against a folder on disk. The manager is a single shared
// object, so it is reset before and after each test to keep one test's state out of the next.
class FlipbookAutoSave : public ::testing::Test
{
public:
    void SetUp() override
    {
        manager().reset();
        qoLayeredTiffIO::initTiffLib();
    }
    void TearDown() override
    {
        world.closeDocument();
        manager().reset();
    }

    static TpAutoSaveRestoreManager& manager() { return TpAutoSaveRestoreManager::theOne(); }
    std::string folder() const { return world.sharedFolder() + "/Autosave"; }

    // A flipbook attached as the canvas view attaches one: initialized for a
    // new one, restoring the folder otherwise; whether populate opened it.
    TpAnimDocument& attachFlipbook(bool restore, bool& opened)
    {
        world.closeDocument();
        TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
        // This choice has to come before populateLayerStack, which does the restoring and reports
        // the outcome through opened.
        if (restore)
            flipbook.setRestoreFromAutoSave(true);
        else
            flipbook.initialize(40, 30, 12, 8);
        ViewerParms parms;
        // The canvas has the flipbook's own size, 40 by 30, with four unsigned char channels.
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(40, 30, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = 40;
        parms.m_viewHeight = 30;
        const int stack = PaintCore.AddLayerStack(parms);
        PaintCore.SetDisplayUpdate(stack, true, true);
        flipbook.populateLayerStack(stack, opened);
        return flipbook;
    }

    // A background with a painted layer, key frame 1 and key frames 3 and 5
    // each with a painted layer of its own; watched by the manager.
    TpAnimDocument& sampleFlipbook()
    {
        // Key frame 1 comes with a new flipbook, so only 3 and 5 are added.
        bool opened = true;
        TpAnimDocument& flipbook = attachFlipbook(false, opened);
        addPaintedLayer(flipbook.GetBackgroundLayerStackHandle(), "Sky", &blueDots);
        EXPECT_TRUE(flipbook.addKeyFrame(3));
        EXPECT_TRUE(flipbook.addKeyFrame(5));
        addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &redStripes);
        addPaintedLayer(flipbook.GetFrameLayerStackHandle(3), "Ball", &greenBlock);
        addPaintedLayer(flipbook.GetFrameLayerStackHandle(5), "Ball", &blueDots);
        // The manager is told by hand because this path registers no document adapters. It happens
        // after the painting, so the first save starts from the finished content.
        manager().onDocumentCreated(&flipbook);
        return flipbook;
    }

    // Runs one whole save without an event loop: report a change, let the idle call start the
    // save, then pump the timer until it ends.
    void saveNow()
    {
        manager().onUndoQueueChange(true);
        manager().onAppIdle();
        // If no save had started, the loop below would be skipped and the test would go on to
        // examine old files.
        ASSERT_TRUE(manager().cache() && manager().cache()->saving());
        while (manager().cache()->saving())
            manager().onRunIdleTimer();
        ASSERT_FALSE(manager().cache()->retryDue());
    }

    // Lists the background first, then the key frames in the manager's order. The result is held
    // by value, so it can be compared after the flipbook is closed.
    static std::vector<FrameContent> contentOf(TpAnimDocument& flipbook)
    {
        AnimFrames& frames = flipbook.getFrameManager();
        std::vector<FrameContent> content{{0, documentFingerprint(flipbook.GetBackgroundLayerStackHandle())}};
        for (int i = 0; i < frames.getKeyFrameCount(); ++i)
            content.push_back({frames.getKeyFrameAt(i)->getFrameIndex(),
                               documentFingerprint(frames.getKeyFrameAt(i)->getLayerStackHandle())});
        return content;
    }

    // Uses the same order as contentOf: for the sample, index 0 is the background and 1, 2 and 3
    // are key frames 1, 3 and 5.
    static std::vector<std::string> frameIds(TpAnimDocument& flipbook)
    {
        AnimFrames& frames = flipbook.getFrameManager();
        std::vector<std::string> ids{std::to_string(frames.getBackground()->getFrameId())};
        for (int i = 0; i < frames.getKeyFrameCount(); ++i)
            ids.push_back(std::to_string(frames.getKeyFrameAt(i)->getFrameId()));
        return ids;
    }

    // Reads the frame number from the saved folder rather than from the open flipbook, so it shows
    // what the last save wrote.
    static int frameNumberIn(const std::string& id)
    {
        FrameInfo info;
        EXPECT_EQ(TpDocumentCache::loadFrameInfo(qoOS::fromUTF8(id.c_str()), info).code(), 0);
        return info.frameIndex;
    }

    DocumentsOnDisk world;
};

TEST_F(FlipbookAutoSave, EachFrameHasAFolderAndOnlyChangedOrMovedFramesAreWrittenAgain)
{
    TpAnimDocument& flipbook = sampleFlipbook();
    saveNow();
    const std::vector<std::string> ids = frameIds(flipbook);
    ASSERT_EQ(ids.size(), 4u);
    // Directory order is unspecified, so both lists are sorted before comparing; ids itself stays
    // unsorted because it is indexed by frame below.
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(folder()))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders, expected);
    for (const std::string& id : ids)
        EXPECT_TRUE(fs::exists(folder() + "/" + id + "/index")) << id;
    EXPECT_EQ(frameNumberIn(ids[2]), 3);

    std::map<std::string, ino_t> before;
    for (const std::string& id : ids)
        before[id] = inodeOf(folder() + "/" + id + "/index");
    // Frame 3 is painted on; frame 5 moves to 7 unchanged.
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(3), "Shadow", &redStripes);
    ASSERT_TRUE(flipbook.reorderKeyFrame(5, 7, false));
    saveNow();
    EXPECT_EQ(inodeOf(folder() + "/" + ids[0] + "/index"), before[ids[0]]) << "the background did not change";
    EXPECT_EQ(inodeOf(folder() + "/" + ids[1] + "/index"), before[ids[1]]) << "frame 1 did not change";
    EXPECT_NE(inodeOf(folder() + "/" + ids[2] + "/index"), before[ids[2]]);
    // The id, and so the folder, stays the same after the move, but the saved frame number must go
    // from 5 to 7.
    EXPECT_NE(inodeOf(folder() + "/" + ids[3] + "/index"), before[ids[3]]) << "a moved frame is written again";
    EXPECT_EQ(frameNumberIn(ids[3]), 7);
}

TEST_F(FlipbookAutoSave, AShownFlipbookIsWatchedThroughTheDocumentsPort)
{
    registerDocumentAdapters(TpServiceRegistry::theOne());
    tpPort<DocumentsPort>().initializeAutoSave(0);
    bool opened = true;
    // No onDocumentCreated call is made here, so a cache can only come from the registered
    // adapters.
    attachFlipbook(false, opened);
    EXPECT_NE(dynamic_cast<TpMultiFrameDocumentCache*>(manager().cache()), nullptr);
    world.closeDocument();
    EXPECT_EQ(manager().cache(), nullptr);
    // The registrations are shared by the whole process and would otherwise carry over into later
    // tests.
    TpServiceRegistry::theOne().clear();
    TpApplication::resetForTesting();
}

TEST_F(FlipbookAutoSave, ARestoreGivesBackEveryFrame)
{
    TpAnimDocument& flipbook = sampleFlipbook();
    saveNow();
    // Content and frame count are taken before the close, as attachFlipbook then sets up another
    // flipbook.
    const std::vector<FrameContent> saved = contentOf(flipbook);
    const unsigned int count = flipbook.getFrameNumber();
    manager().onDocumentClosed(&flipbook);

    qoString::IString name;
    int type = -1;
    ASSERT_TRUE(manager().hasRestorableContent(name, type));
    EXPECT_EQ(type, 1);
    // Starts as the opposite of the expected result, so populateLayerStack has to set it.
    bool opened = false;
    TpAnimDocument& again = attachFlipbook(true, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(contentOf(again), saved);
    EXPECT_EQ(again.getFrameNumber(), count);
    EXPECT_EQ(again.getFramePerSecond(), 12u);
    EXPECT_EQ(again.getFrameSize().x, 40);
    EXPECT_EQ(again.getActiveFrame(), 1u);
}

TEST_F(FlipbookAutoSave, AFrameThatCannotBeReadFailsTheWholeRestore)
{
    AnsweringPresenter presenter;
    // These are positions in frameIds: 0 is the background, 2 is key frame 3.
    for (const int damaged : {0, 2}) {
        SCOPED_TRACE(damaged == 0 ? "the background" : "a key frame");
        TpAnimDocument& flipbook = sampleFlipbook();
        saveNow();
        const std::string id = frameIds(flipbook)[size_t(damaged)];
        manager().onDocumentClosed(&flipbook);
        // Cuts the index down to an unfinished tag. The temporary stream closes at the end of the
        // statement, so the damage is on disk before the restore.
        std::ofstream(folder() + "/" + id + "/index", std::ios::trunc) << "<frame";
        bool opened = true;
        TpAnimDocument& again = attachFlipbook(true, opened);
        EXPECT_FALSE(opened);
        // Merely skipping the damaged frame would leave three key frames in the first pass and two
        // in the second.
        EXPECT_EQ(again.getFrameManager().getKeyFrameCount(), 1) << "a new flipbook's single frame";
        // Clears the damaged folders so the next pass starts from its own save.
        fs::remove_all(folder());
    }
}

} // namespace
