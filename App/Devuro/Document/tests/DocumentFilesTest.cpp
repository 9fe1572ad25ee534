// Opening and saving documents: round trips through the layered formats,
// the save variants, and what a failed or cancelled save leaves on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentsOnDisk.h"
#include "DocumentsPort.h"
#include "FaultyOutput.h"
#include "ImageMagick.h"
#include "ManualDocumentClock.h"
#include "PacedOutput.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScriptedProgressDialog.h"
#include "TempTree.h"
#include "UndrawnEdits.h"
#include "TpDevuroDocument.h"
#include "TpDocumentsAdapter.h"
#include "TpServiceRegistry.h"
#include "TpThreadedTaskRunner.h"
#include "qoImageFileManager.h"
#include "qoOutputFileIO.h"
#include "qoPathText.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// The gradient fits the low byte up to column 63, where 63 * 4 = 252; from column 64 on it would
// carry into the next byte.
unsigned redGradient(int x, int) { return 0xff000000u | unsigned(x * 4); }
// Half-covered in the top left 32 x 24 pixels and fully transparent elsewhere, so a pixel such as
// (60, 40) shows what a writer does with transparency.
unsigned blueHalf(int x, int y) { return x < 32 && y < 24 ? 0x80800000u : 0u; }
// One pixel in five is opaque, along diagonals: (0, 0), (4, 1) and (3, 2) are set, (1, 0) is not.
unsigned greenDots(int x, int y) { return (x + y) % 5 == 0 ? 0xff00ff00u : 0u; }

// Three layers and a group holding two of them, with names, opacity, blend,
// visibility and lock set, over the new canvas's own layer.
void makeSampleDocument(int stack)
{
    addPaintedLayer(stack, "Paper", &redGradient);
    void* group = addGroup(stack, "Inks");
    void* blue = addPaintedLayer(stack, "Blue wash", &blueHalf, group);
    void* green = addPaintedLayer(stack, "Green dots", &greenDots, group);
    // Opacity, visibility and lock are set by layer index, the blend mode by handle, so the
    // handles have to be looked up first. The lookup comes after all layers are added, when the
    // indices no longer shift.
    int layer = -1, owner = -1;
    PaintCore.GetLayerFromHandle(blue, layer, owner);
    PaintCore.SetLayerOpacity(0.6f, layer, stack);
    PaintCore.SetLayerBlendMode(PSDBlendMode(1), blue, stack);
    // Overwrites the index found for the blue layer; the two calls below therefore act on the
    // green one.
    PaintCore.GetLayerFromHandle(green, layer, owner);
    PaintCore.SetLayerActive(false, layer, stack, 1);
    PaintCore.SetLayerLocked(true, layer, stack);
}

