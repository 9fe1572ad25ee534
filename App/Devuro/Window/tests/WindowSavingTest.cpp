// The main window's saving: the save panel's first name and folder, the
// recent files, the questions before a save, and the names an export offers.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "PaintManager.h"
#include "TpActionTypes.h"
#include "qoActionIO.h"
#include "qoMacVideoExporter.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "RunProgram.h"
#include "TpDevuroDocument.h"
#include "TpFileActions.h"
#include "WindowTestWorld.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// The program opens the movie writer's library; linked in here.
const bool sMovieWriter = (qoVideoExporter::installMaker(&qoMacVideoExporter::theOne), true);

bool exists(const std::string& path)
{
    // The word struct is needed because the function stat hides the type of the same name. The
    // result is true for a folder as well as for a file, and false when the path can't be reached.
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// The default given to sCreate does not matter here, since the assignment sets the value either
// way.
void setPreference(const wchar_t* name, bool value) { *qoUserPreferenceBool::sCreate(name, true, 0) = value; }

void setLocation(const wchar_t* name, const std::string& value)
{
    *qoUserPreferenceString::sCreate(name, qoString::IString(), 0) = wide(value);
}

// Keeps the order of recentFiles, which the tests expect to run from the oldest to the newest, as
// UTF-8 for comparing.
std::vector<std::string> recent()
{
    std::vector<std::string> out;
    for (const qoString::IString& file : TpDevuroWindowController::recentFiles())
        out.push_back(utf8(file));
    return out;
}

const char* const kMerge = "For this image format, all layers will be merged.";
const char* const kQvmNotice = "The QVM file is only for exchanging data with Brenvik Torvix. If you are not using "
                               "Torvix, we recommend using another file format.";
const char* const kQvmLarge = "We do not recommend saving large drawings as a .qvm file. Do you want to continue?";
const char* const kMobile = "This image format resizes the image and changes its orientation to fit the device.";

TEST(WindowSaving, AnUntitledSaveOffersTheNextNameInTheLastFolder)
{
    for (const bool tiff : {true, false}) {
        SCOPED_TRACE(tiff ? "TIFF by default" : "PSD by default");
        WindowTestWorld w;
        // Preferences are set anew in each pass because the first pass changes them: its save
        // leaves "first.tif" as the last name, and the second must start without one to be offered
        // Image001.
        setPreference(L"Default save format is Tiff", tiff);
        setLocation(L"Last Directory", w.world.root());
        setLocation(L"Last Save File Name", "");
        w.paint();
        // Different from the offered Image001, so the checks can tell the panel's suggestion from
        // the name that came back.
        const std::string chosen = w.world.file(tiff ? "first.tif" : "first.psd");
        w.prompts.expectPanel("save panel", chosen);
        TpSaveFileAction save;
        EXPECT_TRUE(save.performAction());
        // The folder and name the panel was opened with, not the answer it gave.
        EXPECT_EQ(w.window.m_offeredFolder, w.world.root());
        EXPECT_EQ(w.window.m_offeredName, tiff ? "Image001.tif" : "Image001.psd");
        EXPECT_TRUE(exists(chosen));
        EXPECT_FALSE(w.document().isDirty());
        EXPECT_EQ(utf8(w.document().fileName()), chosen);
        // Counted on from the last name saved.
        w.paint();
        // An empty path stands for a cancelled panel.
        w.prompts.expectPanel("save panel", "");
        TpSaveFileAsAction again;
        // True although the user cancelled: the return value does not tell a finished save from a
        // cancelled one, so the outcome has to be asked.
        EXPECT_TRUE(again.performAction());
        EXPECT_EQ(again.outcome(), TpSaveFileAsAction::kCancelled);
        // A name without a number gets one: "first" becomes "first1", with the extension of the
        // default format kept.
        EXPECT_EQ(w.window.m_offeredName, tiff ? "first1.tif" : "first1.psd");
    }
}

// Save As to a name as long as the folder takes saves under exactly that
// name; a longer one fails with the reason, and the document keeps its name.
TEST(WindowSaving, NamesUpToTheLongestTheFolderTakesSaveAndLongerOnesAreToldWhy)
{
    WindowTestWorld w;
    const std::string named = w.saveAs("first.tif");
    const struct
    {
        const char* name;
        // The extension adds four bytes: 246, 251 and 252 letters give names of 250, 255 and 256
        // bytes, on both sides of the usual limit of 255.
        std::string leaf;
        const char* failure; // the text under the failure's title, if any
    } cases[] = {
        {"250 bytes", std::string(246, 'n') + ".tif", nullptr},
        {"255 bytes", std::string(251, 'n') + ".tif", nullptr},
        {"256 bytes", std::string(252, 'n') + ".tif",
         "The file name is too long for the folder it is in. Choose a shorter name."},
    };
    // The name the document should bear after each case. It moves on success alone, so after the
    // 256-byte case the 255-byte name is still expected.
    std::string current = named;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.paint();
        const std::string path = w.world.file(c.leaf);
        // Read after the stroke, so an update caused by painting is not counted as the save's.
        const int titles = w.window.m_titleUpdates;
        if (c.failure)
            w.prompts.expect("Couldn't save the current document to the file \"" + path + "\".", 0);
        TpSaveFileAsAction save;
        // With the file set beforehand the action needs no panel, and none is expected.
        save.setFileToSave(qoOS::Filename(wide(path)));
        save.performAction();
        EXPECT_EQ(exists(path), !c.failure);
        EXPECT_EQ(w.document().isDirty(), c.failure != nullptr);
        if (c.failure) {
            // The title with the path is matched by the expected prompt; the reason beneath it is
            // kept apart and checked here.
            EXPECT_EQ(w.window.m_lastMessageText, c.failure);
            EXPECT_EQ(w.window.m_titleUpdates, titles);
        } else {
            current = path;
            EXPECT_GT(w.window.m_titleUpdates, titles) << "the title names the file";
        }
        EXPECT_EQ(utf8(w.document().fileName()), current);
    }
}

