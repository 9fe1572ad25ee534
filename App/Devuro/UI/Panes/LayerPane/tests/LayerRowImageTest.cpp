// The layer rows' pictures on a real stack, with resource pictures of known
// colours: the cache per scale, the lock marks and blend names, a layer's
// drawn default name, and the row composed at scale 1 and 2 against
// references computed here; drawing changes nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "LayerPaneFixture.h"
#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "PaneFrameworkTestSupport.h"
#include "StackFingerprint.h"
#include "TpActionTypes.h"
#include "TpDevuroDocument.h"
#include "qoUserPreferenceTypes.h"

// The comma operator drops the result of registerAll and leaves true for the constant, so the
// action types are registered during static initialisation, before main runs a test.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using namespace LayerPaneTest;
using Image = Controller::Image;

// The first test walks this list and also expects 11 loads plus one, so a name added or removed
// here changes that sum too.
const char* const kCachedNames[] = {
    "3DOverlayImage.png", "TextOverlayImage.png", "LockOverlayImage.png", "LockTransparencyOverlayImage.png",
    "LockAndTransparencyOverlayImage.png", "layer_bg.png", "layer_leftShadow.png", "layer_groupMark.png",
    "LockOverlayImage_disable.png", "layer_reorder_bg.png", "PrimeMMBlue.png",
};

std::string name2x(const std::string& name) { return name.substr(0, name.rfind('.')) + "@2x.png"; }

// The layer's drawn name, copied out of the engine.
Image auxOf(const Controlled& c, const char* name)
{
    // A layer with no stored picture gives null, which later tests rely on to show that a group
    // gets none and that drawing stores none.
    ilImage* aux = PaintCore.GetLayerAuxImage(PaintCore.GetLayerHandle(c.indexOf(name), c.stack(), true), c.stack());
    return aux ? Image(new ilVQMemoryImg(aux)) : nullptr;
}

// A channel dimmed as a hidden row is, within one step of rounding.
void expectDimmed(Rgba got, Rgba plain, const std::string& where)
{
    // Alpha is scaled like the colours: kBg's 200 gives 200 * 179 / 255 = 140 and its 255 gives
    // 179, so 139 to 141 and 178 to 180 pass.
    const auto dim = [](uint8_t v) { return int(v) * 179 / 255; };
    EXPECT_NEAR(got.r, dim(plain.r), 1) << where;
    EXPECT_NEAR(got.g, dim(plain.g), 1) << where;
    EXPECT_NEAR(got.b, dim(plain.b), 1) << where;
    EXPECT_NEAR(got.a, dim(plain.a), 1) << where;
}

// The colours differ from one another, so that a single pixel tells which part of the row lies on
// top there.
const Rgba kBg{200, 200, 200, 255};
const Rgba kShadow{0, 0, 120, 255};
// No picture is served in this colour or in kBlue; the row drawing has to paint the indentation,
// the frame and the move bars itself.
const Rgba kIndent{225, 225, 225, 255};
const Rgba kBlue{24, 141, 251, 255};
const Rgba kLock{255, 0, 0, 255};
const Rgba k3D{0, 255, 0, 255};

