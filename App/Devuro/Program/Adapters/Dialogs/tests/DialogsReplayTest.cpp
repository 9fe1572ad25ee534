// A rename, a text layer added and edited, and a colour adjustment applied,
// each through its real dialog on the offscreen platform and the layer pane's
// controller, recorded by the playback manager and saved; the recording read
// back and replayed onto a fresh canvas in a fresh process of this test
// program opens no dialog and ends as the live run did: the same layers,
// pixels and names, the same text (through the rich text reader and writer),
// one undo step an action, engine undo on.  A text typed with a last line
// feed keeps it in its new layer, through the same reader and writer.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextEdit>

#include "DialogTestSupport.h"
#include "EngineUndoBridge.h"
#include "LayerTextObj.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "StandInNeighbours.h"
#include "TpActionTypes.h"
#include "TpCocoaEditTextDialog.h"
#include "TpCocoaImageColorDialog.h"
#include "TpCocoaLayerNameEditorDialog.h"
#include "TpDialogsLinkAdapter.h"
#include "TpDevuroDocument.h"
#include "TpDialogsLink.h"
#include "TpDocumentManager.h"
#include "TpHostCallBacks.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneLink.h"
#include "TpMacGLView.h"
#include "TpMacImageColorController.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "qoAction.h"
#include "qoActionIO.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoManager.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {


// Counts every dialog that shows while it lives.
class ShownDialogs : public QObject
{
public:
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            ++count;
        return false;
    }
    int count = 0;
};