// A save into a folder that is not there fails, says so and names the
// folder; the document keeps its changes and its name, and nothing is
// written.  Other failures keep the usual causes.
TEST(WindowSaving, ASaveIntoAFolderThatIsNotThereNamesTheFolder)
{
    enum Command { kSave, kSaveAs, kCopy };
    const struct
    {
        const char* name;
        Command command;
        // "sub/own.tif/x.tif" goes through the saved document itself, a file where a folder is
        // needed; the message still calls it a folder that does not exist.
        const char* target; // under the test folder
        const char* folder; // the one named, under the test folder; none: the usual causes
    } cases[] = {
        {"Save As into a folder that does not exist", kSaveAs, "nosuch/x.tif", "nosuch"},
        {"Save As two folders deep that do not exist", kSaveAs, "a/b/x.tif", "a/b"},
        {"Save As under a file taken for a folder", kSaveAs, "sub/own.tif/x.tif", "sub/own.tif"},
        {"a copy into a folder that does not exist", kCopy, "nosuch/x.tif", "nosuch"},
        {"Save after the document's folder was removed", kSave, "sub/own.tif", "sub"},
        {"Save As over a folder, in a folder that is there", kSaveAs, "sub/taken.tif", nullptr},
    };
    // The beginnings of the titles; the target path and the closing quote are added below. Looked
    // up with at, since a const map has no operator[].
    const std::map<Command, std::string> titles = {
        {kSave, "Couldn't save to the file \""},
        {kSaveAs, "Couldn't save the current document to the file \""},
        {kCopy, "Couldn't save a copy the current document to the file \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        // Makes "sub" and, inside it, a folder with a picture's name. It comes before the save
        // because own.tif needs "sub", and the last case tries to write over the inner folder.
        ASSERT_TRUE(std::filesystem::create_directories(w.world.file("sub/taken.tif")));
        const std::string own = w.saveAs("sub/own.tif");
        w.paint();
        if (c.command == kSave) {
            // Removed after the document was saved and painted, so Save goes to a path that was
            // good when the document got it. The count above zero shows that there was something
            // to remove.
            ASSERT_GT(std::filesystem::remove_all(w.world.file("sub")), 0u);
        }
        const std::string target = w.world.file(c.target);
        const int titleUpdates = w.window.m_titleUpdates;
        w.prompts.expect(titles.at(c.command) + target + "\".", 0);
        if (c.command == kSave) {
            TpSaveFileAction save;
            EXPECT_FALSE(save.performAction());
        } else {
            TpSaveFileAsAction save;
            save.setFileToSave(qoOS::Filename(wide(target)));
            // A copy runs through the same action as Save As; this flag is the difference, and it
            // selects the other title.
            save.setSaveAsCopy(c.command == kCopy);
            EXPECT_FALSE(save.performAction());
        }
        EXPECT_EQ(w.window.m_lastMessageText,
                  c.folder ? "The folder \"" + w.world.file(c.folder) + "\" does not exist."
                           : "You may not have write permission for this file, or the device may be full.");
        EXPECT_TRUE(w.document().isDirty());
        // A failed Save As must not take the new name, or a later Save would go to a path where
        // nothing was written.
        EXPECT_EQ(utf8(w.document().fileName()), own);
        EXPECT_EQ(w.window.m_titleUpdates, titleUpdates) << "the title stays marked";
        if (c.folder) {
            // Checked where a folder is missing. In the last case the target is itself an existing
            // folder, so exists would be true and the test asks whether it is still a folder.
            EXPECT_FALSE(exists(target)) << "nothing written";
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(target)) << "nothing written over the folder";
        }
    }
}