// Solid pictures of their own colours at 1x, and at 2x twice the size;
// the reorder strip and the digits as the tests read them.
struct Pictures
{
    explicit Pictures(RecordingResourceManager& resources)
    {
        // Both sizes share one colour, so only the measurements tell them apart: the tile is 8
        // wide from the plain picture and 16 from the "@2x" one.
        const auto both = [&](const std::string& name, int w, int h, Rgba colour) {
            resources.add(name, solidImage(w, h, colour));
            const std::string high = name.substr(0, name.rfind('.')) + "@2x.png";
            resources.add(high, solidImage(2 * w, 2 * h, colour));
        };
        both("layer_bg.png", 8, 66, kBg);
        (void)kCachedNames;
        both("layer_leftShadow.png", 6, 66, kShadow);
        both("LockOverlayImage.png", 10, 12, kLock);
        both("LockOverlayImage_disable.png", 10, 12, Rgba{128, 0, 0, 255});
        both("LockTransparencyOverlayImage.png", 10, 12, Rgba{0, 128, 0, 255});
        both("LockAndTransparencyOverlayImage.png", 10, 12, Rgba{0, 0, 128, 255});
        both("3DOverlayImage.png", 10, 10, k3D);
        both("TextOverlayImage.png", 10, 10, Rgba{255, 255, 0, 255});
        both("layer_groupMark.png", 10, 4, Rgba{9, 9, 9, 255});
        both("layer_reorder_bg.png", 20, 70, Rgba{50, 60, 70, 255});
        // No "@2x" of the current row's mark: the plain one serves.
        resources.add("PrimeMMBlue.png", solidImage(12, 12, Rgba{0, 0, 255, 255}));
        resources.add("TextLayerImage.png", solidImage(100, 30, Rgba{1, 2, 3, 255}));
        // Digit d is drawn with red 10 + d, so a pixel names its digit: 7 reads as 17. The
        // pictures are 40 wide, wider than the 32 a digit may take in the drawn name.
        for (int digit = 0; digit <= 9; ++digit)
            resources.add("Number" + std::to_string(digit) + "Image.png",
                          solidImage(40, 70, Rgba{uint8_t(10 + digit), 0, 0, 255}));
    }
};

// The controller over a canvas, the pictures served, the cache loaded anew
// at the scale, and the rows' names and thumbnails off by default unless a
// test switches them on.
struct Rows
{
    // The controller exists before the pictures are served, so whatever it loaded while being
    // built is replaced here, and the counts start at zero afterwards.
    explicit Rows(int layers = 3, float scale = 1) : c(layers), pictures(resources)
    {
        // The cache is loaded again only when the whole scale changes. Passing through another
        // scale first, 3 on the way to 1 or 1 on the way to 2, makes sure that the second call
        // loads.
        setScale(scale == 1 ? 3 : 1);
        setScale(scale);
        resources.clearLoads();
        names(false);
        thumbnails(false);
        // Storing null takes away any drawn name, so a test meets only the pictures it puts there
        // itself. Layers are numbered from 1.
        for (int i = 1; i <= layers; ++i)
            PaintCore.ReplaceLayerAuxImage(nullptr, PaintCore.GetLayerHandle(i, c.stack(), true), c.stack());
        notEdited();
    }
    // The rows follow the defaults (grouping marks layers edited).
    void notEdited()
    {
        for (int i = 1; i <= PaintCore.GetLayerCount(c.stack(), true); ++i)
            PaintCore.SetLayerEdited(false, i, c.stack());
    }
    // The preferences are found by name and outlive this object, so they are switched back on for
    // whichever test runs next.
    ~Rows()
    {
        names(true);
        thumbnails(true);
    }
    void setScale(float scale)
    {
        // The pane must carry the new scale before the controller is told to read it again.
        c.pane.scale = scale;
        c.controller.updateViewScale();
    }
    static void names(bool on) { *qoUserPreferenceBool::sCreate(L"Display Layer Text Name", true, 0) = on; }
    static void thumbnails(bool on) { *qoUserPreferenceBool::sCreate(L"Display Layer Thumbnail", true, 0) = on; }
    // Only the selection and the move state vary here. The sixth argument stays false; tests that
    // want the drag preview pass true for it and call the controller directly.
    Image row(const char* name, bool selected = false, Controller::MOVE_LAYER_STATUS moving = Controller::kMoveNone)
    {
        return c.controller.updateLayerItemImage(c.stack(), c.indexOf(name), false, false, moving, false, selected,
                                                 false);
    }

    // Members are built in this order, whatever the initialiser list says: pictures fills
    // resources and so has to come after it.
    Controlled c;
    RecordingResourceManager resources;
    Pictures pictures;
};

} // namespace

