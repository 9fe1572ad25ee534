#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QUrl>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpCocoaRazereVivaOps.h"
#include "TpMacRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpQCocoaKeyMapper.h"
#include "qoCocoaToolTip.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"

namespace {

using Log = std::vector<std::string>;

// A canvas widget of 800 × 600 points that records the cursor it is given.
class FakeCanvas : public TpCocoaRazereVivaOps
{
public:
    int width() override { return 800; }
    int height() override { return 600; }
    int widthInPixel() override { return 800; }
    int heightInPixel() override { return 600; }
    void redrawAll() override {}
    void redrawAllNoDamage() override {}
    void redrawTile(ilTile*) override {}
    void display() override {}
    // The swap leaves the new state in m_blocked and the old one in block, so the caller gets the
    // previous state back and can restore it later.
    bool blockRedraw(bool block) override
    {
        std::swap(block, m_blocked);
        return block;
    }
    bool isRedrawBlocked() override { return m_blocked; }
    // A fixed offset of (100, 50) stands for the window's place on the screen; mapFromScreen
    // subtracts the same offset, so the two stay inverse.
    QPointF mapToScreen(const QPointF& p) override { return p + QPointF(100, 50); }
    QPointF mapFromScreen(const QPointF& p) override { return p - QPointF(100, 50); }
    QPointF cursorPosition() override { return QPointF(); }
    void setWindowRectangle(const QRect& frame) override { windowSetTo = frame; }
    // The fractions are deliberate: they tell truncation from rounding when the controller turns
    // the rectangle into integers, as 10.7 must become 10 and 1600.9 must become 1600.
    QRectF windowRectangle() override { return QRectF(10.7, 20.2, 1600.9, 1200.5); }
    QRectF clientRectangle() override { return QRectF(0, 0, 1599.99, 1199.5); }
    void setWindowOpacity(float alpha) override { opacity = alpha; }
    float windowOpacity() override { return opacity; }
    ViewerParms viewParms(int width, int height) override
    {
        // Keeps the size as it arrived, so a test can see that the controller passed its width and
        // height on in the right order.
        parmsAskedFor = QSize(width, height);
        ViewerParms parms;
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(4, 3, 1, 4), ilUChar, ilInterleaved);
        parms.m_nativeView = this;
        return parms;
    }
    void setViewCursor(const QCursor& cursor) override { cursors.push_back(cursor); }
    int createCanvas(int, int) override { return -1; }
    void showControlsOn(void*) override {}
    bool isMouseDown() override { return mouseDown; }
    void pumpMessages() override {}
    void setDocumentEdited(bool) override {}
    void setScrollers(float, float, float, float) override {}
    void getScrollers(float&, float&) override {}
    int scrollerWidth() override { return 15; }

    // Grows by one with each cursor applied and is not cleared, so back() is the latest cursor and
    // size() tells whether a call applied one at all.
    std::vector<QCursor> cursors;
    bool mouseDown = false;
    QRect windowSetTo;
    float opacity = 1;
    QSize parmsAskedFor;

private:
    bool m_blocked = false;
};

// Hotkeys the test binds: which keys have commands, which are momentary,
// which may repeat, and whether a held hotkey is stopped; what runs is logged.
class Hotkeys : public StandInCanvasNeighbours
{
public:
    // The lookup uses the whole code, modifier bits included: Ctrl+Z is found, while Z alone or
    // Ctrl+B is not.
    bool isHotkeyEnabled(int key) override { return bound.count(key) > 0; }
    bool isHotkeyUpEnabled(int key) override { return momentary.count(key) > 0; }
    bool isMomentaryCommand(int key) override { return momentary.count(key) > 0; }
    bool allowRepeat(int key) override { return repeats.count(key) > 0; }
    bool stopHotkey() override { return stops; }
    void onInstantaneous(int key) override { m_log.push_back("instantaneous " + std::to_string(key)); }
    void onMomentaryDown(int key) override { m_log.push_back("momentaryDown " + std::to_string(key)); }
    void onMomentaryUp(int key) override { m_log.push_back("momentaryUp " + std::to_string(key)); }

