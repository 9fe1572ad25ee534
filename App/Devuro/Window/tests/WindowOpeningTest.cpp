// The other ways the main window opens a file: the next and previous file of
// the folder, drops, and files handed from outside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "BrushWindowsPort.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "TpActionTypes.h"
#include "TpDevuroDocument.h"
#include "TpDevuroTirloImage.h"
#include "TpFeatureManager.h"
#include "TpFileActions.h"
#include "TpServiceRegistry.h"
#include "WindowTestWorld.h"
#include "ilVQMemoryImg.h"
#include "qoActionIO.h"
#include "qoDictionary.h"
#include "qoPlaybackManager.h"
#include "qoPathText.h"
#include "qoPlaybackStats.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

const char* const kMerge = "For this image format, all layers will be merged.";

// The names in a folder, as the file system's bytes.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads report trouble through error instead of throwing. A folder that
    // can't be opened gives an empty list, and a walk that fails midway gives the names read so
    // far. The order is the file system's own, so sort before comparing more than one name.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().native());
    return names;
}

// The path must be spelled as the window shows it, in full, because the expected prompt is given
// as this whole text.
std::string failureTitle(const std::string& path) { return "Couldn't open the file \"" + path + "\"."; }

// Read when a test runs, so the expected messages follow whatever name the feature manager gives.
std::string product() { return utf8(TpFeatureManager::theOne()->productName()); }

// A folder of four files in logical order, the second and the third no
// images; the first is the current document, saved.
struct Folder
{
    explicit Folder(WindowTestWorld& w)
    {
        // Saving first makes 01.tif the current document and fixes the folder in which its
        // neighbours are looked for.
        first = w.saveAs("01.tif");
        second = w.world.file("02.tif");
        third = w.world.file("03.tif");
        // Two bytes here and four in the next file are less than the eight-byte header of a TIFF,
        // so neither can pass for one despite the name.
        EXPECT_TRUE(writeFileBytes(second, {'n', 'o'}));
        EXPECT_TRUE(writeFileBytes(third, {'n', 'o', 'n', 'e'}));
        fourth = w.world.file("04.tif");
        // A copy leaves the current document under 01.tif, so the tests start at the first file
        // with 04.tif as the one neighbour that opens.
        EXPECT_TRUE(w.document().saveCopyTo(wide(fourth), false));
    }
    std::string first, second, third, fourth;
};

TEST(WindowOpening, NextAndPreviousSkipWhatCannotBeOpened)
{
    WindowTestWorld w;
    Folder folder(w);
    // Failures are expected in the order of the walk: forwards from 01.tif that is 02 and then 03.
    // Further down, backwards from 04.tif, it is 03 and then 02.
    w.prompts.expect(failureTitle(folder.second), 0);
    w.prompts.expect(failureTitle(folder.third), 0);
    TpFileNextAction next;
    EXPECT_TRUE(next.performAction());
    EXPECT_EQ(utf8(w.document().fileName()), folder.fourth);

    w.prompts.expect(failureTitle(folder.third), 0);
    w.prompts.expect(failureTitle(folder.second), 0);
    TpFilePrevAction previous;
    EXPECT_TRUE(previous.performAction());
    EXPECT_EQ(utf8(w.document().fileName()), folder.first) << "the nearest that opens, backwards";
}

TEST(WindowOpening, WhenNoNeighbourOpensTheDocumentStays)
{
    WindowTestWorld w;
    Folder folder(w);
    // With 04.tif gone, the files after 01.tif are the two that hold no image, so the walk runs
    // out.
    ASSERT_EQ(std::remove(folder.fourth.c_str()), 0);
    w.paint();
    // Taken after the stroke, so the comparison at the end covers the unsaved paint as well as
    // what was in 01.tif.
    const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());
    // No save question is expected although the document is dirty: both files are refused before
    // the window gets as far as giving up the current document.
    w.prompts.expect(failureTitle(folder.second), 0);
    w.prompts.expect(failureTitle(folder.third), 0);
    TpFileNextAction next;
    EXPECT_FALSE(next.performAction());
    // The outcome values of the save action serve the page actions too; kFailed tells a walk that
    // found nothing from a cancelled one.
    EXPECT_EQ(next.outcome(), TpSaveFileAsAction::kFailed);
    EXPECT_EQ(utf8(w.document().fileName()), folder.first);
    EXPECT_TRUE(w.document().isDirty());
    EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before);

    // An untitled document has no folder: nothing happens.
    TpFileNewAction fresh(false, true);
    ASSERT_TRUE(w.window.doFileNew(&fresh));
    TpFilePrevAction previous;
    EXPECT_FALSE(previous.performAction());
}

