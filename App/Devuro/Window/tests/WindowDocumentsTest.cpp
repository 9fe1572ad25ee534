// The main window's documents: the save question before a document goes,
// revert, validation before anything is closed, the close of the window and
// the replay of recorded answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <zlib.h>

#include "ManualDocumentClock.h"
#include "PacedOutput.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScriptedProgressDialog.h"
#include "AnimFrames.h"
#include "TpActionTypes.h"
#include "TpAnimDocument.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpFileActions.h"
#include "TpOpenedFile.h"
#include "WindowTestWorld.h"
#include "qoActionIO.h"
#include "qoDictionary.h"
#include "qoFileIOContext.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

bool exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

std::string failureTitle(const std::string& path) { return "Couldn't open the file \"" + path + "\"."; }

// A PNG whose header claims the size; nothing but the header is read to
// validate it.
void writePngHeader(const std::string& path, unsigned width, unsigned height)
{
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto chunk = [&](const char* type, std::vector<unsigned char> data) {
        const unsigned length = unsigned(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back((unsigned char)(length >> shift));
        std::vector<unsigned char> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), typed.begin(), typed.end());
        const unsigned long crc = crc32(0, typed.data(), unsigned(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back((unsigned char)(crc >> shift));
    };
    std::vector<unsigned char> header;
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back((unsigned char)(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IEND", {});
    ASSERT_TRUE(writeFileBytes(path, bytes));
}

// A flipbook package of that format version: its manifest, which is all
// that validation reads.
void writeFlipbook(const std::string& path, const std::string& version)
{
    const std::string manifest = path.substr(0, path.rfind('/')) + "/manifest.xml";
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content version=\"" + version +
                             "\">\n  <summary width=\"16\" height=\"12\" fps=\"12\" frameNumber=\"2\"/>\n"
                             "  <background color=\"0xFFFFFFFF\" file=\"background.tiff\" numLayers=\"1\"/>\n"
                             "  <frames/>\n</content>\n";
    ASSERT_TRUE(writeFileBytes(manifest, std::vector<unsigned char>(text.begin(), text.end())));
    ASSERT_EQ(runProgram({"zip", "-q", "-j", "-0", path, manifest}), 0);
    std::remove(manifest.c_str());
}

// A file command made and performed live while recording, and the
// recording written.
void record(const std::function<qoAction*()>& make, const std::string& recording)
{
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    playback.addAction(make(), true);
    playback.stopRecording();
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(recording)));
}

bool replay(const std::string& recording)
{
    EXPECT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(recording)));
    qoPlaybackStats stats;
    return qoPlaybackManager::instance()->playback(stats);
}

TEST(WindowDocuments, NewAsksAboutUnsavedChangesAndRecordsTheAnswer)
{
    const struct
    {
        const char* name;
        int answer;
        const char* panelPath; // null: no panel
        bool replaced;
        int recorded;
        TpSaveFileAsAction::Outcome outcome;
    } cases[] = {
        {"save", 1, "kept.tif", true, 1, TpSaveFileAsAction::kDone},
        {"don't save", 0, nullptr, true, 0, TpSaveFileAsAction::kDone},
        {"cancel", -1, nullptr, false, -1, TpSaveFileAsAction::kCancelled},
        {"save, panel cancelled", 1, "", false, -1, TpSaveFileAsAction::kCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        w.paint();
        w.prompts.expect("save question 1", c.answer);
        if (c.panelPath)
            w.prompts.expectPanel("save panel", *c.panelPath ? w.world.file(c.panelPath) : "");
        TpFileNewAction action;
        EXPECT_TRUE(action.performAction()) << "a cancel is no failure";
        EXPECT_EQ(action.outcome(), c.outcome);
        EXPECT_EQ(action.saveAnswer(), c.recorded);
        EXPECT_EQ(w.layerCount(), c.replaced ? 1 : 2);
        EXPECT_EQ(w.document().isDirty(), !c.replaced);
        if (c.panelPath && *c.panelPath) {
            EXPECT_TRUE(exists(w.world.file(c.panelPath)));
            qoOS::Filename saved;
            ASSERT_TRUE(action.getFileToSave(saved));
            EXPECT_EQ(utf8(saved.path), w.world.file(c.panelPath));
        }
    }

    // An unchanged document and presentation mode never ask.
    WindowTestWorld w;
    TpFileNewAction clean;
    EXPECT_TRUE(w.window.doFileNew(&clean));
    w.paint();
    w.window.setPresentationMode(true);
    TpFileNewAction presenting;
    EXPECT_TRUE(w.window.doFileNew(&presenting));
    EXPECT_FALSE(w.document().isDirty());
    EXPECT_TRUE(w.prompts.m_shown.empty());
}

TEST(WindowDocuments, AReplayAnswersFromTheRecordingAndMakesTheRecordedCanvas)
{
    WindowTestWorld w;
    const std::string recording = w.world.file("new.xml");
    const std::string kept = w.world.file("kept.tif");
    w.paint();
    w.prompts.expect("save question 1", 1);
    w.prompts.expectPanel("save panel", kept);
    record([] { return new TpFileNewAction(); }, recording);
    ASSERT_TRUE(exists(kept));
    qoValueOwner<qoDictionary> recorded(qoPlaybackManager::instance()->getActions().numItems() == 1
                                            ? qoPlaybackManager::instance()->getActions().at(0)->properties()
                                            : nullptr);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->numberValueForKey(L"saveAnswer")->intValue(), 1);
    EXPECT_EQ(utf8(recorded->stringValueForKey(L"fileToSave")), kept);
    EXPECT_EQ(recorded->numberValueForKey(L"canvasWidth")->intValue(), 200);
    EXPECT_EQ(recorded->numberValueForKey(L"canvasHeight")->intValue(), 150);

    // The same changes again, in a view of another size; the replay asks
    // nothing, saves to the recorded file and makes the recorded canvas.
    ASSERT_EQ(std::remove(kept.c_str()), 0);
    w.window.canvas().setViewSize(320, 96);
    w.paint();
    EXPECT_TRUE(replay(recording));
    EXPECT_TRUE(exists(kept));
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, w.document().GetLayerStackHandle());
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);

    // The saved file opens.
    TpOpenFileAction open;
    open.setFileToOpen(qoOS::Filename(wide(kept)));
    EXPECT_TRUE(w.window.doFileOpen(&open));
    EXPECT_EQ(utf8(w.document().fileName()), kept);
    EXPECT_EQ(w.layerCount(), 2);
}