    // Alt and Shift must be in both sets: bound gives them a command, and momentary makes that
    // command a down and up pair instead of a single instantaneous run.
    std::set<int> bound{Qt::Key_Alt, Qt::Key_Shift, Qt::Key_B, Qt::Key_Z | Qt::ControlModifier};
    std::set<int> momentary{Qt::Key_Alt, Qt::Key_Shift};
    std::set<int> repeats;
    bool stops = false;
};

// Member order matters. The controller is declared last, so it is destroyed first, while the
// canvas it points to, the neighbours and the factory still exist. The constructor body runs after
// all members are built, so the canvas is ready when it is set.
struct MacFixture
{
    MacFixture() { controller.setView(&canvas); }
    TestFactory factory;
    Hotkeys neighbours;
    FakeCanvas canvas;
    TpMacRazereVivaController controller;

    // Returns the controller's own answer, whether the event was consumed. The modifiers are
    // passed exactly as given; pressing Alt here does not add AltModifier to later events.
    bool key(QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, k, modifiers, QString(), repeat);
        return controller.handleKeyEvent(&event);
    }
};

// The key codes as decimal text, the form in which Hotkeys appends them to its log entries.
const std::string kAlt = std::to_string(Qt::Key_Alt);
const std::string kShift = std::to_string(Qt::Key_Shift);
const std::string kB = std::to_string(Qt::Key_B);

TEST(MacControllerKeys, TheAltDelayAndTheOtherRules)
{
    // Each row's steps may also check whether single events were consumed; expected is the
    // complete log afterwards, so an extra, missing or reordered call fails the row.
    const struct
    {
        const char* name;
        std::function<void(MacFixture&)> steps;
        Log expected;
    } cases[] = {
        {"Alt alone reaches its command after 10 ms",
         [](MacFixture& f) {
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_Alt));
             // The clock counts in seconds: 0.011 is 11 ms, just past the 10 ms delay, so the
             // timer has fired once and the down is logged.
             f.factory.advance(0.011);
         },
         {"momentaryDown " + kAlt}},
        {"Alt pressed and released within 10 ms sends only the up",
         [](MacFixture& f) {
             f.key(QEvent::KeyPress, Qt::Key_Alt);
             f.factory.advance(0.005);
             // The release comes 5 ms in, before the delay ends. It still carries AltModifier,
             // which the key mapper strips, so the code matches the bound Key_Alt. The further 50
             // ms prove that the cancelled down does not arrive late.
             f.key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
             f.factory.advance(0.05);
         },
         {"momentaryUp " + kAlt}},
        {"Alt then a letter within 10 ms runs only the letter",
         [](MacFixture& f) {
             f.key(QEvent::KeyPress, Qt::Key_Alt);
             f.factory.advance(0.005);
             // B is sent without AltModifier, so its code is the bound plain B; with the modifier
             // it would be another code with no command in this table. It also has to drop the
             // waiting Alt, or a momentaryDown would follow during the next 50 ms.
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_B));
             f.factory.advance(0.05);
         },
         {"instantaneous " + kB}},
        {"an auto-repeat of a key that allows none is swallowed",
         [](MacFixture& f) {
             f.key(QEvent::KeyPress, Qt::Key_B);
             // Consumed and run are separate results: the repeat answers true, so nobody else
             // handles it, yet the log keeps only the entry of the first press.
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, true));
         },
         {"instantaneous " + kB}},
        {"an auto-repeat of a key that allows it runs again",
         [](MacFixture& f) {
             f.neighbours.repeats = {Qt::Key_B};
             f.key(QEvent::KeyPress, Qt::Key_B);
             f.key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, true);
         },
         {"instantaneous " + kB, "instantaneous " + kB}},
        {"Shift while Ctrl is down is consumed and runs nothing",
         [](MacFixture& f) { EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier)); }, {}},
        {"Shift alone is momentary",
         [](MacFixture& f) {
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
             // The release answers false even though it does run momentaryUp, as the expected log
             // shows; a release's answer does not tell whether a command ran.
             EXPECT_FALSE(f.key(QEvent::KeyRelease, Qt::Key_Shift));
         },
         {"momentaryDown " + kShift, "momentaryUp " + kShift}},
        {"a key without a command is passed on",
         [](MacFixture& f) { EXPECT_FALSE(f.key(QEvent::KeyPress, Qt::Key_Q)); }, {}},
        {"Ctrl+Z is its own binding",
         [](MacFixture& f) { EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier)); },
         {"instantaneous " + std::to_string(Qt::Key_Z | Qt::ControlModifier)}},
        {"a press that stops a held hotkey goes no further",
         [](MacFixture& f) {
             // B has a command, so the empty log shows that stopping the held hotkey used up the
             // press.
             f.neighbours.stops = true;
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_B));
         },
         {}},
        {"a Ctrl chord that stops a held hotkey still runs, as a menu's key equivalent",
         [](MacFixture& f) {
             f.neighbours.stops = true;
             EXPECT_TRUE(f.key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier));
         },
         {"instantaneous " + std::to_string(Qt::Key_Z | Qt::ControlModifier)}},
        {"an auto-repeated release is not consumed",
         [](MacFixture& f) {
             // Making B momentary gives its release a command to run, so the empty log is due to
             // the repeat flag and not to a missing binding.
             f.neighbours.momentary.insert(Qt::Key_B);
             EXPECT_FALSE(f.key(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, true));
         },
         {}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row starts with no Alt pending, an empty log and the default
        // bindings, which some steps change.
        MacFixture f;
        c.steps(f);
        EXPECT_EQ(f.neighbours.m_log, c.expected) << c.name;
    }
}