TEST(LayerRowImage, TheCacheLoadsOncePerWholeScale)
{
    Rows r;
    // Asking twice without a single load shows that the pictures came in with the scale change,
    // not at the first request.
    for (int round = 0; round < 2; ++round) {
        r.c.controller.getLayerTileBkg();
        r.c.controller.getLeftShadow();
    }
    EXPECT_EQ(r.resources.totalLoads(), 0) << "loaded with the scale";

    r.setScale(2.0f);
    // Ten pictures are found at their "@2x" name with one request each. The mark's "@2x" request
    // finds nothing and is followed by one for the plain name: 10 + 2 = 12.
    EXPECT_EQ(r.resources.totalLoads(), 11 + 1) << "all eleven anew, the mark without its @2x twice";
    for (const char* name : kCachedNames)
        EXPECT_EQ(r.resources.loads(name) + r.resources.loads(name2x(name)), name == std::string("PrimeMMBlue.png") ? 2 : 1)
            << name;
    r.resources.clearLoads();
    // The fraction is dropped before scales are compared, so 2.4 counts as the 2 already loaded.
    r.setScale(2.4f);
    EXPECT_EQ(r.resources.totalLoads(), 0) << "still a whole 2";
    EXPECT_EQ(r.c.controller.getLayerTileBkg()->getWidth(), 16) << "the @2x picture";
    EXPECT_EQ(r.c.controller.getLayerMarkingMenuImg()->getWidth(), 12) << "the 1x picture stands in";
    EXPECT_EQ(r.c.controller.areaLeftBorderX(), 46);
}

TEST(LayerRowImage, LockMarksAndBlendNamesByTable)
{
    Rows r;
    struct Case { bool locked, transparency, parent; std::optional<Rgba> mark; };
    // The parent flag matters only for a layer that is locked without its transparency: it swaps
    // the lock for the disabled picture. Alone it gives no mark, and with the transparency lock it
    // changes nothing.
    const Case cases[] = {
        {false, false, false, std::nullopt},         {false, false, true, std::nullopt},
        {true, false, false, kLock},                 {true, false, true, Rgba{128, 0, 0, 255}},
        {false, true, false, Rgba{0, 128, 0, 255}},  {false, true, true, Rgba{0, 128, 0, 255}},
        {true, true, false, Rgba{0, 0, 128, 255}},   {true, true, true, Rgba{0, 0, 128, 255}},
    };
    for (const Case& k : cases) {
        const Image mark = r.c.controller.getLockImg(k.locked, k.transparency, k.parent);
        const std::string where = std::to_string(k.locked) + std::to_string(k.transparency) + std::to_string(k.parent);
        // Presence is asserted first, because the comparison below reads the expected colour,
        // which is empty for the cases without a mark.
        ASSERT_EQ(mark.get() != nullptr, k.mark.has_value()) << where;
        if (mark) {
            EXPECT_EQ(pixelAt(mark.get(), 0, 0), *k.mark) << where;
        }
    }

    // The position in the table is the mode's number. "Normal" stands at 0 and again at 7, 12 and
    // 17 to 20.
    const char* const names[] = {"Normal",     "Multiply",   "Linear Dodge (Add)", "Screen",      "Overlay",
                                 "Lighten",    "Darken",     "Normal",             "Color",       "Hue",
                                 "Saturation", "Luminosity", "Normal",             "Color Burn",  "Linear Burn",
                                 "Hard Light", "Soft Light", "Normal",             "Normal",      "Normal",
                                 "Normal",     "Color Dodge", "Glow",              "Soft Glow"};
    for (int mode = 0; mode <= 23; ++mode)
        EXPECT_EQ(text(Controller::getBlendText(mode)), names[mode]) << mode;
    // This value lies far outside the table and has a name of its own instead of falling back to
    // "Normal".
    EXPECT_EQ(text(Controller::getBlendText(0xffff)), "Pass Through");
}