// A neighbour whose header is whole and whose pixels are cut short passes
// validation and does not read: it is told and skipped, the save question
// having come once, and when nothing after it reads the document stays.
TEST(WindowOpening, ANeighbourThatDoesNotReadIsSkipped)
{
    for (bool readableAfter : {true, false}) {
        SCOPED_TRACE(readableAfter ? "the next one reads" : "none after it reads");
        // A new world for each pass, so the files and the expected prompts of the first don't
        // reach the second.
        WindowTestWorld w;
        const std::string first = w.saveAs("01.tif");
        const std::string cut = w.cutShortCopy("02.png");
        // This only forms the path. In the second pass no file is written there, which leaves the
        // cut picture as the last neighbour.
        const std::string third = w.world.file("03.tif");
        if (readableAfter) {
            ASSERT_TRUE(w.document().saveCopyTo(wide(third), false));
        }
        w.paint();
        const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());

        // Validation passes, so the question comes before the read that fails. Answer 0 goes on
        // without saving: in the second pass the document is still dirty afterwards.
        w.prompts.expect("save question 2", 0);
        w.prompts.expect(failureTitle(cut), 0);
        TpFileNextAction next;
        EXPECT_EQ(next.performAction(), readableAfter);
        if (readableAfter) {
            EXPECT_EQ(utf8(w.document().fileName()), third);
            // The old document has been replaced by 03.tif, so the checks that it is unchanged
            // apply to the other pass alone.
            continue;
        }
        EXPECT_EQ(next.outcome(), TpSaveFileAsAction::kFailed);
        EXPECT_EQ(utf8(w.document().fileName()), first);
        EXPECT_TRUE(w.document().isDirty());
        EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before);
    }
}