TEST(MacControllerKeys, KeyMapper)
{
    EXPECT_EQ(TpQCocoaKeyMapper::translateKey(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier),
              int(Qt::Key_A | Qt::ControlModifier | Qt::ShiftModifier));
    // Qt may report a modifier key's press with its own flag set; the code has to be the same with
    // or without it, or a hotkey on the key alone would not match.
    EXPECT_EQ(TpQCocoaKeyMapper::translateKey(Qt::Key_Control, Qt::ControlModifier), int(Qt::Key_Control));
    EXPECT_EQ(TpQCocoaKeyMapper::translateKey(Qt::Key_Shift, Qt::ShiftModifier), int(Qt::Key_Shift));
    // With no usable key the modifiers alone remain, so Key_unknown with Alt gives just the Alt
    // bit.
    EXPECT_EQ(TpQCocoaKeyMapper::translateKey(Qt::Key_unknown, Qt::AltModifier), int(Qt::AltModifier));
    EXPECT_EQ(TpQCocoaKeyMapper::translateKey(Qt::Key_7, Qt::KeypadModifier), int(Qt::Key_7));
    EXPECT_EQ(TpQCocoaKeyMapper::translateToCocoaKey(Qt::Key_A | Qt::ControlModifier | Qt::ShiftModifier),
              QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_A));
}