TEST(LayerRowImage, ADrawnNameShowsTheNumberItsNameEndsIn)
{
    const Rgba none{0, 0, 0, 0}, word{1, 2, 3, 255};
    const auto digit = [](int d) { return Rgba{uint8_t(10 + d), 0, 0, 255}; };
    struct Case { const char* name; Rgba tens, ones; const char* after; };
    // A single digit takes the left place and leaves the right one empty. Of a longer number only
    // the last two digits show: "Layer123" gives 2 and 3, red 12 and 13.
    const Case cases[] = {
        {"Layer7", digit(7), none, "Layer7"},
        {"Layer123", digit(2), digit(3), "Layer123"},
        {"Sky", none, none, "Sky"},
        // The engine's default name takes the next free one first.
        {"PaintLayer-5", digit(1), none, "Layer1"},
        {"PaintLayer-", none, none, "PaintLayer-"},
    };
    // Each case gets a new stack, so that the first free default name is "Layer1" every time.
    for (const Case& k : cases) {
        Rows r(2);
        PaintCore.SetLayerName(wide(k.name), 2, r.c.stack());
        r.c.controller.createDefaultAuxImage(2);
        // The name is read back instead of taken from the case, since the call above may have
        // renamed the layer: "PaintLayer-5" is found only as "Layer1".
        const Image aux = auxOf(r.c, text(PaintCore.GetLayerName(2, r.c.stack())).c_str());
        ASSERT_TRUE(aux) << k.name;
        EXPECT_EQ(aux->getWidth(), 172);
        EXPECT_EQ(aux->getHeight(), 66);
        EXPECT_EQ(pixelAt(aux.get(), 10, 25), word) << k.name;
        EXPECT_EQ(pixelAt(aux.get(), 80, 5), k.tens) << k.name << ": at 78";
        EXPECT_EQ(pixelAt(aux.get(), 115, 5), k.ones) << k.name << ": at 94";
        // The left digit runs from 78 to 109, so 111 is empty unless a right digit, starting at
        // 94, covers it. The picture's full 40 would have reached 117.
        EXPECT_EQ(pixelAt(aux.get(), 111, 5), k.ones.a ? k.ones : none) << k.name << ": a digit's box is 32 wide";
        EXPECT_EQ(text(PaintCore.GetLayerName(2, r.c.stack())), k.after);
    }
    {
        Rows r(3);
        r.c.group({"B"}, "G");
        r.c.controller.createDefaultAuxImage(r.c.indexOf("G"));
        EXPECT_FALSE(auxOf(r.c, "G")) << "a group has none";
    }
}