TEST(DocumentFiles, LayeredDocumentsRoundTrip)
{
    const struct
    {
        const char* name;
        const char* file;
        // Reads the saved file with a program other than the application, so that a writer and a
        // reader sharing the same mistake cannot pass together.
        std::function<void(const std::string&)> outsideCheck;
    } cases[] = {
        {"layered TIFF", "sample.tif",
         [](const std::string& path) {
             std::string out;
             EXPECT_EQ(runProgram({"tiffinfo", path}, &out), 0);
             // The exit code alone is not relied on: the captured output is searched for a
             // reported error too.
             EXPECT_EQ(out.find("Error"), std::string::npos);
         }},
        {"PSD", "sample.psd",
         [](const std::string& path) {
             std::string out;
             EXPECT_EQ(runProgram({"identify", path}, &out), 0);
             // identify prints one line for each image it finds, so counting newlines counts
             // images. The bound is a minimum because a file may hold further entries, such as the
             // canvas's own layer.
             EXPECT_GE(std::count(out.begin(), out.end(), '\n'), 4) << "the composite and the layers:\n" << out;
         }},
        {"the native variant at its own size", "sample.ikz",
         [](const std::string& path) {
             std::string out;
             // The psd: prefix names the format to ImageMagick, which could not tell it from the
             // .ikz extension.
             EXPECT_EQ(runProgram({"identify", "psd:" + path}, &out), 0);
             EXPECT_GE(std::count(out.begin(), out.end(), '\n'), 4) << out;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        TpDevuroDocument& document = newCanvas(world);
        makeSampleDocument(document.GetLayerStackHandle());
        world.composite();
        // Taken before the save, so the reopened stack is measured against what was edited and not
        // against a state the save may have altered.
        const StackFingerprint before = documentFingerprint(document.GetLayerStackHandle());
        const std::string path = world.file(c.file);
        chooseWriterFor(document, path);
        ASSERT_TRUE(document.saveAs(wide(path)));
        EXPECT_FALSE(document.isDirty());
        EXPECT_EQ(document.readSaveForiOSType(), 4);
        c.outsideCheck(path);

        // Starts false, so the check below passes only if opening the file reports success.
        bool opened = false;
        TpDevuroDocument& again = world.openDocument(path, opened);
        EXPECT_TRUE(opened);
        EXPECT_EQ(documentFingerprint(again.GetLayerStackHandle()), before);
    }
}

TEST(DocumentFiles, APerspectiveGuidesRecordTravelsWithALayeredTiff)
{
    // The text holds the mode, seven points and the radius, in that order. All values differ, so a
    // swapped or dropped one shows in the comparison.
    const char* const guides = "2, {1.000, 2.000}, {3.000, 4.000}, {5.000, 6.000}, {7.000, 8.000}, {9.000, 10.000}, "
                               "{11.000, 12.000}, {13.000, 14.000}, 15.000";
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world);
    document.perspectiveGuides().deserialize(guides);
    const std::string path = world.file("guides.tif");
    chooseWriterFor(document, path);
    ASSERT_TRUE(document.saveAs(wide(path)));

    bool opened = false;
    TpDevuroDocument& again = world.openDocument(path, opened);
    ASSERT_TRUE(opened);
    char text[TpPerspectiveGuidesData::kTextSize];
    // Neither stack was given an offset, so serializing with 0, 0 must give back the text that was
    // read in.
    again.perspectiveGuides().serialize(text, 0, 0);
    EXPECT_STREQ(text, guides);

    // A document whose record was never filled writes none, and opening that
    // file leaves a filled record as it was.
    TpDevuroDocument& plain = newCanvas(world);
    const std::string plainPath = world.file("plain.tif");
    chooseWriterFor(plain, plainPath);
    ASSERT_TRUE(plain.saveAs(wide(plainPath)));
    // Opened by hand instead of through openDocument, because the record has to be filled between
    // making the document and opening the file. attach then completes the opening and reports its
    // result in opened.
    TpDevuroDocument& reopened = world.newDocument();
    reopened.perspectiveGuides().deserialize(guides);
    reopened.open(wide(plainPath));
    world.attach(reopened, 64, 48, opened);
    ASSERT_TRUE(opened);
    reopened.perspectiveGuides().serialize(text, 0, 0);
    EXPECT_STREQ(text, guides);
}

TEST(DocumentFiles, APerspectiveRecordOnAnOffsetStackComesBackWhereItsCanvasIs)
{
    // A crop leaves the stack offset; the file holds image-plane positions.
    const char* const guides = "3, {1.000, 2.000}, {3.000, 4.000}, {5.000, 6.000}, {7.000, 8.000}, {9.000, 10.000}, "
                               "{11.000, 12.000}, {30.000, 20.000}, 15.000";
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world);
    // With this offset the seventh point, (30, 20) on the stack, lies at (30 + 10, 20 - 5) = (40,
    // 15) on the image plane.
    PaintCore.SetLayerStackOffset(10, -5, document.GetLayerStackHandle());
    document.perspectiveGuides().deserialize(guides);
    const std::string path = world.file("offset-guides.tif");
    chooseWriterFor(document, path);
    ASSERT_TRUE(document.saveAs(wide(path)));
    char saved[TpPerspectiveGuidesData::kTextSize];
    // Serializing with the stack's offset gives the image-plane text, the form in which the two
    // documents can be compared.
    document.perspectiveGuides().serialize(saved, 10, -5);

    bool opened = false;
    TpDevuroDocument& again = world.openDocument(path, opened);
    ASSERT_TRUE(opened);
    int offsetX = 0, offsetY = 0;
    // The reopened stack may have another offset than 10, -5, so the test reads it and compares
    // sums of position and offset, not the bare positions.
    PaintCore.GetLayerStackOffset(offsetX, offsetY, again.GetLayerStackHandle());
    const TpPerspectiveGuidesData& back = again.perspectiveGuides();
    ASSERT_TRUE(back.isInitialized());
    EXPECT_EQ(back.getCurrentMode(), TpPerspectiveGuidesData::kFishEye);
    EXPECT_EQ(back.getRadius(), 15.0f);
    // Point 0 of the fish-eye mode is its centre, the seventh pair of the text.
    const TpPerspectiveGuidesData::Point centre = back.getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 0);
    EXPECT_EQ(centre.x + float(offsetX), 30.0f + 10.0f);
    EXPECT_EQ(centre.y + float(offsetY), 20.0f - 5.0f);
    // Points beyond the centre are not in the text; they follow from centre and radius. Point 2
    // lies one radius from the centre in y, hence the small tolerance for computed floats.
    const TpPerspectiveGuidesData::Point top = back.getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 2);
    EXPECT_NEAR(top.x, centre.x, 1e-4);
    EXPECT_NEAR(top.y, centre.y + 15.0f, 1e-4);
    char text[TpPerspectiveGuidesData::kTextSize];
    back.serialize(text, offsetX, offsetY);
    EXPECT_STREQ(text, saved) << "the same image-plane positions";
}

