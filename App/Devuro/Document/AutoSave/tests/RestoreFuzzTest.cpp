// The restore read from damaged and hostile auto-save folders: each of the
// document index, the frame index and a layer file mutated in turn, the whole
// restore run on it.  Every input is refused or restored, never a crash, and
// a layer id never reaches a file outside the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DocumentsOnDisk.h"
#include "FuzzDriver.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "TpLayerDataFileIO.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"

namespace {

namespace fs = std::filesystem;

unsigned inkDots(int x, int y) { return (x + 2 * y) % 3 == 0 ? 0xff202020u : 0u; }

std::string textOf(const FuzzBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
FuzzBytes bytesOf(const std::string& text) { return FuzzBytes(text.begin(), text.end()); }

class RestoreFuzz : public ::testing::Test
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

    DocumentsOnDisk world;
};

TEST_F(RestoreFuzz, DamagedOrHostileFilesAreRefusedAndNothingOutsideTheFolderIsRead)
{
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(64, 48);
    world.attach(document, 64, 48, opened);
    const int stack = document.GetLayerStackHandle();
    addPaintedLayer(stack, "Ink", &inkDots);
    void* group = addGroup(stack, "Group");
    addPaintedLayer(stack, "Inside", &inkDots, group);
    manager().onDocumentCreated(&document);
    manager().onUndoQueueChange(true);
    manager().onAppIdle();
    while (manager().cache()->saving())
        manager().onRunIdleTimer();
    manager().onDocumentClosed(&document);
    const std::string pristine = world.file("pristine");
    fs::copy(folder(), pristine, fs::copy_options::recursive);

    // A layer file outside the folder: a restore that reads it shows its name.
    LayerData outsider;
    outsider.name = qoString::IString(L"Outside");
    outsider.isGroup = true;
    const std::string outside = world.file("outside");
    TpLayerDataFileIO(outsider).save(qoOS::fromUTF8(outside.c_str()));
    const std::string frameIndex = textOf(readFileBytes(pristine + "/0/index"));
    ASSERT_NE(frameIndex.find("id=\"1\""), std::string::npos);
    std::vector<FuzzBytes> hostile;
    for (const std::string& id : {fs::relative(outside, folder() + "/0").string(), outside, std::string(".."),
                                 std::string("."), std::string("0/../1"), std::string("")}) {
        std::string text = frameIndex;
        text.replace(text.find("id=\"1\""), 6, "id=\"" + id + "\"");
        hostile.push_back(bytesOf(text));
    }

    const struct
    {
        const char* file;
        std::vector<FuzzBytes> extra;
    } kinds[] = {{"index", {}}, {"0/index", hostile}, {"0/1", {}}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        std::vector<FuzzBytes> seeds = kind.extra;
        seeds.push_back(readFileBytes(pristine + "/" + kind.file));
        int restored = 0;
        FuzzOptions options;
        options.seconds = fuzzSeconds(1);
        const int inputs = runFuzz(
            seeds,
            [&](const FuzzBytes& bytes) {
                fs::remove_all(folder());
                fs::copy(pristine, folder(), fs::copy_options::recursive);
                writeFileBytes(folder() + "/" + kind.file, bytes);
                qoString::IString name;
                int type = 0;
                if (!manager().hasRestorableContent(name, type))
                    return;
                const ilSize size = TpDocumentCache::create(&document)->restoreContent(nullptr);
                if (size.x == 0 && size.y == 0)
                    return;
                ++restored;
                const int count = PaintCore.GetLayerCount(stack, true);
                for (int index = 1; index <= count; ++index)
                    ASSERT_NE(std::string(PaintCore.GetLayerName(index, stack).asUTF8()), "Outside");
            },
            options);
        EXPECT_GT(inputs, int(seeds.size()));
        EXPECT_GT(restored, 0) << "the pristine file restores";
    }
}

} // namespace