TEST(LayerRowImage, TheRowsPartsStandWhereTheScaleSays)
{
    for (int s : {1, 2}) {
        // B sits inside G1, which sits inside G2, so its row shows two levels of indentation,
        // while A stays at the top level with none.
        Rows r(3, float(s));
        r.c.group({"B"}, "G1");
        r.c.group({"G1"}, "G2");
        r.c.makeCurrent("C");
        ASSERT_EQ(PaintCore.GetLayerDepth(r.c.indexOf("B"), r.c.stack(), true), 2);
        const Rgba thumb{90, 10, 10, 255};
        for (const char* name : {"A", "B"})
            PaintCore.ReplaceLayerAuxImage(solidImage(50, 40, thumb).get(),
                                           PaintCore.GetLayerHandle(r.c.indexOf(name), r.c.stack(), true),
                                           r.c.stack());
        r.notEdited();
        const std::string at = "scale " + std::to_string(s);
        const int W = 172 * s, H = 66 * s;

        const Image nested = r.row("B");
        ASSERT_TRUE(nested);
        ASSERT_EQ(nested->getWidth(), W);
        ASSERT_EQ(nested->getHeight(), H);
        // Two levels put the edge at 60s. The indentation fills 0 to 55s - 1, the shadow covers 6s
        // from 55s, and the tile shows from 61s. At scale 2 that is 110 for the shadow and 122 for
        // the tile.
        EXPECT_EQ(pixelAt(nested.get(), 0, 10 * s), kIndent) << at;
        EXPECT_EQ(pixelAt(nested.get(), 55 * s - 1, 10 * s), kIndent) << at;
        EXPECT_EQ(pixelAt(nested.get(), 55 * s, 10 * s), kShadow) << at << ": the shadow 5s left of the edge";
        EXPECT_EQ(pixelAt(nested.get(), 61 * s, 10 * s), kBg) << at;
        EXPECT_EQ(pixelAt(nested.get(), 72 * s, 20 * s), thumb) << at << ": the box at 12s + 60s";
        EXPECT_EQ(pixelAt(nested.get(), 72 * s - 1, 20 * s), kBg) << at;
        EXPECT_EQ(pixelAt(nested.get(), 122 * s - 1, 60 * s - 1), thumb) << at << ": 50s by 40s";
        EXPECT_EQ(pixelAt(nested.get(), 122 * s, 60 * s - 1), kBg) << at;

        const Image top = r.row("A");
        EXPECT_EQ(pixelAt(top.get(), 30 * s, 20 * s), thumb) << at << ": the box at 30s";
        EXPECT_EQ(pixelAt(top.get(), 30 * s - 1, 20 * s), kBg) << at;

        const Image framed = r.row("A", true);
        // Each point is the innermost pixel of one side of the frame. At scale 2 they are x 1 and
        // 342 and y 130 and 1, so a frame one pixel too thin fails.
        for (auto [x, y] : {std::pair{s - 1, H / 2}, {W / 2, H - s}, {W - s, H / 2}, {W / 2, s - 1}})
            EXPECT_EQ(pixelAt(framed.get(), x, y), kBlue) << at << " frame at " << x << "," << y;
        EXPECT_EQ(pixelAt(framed.get(), s, H / 2), kBg) << at << ": the frame is s wide";

        // y counts upwards from the row's bottom, so the bar for kMoveOnto lies along the top and
        // the one for kMoveBelow along the bottom. Both are 2s thick: at scale 1 the upper one
        // covers y 64 and 65.
        const Image onto = r.row("A", false, Controller::kMoveOnto);
        EXPECT_EQ(pixelAt(onto.get(), W / 2, H - 2 * s), kBlue) << at;
        EXPECT_EQ(pixelAt(onto.get(), W / 2, H - 2 * s - 1), kBg) << at;
        const Image below = r.row("A", false, Controller::kMoveBelow);
        EXPECT_EQ(pixelAt(below.get(), W / 2, 2 * s - 1), kBlue) << at;
        EXPECT_EQ(pixelAt(below.get(), W / 2, 2 * s), kBg) << at;
    }
}