TEST(DocumentFiles, ANewCanvasGivesThePerspectiveDefaultsOnce)
{
    // The expected points come from whole-number division: the centre is half the size, the
    // margins a tenth. Width 201 gives centre 100, left 20 and right 201 - 20 = 181. The radius is
    // two fifths of the shorter side and keeps its fraction: 201 gives 80.4, and 1000 x 500 gives
    // 200.
    const struct
    {
        int width, height;
        const char* text;
    } cases[] = {
        {200, 600,
         "1, {100.000, 300.000}, {20.000, 300.000}, {180.000, 300.000}, {20.000, 60.000}, {180.000, 60.000}, "
         "{100.000, 540.000}, {100.000, 300.000}, 80.000"},
        {201, 600,
         "1, {100.000, 300.000}, {20.000, 300.000}, {181.000, 300.000}, {20.000, 60.000}, {181.000, 60.000}, "
         "{100.000, 540.000}, {100.000, 300.000}, 80.400"},
        {1000, 500,
         "1, {500.000, 250.000}, {100.000, 250.000}, {900.000, 250.000}, {100.000, 50.000}, {900.000, 50.000}, "
         "{500.000, 450.000}, {500.000, 250.000}, 200.000"},
    };
    DocumentsOnDisk world;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TpDevuroDocument& document = newCanvas(world, c.width, c.height);
        TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
        // The new canvas has become the current document, so the static lookup must return its own
        // record, not a copy.
        ASSERT_EQ(data, &document.perspectiveGuides());
        data->initialize();
        ASSERT_TRUE(data->isInitialized());
        char text[TpPerspectiveGuidesData::kTextSize];
        data->serialize(text, 0, 0);
        EXPECT_STREQ(text, c.text);
        const TpPerspectiveGuidesData::Point right = data->getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 1);
        // The point to the right of the centre is again derived: for width 201 it is 100 + 80.4.
        EXPECT_EQ(right.x, float(c.width / 2) + data->getRadius());

        // A radius that no default gives, so a second initialize that filled the record again
        // would be noticed.
        data->setRadius(7);
        data->initialize();
        EXPECT_EQ(data->getRadius(), 7.0f) << "a filled record is kept";
    }
    // With the document closed there is no current one, and the lookup has to answer with null.
    world.closeDocument();
    EXPECT_EQ(TpPerspectiveGuidesData::fromCurrentDocument(), nullptr);
}