TEST(WindowSaving, TheRecentFilesKeepTheFiveNewestWithoutDuplicates)
{
    WindowTestWorld w;
    // Clears the five places, so names left by earlier tests don't show up in the list.
    for (int i = 1; i <= 5; ++i)
        setLocation((L"Most Recent Used 0" + std::to_wstring(i)).c_str(), "");
    const auto saveAs = [&](const std::string& name) {
        // A new action for each save, so no outcome or answer from the one before remains in it.
        TpSaveFileAsAction action;
        action.setFileToSave(qoOS::Filename(wide(w.world.file(name))));
        EXPECT_TRUE(action.performAction());
    };
    for (const char* name : {"1.tif", "2.tif", "3.tif", "4.tif", "5.tif"})
        saveAs(name);
    // Turns short names into the full paths that the recent list holds.
    const auto files = [&](std::vector<const char*> names) {
        std::vector<std::string> out;
        for (const char* name : names)
            out.push_back(w.world.file(name));
        return out;
    };
    EXPECT_EQ(recent(), files({"1.tif", "2.tif", "3.tif", "4.tif", "5.tif"}));
    saveAs("6.tif");
    EXPECT_EQ(recent(), files({"2.tif", "3.tif", "4.tif", "5.tif", "6.tif"})) << "the oldest drops out";
    // 3.tif stands second in 2, 3, 4, 5, 6. Saving it again moves it to the end, giving 2, 4, 5,
    // 6, 3: still five entries, and nothing drops out.
    saveAs("3.tif");
    EXPECT_EQ(recent(), files({"2.tif", "4.tif", "5.tif", "6.tif", "3.tif"})) << "a repeated file becomes the newest";
}