TEST(MacControllerCursors, ById)
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    // The folder is set before the first cursor is made, since the ids expected to be bitmaps need
    // their artwork.
    resources->setResourceFolder(qoString::IString(CANVAS_ARTWORK, qoString::UTF8));
    const struct
    {
        int id;
        Qt::CursorShape shape;
    } cases[] = {
        {25, Qt::ArrowCursor}, {28, Qt::ArrowCursor}, {29, Qt::ArrowCursor}, {26, Qt::SizeHorCursor},
        {27, Qt::SizeVerCursor}, {0, Qt::BlankCursor}, {33, Qt::BitmapCursor}, {31, Qt::BitmapCursor},
    };
    for (const auto& c : cases) {
        MacFixture f;
        f.controller.setCurrentCursor(c.id);
        // ASSERT leaves the test at once when nothing was applied, because back() on an empty
        // vector is undefined.
        ASSERT_FALSE(f.canvas.cursors.empty()) << c.id;
        EXPECT_EQ(f.canvas.cursors.back().shape(), c.shape) << c.id;
    }
    MacFixture f;
    // The hot spot is the pixel that does the pointing; a shifted one would leave the shape check
    // passing while clicks land beside the drawn tip.
    EXPECT_EQ(TpMacRazereVivaController::makeCursor(31).hotSpot(), QPoint(2, 15));
    f.controller.setCurrentCursor(33);
    // The count is taken after a valid id, so the two calls below would raise it if either applied
    // a cursor. Valid ids run from 0 to 42, one less than kCursorCount.
    const size_t applied = f.canvas.cursors.size();
    f.controller.setCurrentCursor(43);
    f.controller.setCurrentCursor(-1);
    EXPECT_EQ(f.canvas.cursors.size(), applied) << "43 and above, and negatives, change nothing";

    *f.controller.m_showBrushCursor = 0;
    f.controller.setCurrentCursor(1);
    EXPECT_EQ(f.controller.currentCursor().shape(), Qt::BlankCursor);
    *f.controller.m_showBrushCursor = 1;
    // The id is still 1, as in the call before, but the setting has changed. Skipping an unchanged
    // id, or keeping the blank cursor for it, would fail here.
    f.controller.setCurrentCursor(1);
    EXPECT_EQ(f.controller.currentCursor().shape(), Qt::BitmapCursor) << "the next application follows the setting";
}

// Brush sets end in ".brushset", readable images in ".png"; a drop opens.
class Drops : public StandInCanvasNeighbours
{
public:
    bool isBrushFile(const qoString::IString& path) override { return ends(path, ".brushset"); }
    bool canReadImageFile(const qoString::IString& path) override { return ends(path, ".png"); }
    bool onDropFiles(const std::vector<qoString::IString>& paths) override
    {
        // The paths are logged in the order received, so a test can compare both the files and
        // their order.
        for (const qoString::IString& path : paths)
            opened.push_back(qoOS::toUTF8(path));
        return true;
    }
    bool isModalWindowUp() override { return modal; }
    static bool ends(const qoString::IString& path, const std::string& end)
    {
        const std::string p = qoOS::toUTF8(path);
        // The length is checked first, because the subtraction is unsigned and would wrap for a
        // path shorter than the ending. For "/a.png" and ".png" it compares 4 characters from
        // position 6 - 4 = 2.
        return p.size() >= end.size() && p.compare(p.size() - end.size(), end.size(), end) == 0;
    }
    std::vector<std::string> opened; // as the file system's bytes
    bool modal = false;
};

QList<QUrl> filesAt(std::initializer_list<const char*> paths)
{
    QList<QUrl> urls;
    for (const char* path : paths)
        urls << QUrl::fromLocalFile(QString::fromUtf8(path));
    return urls;
}

TEST(MacControllerDrops, OneRuleForAcceptingAndDropping)
{
    // The mixed rows come in both orders, so a rule that looked only at the first file would fail
    // one of them.
    const struct
    {
        const char* name;
        QList<QUrl> files;
        bool accepted;
    } cases[] = {
        {"a brush set alone", filesAt({"/a.brushset"}), true},
        {"a brush set first with an unreadable file", filesAt({"/a.brushset", "/b.xyz"}), false},
        {"an unreadable file first with a brush set", filesAt({"/b.xyz", "/a.brushset"}), false},
        {"a brush set with an image", filesAt({"/a.brushset", "/b.png"}), false},
        {"images", filesAt({"/a.png", "/b.png"}), true},
        {"an unreadable image among them", filesAt({"/a.png", "/b.xyz"}), false},
        {"nothing", {}, false},
        {"no local file", {QUrl("https://example.com/a.png")}, false},
    };
    for (const auto& c : cases) {
        TestFactory factory;
        Drops drops;
        TpMacRazereVivaController controller;
        EXPECT_EQ(controller.canDropFiles(c.files), c.accepted) << c.name;
        // The drop must give the same answer as the earlier question, otherwise a file shown as
        // acceptable while dragging would be refused on release, or the reverse.
        EXPECT_EQ(controller.onDropFiles(c.files), c.accepted) << c.name;
        // A refused drop opens nothing, not even its readable files: "/a.png" with "/b.xyz" must
        // leave the list empty.
        EXPECT_EQ(drops.opened.size(), c.accepted ? size_t(c.files.size()) : 0) << c.name;
        // Set only after the drop has been checked, so that the rows accepted above are now
        // refused for the modal window alone.
        drops.modal = true;
        EXPECT_FALSE(controller.canDropFiles(c.files)) << c.name << " under a modal window";
    }
}