// The dialog in front, played by the script while the request runs.
template <typename Dialog> void inDialog(const std::function<void()>& request, const std::function<void(Dialog&)>& script)
{
    duringModalRun(request, [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
                   [&](QDialog& dialog) {
                       auto* shown = dynamic_cast<Dialog*>(&dialog);
                       ASSERT_NE(shown, nullptr);
                       script(*shown);
                   },
                   [](QDialog& dialog) { dialog.reject(); });
}

void click(QWidget& dialog, const char* name) { outletOf<QPushButton>(dialog, name)->click(); }

// The canvas both runs start from, on the program's own engine host (the
// rename dialog's paint view draws with the program's viewer): layers "A",
// red, and "B", a document with its history, and the layer pane's controller
// without rows on screen.
struct Painting
{
    Painting()
    {
        PaintCore.InitPaintManager();
        ViewerParms parms;
        parms.m_viewWidth = 100;
        parms.m_viewHeight = 80;
        m_stack = PaintCore.AddLayerStack(parms);
        qo::Reference<ilSmartImage> red(new ilSmartImage(ilPixel(ilUChar, 4)));
        const std::uint32_t pixel = 0xff0000ffu;
        red->fillTile3D(0, 0, 0, 100, 80, 1, &pixel, nullptr, nullptr);
        PaintCore.AddLayer(red.get(), nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        PaintCore.SetLayerName(qoString::IString(L"A"), 1, m_stack);
        PaintCore.SetLayerName(qoString::IString(L"B"), 2, m_stack);
        m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        m_document->SetLayerStackHandle(m_stack);
        m_document->undoManager()->clearAllGroups();
        TpPanesLink::install(&link);
        controller.setLayerPane(nullptr);
        while (controller.updateBlockCount() > 0)
            controller.setUpdatesBlocked(false, false);
        controller.resetLayerCounter();
        controller.needClearMultiSelectedStatus(false);
    }
    ~Painting()
    {
        TpPanesLink::install(&neighbours);
        TpDocumentManager::theOne()->releaseDevuroDocument(m_document);
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    int stack() const { return m_stack; }
    qoUndo::Manager& history() const { return *m_document->undoManager(); }
    // As a click on the layer's row does: recorded.
    void makeCurrent(int layer) { controller.changeDisplayedCurrentLayer(layer); }

    StandInCallLog log;
    StandInNeighbours neighbours{log};
    EngineUndoBridge bridge;
    TpLayerPaneLink link;
    TpLayerPaneController& controller = *TpLayerPaneController::instance();

private:
    int m_stack = -1;
    TpDevuroDocument* m_document = nullptr;
};

// The text of every text layer, bottom up, as the recordings keep it.
std::vector<std::string> texts(int stack)
{
    std::vector<std::string> out;
    for (int i = 1; i <= PaintCore.GetLayerCount(stack, true); ++i) {
        void* handle = PaintCore.GetLayerHandle(i, stack, true);
        if (LayerTextObj* text = PaintCore.GetLayerTextObject(handle, stack))
            out.push_back(TpDialogsLink::theOne().GetRTFStringFromTextObject(text).asUTF8());
    }
    return out;
}

// The text of the first text layer; null when there is none.
const LayerTextObj* firstText(int stack)
{
    for (int i = 1; i <= PaintCore.GetLayerCount(stack, true); ++i) {
        void* handle = PaintCore.GetLayerHandle(i, stack, true);
        if (LayerTextObj* text = PaintCore.GetLayerTextObject(handle, stack))
            return text;
    }
    return nullptr;
}

// The text of the first text layer, its runs joined.
std::string shownText(int stack)
{
    const LayerTextObj* text = firstText(stack);
    if (!text)
        return "(no text layer)";
    std::string out;
    for (int run = 0; run < text->getCount(); ++run)
        out += text->getTextString(run);
    return out;
}

// The layers, pixels and names, without what differs between two canvases
// built alike (the layer handles, the numbers of automatic layer names); a
// text layer's text is compared through the converter instead, which joins
// runs of one style that the editor hands over apart.
StackFingerprint canvasOf(int stack)
{
    std::string text = fingerprintOf(*PaintCore.GetLayerStack(stack)).text;
    text = std::regex_replace(text, std::regex(" 0x[0-9a-f]+ '"), " '");
    text = std::regex_replace(text, std::regex("'PaintLayer-[0-9]+"), "'PaintLayer");
    text = std::regex_replace(text, std::regex("text\\[[^\\]]*\\] "), "text ");
    return StackFingerprint{text};
}

// What the live run started and ended with, kept beside the recording for
// the replaying process: the canvas before and after, the texts and the
// number of undo steps.
struct Ending
{
    StackFingerprint start;
    StackFingerprint canvas;
    std::vector<std::string> texts;
    int steps = 0;
};

const char kSeparator = '\x1e';

void writeEnding(const std::string& path, const Ending& ending)
{
    std::ofstream out(path, std::ios::binary);
    out << ending.steps << kSeparator << ending.start.text << kSeparator << ending.canvas.text;
    for (const std::string& text : ending.texts)
        out << kSeparator << text;
}

Ending readEnding(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> parts;
    std::string part;
    while (std::getline(in, part, kSeparator))
        parts.push_back(part);
    Ending ending;
    if (parts.size() < 3)
        return ending;
    ending.steps = std::atoi(parts[0].c_str());
    ending.start.text = parts[1];
    ending.canvas.text = parts[2];
    ending.texts.assign(parts.begin() + 3, parts.end());
    return ending;
}

std::string selfPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

TEST(DialogsReplay, TheThreeDialogsEditsReplayFromASavedRecordingInAFreshProcess)
{
    TpDialogsLinkAdapter dialogs;
    TpDialogsLink::install(&dialogs);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string recording = (folder.path() + "/dialogs.zip").toStdString();
    const std::string ended = (folder.path() + "/ended").toStdString();
    Ending ending;
    {
        Painting c;
        ending.start = canvasOf(c.stack());
        qoPlaybackManager::instance()->startRecording();

        c.makeCurrent(2);
        inDialog<TpCocoaLayerNameEditorDialog>([&] { c.controller.renameLayer(); },
                                               [](TpCocoaLayerNameEditorDialog& dialog) {
                                                   typeInto(outletOf<QLineEdit>(dialog, "m_textNameOutlet"), "Sky");
                                                   click(dialog, "m_ok");
                                               });
        inDialog<TpCocoaEditTextDialog>([&] { c.controller.handleMenuSelection(602, false); },
                                        [](TpCocoaEditTextDialog& dialog) {
                                            QTest::keyClicks(dialog.textView(), "Hello");
                                            QTest::keyClick(dialog.textView(), Qt::Key_Return);
                                            QTest::keyClicks(dialog.textView(), "world");
                                            click(dialog, "m_ok");
                                        });
        inDialog<TpCocoaEditTextDialog>([&] { c.controller.handleMenuSelection(603, false); },
                                        [](TpCocoaEditTextDialog& dialog) {
                                            QTest::keyClick(dialog.textView(), Qt::Key_End, Qt::ControlModifier);
                                            QTest::keyClicks(dialog.textView(), "!");
                                            click(dialog, "m_ok");
                                        });
        c.makeCurrent(1);
        TpMacImageColorController adjust(TpImageColorController::kHueSaturationLightness);
        inDialog<TpCocoaImageColorDialog>([&] { adjust.doModal(nullptr); }, [](TpCocoaImageColorDialog& dialog) {
            dialog.slider(TpImageColorController::kLightness)->setValue(50);
            click(dialog, "m_applyBtn");
            click(dialog, "m_cancelBtn");
        });

        qoActionList& actions = qoPlaybackManager::instance()->getActions();
        std::vector<std::string> edits;
        for (int i = 0; i < actions.numItems(); ++i)
            if (std::string(actions.at(i)->stringName().asChar()) != "ChangeLayer")
                edits.push_back(actions.at(i)->stringName().asChar());
        ASSERT_EQ(edits, (std::vector<std::string>{"RenameLayer", "LayersEditorOperation", "EditTextLayer",
                                                   "ImageColor"}));
        ending.steps = c.history().getNumGroups(false);
        EXPECT_EQ(ending.steps, actions.numItems()) << "one undo step an action";
        ASSERT_EQ(shownText(c.stack()), "Hello\nworld!");
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(recording.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
        ending.canvas = canvasOf(c.stack());
        ending.texts = texts(c.stack());
        ASSERT_NE(ending.canvas.text.find("'Sky'"), std::string::npos) << ending.canvas.text;
        ASSERT_NE(ending.canvas, ending.start);
        qoPlaybackManager::instance()->stopRecording();
    }
    TpDialogsLink::install(nullptr);
    writeEnding(ended, ending);

    // Replayed where nothing of the live run is left: no reader's or
    // writer's tables, no dialog made before.
    const std::string self = selfPath();
    ASSERT_FALSE(self.empty());
    ScopedEnvironment file("DEVURO_DIALOGS_RECORDING", recording);
    ScopedEnvironment expected("DEVURO_DIALOGS_ENDED", ended);
    std::string out;
    EXPECT_EQ(runProgram({self, "--gtest_filter=DialogsReplay.ReplayInAFreshProcess"}, &out), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

// A text typed in the dialog reaches its new text layer through the rich
// text writer and reader: its last line feed stays, in any script.
TEST(DialogsReplay, ANewTextLayerKeepsTheTypedLastLineFeed)
{
    TpDialogsLinkAdapter dialogs;
    TpDialogsLink::install(&dialogs);
    const struct
    {
        const char* name;
        const char* typed; // then Return
    } cases[] = {
        {"a Japanese character", "\xE3\x81\x82"},
        {"a Western letter", "a"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Painting painting;
        inDialog<TpCocoaEditTextDialog>([&] { painting.controller.handleMenuSelection(602, false); },
                                        [&](TpCocoaEditTextDialog& dialog) {
                                            // As an input method hands over a character without a key.
                                            if (*c.typed)
                                                QTest::sendKeyEvent(QTest::Click, dialog.textView(), Qt::Key_unknown,
                                                                    QString::fromUtf8(c.typed), Qt::NoModifier);
                                            QTest::keyClick(dialog.textView(), Qt::Key_Return);
                                            click(dialog, "m_ok");
                                        });
        EXPECT_EQ(shownText(painting.stack()), std::string(c.typed) + "\n");
    }
    TpDialogsLink::install(nullptr);
}

// A text typed in a font whose family name has characters outside the
// Western code page reaches its new text layer whole, in that font.
TEST(DialogsReplay, ANewTextLayerKeepsItsTextInAFontNamedInAnyScript)
{
    TpDialogsLinkAdapter dialogs;
    TpDialogsLink::install(&dialogs);
    const char* const families[] = {
        "IPAex\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",                     // Japanese
        "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91", // Chinese
        "\xCE\x91\xCF\x81\xCE\xB9\xCE\xB1\xCE\xBB",                                     // Greek
    };
    for (const char* family : families) {
        SCOPED_TRACE(family);
        Painting painting;
        inDialog<TpCocoaEditTextDialog>([&] { painting.controller.handleMenuSelection(602, false); },
                                        [&](TpCocoaEditTextDialog& dialog) {
                                            QTest::keyClicks(dialog.textView(), "abc");
                                            dialog.textView()->selectAll();
                                            // As the font panel gives a family to the selection.
                                            QTextCharFormat format;
                                            format.setFontFamily(QString::fromUtf8(family));
                                            dialog.textView()->mergeCurrentCharFormat(format);
                                            click(dialog, "m_ok");
                                        });
        EXPECT_EQ(shownText(painting.stack()), "abc");
        const LayerTextObj* text = firstText(painting.stack());
        ASSERT_TRUE(text && text->getCount() > 0);
        EXPECT_STREQ(text->getTextStyle(0)->fontName, family);
    }
    TpDialogsLink::install(nullptr);
}

// The replaying side, run by the test above in a process of its own.
TEST(DialogsReplay, ReplayInAFreshProcess)
{
    const char* recording = std::getenv("DEVURO_DIALOGS_RECORDING");
    const char* ended = std::getenv("DEVURO_DIALOGS_ENDED");
    if (!recording || !ended)
        GTEST_SKIP() << "run by TheThreeDialogsEditsReplayFromASavedRecordingInAFreshProcess";
    const Ending live = readEnding(ended);
    ASSERT_GT(live.steps, 0);
    TpDialogsLinkAdapter dialogs;
    TpDialogsLink::install(&dialogs);
    Painting fresh;
    ASSERT_EQ(canvasOf(fresh.stack()), live.start);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(recording, qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    ShownDialogs shown;
    {
        ManualActionClock clock;
        StandInMessagePump pump;
        qoPlaybackStats stats;
        EXPECT_TRUE(playback.playback(stats));
    }
    EXPECT_EQ(shown.count, 0) << "a replay opens no dialog";
    EXPECT_EQ(canvasOf(fresh.stack()), live.canvas);
    EXPECT_EQ(texts(fresh.stack()), live.texts);
    EXPECT_EQ(shownText(fresh.stack()), "Hello\nworld!");
    EXPECT_FALSE(PaintCore.SuspendUndo(false)) << "engine undo is on";

    // Undone step by step back to the start, redone to the end.
    qoUndo::Manager& history = fresh.history();
    ASSERT_EQ(history.getNumGroups(false), live.steps);
    for (int i = 0; i < live.steps; ++i)
        ASSERT_TRUE(history.undoIt(nullptr));
    EXPECT_EQ(canvasOf(fresh.stack()), live.start);
    for (int i = 0; i < live.steps; ++i)
        ASSERT_TRUE(history.doIt(nullptr));
    EXPECT_EQ(canvasOf(fresh.stack()), live.canvas);
    TpDialogsLink::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Lives until the process ends: the offscreen platform does not free its
    // screens when an application goes.
    TpMacGLView::setUpSharedContexts();
    new QApplication(argc, argv);
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