TEST(WindowDocuments, RevertAsksItsOwnQuestionAndAnInvalidFileKeepsTheDocument)
{
    WindowTestWorld w;
    const std::string path = w.saveAs("drawing.tif");
    const auto fingerprint = [&] { return documentFingerprint(w.document().GetLayerStackHandle()); };
    const StackFingerprint saved = fingerprint();
    w.paint();
    const StackFingerprint painted = fingerprint();
    const auto revert = [&] {
        TpOpenFileAction action;
        action.setFileToOpen(qoOS::Filename(wide(path)));
        return w.window.doFileOpen(&action);
    };

    w.prompts.expect("revert question", -1);
    EXPECT_FALSE(revert());
    EXPECT_TRUE(w.document().isDirty());
    EXPECT_EQ(fingerprint(), painted);

    w.prompts.expect("revert question", 0);
    EXPECT_TRUE(revert());
    EXPECT_FALSE(w.document().isDirty());
    EXPECT_EQ(fingerprint(), saved) << "the file was read again";

    // Replaced by something that is no image: the message, and the document
    // with its changes stays.
    w.paint();
    const StackFingerprint changed = fingerprint();
    ASSERT_TRUE(writeFileBytes(path, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    w.prompts.expect(failureTitle(path), 0);
    EXPECT_FALSE(revert());
    EXPECT_EQ(w.window.m_lastMessageText, kUsualCauses);
    EXPECT_TRUE(w.document().isDirty());
    EXPECT_EQ(fingerprint(), changed);

    // Replaced by a layered TIFF whose stack line was changed: it passes
    // validation, so the question comes; the message says why it is damaged.
    damagedStackLine(w, "drawing.tif", "001", false);
    w.prompts.expect("revert question", 0);
    w.prompts.expect(failureTitle(path), 0);
    EXPECT_FALSE(revert());
    EXPECT_EQ(w.window.m_lastMessageText, kStackLineCopyDisagrees);
    EXPECT_TRUE(w.document().isDirty());
    EXPECT_EQ(fingerprint(), changed);
}

TEST(WindowDocuments, FilesAreValidatedBeforeTheDocumentGoes)
{
    WindowTestWorld w;
    const std::string own = w.saveAs("own.tif");
    const std::string newer = w.world.file("newer.tif");
    ASSERT_TRUE(w.document().saveCopyTo(wide(newer), false));
    makeNewer(newer);
    const std::string native = w.world.file("mobile.ikz");
    ASSERT_TRUE(writeFileBytes(native, readFileBytes(own)));
    chooseWriterFor(w.document(), native);
    ASSERT_TRUE(w.document().saveCopyTo(wide(native), false));
    writePngHeader(w.world.file("wide.png"), 30001, 1);
    writePngHeader(w.world.file("huge.png"), 8192, 8193);
    ASSERT_TRUE(writeFileBytes(w.world.file("junk.tif"), {'j', 'u', 'n', 'k'}));
    const std::string flipbook3 = w.world.file("walk3.ikva");
    writeFlipbook(flipbook3, "3");

    const struct
    {
        const char* name;
        std::string file;
        std::vector<std::pair<std::string, int>> prompts;
        bool opens;
        bool readOnly;
        const char* details = nullptr; // under the last message's title
    } cases[] = {
        {"metadata unreadable", w.world.file("junk.tif"), {{failureTitle(w.world.file("junk.tif")), 0}}, false, false},
        {"30001 px a side", w.world.file("wide.png"), {{failureTitle(w.world.file("wide.png")), 0}}, false, false},
        {"67,108,865 px or more", w.world.file("huge.png"), {{failureTitle(w.world.file("huge.png")), 0}}, false, false},
        {"a flipbook of version 3", flipbook3, {{failureTitle(flipbook3), 0}}, false, false,
         "This file was created with a newer version of Inkmoor."},
        {"newer version, Cancel", newer, {{kNewerQuestion, 1}}, false, false},
        {"newer version, OK", newer, {{kNewerQuestion, 0}}, true, true},
        {"the native variant", native, {}, true, true},
        {"a plain writable file", own, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpFileNewAction fresh(false, true);
        w.window.doFileNew(&fresh);
        w.paint();
        const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());
        for (const auto& [prompt, answer] : c.prompts)
            w.prompts.expect(prompt, answer);
        if (c.opens)
            w.prompts.expect("save question 2", 0);
        TpOpenFileAction action;
        action.setFileToOpen(qoOS::Filename(wide(c.file)));
        EXPECT_EQ(w.window.doFileOpen(&action), c.opens);
        if (c.details) {
            EXPECT_EQ(w.window.m_lastMessageText, c.details);
        }
        if (!c.opens) {
            EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before) << "the document stays";
            EXPECT_TRUE(w.document().isDirty());
            continue;
        }
        EXPECT_EQ(utf8(w.document().fileName()), c.file);
        EXPECT_EQ(w.document().isReadOnly(), c.readOnly);
    }
}

// A flipbook package of one key frame whose manifest reads: its background
// and its frame are copies of the current document as layered TIFFs, the
// frame cut to its first 60 % (its layers' pixels missing), or left out of
// the archive.  The path.
std::string damagedFlipbook(WindowTestWorld& w, const std::string& name, bool frameLeftOut)
{
    const std::string parts = w.world.file(name + ".parts");
    EXPECT_EQ(mkdir(parts.c_str(), 0700), 0);
    const std::string copy = parts + "/copy.tif";
    EXPECT_TRUE(w.document().saveCopyTo(wide(copy), false));
    const std::vector<unsigned char> picture = readFileBytes(copy);
    std::remove(copy.c_str());
    const std::string background = parts + "/background.tiff", frame = parts + "/frame001.tiff";
    EXPECT_TRUE(writeFileBytes(background, picture));
    const std::vector<unsigned char> cut(picture.begin(), picture.begin() + long(picture.size() * 3 / 5));
    EXPECT_TRUE(writeFileBytes(frame, cut));
    int width = 0, height = 0;
    w.window.canvasViewController()->getCanvasSize(width, height);
    const std::string layers = std::to_string(w.layerCount());
    const std::string manifest = parts + "/manifest.xml";
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content version=\"2\">\n"
                             "  <summary width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                             "\" fps=\"12\" frameNumber=\"2\" current=\"1\"/>\n"
                             "  <background color=\"0xFFFFFFFF\" file=\"background.tiff\" numLayers=\"" + layers +
                             "\"/>\n  <frames>\n    <frame index=\"1\" file=\"frame001.tiff\" numLayers=\"" + layers +
                             "\"/>\n  </frames>\n</content>\n";
    EXPECT_TRUE(writeFileBytes(manifest, std::vector<unsigned char>(text.begin(), text.end())));
    const std::string path = w.world.file(name);
    std::vector<std::string> zip = {"zip", "-q", "-j", "-0", path, manifest, background};
    if (!frameLeftOut)
        zip.push_back(frame);
    EXPECT_EQ(runProgram(zip), 0);
    return path;
}

// An InkML file of one stroke on one layer, which reads whole; one cut
// inside its first element, which does not.
const char* const kPenNote = "<ink><tracegroup id=\"layer0\"><trace contextRef=\"#c\">0 0 0 1023,100 50</trace>"
                             "</tracegroup></ink>";
const char* const kBrokenPenNote = "<ink><tracegroup";

std::string penFile(WindowTestWorld& w, const std::string& name, const char* text)
{
    const std::string path = w.world.file(name);
    EXPECT_TRUE(writeFileBytes(path, std::vector<unsigned char>(text, text + std::strlen(text))));
    return path;
}

// A file that passes validation and then does not read leaves the document
// as it was, changes and undo included, by every way a file is opened and
// whatever the save question was answered: a picture cut short, a flipbook
// package whose manifest reads and whose frame does not, a pen file that
// does not parse, or one that reads when it is checked and no longer once
// the question is answered.  A layered TIFF its reader refuses (damaged, or
// of a version it does not read) is told with the reader's reason under the
// title; every other failure with the usual causes.
TEST(WindowDocuments, AFileThatDoesNotReadKeepsTheDocument)
{
    // Each way scripts the prompts it expects once it is ready to open.
    using Prompts = std::function<void()>;
    const auto openFile = [](const std::string& path, bool asTemplate, const Prompts& prompts) {
        prompts();
        TpOpenFileAction action;
        action.setFileToOpen(qoOS::Filename(wide(path)));
        action.setOpenAsTemplate(asTemplate);
        EXPECT_FALSE(action.performAction());
        EXPECT_EQ(action.outcome(), TpSaveFileAsAction::kFailed);
    };
    const auto fileOpen = [&](WindowTestWorld&, const std::string& p, const Prompts& prompts) {
        openFile(p, false, prompts);
    };
    // File > Open by its panel, which opens a pen file as one.
    const auto openByPanel = [](WindowTestWorld& w, const std::string& path, const Prompts& prompts) {
        w.prompts.expectPanel("open panel", path);
        prompts();
        TpOpenFileAction action;
        EXPECT_FALSE(action.performAction());
        EXPECT_EQ(action.outcome(), TpSaveFileAsAction::kFailed);
    };
    // Both open through a recorded "OpenFile", which is all they answer for.
    const auto drop = [](WindowTestWorld& w, const std::string& p, const Prompts& prompts) {
        prompts();
        EXPECT_TRUE(w.window.onDropFiles({wide(p)}));
    };
    // A change with its undo step: the canvas made wider, and the change
    // told as the program's notice tells it.
    const auto widen = [](WindowTestWorld& w) {
        int width = 0, height = 0;
        w.window.canvasViewController()->getCanvasSize(width, height);
        w.window.m_canvasWidth = float(width + 10);
        w.prompts.expect("canvas size", 0);
        ASSERT_TRUE(w.window.onCanvasSize());
        w.document().setDirty(true);
    };
    // The flat formats' headers give the size; a layered file that is cut
    // short is refused by validation already.  A pen file that does not
    // parse is refused by validation too; one changed while the question is
    // shown is not.
    const struct
    {
        const char* name;
        std::function<std::string(WindowTestWorld&)> make;
        std::function<void(WindowTestWorld&, const std::string&, const Prompts&)> open;
        // The file passes validation: the save question comes.
        bool validated = true;
        // What becomes of the file while the save question is shown.
        std::function<void(const std::string&)> meanwhile = nullptr;
        // The text under the failure's title.
        const char* details = kUsualCauses;
    } cases[] = {
        {"File > Open, a PNG cut short", [](WindowTestWorld& w) { return w.cutShortCopy("cut.png"); }, fileOpen},
        {"a template, a JPEG cut short", [](WindowTestWorld& w) { return w.cutShortCopy("cut.jpg"); },
         [&](WindowTestWorld&, const std::string& p, const Prompts& prompts) { openFile(p, true, prompts); }},
        {"a drop, a BMP cut short", [](WindowTestWorld& w) { return w.cutShortCopy("cut.bmp"); }, drop},
        {"handed over by another start, a PNG cut short", [](WindowTestWorld& w) { return w.cutShortCopy("cut.png"); },
         [](WindowTestWorld& w, const std::string& p, const Prompts& prompts) {
             prompts();
             EXPECT_TRUE(w.window.onOpenFile(wide(p)));
         }},
        {"File > Open, a package whose frame is cut short",
         [](WindowTestWorld& w) { return damagedFlipbook(w, "cut.ikva", false); }, fileOpen},
        {"File > Open, a package whose frame is missing",
         [](WindowTestWorld& w) { return damagedFlipbook(w, "missing.ikva", true); }, fileOpen},
        {"a drop, a package whose frame is cut short",
         [](WindowTestWorld& w) { return damagedFlipbook(w, "cut.ikva", false); }, drop},
        {"File > Open, a layered TIFF whose layers start past its sub-directories",
         [](WindowTestWorld& w) { return damagedStackLine(w, "past.tif", "200", true); }, fileOpen, true, nullptr,
         "The file is damaged: its layers cannot be read; its stack line starts its layers at sub-directory 200, "
         "past the 3 it has."},
        {"a drop, a layered TIFF with one bit of its stack line changed",
         [](WindowTestWorld& w) { return damagedStackLine(w, "flipped.tif", "001", false); }, drop, true, nullptr,
         kStackLineCopyDisagrees},
        {"handed over by another start, a layered TIFF with one bit of its stack line changed",
         [](WindowTestWorld& w) { return damagedStackLine(w, "flipped.tif", "001", false); },
         [](WindowTestWorld& w, const std::string& p, const Prompts& prompts) {
             prompts();
             EXPECT_TRUE(w.window.onOpenFile(wide(p)));
         },
         true, nullptr, kStackLineCopyDisagrees},
        {"a template, a layered TIFF with one bit of its stack line changed",
         [](WindowTestWorld& w) { return damagedStackLine(w, "flipped.tif", "001", false); },
         [&](WindowTestWorld&, const std::string& p, const Prompts& prompts) { openFile(p, true, prompts); }, true,
         nullptr, kStackLineCopyDisagrees},
        {"File > Open, a layered TIFF labelled with a version this program does not read",
         [](WindowTestWorld& w) {
             const std::string path = w.world.file("old.tif");
             EXPECT_TRUE(w.document().saveCopyTo(wide(path), false));
             relabel(path, "V0.9");
             return path;
         },
         fileOpen, true, nullptr,
         "The file cannot be read: it names a version of the layered format that this program does not read."},
        {"File > Open, a pen file that does not parse",
         [](WindowTestWorld& w) { return penFile(w, "broken.wac", kBrokenPenNote); }, openByPanel, false},
        {"a drop, a pen file that does not parse",
         [](WindowTestWorld& w) { return penFile(w, "broken.wac", kBrokenPenNote); }, drop, false},
        {"File > Open, a pen file broken after the check",
         [](WindowTestWorld& w) { return penFile(w, "note.wac", kPenNote); }, openByPanel, true,
         [](const std::string& p) {
             EXPECT_TRUE(writeFileBytes(p, std::vector<unsigned char>(kBrokenPenNote,
                                                                       kBrokenPenNote + std::strlen(kBrokenPenNote))));
         }},
    };
    for (const auto& c : cases) {
        for (int answer : {0, 1}) {
            // A file refused by validation asks nothing.
            if (!c.validated && answer == 1)
                continue;
            SCOPED_TRACE(std::string(c.name) + (answer ? ", Save" : ", Don't Save"));
            WindowTestWorld w;
            w.paint();
            w.paint();
            const std::string damaged = c.make(w);
            const std::string own = w.saveAs("own.tif");
            const StackFingerprint saved = documentFingerprint(w.document().GetLayerStackHandle());
            widen(w);
            const StackFingerprint widened = documentFingerprint(w.document().GetLayerStackHandle());
            const int stacks = PaintCore.GetLayerStackCount();
            c.open(w, damaged, [&] {
                if (c.validated)
                    w.prompts.expect("save question 2", answer, [&] {
                        if (c.meanwhile)
                            c.meanwhile(damaged);
                    });
                w.prompts.expect(failureTitle(damaged), 0);
            });
            EXPECT_EQ(w.window.m_lastMessageText, c.details);
            ASSERT_NE(w.window.currentDocument(), nullptr);
            EXPECT_FALSE(w.document().isAnimDocument());
            EXPECT_EQ(utf8(w.document().fileName()), own);
            EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), widened);
            EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks) << "what was read is gone";
            const bool dirtyAfter = !c.validated || answer == 0;
            EXPECT_EQ(w.document().isDirty(), dirtyAfter);
            if (!w.document().undoAvailable()) {
                ADD_FAILURE() << "the history is gone";
                continue;
            }
            bool refresh = false;
            w.document().undo(refresh);
            EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), saved);
            EXPECT_EQ(w.document().isDirty(), !dirtyAfter) << "undone to the place the file was saved at";
        }
    }
}