TEST(LayerRowImage, HiddenRowsAreDimmedAndPreviewsNever)
{
    Rows r(3);
    r.c.group({"B"}, "G");
    r.c.makeCurrent("C");
    // The point lies clear of marks, pictures and indentation, so it shows the bare tile.
    // Asserting the undimmed colour first gives the later comparisons their meaning.
    const Rgba plain = pixelAt(r.row("A").get(), 100, 10);
    ASSERT_EQ(plain, kBg);

    PaintCore.SetLayerActive(false, r.c.indexOf("A"), r.c.stack(), kLayerActiveUser);
    expectDimmed(pixelAt(r.row("A").get(), 100, 10), kBg, "a hidden layer");
    PaintCore.SetLayerActive(false, r.c.indexOf("G"), r.c.stack(), kLayerActiveUser);
    // B's own flag is still on here; the hidden group around it is enough to dim its row.
    expectDimmed(pixelAt(r.row("B").get(), 100, 10), kBg, "a visible layer in a hidden group");

    // A row without a layer is the tile, dimmed, with an empty name.
    Rows::names(true);
    // Layer -1 gives a picture whether or not the stack exists. An index past the last layer is
    // another matter and gives null, as the last test checks.
    for (int stack : {-1, r.c.stack()}) {
        const Image absent = r.c.controller.updateLayerItemImage(stack, -1, false, false, Controller::kMoveNone,
                                                                 false, false, false);
        ASSERT_TRUE(absent) << "stack " << stack;
        expectDimmed(pixelAt(absent.get(), 100, 10), kBg, "no layer in stack " + std::to_string(stack));
    }

    // A is still hidden at this point, so the full strip colour shows that a preview ignores the
    // layer's visibility.
    const Image preview = r.c.controller.updateLayerItemImage(r.c.stack(), r.c.indexOf("A"), false, false,
                                                              Controller::kMoveNone, true, true, false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(pixelAt(preview.get(), 100, 2), (Rgba{50, 60, 70, 255})) << "the preview keeps its colours";
}

TEST(LayerRowImage, OverlaysLockAndBlendName)
{
    Rows r(2);
    r.c.makeCurrent("B");
    const int W = 172;
    PaintCore.SetLayerLocked(true, 1, r.c.stack());
    // The lock is 10 wide and ends 3 before the edge, so it covers x 159 to 168. W - 4 is its last
    // column and W - 3 is tile again.
    EXPECT_EQ(pixelAt(r.row("A").get(), W - 4, 5), kLock) << "the lock 3 from the right edge";
    EXPECT_EQ(pixelAt(r.row("A").get(), W - 3, 5), kBg);

    void* handle = PaintCore.GetLayerHandle(1, r.c.stack(), true);
    const std::uint32_t flags = PaintCore.GetLayerFlags(handle, r.c.stack());
    // The bit is added to the saved flags, so the others stay as they were. The layer is still
    // locked, which makes the missing lock below the overlay's doing.
    PaintCore.SetLayerFlags(flags | LayerFlag::kMarker, handle, r.c.stack());
    const Image special = r.row("A");
    EXPECT_EQ(pixelAt(special.get(), 5, 5), k3D) << "the special layer's overlay";
    EXPECT_EQ(pixelAt(special.get(), W - 4, 5), kBg) << "and no lock";
    // Flags and lock are put back before the next rows are drawn, so that only the blend mode can
    // make them differ.
    PaintCore.SetLayerFlags(flags, handle, r.c.stack());
    PaintCore.SetLayerLocked(false, 1, r.c.stack());

    // A blend mode's name stands at the row's top; Normal shows none.
    const Image normal = r.row("A");
    // Counts changed pixels in the upper part of the row, y 40 to 65. The letters' exact pixels
    // depend on the font, so they are compared with the plain row rather than with fixed colours.
    const auto differing = [&](const Image& other) {
        int count = 0;
        for (int y = 40; y < 66; ++y)
            for (int x = 0; x < W; ++x)
                count += pixelAt(other.get(), x, y) != pixelAt(normal.get(), x, y);
        return count;
    };
    // Two drawings of an unchanged row must match, or the difference found after setting the mode
    // would prove nothing.
    EXPECT_EQ(differing(r.row("A")), 0);
    PaintCore.SetLayerBlendMode(PSDBlendMode(1), handle, r.c.stack());
    EXPECT_GT(differing(r.row("A")), 0) << "Multiply is written";
}

TEST(LayerRowImage, TheDraggedRowsStackUpToThreeStrips)
{
    for (int s : {1, 2}) {
        Rows r(5, float(s));
        const int R = 172 * s, H = 70 * s, step = 8 * s;
        const Rgba strip{50, 60, 70, 255}, none{0, 0, 0, 0};
        r.c.select({"A", "B", "C", "D", "E"});
        const Image five = r.c.controller.getReorderPreviewBackground();
        ASSERT_TRUE(five);
        // Each strip lies one step left of and above the one before. At scale 1 the picture is 172
        // + 24 = 196 wide and 70 + 24 = 94 high, with strips starting at x 24, 16 and 8.
        ASSERT_EQ(five->getWidth(), R + 3 * step);
        ASSERT_EQ(five->getHeight(), H + 3 * step);
        EXPECT_EQ(pixelAt(five.get(), five->getWidth() - 1, 0), strip) << "the first at the bottom right";
        EXPECT_EQ(pixelAt(five.get(), step, 2 * step), strip) << "the third two steps left and up";
        EXPECT_EQ(pixelAt(five.get(), step - 1, 2 * step), none);
        // The third strip ends just below this point, at y 85 for scale 1. A fourth one would have
        // covered it, so five selected layers still give three strips.
        EXPECT_EQ(pixelAt(five.get(), step, 2 * step + H), none);

        r.c.select({"A"});
        const Image one = r.c.controller.getReorderPreviewBackground();
        ASSERT_TRUE(one);
        EXPECT_EQ(one->getWidth(), R);
        EXPECT_EQ(one->getHeight(), H);
        // A single layer gets a picture of full size with nothing drawn in it, while an empty
        // selection gets no picture at all.
        EXPECT_EQ(inkBox(one.get()).isEmpty(), true) << "one layer: the empty strip";
        r.c.pane.selection = qo::vector<int>{};
        EXPECT_FALSE(r.c.controller.getReorderPreviewBackground());
    }
}

TEST(LayerRowImage, DeepNestingAndLongNamesStayInsideTheRow)
{
    Rows r(2);
    Rows::names(true);
    std::string group = "B";
    // Each round wraps the group made in the round before, so B ends up twelve levels deep.
    for (int level = 1; level <= 12; ++level) {
        const std::string name = "G" + std::to_string(level);
        r.c.group({group.c_str()}, name.c_str());
        group = name;
    }
    // The index is taken after the grouping, which adds layers to the stack, and before the
    // renaming, after which "B" would no longer be found.
    const int b = r.c.indexOf("B");
    ASSERT_EQ(PaintCore.GetLayerDepth(b, r.c.stack(), true), 12);
    PaintCore.SetLayerName(qoString::IString(std::wstring(10000, L'w').c_str()), b, r.c.stack());
    PaintCore.SetLayerBlendMode(PSDBlendMode(1), PaintCore.GetLayerHandle(b, r.c.stack(), true), r.c.stack());
    // The long name, the blend name, the move bar and, in the second round, the frame are all
    // asked for at once in a row with no tile left to show.
    for (bool selected : {false, true}) {
        const Image row = r.c.controller.updateLayerItemImage(r.c.stack(), b, false, false, Controller::kMoveOnto,
                                                              false, selected, false);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getWidth(), 172);
        EXPECT_EQ(pixelAt(row.get(), 100, 30), kIndent) << "the indentation fills the row";
    }
    EXPECT_FALSE(r.c.controller.getTextNameImage(r.c.stack(), b, wide("x"))) << "no room for a name";
    // Too long a text is cut to the width given, 60 here, while a width of 0 yields null instead
    // of an empty picture.
    const Image fitted = r.c.controller.getTextImage(60, qoString::IString(std::wstring(10000, L'w').c_str()));
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->getWidth(), 60);
    EXPECT_FALSE(r.c.controller.getTextImage(0, wide("x")));
}