// A file manager percent-encodes every byte of a path that is not plain
// ASCII: the path is those bytes, whatever their encoding.
TEST(MacControllerDrops, TheFilesAreTheBytesTheAddressesName)
{
    // An empty opened list means that the drop is refused. In the expected bytes a \x escape takes
    // in every hex digit that follows, so it must be followed by a character that is not one, such
    // as the underscore after \xFF.
    const struct
    {
        const char* name;
        const char* address;
        std::vector<std::string> opened;
    } cases[] = {
        {"a name in no encoding", "file:///tmp/bad%FF_001.png", {"/tmp/bad\xFF_001.png"}},
        {"a name in UTF-8", "file:///tmp/caf%C3%A9.png", {"/tmp/caf\xC3\xA9.png"}},
        {"blanks and percent signs", "file:///tmp/a%20b%25c.png", {"/tmp/a b%c.png"}},
        {"a network share", "file://server/share/x.png", {"//server/share/x.png"}},
        {"a zero byte", "file:///tmp/zero%00.png", {}},
        {"another scheme", "https://example.com/a.png", {}},
    };
    for (const auto& c : cases) {
        TestFactory factory;
        Drops drops;
        TpMacRazereVivaController controller;
        // Built from the encoded form to keep the escapes as a file manager sends them. A lone
        // byte FF is not valid UTF-8, so a path that went through ordinary text decoding would
        // lose it.
        const QList<QUrl> files{QUrl::fromEncoded(c.address)};
        EXPECT_EQ(controller.onDropFiles(files), !c.opened.empty()) << c.name;
        EXPECT_EQ(drops.opened, c.opened) << c.name;
    }
}

TEST(MacControllerWindow, ForwardedToTheCanvasOrZerosWithout)
{
    MacFixture f;
    f.controller.setWindowRectangle(5, 6, 700, 500);
    EXPECT_EQ(f.canvas.windowSetTo, QRect(5, 6, 700, 500));
    // None of the expected values is -1, so an output the controller failed to fill would show.
    int x = -1, y = -1, w = -1, h = -1;
    f.controller.getWindowRectangle(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 20, 1600, 1200})) << "truncated";
    f.controller.getClientRectangle(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 1599, 1199})) << "truncated";
    f.controller.setWindowVisibility(0.5f);
    EXPECT_EQ(f.canvas.opacity, 0.5f);
    EXPECT_EQ(f.controller.getWindowVisibility(), 0.5f);
    ViewerParms parms;
    EXPECT_TRUE(f.controller.GetViewParms(300, 200, parms));
    EXPECT_EQ(f.canvas.parmsAskedFor, QSize(300, 200));
    // Stops the test here if no image came back, since the next check reads through it.
    ASSERT_TRUE(parms.m_canvasImage);
    EXPECT_EQ(parms.m_canvasImage->getSize().x, 4);
    EXPECT_EQ(parms.m_nativeView, &f.canvas);

    TpMacRazereVivaController viewless;
    viewless.setWindowRectangle(5, 6, 700, 500);
    viewless.getWindowRectangle(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>(4, 0));
    // Reset so that the zeros expected next must be written by getClientRectangle itself and are
    // not left over from the call before.
    x = y = w = h = -1;
    viewless.getClientRectangle(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>(4, 0));
    viewless.setWindowVisibility(0.5f);
    // The opacity set a line earlier is not remembered without a view: the answer is 0, not 0.5.
    EXPECT_EQ(viewless.getWindowVisibility(), 0);
    ViewerParms untouched;
    // A marker value: if the failing call cleared or refilled the record, 77 would be gone.
    untouched.m_viewWidth = 77;
    EXPECT_FALSE(viewless.GetViewParms(300, 200, untouched));
    EXPECT_EQ(untouched.m_viewWidth, 77) << "the record is left as it was";
}