// A stack's fingerprint without the running count in the name a flat
// file's layer gets when it is read.
std::string uncounted(const StackFingerprint& fingerprint)
{
    return std::regex_replace(fingerprint.text, std::regex("'PaintLayer-[0-9]+'"), "'PaintLayer'");
}

// What a file opened by the window holds is what the engine reads from it
// into a stack of its own, its metadata included, in the view's stack,
// which keeps its display updates.
TEST(WindowDocuments, AnOpenedFileHoldsWhatTheEngineReadsFromIt)
{
    const struct
    {
        const char* name;
        const char* file;
        bool asTemplate;
    } cases[] = {
        {"a layered TIFF", "layers.tif", false},
        {"a PSD", "layers.psd", false},
        {"a PNG", "flat.png", false},
        {"a layered TIFF as a template", "layers.tif", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        const int stack = w.document().GetLayerStackHandle();
        w.paint();
        void* group = addGroup(stack, "Group");
        addPaintedLayer(stack, "Inside", [](int x, int y) { return x > y ? 0x80204080u : 0u; }, group);
        PaintCore.SetBackgroundColorOn(false, stack, false);
        PaintCore.SetLayerStackMetadata("<notes>kept</notes>", stack);
        w.world.composite();
        const std::string path = w.world.file(c.file);
        ASSERT_TRUE(w.document().saveCopyTo(wide(path), false));

        const int reference = PaintCore.AddLayerStack(*PaintCore.GetViewerParms(stack));
        TpOpenedFile::Result result;
        ASSERT_TRUE(TpOpenedFile::read(wide(path), reference, result));
        const std::string read = uncounted(documentFingerprint(reference));
        const char* const metadata = PaintCore.GetLayerStackMetadata(reference);
        const std::string readMetadata = metadata ? metadata : "";
        PaintCore.DeleteLayerStack(reference);

        TpOpenFileAction action;
        action.setFileToOpen(qoOS::Filename(wide(path)));
        action.setOpenAsTemplate(c.asTemplate);
        w.prompts.expect("save question 2", 0);
        ASSERT_TRUE(action.performAction());
        EXPECT_EQ(utf8(w.document().fileName()), c.asTemplate ? "" : path);
        const int opened = w.document().GetLayerStackHandle();
        EXPECT_EQ(uncounted(documentFingerprint(opened)), read);
        const char* const openedMetadata = PaintCore.GetLayerStackMetadata(opened);
        EXPECT_EQ(openedMetadata ? openedMetadata : "", readMetadata);
        EXPECT_TRUE(PaintCore.GetLayerStack(opened)->GetDisplayUpdate()) << "the view's own setting";
        EXPECT_FALSE(w.document().isDirty());
    }
}

// Layer k's stroke: a short bar of a colour of its own, beside the others',
// on transparency.
template <unsigned K>
unsigned strokeOf(int x, int y)
{
    return x >= int(6 + 14 * K) && x < int(16 + 14 * K) && y >= 20 && y < 60 ? 0xff000000u | (30u * (K + 1)) : 0u;
}

std::vector<unsigned char> canvasBytes(int stack)
{
    ilVQMemoryImg* canvas = canvasImageOf(stack);
    const unsigned char* bytes = static_cast<const unsigned char*>(canvas->getData());
    return std::vector<unsigned char>(bytes, bytes + size_t(canvas->getWidth()) * canvas->getHeight() * 4);
}

// A picture of any number of layers opens showing what it showed when it was
// saved: every stroke, and the paper where its layers are transparent.  The
// file is read into a stack of its own with a canvas of one pixel before the
// document's stack takes its layers, which must not take composites made
// over that canvas with them.
TEST(WindowDocuments, AReopenedPictureShowsWhatItShowedWhenSaved)
{
    unsigned (*const strokes[])(int, int) = {strokeOf<0>, strokeOf<1>, strokeOf<2>, strokeOf<3>,
                                             strokeOf<4>, strokeOf<5>, strokeOf<6>, strokeOf<7>};
    for (int added : {2, 3, 4, 8}) {
        SCOPED_TRACE(std::to_string(added) + " layers added");
        WindowTestWorld w;
        const int stack = w.document().GetLayerStackHandle();
        for (int k = 0; k < added; ++k)
            addPaintedLayer(stack, "Stroke", strokes[k]);
        w.document().setDirty(true);
        w.world.composite();
        const std::vector<unsigned char> saved = canvasBytes(stack);
        const std::string path = w.saveAs("strokes.tif");

        TpOpenFileAction action;
        action.setFileToOpen(qoOS::Filename(wide(path)));
        ASSERT_TRUE(action.performAction());
        const int opened = w.document().GetLayerStackHandle();
        ASSERT_EQ(PaintCore.GetLayerCount(opened, true), added + 1);
        w.world.composite();
        EXPECT_TRUE(canvasBytes(opened) == saved);
    }
}

// A file read ahead lies in a stack of its own that is never shown: composites
// over its canvas of one pixel would serve nothing and hold their pages (a
// composite of a large picture and a copy of it for every third layer) while
// the document that takes the layers makes its own.
TEST(WindowDocuments, AFileReadAheadMakesNoCompositesOfItsOwn)
{
    WindowTestWorld w;
    const int stack = w.document().GetLayerStackHandle();
    for (unsigned (*stroke)(int, int) : {strokeOf<0>, strokeOf<1>, strokeOf<2>, strokeOf<3>, strokeOf<4>})
        addPaintedLayer(stack, "Stroke", stroke);
    const std::string path = w.saveAs("strokes.tif");

    TpOpenedFile::Result result;
    const std::unique_ptr<TpOpenedFile> file = TpOpenedFile::read(wide(path), -1, result);
    ASSERT_TRUE(file);
    LayerStack* own = PaintCore.GetLayerStack(file->context().m_layerStack);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->GetLayerCount(true), 6);
    EXPECT_FALSE(own->GetBelowCompositeImage());
    EXPECT_EQ(own->GetBlendCache().GetEntryCount(), 0);
}

