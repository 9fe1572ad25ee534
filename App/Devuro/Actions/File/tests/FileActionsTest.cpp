// The file actions: what they record and read back, what a recording
// without a key leaves, how the shell's descriptors make them, and what
// performing answers for a command done, cancelled or failed.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TpActionDescriptor.h"
#include "TpActionTypes.h"
#include "TpFileActionDescriptors.h"
#include "TpFileActions.h"
#include "TpServiceRegistry.h"
#include "TpUnits.h"
#include "WindowControllerPort.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPathText.h"
#include "qoStringValue.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// The check matters because std::string may not be built from a null pointer. Where asUTF8 answers
// null the result is empty, so an expected text such as "fileToSave=" stands for either case.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

qoString::IString wide(const char* text) { return qoString::IString(text, qoString::UTF8); }

// The keys of a dictionary with their values as text, sorted.
std::string described(qoDictionary& values)
{
    // Going through a map makes the text independent of the order in which the enumerator hands
    // out the entries. Expected texts must therefore list their keys in byte order: canvasHeight,
    // then canvasResolution, then canvasResolutionUnit.
    std::map<std::string, std::string> sorted;
    auto entries = values.enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (entries.next(key, value))
        sorted[utf8(key)] = utf8(value->stringValue());
    std::string out;
    // The separator goes in front of an entry once something has been written, so two entries give
    // "a=1, b=2" and an empty dictionary gives an empty text.
    for (const auto& [key, value] : sorted)
        out += (out.empty() ? "" : ", ") + key + "=" + value;
    return out;
}

// The dictionary stays with the qoValueOwner of this call. Nothing may point into it afterwards,
// which is why described() builds its own strings.
std::string propertiesOf(qoAction& action)
{
    qoValueOwner<qoDictionary> values(action.properties());
    return described(*values);
}

// Made again from its own properties, as a replay does.
std::unique_ptr<qoAction> remade(qoAction& action)
{
    // The new action is found by the name the old one gives itself, so this also checks that
    // stringName() matches the registered type. The empty braces pass no events: what the new
    // action knows has to come from the properties.
    qoValueOwner<qoDictionary> values(action.properties());
    return std::unique_ptr<qoAction>(
        qoActionFactory::instance()->createAction(action.stringName(), values.get(), {}));
}