// Every neighbour that cannot be opened is told once, where it fails, in
// the order tried: refused by validation, not read, or read and then not
// taken by its new document (a pen file, with no brush to draw it in this
// world), after which an empty document stands when nothing later opens.
// A layered TIFF its reader refuses is told with the reader's reason, by
// Page Down and Page Up; every other failure with the usual causes.  A
// newer file the user declines to open read-only is no failure.
TEST(WindowOpening, EachNeighbourThatCannotBeOpenedIsToldOnce)
{
    // How the neighbour's file is made; the switch in the loop below turns each kind into bytes on
    // disk.
    enum Kind { kCut, kEmpty, kPen, kWhole, kNewer, kDamaged };
    // What stands in the window after the key: the old document untouched, an untitled empty one,
    // or the last neighbour listed.
    enum Left { kStays, kEmptyDocument, kOpensLast };
    const char* const kPenNote = "<ink><tracegroup id=\"layer0\"><trace contextRef=\"#c\">0 0 0 1023,100 50</trace>"
                                 "</tracegroup></ink>";
    struct Neighbour
    {
        const char* name;
        Kind kind;
    };
    const struct
    {
        const char* name;
        std::vector<Neighbour> neighbours;
        // The prompts in the order they must come, each with its answer. "told 02.png" is expanded
        // to the failure title with that file's full path; other entries are passed on as they
        // are.
        std::vector<std::pair<std::string, int>> prompts; // "told NAME": the neighbour's failure
        Left left;
        bool previous = false; // Page Up, else Page Down
    } cases[] = {
        {"a picture cut short", {{"02.png", kCut}}, {{"save question 2", 0}, {"told 02.png", 0}}, kStays},
        {"an empty TIFF", {{"02.tif", kEmpty}}, {{"told 02.tif", 0}}, kStays},
        {"an empty TIFF, then a picture cut short",
         {{"02.tif", kEmpty}, {"03.png", kCut}},
         {{"told 02.tif", 0}, {"save question 2", 0}, {"told 03.png", 0}},
         kStays},
        {"a pen file not taken", {{"02.wac", kPen}}, {{"save question 2", 0}, {"told 02.wac", 0}}, kEmptyDocument},
        {"a pen file not taken, then a picture cut short",
         {{"02.wac", kPen}, {"03.png", kCut}},
         {{"save question 2", 0}, {"told 02.wac", 0}, {"told 03.png", 0}},
         kEmptyDocument},
        {"a pen file not taken, then a picture that opens",
         {{"02.wac", kPen}, {"03.tif", kWhole}},
         {{"save question 2", 0}, {"told 02.wac", 0}},
         kOpensLast},
        {"a newer file declined", {{"02.tif", kNewer}}, {{kNewerQuestion, 1}}, kStays},
        {"a layered TIFF with one bit of its stack line changed",
         {{"02.tif", kDamaged}},
         {{"save question 2", 0}, {"told 02.tif", 0}},
         kStays},
        {"a damaged layered TIFF, then a picture cut short",
         {{"02.tif", kDamaged}, {"03.png", kCut}},
         {{"save question 2", 0}, {"told 02.tif", 0}, {"told 03.png", 0}},
         kStays},
        {"a damaged layered TIFF, then a picture that opens",
         {{"02.tif", kDamaged}, {"03.tif", kWhole}},
         {{"save question 2", 0}, {"told 02.tif", 0}},
         kOpensLast},
        {"Page Up, a layered TIFF with one bit of its stack line changed",
         {{"00.tif", kDamaged}},
         {{"save question 2", 0}, {"told 00.tif", 0}},
         kStays,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        const std::string first = w.saveAs("01.tif");
        // Ends up as the path of the last neighbour in the list, so a case marked kOpensLast must
        // list the file that opens at the end.
        std::string last;
        std::vector<std::string> texts; // under each message's title, in order
        for (const Neighbour& n : c.neighbours) {
            last = w.world.file(n.name);
            switch (n.kind) {
            case kDamaged:
                damagedStackLine(w, n.name, "001", false);
                break;
            case kCut:
                w.cutShortCopy(n.name);
                break;
            case kEmpty:
                // A file of no bytes is refused by validation, which is why its cases have no save
                // question before the failure.
                ASSERT_TRUE(writeFileBytes(last, {}));
                break;
            case kPen:
                // strlen leaves the terminating zero out of the file, so the bytes are exactly the
                // XML text.
                ASSERT_TRUE(
                    writeFileBytes(last, std::vector<unsigned char>(kPenNote, kPenNote + std::strlen(kPenNote))));
                break;
            case kWhole:
            case kNewer:
                // Both kinds start as a whole copy of the saved picture; a newer file is that same
                // copy, altered afterwards by makeNewer.
                ASSERT_TRUE(w.document().saveCopyTo(wide(last), false));
                if (n.kind == kNewer)
                    makeNewer(last);
                break;
            }
        }
        // Painted after the neighbours are written, so the copies hold the saved picture and the
        // document is dirty when the key is pressed. Without the stroke there would be nothing to
        // ask a save question about.
        w.paint();
        const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());
        for (const auto& [prompt, answer] : c.prompts) {
            // rfind with position 0 can match at the very start alone, so this is a test for the
            // prefix. For "told 02.png", substr(5) then leaves "02.png".
            const bool told = prompt.rfind("told ", 0) == 0;
            const std::string name = told ? prompt.substr(5) : "";
            w.prompts.expect(told ? failureTitle(w.world.file(name)) : prompt, answer);
            if (told) {
                // The reason depends on the kind of the file named. A damaged 02.tif followed by a
                // cut 03.png expects the stack line's reason first and the usual causes second.
                const bool damaged = std::any_of(c.neighbours.begin(), c.neighbours.end(),
                                                 [&](const Neighbour& n) { return n.kind == kDamaged && name == n.name; });
                texts.push_back(damaged ? kStackLineCopyDisagrees : kUsualCauses);
            } else if (prompt == kNewerQuestion) {
                // A save question adds no entry to the texts, but this question does, as an empty
                // one; the lists are compared whole, so the difference matters.
                texts.push_back(""); // a question with nothing under it
            }
        }
        // Messages from setting up the files are dropped here, so the comparison below sees what
        // the key press produced and nothing earlier.
        w.window.m_messageTexts.clear();
        TpFileNextAction next;
        TpFilePrevAction previous;
        // Both actions are built, but the conditional performs one. The result is true when a
        // neighbour opened; an empty document left by a pen file counts as failure.
        EXPECT_EQ(c.previous ? previous.performAction() : next.performAction(), c.left == kOpensLast);
        EXPECT_EQ(w.window.m_messageTexts, texts);
        switch (c.left) {
        case kStays:
            EXPECT_EQ(utf8(w.document().fileName()), first);
            EXPECT_TRUE(w.document().isDirty());
            EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before);
            break;
        case kEmptyDocument:
            // The pen file was read and the old document given up before the failure showed, so
            // there is no earlier document to return to.
            EXPECT_TRUE(w.document().fileName().isEmpty());
            break;
        case kOpensLast:
            EXPECT_EQ(utf8(w.document().fileName()), last);
            break;
        }
    }
}