unsigned leftHalf(int x, int) { return x < 20 ? 0xff0000ffu : 0u; }
unsigned topHalf(int, int y) { return y < 15 ? 0x80008000u : 0u; }

// A flipbook's frames as the engine holds them: each key frame's number
// and layers, and the background's.
std::vector<std::string> framesOf(TpAnimDocument& flipbook)
{
    AnimFrames& frames = flipbook.getFrameManager();
    const int background = flipbook.GetBackgroundLayerStackHandle();
    std::vector<std::string> held = {"background\n" + documentFingerprint(background).text};
    for (int k = 0; k < frames.getKeyFrameCount(); ++k) {
        const AnimFrame& key = *frames.getKeyFrameAt(k);
        held.push_back("frame " + std::to_string(key.getFrameIndex()) + "\n" +
                       documentFingerprint(key.getLayerStackHandle()).text);
    }
    return held;
}

// A package opened by the window while a picture is shown holds what the
// flipbook saved in it held; every frame draws with the view's viewer and
// shares the background's selection mask, and nothing read is left over.
TEST(WindowDocuments, AFlipbookPackageOpensWithTheFramesSavedInIt)
{
    WindowTestWorld w;
    w.window.m_settingsWidth = 40;
    w.window.m_settingsHeight = 30;
    w.window.m_settingsFps = 8;
    w.window.m_settingsFrames = 12;
    w.prompts.expect("flipbook settings", 0);
    TpFileNewAction newFlipbook(true, false);
    ASSERT_TRUE(w.window.doFileNew(&newFlipbook));
    TpAnimDocument& made = *TpDocumentManager::theOne()->currentAnimDocument();
    addPaintedLayer(made.GetFrameLayerStackHandle(1), "Ball", &leftHalf);
    made.setActiveFrame(6);
    ASSERT_TRUE(made.addKeyFrame(0));
    addPaintedLayer(made.GetFrameLayerStackHandle(6), "Lid", &topHalf);
    PaintCore.SetLayerName(qoString::IString(L"Sky"), 1, made.GetBackgroundLayerStackHandle());
    addPaintedLayer(made.GetBackgroundLayerStackHandle(), "Cloud", &topHalf);
    const std::vector<std::string> saved = framesOf(made);
    ASSERT_EQ(saved.size(), 3u);
    const std::string path = w.saveAs("walk.ikva");

    TpFileNewAction picture(false, true);
    ASSERT_TRUE(w.window.doFileNew(&picture));
    w.paint();
    const int stacks = PaintCore.GetLayerStackCount();
    w.prompts.expect("save question 2", 0);
    TpOpenFileAction action;
    action.setFileToOpen(qoOS::Filename(wide(path)));
    ASSERT_TRUE(action.performAction());
    TpAnimDocument* opened = TpDocumentManager::theOne()->currentAnimDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(utf8(opened->fileName()), path);
    EXPECT_FALSE(opened->isDirty());
    EXPECT_EQ(opened->getFrameSize(), ilSize(40, 30, 1, 4));
    EXPECT_EQ(opened->getFramePerSecond(), 8u);
    EXPECT_EQ(opened->getFrameNumber(), 12u);
    EXPECT_EQ(opened->getActiveFrame(), 1u);
    EXPECT_EQ(framesOf(*opened), saved);
    const int background = opened->GetBackgroundLayerStackHandle();
    LayerStack* shown = PaintCore.GetLayerStack(background);
    AnimFrames& frames = opened->getFrameManager();
    for (int k = 0; k < frames.getKeyFrameCount(); ++k) {
        LayerStack* key = PaintCore.GetLayerStack(frames.getKeyFrameAt(k)->getLayerStackHandle());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetViewer(), shown->GetViewer()) << "frame " << k << " draws into the view";
        EXPECT_EQ(key->GetSelectionMaskLayer(), shown->GetSelectionMaskLayer()) << "frame " << k;
    }
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks + frames.getKeyFrameCount())
        << "the picture's stack gave way to the background's and the frames'";
}