TEST(FileActions, RecordedPropertiesRoundTrip)
{
    TpFileNewAction sized;
    sized.setCanvasSize(640, 480);
    sized.setCanvasResolution(72, TpUnits::kPixelsPerCm);
    sized.setSaveAnswer(1);
    sized.setFileToSave(qoOS::Filename(wide("/pictures/kept.tif")));
    // A width of 0 keeps both canvas keys out of the recording even though the height is 480, and
    // a resolution of 0 keeps out its unit as well.
    TpFileNewAction noWidth;
    noWidth.setCanvasSize(0, 480);
    noWidth.setCanvasResolution(0, TpUnits::kPixelsPerInch);
    // Here the size is recorded, but the unit of -1 suppresses both resolution keys although 300
    // was given.
    TpFileNewAction noUnit;
    noUnit.setCanvasSize(10, 20);
    noUnit.setCanvasResolution(300, -1);
    TpOpenFileAction open;
    open.setFileToOpen(qoOS::Filename(wide("/pictures/cat.psd")));
    open.setOpenAsTemplate(true);
    TpSaveFileAsAction saveAs;
    saveAs.setOkToFlatten(true);
    saveAs.setSaveAsCopy(true);
    // The loop and background flags are set to false because they are true by default. If either
    // key were lost on the way, the remade action would show true and the comparison would fail.
    qoExportOptions options;
    options.m_type = qoExportOptions::kAnimatedGIF;
    options.m_startFrame = 3;
    options.m_endFrame = 9;
    options.m_width = 320;
    options.m_height = 240;
    options.m_frameRate = 12;
    options.m_loop = false;
    options.m_includeBackgroundColor = false;
    TpFileExportAction exported(options);
    TpFileNextAction next(4);

    // The rows hold references to the actions above, so those must outlive the table. As the
    // references are to qoAction, properties() and stringName() are reached through the base
    // class.
    const struct
    {
        const char* name;
        qoAction& action;
        std::string recorded;
    } cases[] = {
        {"a new canvas with its answer", sized,
         "canvasHeight=480, canvasResolution=72, canvasResolutionUnit=pixels/cm, canvasWidth=640, "
         "fileToSave=/pictures/kept.tif, okToFlatten=false, saveAnswer=1, saveAsCopy=false"},
        {"no width, no resolution", noWidth, "fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
        {"no resolution unit", noUnit,
         "canvasHeight=20, canvasWidth=10, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
        {"open as a template", open,
         "fileToOpen=/pictures/cat.psd, fileToSave=, isKestrixFile=false, okToFlatten=false, openAsReadOnly=false, "
         "openAsTemplate=true, saveAnswer=0, saveAsCopy=false"},
        {"save as with its answers", saveAs, "fileToSave=, okToFlatten=true, saveAsCopy=true"},
        {"export with kind, range and size", exported,
         "exportEndFrame=9, exportFrameRate=12, exportHeight=240, exportIncludeBackground=false, exportLoop=false, "
         "exportStartFrame=3, exportType=5, exportWidth=320, fileToSave=, okToFlatten=false, saveAsCopy=false"},
        {"next", next, "distance=4, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
    };
    // Each action is recorded, made again from that recording and recorded once more. The first
    // comparison pins the keys and their text; the second fails for a key that is written but not
    // read back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(propertiesOf(c.action), c.recorded);
        std::unique_ptr<qoAction> again = remade(c.action);
        // This has to stop the test rather than just note the failure, because the next line
        // dereferences the pointer.
        ASSERT_TRUE(again);
        EXPECT_EQ(propertiesOf(*again), c.recorded);
    }
    // The options are also read directly, so the check does not rest on properties() alone. The
    // cast holds because remade() makes the type registered under the exported action's own name.
    auto replayed = remade(exported);
    const qoExportOptions& read = static_cast<TpFileExportAction&>(*replayed).options();
    EXPECT_EQ(read.m_type, qoExportOptions::kAnimatedGIF);
    EXPECT_EQ(read.m_startFrame, 3);
    EXPECT_EQ(read.m_endFrame, 9);
    EXPECT_EQ(read.m_width, 320);
    EXPECT_EQ(read.m_frameRate, 12);
    EXPECT_FALSE(read.m_loop);
    EXPECT_FALSE(read.m_includeBackgroundColor);
}

TEST(FileActions, AbsentKeysKeepTheDefaults)
{
    // One empty dictionary serves every action made here. It is passed instead of null so that
    // there is something to read from, with each key absent.
    qoValueOwner<qoDictionary> none(new qoDictionary());
    const auto make = [&](const char* name) {
        return std::unique_ptr<qoAction>(qoActionFactory::instance()->createAction(name, none.get(), {}));
    };
    // Next and previous both step by 1 when no distance was recorded; the direction lies in the
    // type and not in the sign.
    auto next = make("FileNext");
    EXPECT_EQ(propertiesOf(*next), "distance=1, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false");
    auto previous = make("FilePrev");
    EXPECT_EQ(propertiesOf(*previous), "distance=1, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false");
    auto exported = make("ExportFile");
    // This refers to options inside the action, so exported has to stay alive for the checks that
    // follow.
    const qoExportOptions& options = static_cast<TpFileExportAction&>(*exported).options();
    EXPECT_EQ(options.m_type, qoExportOptions::kPNGSequence) << "an older recording exports with empty options";
    EXPECT_EQ(options.m_endFrame, 0);
    EXPECT_TRUE(options.m_loop);
    EXPECT_TRUE(options.m_layerNames.empty());
    auto open = make("OpenFile");
    // The name is filled in beforehand to show both halves of the rule: without a recorded path
    // the getter answers false and leaves its argument as it was.
    qoOS::Filename kept(wide("/unchanged"));
    EXPECT_FALSE(static_cast<TpOpenFileAction&>(*open).getFileToOpen(kept));
    EXPECT_EQ(utf8(kept.path), "/unchanged");
    auto created = make("FileNew");
    // The same -1 that means no unit in the round trip above, so an action made from an empty
    // recording does not invent a unit.
    EXPECT_EQ(static_cast<TpFileNewAction&>(*created).canvasResolutionUnit(), -1);
}

// The window controller's side of the file commands: each answers as set,
// and reports a cancel when told to.
class CommandWindow : public TpShellWindowController
{
public:
    // From here to updateWindowMenu the answers are fixed and no test looks at them; the file
    // commands below go through answer().
    bool init() override { return true; }
    QMainWindow* mainWindow() override { return nullptr; }
    bool onOpenFile(const qoString::IString&) override { return false; }
    bool onRestoreFile(int) override { return false; }
    void onOpenTirlo(TpDevuroTirloImage&) override {}
    bool onWindowClose(bool) override { return true; }
    void closeWindow() override {}
    void setFocus() override {}
    void updateWindowMenu() override {}

    // Each command passes on its own name, which the test compares with the expected one. Handing
    // the action to answer() relies on every one of these action types deriving from
    // TpSaveFileAsAction.
    bool doFileNew(TpFileNewAction* action) override { return answer("doFileNew", action); }
    bool doFileOpen(TpOpenFileAction* action) override { return answer("doFileOpen", action); }
    bool doFileSave(TpSaveFileAction* action) override { return answer("doFileSave", action); }
    bool doFileSaveAs(TpSaveFileAsAction* action) override { return answer("doFileSaveAs", action); }
    bool doFileExport(TpFileExportAction* action) override { return answer("doFileExport", action); }
    bool doFileNext(TpFileNextAction* action) override { return answer("doFileNext", action); }
    bool doFilePrevious(TpFilePrevAction* action) override { return answer("doFilePrevious", action); }
    bool doFileNewFlipBookWithImages(TpImportImagesAction* action) override
    {
        return answer("doFileNewFlipBookWithImages", action);
    }
    bool doFileImportImages(TpImportImagesAction* action) override { return answer("doFileImportImages", action); }

    // These stay as they are from one command to the next, so a test sets both before it performs
    // an action.
    bool m_done = true;
    bool m_cancel = false;
    std::string m_called;

private:
    // A cancel is marked on the action and does not change the return value. With m_done false and
    // m_cancel true the caller gets false plus a cancelled action, and has to look at the action
    // to tell this from a failure.
    bool answer(const char* call, TpSaveFileAsAction* action)
    {
        m_called = call;
        if (m_cancel)
            action->setCancelled();
        return m_done;
    }
};

TEST(FileActions, PerformingTellsDoneCancelledAndFailedApart)
{
    CommandWindow window;
    // The port is given the address of a local variable, so it must be cleared again before this
    // test returns.
    TpServiceRegistry::theOne().install<WindowControllerPort>(std::make_unique<WindowControllerPort>()).setCurrent(&window);
    // An ImportImages action made without properties is expected to import into the current
    // document, so its call is doFileImportImages and not the flip book one.
    const struct
    {
        const char* type;
        const char* call;
    } commands[] = {
        {"SaveFileAs", "doFileSaveAs"}, {"SaveFile", "doFileSave"},  {"ExportFile", "doFileExport"},
        {"FileNew", "doFileNew"},       {"FileNext", "doFileNext"}, {"FilePrev", "doFilePrevious"},
        {"OpenFile", "doFileOpen"},     {"ImportImages", "doFileImportImages"},
    };
    // A cancel counts as performed: the window answers false, yet performAction() gives true and
    // just the outcome tells it from a finished command. False is left for a real failure.
    const struct
    {
        bool done, cancel;
        bool performed;
        TpSaveFileAsAction::Outcome outcome;
    } results[] = {
        {true, false, true, TpSaveFileAsAction::kDone},
        {false, true, true, TpSaveFileAsAction::kCancelled},
        {false, false, false, TpSaveFileAsAction::kFailed},
    };
    for (const auto& command : commands) {
        for (const auto& r : results) {
            SCOPED_TRACE(std::string(command.type) + (r.done ? " done" : r.cancel ? " cancelled" : " failed"));
            window.m_done = r.done;
            window.m_cancel = r.cancel;
            // A new action for each result, so that a cancel marked on one cannot carry over into
            // the next row.
            std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(command.type, nullptr, {}));
            ASSERT_TRUE(action);
            EXPECT_EQ(action->performAction(), r.performed);
            EXPECT_EQ(window.m_called, command.call);
            EXPECT_EQ(static_cast<TpSaveFileAsAction&>(*action).outcome(), r.outcome);
        }
    }
    // The window is taken out while the port is still installed, since the port is needed to reach
    // setCurrent().
    tpPort<WindowControllerPort>().setCurrent(nullptr);
    TpServiceRegistry::theOne().remove<WindowControllerPort>();

    // Without a window controller nothing is carried out.
    TpSaveFileAction orphan;
    // This belongs after the removal. The last row left m_done false, so with the window still
    // current the answer would be false as well, but for another reason.
    EXPECT_FALSE(orphan.performAction());
}

TEST(FileActions, TheShellsDescriptorsMakeThem)
{
    const struct
    {
        // A class name, then arguments by position, then arguments by name. The class name differs
        // from the type the action reports: TpFilePrevAction becomes "FilePrev".
        TpActionDescriptor descriptor;
        const char* type; // null: none is made
        std::string properties;
    } cases[] = {
        {{"TpFileNewAction", {false, true}}, "FileNew",
         "fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
        {{"TpFileNewAction", {true, false}}, "FileNew",
         "canvasHeight=1080, canvasWidth=1920, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
        {{"TpSaveFileAsAction", {}, {{"saveAsCopy", true}}}, "SaveFileAs",
         "fileToSave=, okToFlatten=false, saveAsCopy=true"},
        {{"TpOpenFileAction", {}, {{"fileToOpen", std::string("/a/b.tif")}, {"template", true}}}, "OpenFile",
         "fileToOpen=/a/b.tif, fileToSave=, isKestrixFile=false, okToFlatten=false, openAsReadOnly=false, "
         "openAsTemplate=true, saveAnswer=0, saveAsCopy=false"},
        {{"TpFilePrevAction", {1}}, "FilePrev", "distance=1, fileToSave=, okToFlatten=false, saveAnswer=0, saveAsCopy=false"},
        {{"TpFileExportAction", {}, {{"startFrame", 2}, {"endFrame", 10}, {"type", 4}, {"width", 64}, {"height", 48}}},
         "ExportFile",
         "exportEndFrame=10, exportFrameRate=0, exportHeight=48, exportIncludeBackground=true, exportLoop=true, "
         "exportStartFrame=2, exportType=4, exportWidth=64, fileToSave=, okToFlatten=false, saveAsCopy=false"},
        {{"TpFileNewAction", {1}}, nullptr, ""},
        {{"TpOpenFileAction", {}, {{"colour", 3}}}, nullptr, ""},
        {{"TpFlipAction", {true, false}}, nullptr, ""},
    };
    // The last three rows must give no action: a lone number for a new canvas, a name that opening
    // does not know, and a class that is no file action. The row with {true, false} shows that the
    // first flag asks for the 1920 by 1080 canvas.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor.text());
        std::unique_ptr<qoAction> action(makeFileAction(c.descriptor));
        // A row without a type ends here, as there is no action to ask for its name or properties.
        if (!c.type) {
            EXPECT_FALSE(action);
            continue;
        }
        ASSERT_TRUE(action);
        EXPECT_EQ(std::string(action->stringName().asChar()), c.type);
        EXPECT_EQ(propertiesOf(*action), c.properties);
    }
    // A path to open is the file system's bytes, in whatever encoding.
    std::unique_ptr<qoAction> open(
        makeFileAction({"TpOpenFileAction", {}, {{"fileToOpen", std::string("/a/bad\xFF.tif")}}}));
    qoOS::Filename file;
    ASSERT_TRUE(static_cast<TpOpenFileAction&>(*open).getFileToOpen(file));
    // The byte 0xFF occurs in no valid UTF-8, so getting it back shows that the path was not
    // decoded and repaired on the way. The escape ends at the dot because a dot is no hexadecimal
    // digit.
    EXPECT_EQ(qoOS::toUTF8(file.path), "/a/bad\xFF.tif");
    // The second flag leaves no trace in the recorded properties, as the first row of the table
    // shows, so it has to be read from the action itself.
    std::unique_ptr<qoAction> skip(makeFileAction({"TpFileNewAction", {false, true}}));
    EXPECT_TRUE(static_cast<TpFileNewAction&>(*skip).skipSavePrompt());
    // With the single flag given, a new flip book is wanted but its settings are not asked for.
    std::unique_ptr<qoAction> flipbook(makeFileAction({"TpImportImagesAction", {true}}));
    EXPECT_TRUE(static_cast<TpImportImagesAction&>(*flipbook).newFlipbook());
    EXPECT_FALSE(static_cast<TpImportImagesAction&>(*flipbook).wantsFlipbookSettings());
}

} // namespace