TEST(WindowOpening, DropsAndFilesFromOutside)
{
    WindowTestWorld w;
    const std::string picture = w.saveAs("picture.tif");
    TpFileNewAction fresh(false, true);
    // An untitled document makes a wrongly opened drop visible: its file name would no longer be
    // empty.
    ASSERT_TRUE(w.window.doFileNew(&fresh));
    const std::string notes = w.world.file("notes.txt");
    ASSERT_TRUE(writeFileBytes(notes, {'h', 'i'}));

    w.prompts.expect("Brenvik " + product() + " can only open one file at a time.", 0);
    // The same picture given twice still counts as two files; duplicates are not folded into one.
    EXPECT_FALSE(w.window.onDropFiles({wide(picture), wide(picture)}));
    EXPECT_TRUE(w.document().fileName().isEmpty());
    // An empty drop returns false as well, but with no message expected.
    EXPECT_FALSE(w.window.onDropFiles({}));

    w.prompts.expect(product() + " does not support this kind of file.", 0);
    EXPECT_FALSE(w.window.onDropFiles({wide(notes)}));

    // One file opens through a recorded "OpenFile".
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    EXPECT_TRUE(w.window.onDropFiles({wide(picture)}));
    playback.stopRecording();
    EXPECT_EQ(utf8(w.document().fileName()), picture);
    // An ASSERT, because the next line takes element 0 and needs the list to hold it.
    ASSERT_EQ(playback.getActions().numItems(), 1);
    qoAction* recorded = playback.getActions().at(0);
    EXPECT_EQ(std::string(recorded->stringName().asChar()), "OpenFile");
    qoValueOwner<qoDictionary> properties(recorded->properties());
    EXPECT_EQ(utf8(properties->stringValueForKey(L"fileToOpen")), picture);
}