unsigned leftHalfBlue(int x, int) { return x < 20 ? 0xffff0000u : 0u; }

std::uint32_t pixelOf(ilImage& image, int x, int y)
{
    std::uint32_t pixel = 0;
    image.getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// The view swaps its picture into a new flipbook through the frame's stack,
// and a save swaps it out and back; the background, painted after any of
// that, is composited into the picture the view shows (where the flipbook
// takes the background's image from).
TEST(WindowDocuments, ANewFlipbooksBackgroundDrawsIntoThePictureTheViewShows)
{
    const auto keyFrameOn6 = [](WindowTestWorld&, TpAnimDocument& made) {
        made.setActiveFrame(6);
        ASSERT_TRUE(made.addKeyFrame(0));
        made.setActiveFrame(1);
    };
    const struct
    {
        const char* name;
        std::function<void(WindowTestWorld&, TpAnimDocument&)> before;
    } cases[] = {
        {"at once", [](WindowTestWorld&, TpAnimDocument&) {}},
        {"after a key frame on frame 6 and back to frame 1", keyFrameOn6},
        {"after a save", [](WindowTestWorld& w, TpAnimDocument&) { w.saveAs("walk.ikva"); }},
        {"after a key frame on frame 6, back to frame 1 and a save",
         [&](WindowTestWorld& w, TpAnimDocument& made) {
             keyFrameOn6(w, made);
             w.saveAs("walk.ikva");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        w.window.m_settingsWidth = 40;
        w.window.m_settingsHeight = 30;
        w.prompts.expect("flipbook settings", 0);
        TpFileNewAction newFlipbook(true, false);
        ASSERT_TRUE(w.window.doFileNew(&newFlipbook));
        TpAnimDocument& made = *TpDocumentManager::theOne()->currentAnimDocument();
        c.before(w, made);
        const int background = made.GetBackgroundLayerStackHandle();
        addPaintedLayer(background, "Sky", &leftHalfBlue);
        PaintCore.UpdateImagePlaneBits(true, true, background, true);
        ilVQMemoryImg* shown = canvasImageOf(background);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(pixelOf(*shown, 5, 5), 0xffff0000u) << "the layer painted";
        EXPECT_EQ(pixelOf(*shown, 30, 5), 0xffffffffu) << "the background's white";
    }
}

TEST(WindowDocuments, ANewerVersionOpensReadOnlyWithoutAQuestionDuringAReplay)
{
    WindowTestWorld w;
    const std::string newer = w.saveAs("newer.tif");
    makeNewer(newer);
    const std::string recording = w.world.file("open.xml");
    w.prompts.expect(kNewerQuestion, 0);
    record(
        [&] {
            auto* action = new TpOpenFileAction();
            action->setFileToOpen(qoOS::Filename(wide(newer)));
            return action;
        },
        recording);
    w.window.doFileNew(nullptr);
    EXPECT_TRUE(replay(recording));
    EXPECT_EQ(utf8(w.document().fileName()), newer);
    EXPECT_TRUE(w.document().isReadOnly()) << "a replay never opens a newer file writable";
}

// A document large enough for the progress dialog, saved once.
std::string largeSavedDocument(WindowTestWorld& w)
{
    TpFileNewAction action;
    action.setCanvasSize(2000, 2000);
    EXPECT_TRUE(w.window.doFileNew(&action));
    for (int i = 0; i < 3; ++i)
        w.paint();
    return w.saveAs("large.tif");
}

TEST(WindowDocuments, ASaveCancelledInTheProgressDialogKeepsTheDocument)
{
    const struct
    {
        const char* name;
        int reason;
        std::function<bool(WindowTestWorld&, const std::string&)> run;
    } cases[] = {
        {"new", 1, [](WindowTestWorld& w, const std::string&) { return w.window.doFileNew(nullptr); }},
        {"open", 2,
         [](WindowTestWorld& w, const std::string& other) {
             TpOpenFileAction action;
             action.setFileToOpen(qoOS::Filename(wide(other)));
             return w.window.doFileOpen(&action);
         }},
        {"close the window", 0, [](WindowTestWorld& w, const std::string&) { return w.window.onWindowClose(false); }},
        {"quit", 0, [](WindowTestWorld& w, const std::string&) { return w.window.onWindowClose(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        const std::string other = w.saveAs("other.tif");
        const std::string path = largeSavedDocument(w);
        const std::vector<unsigned char> previous = readFileBytes(path);
        w.paint();
        const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());
        w.prompts.expect("save question " + std::to_string(c.reason), 1);
        // The runner looks for the started save without real pauses, so the
        // dialog is up before the save can end whatever the machine's load.
        ManualDocumentClock clock;
        ScriptedProgressDialog dialog(0);
        PacedOutput paced(dialog, 1);
        EXPECT_FALSE(c.run(w, other));
        EXPECT_EQ(dialog.m_shown, 1);
        ASSERT_NE(w.window.currentDocument(), nullptr);
        EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before);
        EXPECT_TRUE(w.document().isDirty());
        EXPECT_EQ(readFileBytes(path), previous);
    }
}

TEST(WindowDocuments, TheWindowClosesOnlyWhenTheDocumentMay)
{
    WindowTestWorld w;
    w.paint();
    w.prompts.expect("save question 0", -1);
    EXPECT_FALSE(w.window.onWindowClose(false));
    w.prompts.expect("save question 0", -1);
    EXPECT_FALSE(w.window.onWindowClose(true));
    EXPECT_NE(w.window.currentDocument(), nullptr);
    w.prompts.expect("save question 0", 0);
    EXPECT_TRUE(w.window.onWindowClose(true));
    EXPECT_EQ(w.window.currentDocument(), nullptr);
}

// The quit asks first and the window's own close follows it: the question
// the quit answered is not asked again (an unexpected prompt fails).
TEST(WindowDocuments, TheWindowsCloseAfterTheQuitAsksNothing)
{
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer ? "Save" : "Don't Save");
        WindowTestWorld w;
        w.saveAs("kept.tif");
        w.paint();
        w.prompts.expect("save question 0", answer);
        EXPECT_TRUE(w.window.onWindowClose(true));
        EXPECT_EQ(w.window.currentDocument(), nullptr);
        EXPECT_TRUE(w.window.onWindowClose(false));
    }
}

} // namespace

namespace {

TEST(WindowDocuments, AReplayWhoseRecordedSaveFailsKeepsTheDocument)
{
    WindowTestWorld w;
    const std::string folder = w.world.file("gone");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string kept = folder + "/kept.tif";
    const std::string recording = w.world.file("new.xml");
    w.paint();
    w.prompts.expect("save question 1", 1);
    w.prompts.expectPanel("save panel", kept);
    record([] { return new TpFileNewAction(); }, recording);
    ASSERT_EQ(std::remove(kept.c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);

    w.paint();
    const StackFingerprint before = documentFingerprint(w.document().GetLayerStackHandle());
    EXPECT_FALSE(replay(recording)) << "the failed save fails the replay";
    EXPECT_TRUE(w.document().isDirty());
    EXPECT_EQ(documentFingerprint(w.document().GetLayerStackHandle()), before);
}

} // namespace