TEST(WindowSaving, QuestionsBeforeASave)
{
    // Merging for a flat format: asked only with more than one layer.
    {
        WindowTestWorld w;
        w.paint();
        const std::string jpeg = w.world.file("flat.jpg");
        // Answer 1 declines the merge. The save then counts as cancelled: no file is written, and
        // the document stays dirty and untitled.
        w.prompts.expect(kMerge, 1);
        TpSaveFileAsAction cancelled;
        cancelled.setFileToSave(qoOS::Filename(wide(jpeg)));
        EXPECT_TRUE(cancelled.performAction());
        EXPECT_EQ(cancelled.outcome(), TpSaveFileAsAction::kCancelled);
        EXPECT_FALSE(cancelled.okToFlatten());
        EXPECT_FALSE(exists(jpeg));
        EXPECT_TRUE(w.document().isDirty());
        EXPECT_TRUE(w.document().fileName().isEmpty());

        w.prompts.expect(kMerge, 0);
        // A second action, because the first already carries the cancelled outcome.
        TpSaveFileAsAction merged;
        merged.setFileToSave(qoOS::Filename(wide(jpeg)));
        EXPECT_TRUE(merged.performAction());
        EXPECT_TRUE(merged.okToFlatten()) << "the answer is recorded";
        EXPECT_TRUE(exists(jpeg));

        TpFileNewAction fresh(false, true);
        // Replaces the painted drawing with one of a single layer, so a flat format loses nothing
        // and no prompt is expected.
        EXPECT_TRUE(w.window.doFileNew(&fresh));
        const std::string single = w.world.file("single.jpg");
        TpSaveFileAsAction one;
        one.setFileToSave(qoOS::Filename(wide(single)));
        EXPECT_TRUE(one.performAction()) << "one layer: nothing to ask";
        EXPECT_TRUE(exists(single));
    }

    // The QVM notice, and the large-drawing question from 9,000,000 pixels.
    {
        WindowTestWorld w;
        const qoString::IString qvm = wide(w.world.file("exchange.qvm"));
        // 2999 times 3000 is 8,997,000 pixels, just under the limit, so the notice comes alone.
        // The 3000 by 3000 canvas below is exactly 9,000,000 and already brings the second
        // question.
        w.window.canvas().setCanvasSize(2999, 3000);
        w.prompts.expect(kQvmNotice, 0);
        EXPECT_TRUE(w.window.showSaveWarnings(qvm, nullptr));
        w.window.canvas().setCanvasSize(3000, 3000);
        w.prompts.expect(kQvmNotice, 0);
        w.prompts.expect(kQvmLarge, 1);
        // Declining the second question makes the result false even though the notice was
        // accepted. Nothing is written in this block; the warnings are called on their own.
        EXPECT_FALSE(w.window.showSaveWarnings(qvm, nullptr));
        w.prompts.expect(kQvmNotice, 0);
        w.prompts.expect(kQvmLarge, 0);
        EXPECT_TRUE(w.window.showSaveWarnings(qvm, nullptr));
    }

    // The native variant of a mobile size: a save that would shrink or merge
    // asks, Save As included.
    {
        WindowTestWorld w;
        TpFileNewAction mobile;
        mobile.setCanvasSize(400, 600);
        ASSERT_TRUE(w.window.doFileNew(&mobile));
        const std::string first = w.world.file("phone.ikz");
        // The document is saved directly here, not through the action, so the writer must be
        // chosen for the path first.
        chooseWriterFor(w.document(), first);
        ASSERT_TRUE(w.document().saveAs(wide(first)));
        TpOpenFileAction open;
        open.setFileToOpen(qoOS::Filename(wide(first)));
        // Opened again from disk, because the variant checked in the next line belongs to a
        // document that was read from such a file.
        ASSERT_TRUE(w.window.doFileOpen(&open));
        ASSERT_EQ(w.document().readSaveForiOSType(), 0);
        for (int i = 0; i < 6; ++i)
            w.paint();
        const std::string second = w.world.file("phone-2.ikz");
        // Answer 1 stops the save before the file is made, and the action reports it as cancelled.
        w.prompts.expect(kMobile, 1);
        TpSaveFileAsAction saveAs;
        saveAs.setFileToSave(qoOS::Filename(wide(second)));
        chooseWriterFor(w.document(), second);
        EXPECT_TRUE(saveAs.performAction());
        EXPECT_EQ(saveAs.outcome(), TpSaveFileAsAction::kCancelled);
        EXPECT_FALSE(exists(second));
    }
}