TEST(DocumentFiles, FlatFormatsGetAWhiteMatteOnlyWithoutAlpha)
{
    const struct
    {
        const char* name;
        const char* file;
        bool background;
        // JPEG cannot store alpha, so its transparent pixels need a colour, white with the
        // background on or off. PNG can, so there the corner must stay fully transparent.
        const char* pixel; // of the transparent corner, as ImageMagick reads it
    } cases[] = {
        {"JPEG with the background off", "flat.jpg", false, "srgb(255,255,255)"},
        {"JPEG with the background on", "flat-on.jpg", true, "srgb(255,255,255)"},
        {"PNG with the background off keeps alpha", "flat.png", false, "srgba(0,0,0,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        TpDevuroDocument& document = newCanvas(world);
        const int stack = document.GetLayerStackHandle();
        addPaintedLayer(stack, "Blue", &blueHalf);
        document.SetBackgroundColorOn(c.background);
        world.composite();
        const std::string path = world.file(c.file);
        ASSERT_TRUE(document.saveAs(wide(path)));
        // Pixel (60, 40) lies outside the 32 x 24 painted pixels.
        EXPECT_EQ(magick::identify(path, "%[pixel:p{60,40}]"), c.pixel) << "outside the painted quarter";
        if (std::string(c.file).find(".png") != std::string::npos) {
            // The pixel's text could come from one reading of the file; the alpha flag confirms
            // that the channel itself was stored.
            EXPECT_EQ(magick::identify(path, "%A"), "True");
        }
    }
}

// An edit the canvas view has not drawn yet (a command and Ctrl+S handled
// before the next frame) is in the file's flattened picture: the save
// composites first, as the view would have.
TEST(DocumentFiles, ASaveBeforeTheNextFrameKeepsTheLastEditInItsPicture)
{
    for (const UndrawnEdit& c : undrawnEdits()) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        TpDevuroDocument& document = newCanvas(world);
        const int stack = document.GetLayerStackHandle();
        addPaintedLayer(stack, "Blue", &blueHalf);
        world.composite();
        // The picture before the edit, needed further down to show that the edit is visible at
        // all.
        const std::string before = world.file("before.tif");
        ASSERT_TRUE(document.saveAs(wide(before)));

        // No composite follows the edit here, which leaves the stack as it is between a command
        // and the next frame. Adding one before the early copy would make the test pass without
        // proving anything.
        c.apply(stack);
        const std::string early = world.file("early.tif");
        ASSERT_TRUE(document.saveCopyTo(wide(early), false));
        // Now the stack is composited as for a frame, and the second copy gives the picture to
        // expect.
        world.composite();
        const std::string drawn = world.file("drawn.tif");
        ASSERT_TRUE(document.saveCopyTo(wide(drawn), false));
        // Guards the check below: if the edit changed no pixel, an outdated early picture would
        // equal the drawn one as well. Decoded pixels are compared, not file bytes, which may
        // differ for other reasons.
        ASSERT_TRUE(magick::rgba(before) != magick::rgba(drawn)) << "the edit changes nothing drawn";
        EXPECT_TRUE(magick::rgba(early) == magick::rgba(drawn)) << "the picture saved before the frame is older";
    }
}