TEST(MacControllerWindow, OneToolTipHiddenAtOnceOrAfterItsDelay)
{
    MacFixture f;
    f.controller.hideToolTip(false);
    f.controller.hideToolTip(true);
    EXPECT_EQ(f.controller.toolTip(), nullptr) << "nothing to hide before the first tip";

    f.controller.showToolTip(qoString::IString(L"Brush size"));
    qoCocoaToolTip* tip = f.controller.toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kWaitingToShow);
    // The second text arrives while the first tip is still waiting to show; the same object must
    // take it over.
    f.controller.showToolTip(qoString::IString(L"Opacity"));
    EXPECT_EQ(f.controller.toolTip(), tip) << "the tip is made once and given the new text";
    EXPECT_EQ(tip->window()->text(), QString("Opacity"));

    // Shows the tip directly instead of waiting out its show delay, so that the hide below starts
    // from a visible tip.
    tip->show(nullptr);
    f.controller.hideToolTip(false);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kWaitingToHide) << "false waits for the hide delay";
    // Called while the hide delay is still running, so it also proves that hiding at once
    // overrides a delayed hide.
    f.controller.hideToolTip(true);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden) << "true hides at once";
}

TEST(MacControllerPen, SyntheticPenAndWheel)
{
    MacFixture f;
    StandInDocument document;
    f.controller.setDocument(&document, false, false);
    // Drops whatever was logged while the document was attached, because the checks below expect
    // an empty log.
    f.neighbours.m_log.clear();
    const TpPenEvent pen(1, 2, 1, 0, 90, 0, 0, TpPenEvent::kInputNone, 1);
    // With a real button down, both synthetic events must be ignored; the same pen event gets
    // through once the flag is cleared, which shows that the flag alone held it back.
    f.canvas.mouseDown = true;
    f.controller.onFakePenDown(pen);
    f.controller.onFakePenUp(pen);
    EXPECT_TRUE(f.neighbours.m_log.empty()) << "a real press is in progress";
    f.canvas.mouseDown = false;
    f.controller.onFakePenDown(pen);
    EXPECT_EQ(f.neighbours.count("penDown 1 2"), 1);

    const struct
    {
        const char* name;
        bool zoom, inStroke, resizeTool;
        bool zooms;
    } wheels[] = {
        {"a zoom", true, false, false, true},
        {"without the zoom flag", false, false, false, false},
        {"during a stroke", true, true, false, false},
        {"with the brush-resize tool", true, false, true, false},
    };
    for (const auto& w : wheels) {
        // Puts the scale back to 1 for each row; otherwise the zoom of the first row would still
        // be there and the later rows would seem to zoom as well.
        document.m_transform = LayerStackTransform();
        document.m_inBrushStroke = w.inStroke;
        f.neighbours.m_activeTools.clear();
        if (w.resizeTool)
            f.neighbours.m_activeTools.insert(9);
        f.controller.onMouseWheel(10, 10, 2, w.zoom);
        // Only a change of scale is checked, not its size or direction, so the zoom step can be
        // tuned without touching this test.
        EXPECT_EQ(document.m_transform.m_scaleX != 1, w.zooms) << w.name;
    }
}

} // namespace