TEST(WindowSaving, ExportsOfferNamesOfTheirKindAndNameWhatIsTypedByIt)
{
    WindowTestWorld w;
    w.prompts.expect("flipbook settings", 0);
    TpFileNewAction flipbook(true, false);
    ASSERT_TRUE(w.window.doFileNew(&flipbook));
    ASSERT_TRUE(w.document().isAnimDocument());
    setLocation(L"Last Directory", w.world.root());

    // Cancels the panel, so no export is written and the call serves to collect the offered name.
    // The name is returned by value, so the next call can't change it.
    const auto offered = [&](qoExportOptions::exportType type, int first, int last) {
        qoExportOptions options;
        options.m_type = type;
        options.m_startFrame = first;
        options.m_endFrame = last;
        w.prompts.expectPanel("export panel", "");
        TpFileExportAction action(options);
        EXPECT_TRUE(action.performAction());
        EXPECT_EQ(action.outcome(), TpSaveFileAsAction::kCancelled);
        return w.window.m_offeredName;
    };
    // A range of one frame is a still: the name carries the frame number in three digits and is
    // offered as .tif even for the PNG kind. A longer range gives the plain name with the kind's
    // extension, while movies and GIFs take the name of the untitled document.
    EXPECT_EQ(offered(qoExportOptions::kPNGSequence, 2, 2), "Image.002.tif");
    EXPECT_EQ(offered(qoExportOptions::kPNGSequence, 1, 3), "Image.png");
    EXPECT_EQ(offered(qoExportOptions::kPSDSequence, 1, 3), "Image.psd");
    EXPECT_EQ(offered(qoExportOptions::kMP4, 1, 3), "Untitled.mp4");
    EXPECT_EQ(offered(qoExportOptions::kAnimatedGIF, 1, 3), "Untitled.gif");
    EXPECT_EQ(w.window.m_offeredFolder, w.world.root());

    // A name typed without an extension takes the kind's.
    qoExportOptions gif;
    gif.m_type = qoExportOptions::kAnimatedGIF;
    gif.m_startFrame = 1;
    gif.m_endFrame = 3;
    gif.m_width = 64;
    gif.m_height = 48;
    gif.m_frameRate = 12;
    // The typed name ends in a bare dot. The extension is joined to it without a second dot,
    // giving "clip.gif".
    w.prompts.expectPanel("export panel", w.world.file("clip."));
    TpFileExportAction action(gif);
    EXPECT_TRUE(action.performAction());
    EXPECT_EQ(action.outcome(), TpSaveFileAsAction::kDone);
    qoOS::Filename written;
    // The action holds the completed name afterwards, not the text as typed.
    ASSERT_TRUE(action.getFileToSave(written));
    EXPECT_EQ(utf8(written.path), w.world.file("clip.gif"));
    std::string info;
    // Reads the file back with a separate program, so gifsicle must be installed; its output is
    // shown if the check fails.
    EXPECT_EQ(runProgram({"gifsicle", "--info", w.world.file("clip.gif")}, &info), 0) << info;
    // Three blank frames at 12 a second: one image shown for 0.25 s.
    EXPECT_NE(info.find("logical screen 64x48"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.25s"), std::string::npos) << info;
}

// An export of the flipbook's frames 1 to 3 of that kind.
qoExportOptions exportOf(qoExportOptions::exportType type)
{
    qoExportOptions options;
    options.m_type = type;
    // Both ends count, so 1 to 3 is three frames.
    options.m_startFrame = 1;
    options.m_endFrame = 3;
    // Odd sides on purpose: the movie must come back as 64 by 48, while the PNG and the GIF keep
    // 63 by 47.
    options.m_width = 63;
    options.m_height = 47;
    options.m_frameRate = 12;
    return options;
}

std::string output(const std::vector<std::string>& command)
{
    std::string text;
    // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a function
    // that returns one. After a failure the caller still gets the text and goes on.
    EXPECT_EQ(runProgram(command, &text), 0) << text;
    return text;
}

TEST(WindowSaving, WrittenExportsReadBackAndAReplayRepeatsThem)
{
    WindowTestWorld w;
    // Set before the flipbook is made, because the settings prompt takes its size from these
    // fields.
    w.window.m_settingsWidth = 63;
    w.window.m_settingsHeight = 47;
    w.prompts.expect("flipbook settings", 0);
    TpFileNewAction flipbook(true, false);
    ASSERT_TRUE(w.window.doFileNew(&flipbook));
    ASSERT_TRUE(w.document().isAnimDocument());
    // Gives the flipbook a name, so the movie is offered as "Cat.mp4" and not under "Untitled".
    const std::string cat = w.saveAs("Cat.tif");

    // A movie is offered under the flipbook's own name; a name typed without
    // an extension gets the kind's.
    w.prompts.expectPanel("export panel", w.world.file("clip"));
    TpFileExportAction movie(exportOf(qoExportOptions::kMP4));
    EXPECT_TRUE(movie.performAction());
    EXPECT_EQ(w.window.m_offeredName, "Cat.mp4");
    // The odd sides are padded by one for the movie's colour format.
    EXPECT_EQ(output({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,width,height,nb_read_frames", "-of", "default=noprint_wrappers=1",
                      w.world.file("clip.mp4")}),
              "codec_name=h264\nwidth=64\nheight=48\nnb_read_frames=3\n");

    // The typed .png is kept although the panel offered .tif, and the file read back is a PNG.
    w.prompts.expectPanel("export panel", w.world.file("frame.png"));
    qoExportOptions one = exportOf(qoExportOptions::kPNGSequence);
    // Equal ends turn the sequence into a single still of frame 2.
    one.m_startFrame = one.m_endFrame = 2;
    TpFileExportAction still(one);
    EXPECT_TRUE(still.performAction());
    EXPECT_EQ(w.window.m_offeredName, "Image.002.tif");
    EXPECT_EQ(output({"identify", "-format", "%m %wx%h\n", w.world.file("frame.png")}), "PNG 63x47\n");

    // A recorded export, replayed, writes the same kind and range again
    // without a panel.
    const std::string recording = w.world.file("export.xml");
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    // The one panel of this part. None is expected for the replay, which has to take the file name
    // from the recording.
    w.prompts.expectPanel("export panel", w.world.file("again.gif"));
    qoExportOptions gif = exportOf(qoExportOptions::kAnimatedGIF);
    // Differs from the range exportOf gives, so the delay read at the end shows that the replay
    // used the recorded range.
    gif.m_startFrame = 2;
    // Performs the action as well as recording it: the file removed below was written by this
    // call.
    playback.addAction(new TpFileExportAction(gif), true);
    playback.stopRecording();
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(recording)));
    // Without this the file from the recording would still be there, and the checks below would
    // pass even if the replay wrote nothing.
    ASSERT_EQ(std::remove(w.world.file("again.gif").c_str()), 0);
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(wide(recording)));
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    // GIF delays are whole hundredths of a second, so two frames at 12 a second, 0.1667 s, read
    // back as 0.17.
    const std::string info = output({"gifsicle", "--info", w.world.file("again.gif")});
    // Frames 2 and 3, blank, at 12 a second: one image shown for 2/12 s.
    EXPECT_NE(info.find("delay 0.17s"), std::string::npos) << info;
    EXPECT_NE(info.find("logical screen 63x47"), std::string::npos) << info;
    EXPECT_EQ(utf8(w.document().fileName()), cat) << "an export leaves the document's name";
}

} // namespace