TEST(DocumentFiles, NamesAndStateAcrossTheSaveKinds)
{
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world);
    const int stack = document.GetLayerStackHandle();
    addPaintedLayer(stack, "Paper", &redGradient);
    world.composite();

    // Without a name nothing is written.
    EXPECT_FALSE(document.save(TpDevuroDocument::kSaveInPlace, true));
    EXPECT_EQ(filesUnder(world.root() + "/home").size(), 0u);

    const std::string path = world.file("Picture.tif");
    ASSERT_TRUE(document.saveAs(wide(path)));
    // Tells whether the last save gave the document another file: true for the first name, false
    // for the next, which differs from it in letter case alone.
    EXPECT_TRUE(document.toNewFile());
    EXPECT_TRUE(document.saveAs(wide(world.file("PICTURE.TIF"))));
    EXPECT_FALSE(document.toNewFile()) << "the same file in other letter case";

    // A failed Save As keeps the name and the format.
    document.setDirty(true);
    // Name and type are kept from before the failing call, for the comparison after it. The
    // refused path ends in .psd, so a format taken over too early would show.
    const qoString::IString name = document.fileName();
    const qoString::CString type = document.fileType();
    EXPECT_FALSE(document.saveAs(wide(world.file("no-such-folder/other.psd"))));
    EXPECT_EQ(document.fileName(), name);
    EXPECT_EQ(std::string(document.fileType().asChar()), std::string(type.asChar()));
    EXPECT_TRUE(document.isDirty());

    // A copy changes neither name, format nor unsaved changes, and tells the
    // window nothing.
    world.log.clear();
    // The copy is a PSD while the document is a TIFF, so a format leaking from the copy into the
    // document would be seen.
    EXPECT_TRUE(document.saveCopyTo(wide(world.file("copy.psd")), false));
    EXPECT_EQ(document.fileName(), name);
    EXPECT_EQ(std::string(document.fileType().asChar()), std::string(type.asChar()));
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(world.log.count("setDocumentIsDirty(false)"), 0);
    EXPECT_EQ(runProgram({"identify", world.file("copy.psd")}), 0);
    // The same with a clean document: a copy must not set the unsaved mark any more than clear it.
    document.setDirty(false);
    EXPECT_TRUE(document.saveCopyTo(wide(world.file("copy2.psd")), false));
    EXPECT_FALSE(document.isDirty());

    // The shell's documents port makes copies the same way.
    registerDocumentAdapters(TpServiceRegistry::theOne());
    DocumentsPort::Document* seen = tpPort<DocumentsPort>().currentDevuroDocument();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->saveCopyTo(wide(world.file("shell copy.png")), false));
    EXPECT_EQ(magick::identify(world.file("shell copy.png"), "%m"), "PNG");
    EXPECT_EQ(document.fileName(), name);
    TpServiceRegistry::theOne().clear();
}