// A picture whose name holds a byte of no encoding, as a start names it:
// it opens under that name, writable, and Save writes it back into that file.
// The preference file holds only text: the name is not remembered there.
TEST(WindowOpening, ANameInNoEncodingOpensAndSavesIntoThatFile)
{
    WindowTestWorld w;
    for (int i = 1; i <= 5; ++i)
        *qoUserPreferenceString::sCreate((L"Most Recent Used 0" + std::to_wstring(i)).c_str(), qoString::IString(),
                                         0) = qoString::IString();
    // A reference to the preference's own value, so the last check sees what Save left there and
    // not a copy taken here.
    qoString::IString& lastName = *qoUserPreferenceString::sCreate(L"Last Save File Name", qoString::IString(), 0);
    lastName = qoString::IString(L"before.png");
    // A folder of its own lets the test demand an exact listing: a second file written beside the
    // picture would show up.
    const std::string folder = w.world.file("pictures");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string plain = folder + "/plain.png";
    ASSERT_TRUE(w.document().saveCopyTo(wide(plain), false));
    // The byte 0xFF cannot occur in UTF-8. The hex escape ends at the underscore, which is no hex
    // digit; a digit or a letter from a to f straight after it would be taken into the escape.
    const std::string picture = folder + "/bad\xFF_001.png";
    // The picture is saved under a plain name and then renamed byte for byte, so the odd name does
    // not depend on the program's own path conversion.
    ASSERT_EQ(std::rename(plain.c_str(), picture.c_str()), 0);
    const std::vector<unsigned char> before = readFileBytes(picture);

    // The name must survive the way from bytes to the program's string and back, so this test
    // converts with the qoOS pair on both sides.
    EXPECT_TRUE(w.window.onOpenFile(qoOS::fromUTF8(picture.c_str())));
    EXPECT_EQ(qoOS::toUTF8(w.document().fileName()), picture);
    EXPECT_FALSE(w.document().isReadOnly());

    // The stroke changes the pixels, so the bytes after Save must differ from those read before.
    w.paint();
    w.prompts.expect(kMerge, 0);
    TpSaveFileAction save;
    EXPECT_TRUE(save.performAction());
    EXPECT_FALSE(w.document().isDirty());
    EXPECT_EQ(qoOS::toUTF8(w.document().fileName()), picture);
    EXPECT_NE(readFileBytes(picture), before) << "the painted picture is written into the file";
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"bad\xFF_001.png"}) << "and into no other";

    EXPECT_TRUE(TpDevuroWindowController::recentFiles().empty());
    // A name that can't be kept as text leaves the earlier entry standing; it is neither cleared
    // nor replaced by an altered spelling.
    EXPECT_EQ(lastName, qoString::IString(L"before.png"));
}

// The brush library's import, which takes every brush set it is given.
class ImportingBrushLibrary : public BrushWindowsPort
{
public:
    // Records the call and reports success; the last argument is left as it was given.
    bool importBrushFile(const qoString::IString& path, unsigned long group, qoString::IString&) override
    {
        m_imported.push_back(utf8(path));
        m_groups.push_back(group);
        return true;
    }
    // Filled together, one entry in each per call, so equal indexes belong to the same import.
    std::vector<std::string> m_imported;
    std::vector<unsigned long> m_groups;
};

TEST(WindowOpening, ADroppedBrushSetGoesToTheBrushLibrary)
{
    WindowTestWorld w;
    const std::string picture = w.saveAs("picture.tif");
    const struct
    {
        const char* name;
        bool brushSet;
    } files[] = {
        {"Inks.ikbrushes", true},
        {"INKS.IKBrushes", true},
        {"ikbrushes", false},
        {"Inks.ikbrushes.png", false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The name alone decides, since none of these files exists. The extension is compared
        // without regard to case, needs a dot before it, and must be the last one:
        // "Inks.ikbrushes.png" is no brush set.
        EXPECT_EQ(BrushWindowsPort::isBrushFile(wide(w.world.file(f.name))), f.brushSet);
    }

    // Without the brush library the drop says so, and the drawing stays.
    const std::string set = w.world.file("Inks.ikbrushes");
    w.prompts.expect("Brush sets cannot be imported: the brush library is not available.", 0);
    EXPECT_FALSE(w.window.onDropFiles({wide(set)}));
    EXPECT_EQ(utf8(w.document().fileName()), picture);

    // The registry takes ownership through the unique_ptr and hands back a reference to the
    // concrete type. Look at the library's records before the remove at the end.
    ImportingBrushLibrary& library =
        TpServiceRegistry::theOne().install<BrushWindowsPort>(std::make_unique<ImportingBrushLibrary>());
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    EXPECT_TRUE(w.window.onDropFiles({wide(set)}));
    playback.stopRecording();
    EXPECT_EQ(library.m_imported, std::vector<std::string>{set});
    // Minus one converted to unsigned long is the largest value of that type.
    EXPECT_EQ(library.m_groups, std::vector<unsigned long>{static_cast<unsigned long>(-1)}) << "a new group";
    EXPECT_EQ(playback.getActions().numItems(), 0) << "nothing opens";
    EXPECT_EQ(utf8(w.document().fileName()), picture);
    // The registry is shared by the whole process and outlives this world, so a library left
    // installed would be found by later tests.
    TpServiceRegistry::theOne().remove<BrushWindowsPort>();
}

} // namespace