TEST(LayerRowImage, DrawingARowChangesNothing)
{
    Rows r(3);
    // Names and thumbnails are both on, so that drawing goes through the parts most likely to
    // store a default picture or take a name.
    Rows::names(true);
    Rows::thumbnails(true);
    r.c.makeCurrent("B");
    PaintCore.SetLayerEdited(false, 2, r.c.stack());
    const StackFingerprint before = r.c.canvas.fingerprint();
    // The setup may have marked the document as changed. Clearing the mark here means that a dirty
    // document afterwards can only come from the drawing.
    r.c.canvas.document().setDirty(false);
    for (const char* name : {"A", "B", "C"})
        for (bool preview : {false, true})
            ASSERT_TRUE(r.c.controller.updateLayerItemImage(r.c.stack(), r.c.indexOf(name), false, false,
                                                            Controller::kMoveNone, preview, true, false));
    EXPECT_EQ(r.c.canvas.fingerprint(), before);
    EXPECT_FALSE(r.c.canvas.document().isDirty());
    EXPECT_FALSE(PaintCore.isLayerEdited(2, r.c.stack()));
    EXPECT_FALSE(auxOf(r.c, "B")) << "no drawn name stored by drawing";
    // Storing a default name would have used up the first free number, so getting "Layer1" here
    // shows that the six drawings left it alone.
    EXPECT_EQ(text(r.c.controller.getNewUniqueName(true)), "Layer1") << "no name taken";
    EXPECT_FALSE(r.c.controller.updateLayerItemImage(r.c.stack(), 9, false, false, Controller::kMoveNone, false,
                                                     false, false))
        << "no layer there";
}