TEST(DocumentFiles, ARejectedFileOpensAsAnUntitledNewCanvas)
{
    DocumentsOnDisk world;
    const std::string path = world.file("broken.tif");
    // A little-endian TIFF signature with the file ending after seven bytes, one short of the
    // eight-byte header, so there is no complete offset to the first directory.
    ASSERT_TRUE(writeFileBytes(path, {'I', 'I', 42, 0, 1, 2, 3}));
    // Starts true, so the false below must have been written by attach.
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.open(wide(path));
    // The size to fall back on when the file is rejected. It differs from the 64 and 48 passed to
    // attach, so the result shows which of the two was used.
    document.setNewCanvasSize(320, 200);
    const ilSize size = world.attach(document, 64, 48, opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(size.x, 320);
    EXPECT_EQ(size.y, 200);
    // The rejected file's name must not stay with the canvas, or a later plain save would go over
    // that file.
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_FALSE(document.undoAvailable());
}

// ---- failures and cancels ---------------------------------------------------------

// A document large enough for the progress dialog: four layers of 2000 x 2000.
TpDevuroDocument& largeDocument(DocumentsOnDisk& world)
{
    // The tests below add a fifth layer before the save they cancel, which makes 2000 x 2000 x 5 =
    // 20,000,000. The save task shows its dialog from 4000 x 4000 x 1 = 16,000,000 on, so a much
    // smaller document would leave those tests without a dialog to cancel from.
    TpDevuroDocument& document = newCanvas(world, 2000, 2000);
    const int stack = document.GetLayerStackHandle();
    for (const char* name : {"A", "B", "C"})
        addPaintedLayer(stack, name, &greenDots);
    world.composite();
    return document;
}

TEST(DocumentFiles, ACancelledSaveLeavesThePreviousFile)
{
    // Saved once (the previous file), changed, then saved again with the
    // dialog cancelling after that many writes (never, to count them).
    const auto saveTwice = [](DocumentsOnDisk& world, int cancelAfterWrites, int& writes,
                              std::vector<unsigned char>& previous) {
        TpDevuroDocument& document = largeDocument(world);
        const std::string path = world.file("large.tif");
        EXPECT_TRUE(document.saveAs(wide(path)));
        previous = readFileBytes(path);
        // The added layer makes the new file differ from the previous one; without it, equal bytes
        // would not show that the old file was kept.
        addPaintedLayer(document.GetLayerStackHandle(), "D", &blueHalf);
        document.setDirty(true);
        world.composite();
        // The runner looks for the started save without real pauses, so the
        // dialog is up before the save can end whatever the machine's load.
        ManualDocumentClock clock;
        // Made after the first save, which therefore runs unpaced and uncounted. The 0 means that
        // the dialog itself does not cancel; PacedOutput does that by counting writes.
        ScriptedProgressDialog dialog(0);
        PacedOutput paced(dialog, cancelAfterWrites);
        const bool saved = document.save(TpDevuroDocument::kSaveInPlace, true);
        // The dialog must have come up, since the count of writes can only decide the moment of
        // the cancel while the dialog polls.
        EXPECT_EQ(dialog.m_shown, 1);
        writes = paced.writes();
        return saved;
    };
    // A first run without a cancel counts the writes, and the cases below place their cancels by
    // that count. This relies on the same document being written in the same number of writes in a
    // fresh world.
    int writes = 0;
    std::vector<unsigned char> previous;
    {
        DocumentsOnDisk world;
        ASSERT_TRUE(saveTwice(world, 0, writes, previous));
    }
    // Keeps the three cancel points apart: with 5 writes they are 1, 2 and 4, while with 3 the
    // first two would both be 1.
    ASSERT_GT(writes, 4);
    const struct
    {
        const char* name;
        // Cancelling after writes - 1 leaves one write outstanding, the latest point at which a
        // cancel can still stop the writing.
        int writes;
    } cases[] = {{"at the first poll", 1}, {"half way", writes / 2}, {"before the last write", writes - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        int done = 0;
        EXPECT_FALSE(saveTwice(world, c.writes, done, previous)) << "the last write waited for the poll after the cancel";
        TpDevuroDocument& document = *world.current();
        EXPECT_TRUE(document.saveCancelled());
        EXPECT_TRUE(document.isDirty());
        // Compared with the bytes of this case's own first save, as saveTwice fills previous anew
        // on each call.
        EXPECT_EQ(readFileBytes(world.file("large.tif")), previous);
        // The whole tree is searched, not just the file's folder, for names carrying the temporary
        // file's pattern.
        for (const auto& [name, bytes] : filesUnder(world.root()))
            EXPECT_EQ(name.find(".large.tif."), std::string::npos) << "temporary file left: " << name;
    }
}

// Holds the save's output in its Nth sync until the progress dialog has
// pressed Cancel at its next poll: the first sync is the file's, before its
// rename over the previous file, the second the folder's, after it.  So the
// cancel falls at that point whatever the threads' timing.
class CancelInSync : public qoOutputFileIO
{
public:
    CancelInSync(ScriptedProgressDialog& dialog, int sync) : m_sync(sync)
    {
        // Becomes the output that saves go through until the destructor takes it out again. The
        // poll hook keeps a pointer to this object, so the dialog must not poll after its
        // destruction; declaring this object after the dialog, and letting the save return first,
        // ensures that.
        install(this);
        // Runs at the dialog's polls while sync waits on the worker, so the shared flags are
        // touched under the lock. The cancel is given before m_pressed is set: when the worker
        // wakes, the task is already cancelled.
        dialog.m_onPoll = [this](int, TpThreadedTaskRunner& runner) {
            std::lock_guard<std::mutex> hold(m_lock);
            // Waits for the worker to reach the chosen sync, and presses once only, however many
            // polls follow.
            if (m_waiting && !m_pressed) {
                runner.cancel();
                m_pressed = true;
                m_moved.notify_all();
            }
        };
    }
    ~CancelInSync() override { install(nullptr); }

    int sync(int fd) override
    {
        {
            // The inner block releases the lock before the real sync below, so a poll is not held
            // up by the disk.
            std::unique_lock<std::mutex> hold(m_lock);
            if (++m_syncs == m_sync) {
                m_waiting = true;
                // The predicate covers wake-ups without a press. Only a poll ends this wait, so
                // the save must be large enough to show the dialog.
                m_moved.wait(hold, [&] { return m_pressed; });
            }
        }
        return qoOutputFileIO::sync(fd);
    }

    // Lets a test make sure that the chosen sync was reached and the cancel given; otherwise a
    // save that simply succeeded could pass for a refused cancel.
    bool pressed()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_pressed;
    }

private:
    const int m_sync;
    std::mutex m_lock;
    std::condition_variable m_moved;
    int m_syncs = 0;
    bool m_waiting = false;
    bool m_pressed = false;
};

// A cancel in the save's last moments: before the new file replaces the
// previous one it keeps the previous file and says so; once the new file is
// in place the save has happened, and says so.
TEST(DocumentFiles, ACancelAtTheEndOfASaveIsRefusedOnceTheNewFileIsInPlace)
{
    const struct
    {
        const char* name;
        // Which sync to hold, counted from 1 within the save that follows the making of
        // CancelInSync; the earlier saveAs is not counted.
        int sync;
        bool saved;
    } cases[] = {
        {"while the file syncs, before its rename", 1, false},
        {"while the folder syncs, after the rename", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        TpDevuroDocument& document = largeDocument(world);
        const std::string path = world.file("large.tif");
        ASSERT_TRUE(document.saveAs(wide(path)));
        const std::vector<unsigned char> previous = readFileBytes(path);
        addPaintedLayer(document.GetLayerStackHandle(), "D", &blueHalf);
        document.setDirty(true);
        world.composite();
        ManualDocumentClock clock;
        ScriptedProgressDialog dialog(0);
        CancelInSync cancel(dialog, c.sync);
        EXPECT_EQ(document.save(TpDevuroDocument::kSaveInPlace, true), c.saved);
        ASSERT_TRUE(cancel.pressed());
        EXPECT_EQ(document.saveCancelled(), !c.saved);
        EXPECT_EQ(document.isDirty(), !c.saved);
        // The added layer makes old and new bytes differ, so equality tells which of the two files
        // is in place. Return value, cancel state, unsaved mark and disk must all tell the same
        // story.
        EXPECT_EQ(readFileBytes(path) == previous, !c.saved) << "the file on disk is not what the save reported";
        for (const auto& [name, bytes] : filesUnder(world.root()))
            EXPECT_EQ(name.find(".large.tif."), std::string::npos) << "temporary file left: " << name;
    }
}

// In a child of its own (whose file size limit the save runs into): the
// previous file stays, no temporary file is left, and the failure is no
// cancel.  0 when all held.
int saveIntoAFullDisk(void*)
{
    // Each check has its own return value, which becomes the exit code of the child and so names
    // the step that failed.
    DocumentsOnDisk world;
    TpDevuroDocument& document = largeDocument(world);
    const std::string path = world.file("large.tif");
    if (!document.saveAs(wide(path)))
        return 1;
    const std::vector<unsigned char> previous = readFileBytes(path);
    addPaintedLayer(document.GetLayerStackHandle(), "D", &blueHalf);
    world.composite();
    // The signal's default action would end the process at the first write past the limit.
    // Ignored, it lets that write fail with an error the save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // Set after the first save, which needs its full size. Half of that is sure to be too small
    // for the new file, which has one layer more.
    const rlimit limit{rlim_t(previous.size() / 2), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    if (document.save(TpDevuroDocument::kSaveInPlace, false))
        return 3;
    // No dialog is set up in this process, so a reported cancel could only be the write error
    // mistaken for one.
    if (document.saveCancelled())
        return 4;
    if (readFileBytes(path) != previous)
        return 5;
    for (const auto& [name, bytes] : filesUnder(world.root()))
        if (name.find(".large.tif.") != std::string::npos)
            return 6;
    return 0;
}

TEST(DocumentFiles, ASaveThatRunsOutOfSpaceLeavesThePreviousFile)
{
    // In a process started afresh: a copy of this one would lack the worker
    // that an earlier case of the program started, and its save would wait
    // for that worker for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function's result is passed straight to _exit, which ends the child without running exit
    // handlers or static destructors.
    EXPECT_EXIT(_exit(saveIntoAFullDisk(nullptr)), ::testing::ExitedWithCode(0), "")
        << "1 the first save, 2 the limit, 3 reported success, 4 taken for a cancel, 5 the file changed, "
           "6 a temporary file left";
}

TEST(DocumentFiles, EveryLayeredWriterFailingHalfWayLeavesThePreviousFile)
{
    for (const char* file : {"doc.tif", "doc.psd", "doc.ikz"}) {
        SCOPED_TRACE(file);
        DocumentsOnDisk world;
        TpDevuroDocument& document = newCanvas(world);
        makeSampleDocument(document.GetLayerStackHandle());
        world.composite();
        // A folder of its own keeps anything else in the world's tree out of the comparison of
        // files before and after.
        mkdir(world.file("docs").c_str(), 0755);
        const std::string path = world.file(std::string("docs/") + file);
        chooseWriterFor(document, path);
        ASSERT_TRUE(document.saveAs(wide(path)));
        // The save is handed over as a callable, so the helper can run it under failures of its
        // own choosing and see its result. The first saveAs has to succeed before, or there would
        // be no previous file to keep.
        expectFailedSavesLeaveThePreviousFiles(world.file("docs"), [&] {
            return document.save(TpDevuroDocument::kSaveInPlace, false);
        });
    }
}

// Unprivileged, so that permissions bind: a read-only file, and a folder that
// takes no temporary file, are not written.  0 when all held.
int saveWhereNothingMayBeWritten(void*)
{
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world);
    addPaintedLayer(document.GetLayerStackHandle(), "Paper", &redGradient);
    world.composite();
    const std::string readOnly = world.file("read-only.tif");
    // Old contents of three bytes are enough to tell whether the file was touched. A return of 1
    // or 3 means that the setup failed, not the save.
    if (!writeFileBytes(readOnly, {'o', 'l', 'd'}) || chmod(readOnly.c_str(), 0444) != 0)
        return 1;
    if (document.saveAs(wide(readOnly)) || readFileBytes(readOnly) != std::vector<unsigned char>{'o', 'l', 'd'})
        return 2;
    const std::string folder = world.file("locked");
    const std::string inLocked = folder + "/picture.tif";
    // The order matters: the file must be put in the folder while that is still writable. Mode
    // 0555 then forbids new entries, although the file itself could still be written in place.
    if (mkdir(folder.c_str(), 0755) != 0 || !writeFileBytes(inLocked, {'o', 'l', 'd'}) ||
        chmod(folder.c_str(), 0555) != 0)
        return 3;
    // The results are gathered first and judged after the permissions are put back, so that no
    // return leaves behind a folder whose contents cannot be deleted.
    const bool saved = document.saveAs(wide(inLocked));
    const bool unchanged = readFileBytes(inLocked) == std::vector<unsigned char>{'o', 'l', 'd'};
    const size_t entries = filesUnder(folder).size();
    chmod(folder.c_str(), 0755);
    // One entry means picture.tif alone, with no temporary file beside it.
    if (saved || !unchanged || entries != 1)
        return 4;
    return document.saveCancelled() ? 5 : 0;
}

TEST(DocumentFiles, NothingIsWrittenWhereTheFileCannotBeReplaced)
{
    // In a process started afresh, for the worker as above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Run without privileges because root is not bound by permission bits, and both saves would
    // then succeed.
    EXPECT_EXIT(_exit(runUnprivileged(&saveWhereNothingMayBeWritten, nullptr)), ::testing::ExitedWithCode(0), "")
        << "2 a read-only file written, 4 a folder without room for a temporary file written, 5 taken for a cancel";
}

} // namespace