namespace {

// A capture of the capture program, of a flat colour.
class TestCapture : public TpDevuroTirloImage
{
public:
    bool copyToClipboard() override
    {
        // Nothing reaches a real clipboard; the count is how the test tells a cancelled opening
        // from one that went through.
        ++m_clipboard;
        return true;
    }
    qo::Reference<ilVQMemoryImg> copyToMemoryImage() override
    {
        // Forty by thirty pixels, one deep, with four interleaved bytes each. A new image is made
        // on every call, and the fill must cover the same 40 by 30.
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(40, 30, 1, 4), ilUChar, ilInterleaved));
        image->fillTile3D(0, 0, 0, 40, 30, 1, kRed, nullptr, nullptr);
        return image;
    }
    bool isValid() override { return true; }

    int m_clipboard = 0;
    static constexpr unsigned char kRed[4] = {255, 0, 0, 255};
};

// The sizes are those of the image made by TestCapture; change them together. The origin is
// fetched because the call returns it, but it is not checked.
void expectCaptureDocument(WindowTestWorld& w)
{
    EXPECT_TRUE(w.document().isFromCapture());
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, w.document().GetLayerStackHandle());
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
}

TEST(WindowOpening, ACaptureOpensAfterTheQuestionAndAReplayOpensItAgain)
{
    WindowTestWorld w;
    TestCapture capture;
    w.paint();
    // Answer -1 cancels the question. The painted document then stays, still dirty, and the
    // capture takes the other way out.
    w.prompts.expect("save question 3", -1);
    w.window.onOpenTirlo(capture);
    EXPECT_EQ(capture.m_clipboard, 1) << "cancelled: the capture goes to the clipboard";
    EXPECT_FALSE(w.document().isFromCapture());
    EXPECT_TRUE(w.document().isDirty());

    const std::string recording = w.world.file("capture.zip");
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    w.prompts.expect("save question 3", 0);
    playback.startRecording();
    w.window.onOpenTirlo(capture);
    playback.stopRecording();
    // Still one: the capture that opened did not go to the clipboard as well.
    EXPECT_EQ(capture.m_clipboard, 1);
    expectCaptureDocument(w);
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(recording)));

    TpFileNewAction fresh(false, true);
    ASSERT_TRUE(w.window.doFileNew(&fresh));
    // The replay starts from a painted document that is no capture. Otherwise the last check could
    // pass on the document left by the recording, and there would be no unsaved work to ask about.
    w.paint();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(recording)));
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats)) << "the recorded answer stands; nothing is asked";
    expectCaptureDocument(w);
}

} // namespace

namespace {

TEST(WindowOpening, ARestoreMakesADocumentOfItsKind)
{
    WindowTestWorld w;
    // Both kinds run in the same window, the animation first, so the second restore also shows
    // that the kind is not carried over from the document before it.
    for (const int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(w.window.onRestoreFile(kind));
        ASSERT_NE(w.window.currentDocument(), nullptr);
        EXPECT_EQ(w.document().isAnimDocument(), kind == 1);
        EXPECT_TRUE(w.document().fileName().isEmpty());
    }
}

} // namespace
