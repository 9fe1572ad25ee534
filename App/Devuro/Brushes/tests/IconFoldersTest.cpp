// The icon and custom-brush folders over a temporary preference folder and
// resource folder: where a picture is found, high-density doubling, the
// change notice, names that are no plain file names; and the icon names of
// the brush preset records of earlier versions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BrushPreset.h"
#include "PictureFixtures.h"
#include "TpBrushFolders.h"
#include "TpBrushManager.h"
#include "TpBrushPreset.h"
#include "TpBrushPresetGroup.h"
#include "TpBrushPresetIconManager.h"
#include "TpBrushPresetQuickGroup.h"
#include "TpCustomBrushManager.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"
#include "qoQuickTimeImageIO.h"

namespace {

using namespace pictures;
using qoString::IString;

// Decodes the text as UTF-8, so that paths and names built as std::string can go to calls that
// take an IString.
IString wide(const std::string& text)
{
    return IString(text.c_str(), qoString::UTF8);
}

// False both for a path where nothing is and for one that holds something other than a folder: a
// failed stat() ends the expression before the unfilled status is looked at.
bool isFolder(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Each test gets a root of its own under /tmp, with the home, preference and resource folders
// below it. The managers are shared objects that outlive a test, so SetUp and TearDown both bring
// them back to a known state.
class IconFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp() writes the chosen letters
        // over the six X. The string then copies the name before the array goes out of scope.
        char pattern[] = "/tmp/icon-folders-XXXXXX";
        m_root = ::mkdtemp(pattern);
        ::setenv("HOME", (m_root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        // Only the resource side is made here. The user's folders are left to the managers, whose
        // making of them is checked in TheFoldersFollowThePreferenceFolder.
        std::system(("mkdir -p '" + m_root + "/Resources/BrushPresetIcons' '" + m_root +
                     "/Resources/BrushPresetTextures'").c_str());
        resources()->setResourceFolder(wide(m_root + "/Resources"));
        resources()->setHDMode(kNormalResolution);
        // The environment has to be set before this point, since prefs() expects the new
        // configuration's folder below the new XDG_CONFIG_HOME. Deleting is harmless when there is
        // no instance yet.
        delete TpFeatureManager::theOne();
        // A failure here ends SetUp, and the framework then leaves out the test's body but still
        // runs TearDown.
        ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
        // A fresh configuration is a change of the preference folder.
        icons().OnFeatureChangedUpdateData();
        brushes().OnFeatureChangedUpdateData();
        icons().resetForTests();
    }
    void TearDown() override
    {
        // A test may end in high density, as AMissingHighDensityPictureIsTheNormalOneDoubled does,
        // and the mode belongs to the shared manager.
        resources()->setHDMode(kNormalResolution);
        icons().resetForTests();
        std::system(("rm -rf '" + m_root + "'").c_str());
    }

    // The cast is unchecked, so it holds only while the one resource manager is a
    // qoMacResourceManager. The three accessors are static so that lambdas without a capture can
    // call them.
    static qoMacResourceManager* resources()
    {
        return static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    }
    static TpBrushPresetIconManager& icons() { return *TpBrushPresetIconManager::makeMeTheOne(); }
    static TpCustomBrushManager& brushes() { return *TpCustomBrushManager::makeMeTheOne(); }
    // Where the configuration made in SetUp is expected to keep its files. It does not follow a
    // later change of XDG_CONFIG_HOME, so a test that moves the folder spells out the new path
    // itself.
    std::string prefs() const { return m_root + "/config/Brenvik/Inkmoor/8.0/Zarin"; }

    // A picture file of one colour.
    void picture(const std::string& path, int size, Pixel colour) const
    {
        // Makes the parents of the target first, so a test can name a folder that is not there
        // yet, such as "BrushPresetIcons/sub".
        std::system(("mkdir -p \"$(dirname '" + m_root + "/" + path + "')\"").c_str());
        // The ending picks the format: "grain.tif" is written as TIFF, anything else as PNG. The
        // length is checked first because size() - 4 would wrap around for a shorter path and
        // substr() would throw. A failed assertion leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(qoQuickTimeImageIO::saveImage(wide(m_root + "/" + path), solid(size, size, colour).get(), 0,
                                                  path.size() > 4 && path.substr(path.size() - 4) == ".tif"
                                                      ? qoQuickTimeImageIO::kTIFF
                                                      : qoQuickTimeImageIO::kPNG,
                                                  nullptr, nullptr));
    }

    // Has no slash at its end; every use adds one.
    std::string m_root;
};

// All three are opaque, so none equals 0, which the table of the first test uses for "no picture".
const Pixel kRed = rgba(255, 0, 0, 255), kGreen = rgba(0, 255, 0, 255), kBlue = rgba(0, 0, 255, 255);

} // namespace

// Icon files by name: the user's folder, then the texture icons', then the
// resources' own; resource names from the resources, under any case.
TEST_F(IconFolders, APictureIsTakenFromTheFirstFolderThatHoldsIt)
{
    // The same name lies in two folders in different colours, so one pixel tells which file was
    // read: green is the user's "both.png", red the resources'.
    picture("Resources/BrushPresetIcons/both.png", 4, kRed);
    picture("config/Brenvik/Inkmoor/8.0/Zarin/BrushPresetIcons/both.png", 4, kGreen);
    picture("config/Brenvik/Inkmoor/8.0/Zarin/BrushTextureIcons/texture.png", 4, kBlue);
    picture("Resources/BrushPresetIcons/texture.png", 4, kRed);
    picture("Resources/BrushPresetIcons/common.png", 4, kRed);
    // Lies in the resource folder itself, not in BrushPresetIcons; the three spellings of it in
    // the table must all reach this one file.
    picture("Resources/palette_hardEraser.png", 4, kBlue);
    const struct {
        const char* name;
        Pixel colour; // 0: none
    } cases[] = {
        {"both.png", kGreen},
        {"texture.png", kBlue},
        {"common.png", kRed},
        {"palette_hardEraser.png", kBlue},
        {"palette_harderaser.png", kBlue},
        {"PALETTE_HARDERASER.png", kBlue},
        {"nowhere.png", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<ilVQMemoryImg> image = icons().loadImage(wide(c.name));
        // Leaves the turn here, because the checks below read pixels through the reference.
        if (!c.colour) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(at(*image, 0, 0), c.colour);
        // Compares addresses, not pixels: the manager must hand out the very object it loaded,
        // which a second read of the file would not give.
        EXPECT_EQ(icons().imageExists(wide(c.name)).get(), image.get()) << "kept";
    }
    // A picture put there after a miss is found: misses are not kept.
    picture("Resources/BrushPresetIcons/nowhere.png", 4, kGreen);
    EXPECT_TRUE(icons().loadImage(L"nowhere.png"));
}

// On a high-density screen a picture without its "@2x" file is the normal
// one doubled, kept under the "@2x" name; one with it is that file.
TEST_F(IconFolders, AMissingHighDensityPictureIsTheNormalOneDoubled)
{
    picture("Resources/palette_pen.png", 10, kRed);
    // The doubled picture would be 20 wide, just like the "@2x" file, so only the colour shows
    // which of them was served: red for doubled, green for the file.
    picture("Resources/palette_brush.png", 10, kRed);
    picture("Resources/palette_brush@2x.png", 20, kGreen);
    picture("Resources/BrushPresetIcons/mine.png", 6, kBlue);
    resources()->setHDMode(kHighResolution);
    const struct {
        const char* name;
        int size;
        Pixel colour;
    } cases[] = {
        {"palette_pen.png", 20, kRed},
        {"palette_brush.png", 20, kGreen},
        {"mine.png", 12, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<ilVQMemoryImg> image = icons().loadImage(wide(c.name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), c.size);
        EXPECT_EQ(image->getHeight(), c.size);
        // For "palette_pen.png" this is pixel 10, 10, just outside the 10 by 10 original, whose
        // last index is 9. A picture made larger without scaling its content would be caught here.
        EXPECT_EQ(at(*image, c.size / 2, c.size / 2), c.colour);
    }
    EXPECT_EQ(resources()->mode(), kHighResolution) << "the mode is put back";
    // Both densities stay side by side: 20 wide under the "@2x" name and 10 under the plain one,
    // so doubling must not replace or alter the normal picture.
    ASSERT_TRUE(icons().imageExists(L"palette_pen@2x.png"));
    EXPECT_EQ(icons().imageExists(L"palette_pen@2x.png")->getWidth(), 20);
    ASSERT_TRUE(icons().imageExists(L"palette_pen.png"));
    EXPECT_EQ(icons().imageExists(L"palette_pen.png")->getWidth(), 10);
}

// The pictures the build draws into the resource folder serve every base
// icon name both tables give, under either table's spelling, at both
// densities: the drawn picture, not the placeholder of the same name.
TEST_F(IconFolders, TheDrawnResourcePicturesServeEveryBaseIconName)
{
    const struct {
        const char* asked;
        // Without an ending, since the loop adds ".png" or "@2x.png" by density. The expected
        // picture is fetched under this exact spelling, so only the asked name relies on the match
        // under any case.
        const char* file; // the spelling in the resource folder
    } cases[] = {
        {"palette_hardEraser.png", "palette_hardEraser"},
        {"palette_harderaser.png", "palette_hardEraser"},
        {"palette_smudge_coarse_angular_brush.png", "palette_Smudge_Coarse_angular_brush"},
        {"palette_inkingpen.png", "palette_InkingPen"},
        {"palette_tavix_quorvantelsp.png", "palette_tavix_quorvantelsp"},
    };
    // Leaves the resource folder pointing at the folder it was given, so the order of calls
    // matters to whatever loads next.
    const auto resourceImage = [](const std::string& folder, const std::string& file) {
        resources()->setResourceFolder(wide(folder));
        return resources()->loadImage(wide(file), true);
    };
    for (const EHDMode mode : {kNormalResolution, kHighResolution}) {
        const bool high = mode == kHighResolution;
        const std::string suffix = high ? "@2x.png" : ".png";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.asked) + suffix);
            const qo::Reference<ilVQMemoryImg> placeholder = resourceImage(DEVURO_ARTWORK_FOLDER, c.file + suffix);
            // Must be the second of the two calls: the icon manager below then loads from the
            // folder of drawn pictures and not from the placeholders.
            const qo::Reference<ilVQMemoryImg> drawn = resourceImage(DEVURO_RESOURCES_FOLDER, c.file + suffix);
            ASSERT_TRUE(placeholder && drawn);
            // High density is on for this one call only. The reference pictures are read in normal
            // mode with the density in their names, while the icon manager gets the plain name and
            // has to choose by the mode.
            resources()->setHDMode(mode);
            const qo::Reference<ilVQMemoryImg> image = icons().loadImage(wide(c.asked));
            resources()->setHDMode(kNormalResolution);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->getWidth(), high ? 88 : 44);
            EXPECT_TRUE(samePixels(image.get(), drawn.get()));
            // Shows that the two folders really hold different pictures; if they were alike, the
            // check above would pass with either.
            EXPECT_FALSE(samePixels(image.get(), placeholder.get()));
        }
    }

    // Every name the tables give has its picture: the preset icons' table by
    // media type (the smudge media by factory brush), the brush manager's.
    resources()->setResourceFolder(wide(DEVURO_RESOURCES_FOLDER));
    std::vector<IString> names;
    for (int media = qoBrushPreset::kPencil; media <= qoBrushPreset::kCustom; ++media)
        for (uint32_t id : {0u, 100u, 117u, 149u, 157u}) {
            qoBrushPreset preset;
            preset.mediaType = qoBrushPreset::eMediaType(media);
            preset.id = id;
            IString name;
            // A media type may have no icon, which comes back as an empty name. Those are left
            // out, as there is no picture to look for.
            icons().getIconNamesForMediaType(preset, name);
            if (!name.isEmpty())
                names.push_back(name);
        }
    // No empty name is skipped here. An empty name loads nothing and so fails below, which means
    // that each value from -1 to 27 has to give a name with a picture.
    for (int media = -1; media <= 27; ++media) {
        BrushPreset preset(nullptr);
        preset.setMediaType(BrushPreset::MediaType(media));
        IString name;
        icons().getIconName(TpBrushManager::getBaseNameForMediaType(preset), name);
        names.push_back(name);
    }
    for (const IString& name : names)
        EXPECT_TRUE(icons().loadImage(name)) << name.asUTF8();
}

// The user's folders are made on first use, and a change of configuration
// moves every one into the new preference folder.
TEST_F(IconFolders, TheFoldersFollowThePreferenceFolder)
{
    // Asks the managers anew on each call, and asking is what makes the user's folders. The order
    // has to match that of expected(); index 3, the custom brushes, is used alone at the end.
    const auto folders = [] {
        return std::vector<std::string>{
            icons().userIconsDirectory().asUTF8(),   icons().textureIconsDirectory().asUTF8(),
            icons().commonIconsDirectory().asUTF8(), brushes().userBrushesDirectory().asUTF8(),
            brushes().userTexturesDirectory().asUTF8(), brushes().commonIconsDirectory().asUTF8()};
    };
    // The two folders below Resources do not depend on the argument: they stay where they are when
    // the preference folder moves.
    const auto expected = [this](const std::string& prefs) {
        return std::vector<std::string>{prefs + "/BrushPresetIcons", prefs + "/BrushTextureIcons",
                                        m_root + "/Resources/BrushPresetIcons", prefs + "/CustomBrushes",
                                        prefs + "/BrushTextures", m_root + "/Resources/BrushPresetTextures"};
    };
    EXPECT_EQ(folders(), expected(prefs()));
    for (const char* made : {"BrushPresetIcons", "BrushTextureIcons", "CustomBrushes", "BrushTextures"})
        EXPECT_TRUE(isFolder(prefs() + "/" + std::string(made))) << made;

    ::setenv("XDG_CONFIG_HOME", (m_root + "/other").c_str(), 1);
    // Unlike in SetUp, OnFeatureChangedUpdateData() is not called by hand: the notice has to reach
    // both managers through change() itself.
    ASSERT_EQ(TpFeatureManager::change(new TpFullFeatureKey()).code(), 0);
    EXPECT_EQ(folders(), expected(m_root + "/other/Brenvik/Inkmoor/8.0/Zarin"));

    // A user folder under "~" is in the home folder, made with its parents.
    EXPECT_EQ(std::string(tpUserFolder(L"~/a/b").asUTF8()), m_root + "/home/a/b");
    // SetUp names the home folder in HOME without making it, so even "home" may be among the
    // parents to be made.
    EXPECT_TRUE(isFolder(m_root + "/home/a/b"));
    EXPECT_EQ(std::string(tpUserFolder(L"~other").asUTF8()), "~other") << "only ~ alone or before a slash";
    EXPECT_FALSE(isFolder("~other")) << "nothing is made in the working folder";
    EXPECT_TRUE(tpUserFolder(L"").isEmpty());

    brushes().setUserBrushesDirectory(L"/elsewhere");
    EXPECT_EQ(std::string(brushes().userBrushesDirectory().asUTF8()), "/elsewhere");
    // The environment is the same as at the last change, so the notice alone is enough to drop the
    // folder that was set by hand.
    TpFeatureManager::change(new TpFullFeatureKey());
    EXPECT_EQ(folders()[3], m_root + "/other/Brenvik/Inkmoor/8.0/Zarin/CustomBrushes") << "until the next notice";
}

// Only a plain file name reaches a folder: anything with a folder in it
// gives nothing, even where such a file exists.
TEST_F(IconFolders, ANameWithAFolderInItFindsNothing)
{
    // These files lie where "../outside.png" and "sub/inner.png" lead from the icon folder, so a
    // miss comes from the name and not from a missing file.
    picture("Resources/outside.png", 4, kRed);
    picture("Resources/BrushPresetIcons/sub/inner.png", 4, kRed);
    picture("Resources/outside.tif", 4, kRed);
    picture("Resources/BrushPresetTextures/grain.tif", 4, kGreen);
    picture("config/Brenvik/Inkmoor/8.0/Zarin/BrushTextures/grain.tif", 4, kBlue);
    picture("config/Brenvik/Inkmoor/8.0/Zarin/BrushTextures/own.tif", 4, kBlue);
    // "palette_/../../outside.png" starts like a resource name and so tries the rule on that
    // branch too.
    for (const char* name : {"../outside.png", "sub/inner.png", "..", ".", "palette_/../../outside.png",
                             "/tmp/outside.png", "..\\outside.png"}) {
        SCOPED_TRACE(name);
        qoOS::Filename path;
        EXPECT_FALSE(icons().loadImage(wide(name)));
        EXPECT_FALSE(icons().findIconFile(wide(name), path));
    }
    EXPECT_FALSE(brushes().loadBrushTexture(L"../outside.tif"));
    EXPECT_FALSE(brushes().loadBrushTexture(L""));

    // Textures: the resources' first, then the user's.
    const qo::Reference<ilVQMemoryImg> grain = brushes().loadBrushTexture(L"grain.tif");
    ASSERT_TRUE(grain);
    // Both folders hold "grain.tif", and the resources' green one wins. Icons go the other way
    // round, with the user's folder first.
    EXPECT_EQ(at(*grain, 0, 0), kGreen);
    const qo::Reference<ilVQMemoryImg> own = brushes().loadBrushTexture(L"own.tif");
    ASSERT_TRUE(own);
    EXPECT_EQ(at(*own, 0, 0), kBlue);
}

// Three rules that need no picture files: which names count as resource names, how a base name
// becomes a file name, and which base name a preset record gets.
TEST_F(IconFolders, IconNames)
{
    // What counts is "palette_" or "bk_" at the very start, in any case. "bk_" passes with nothing
    // after it, "palett" is too short, and "my_palette_x" has the prefix in the wrong place.
    for (const auto& c : std::vector<std::pair<const char*, bool>>{
             {"PALETTE_x", true}, {"palette_pen", true}, {"Bk_mm", true}, {"bk_", true},
             {"palett", false}, {"my_palette_x", false}, {"", false}}) {
        EXPECT_EQ(icons().isResourceIconName(wide(c.first)), c.second) << c.first;
    }
    // Starts with a value so that the check shows the name being emptied for an empty base, not
    // merely left alone.
    IString name(L"stale");
    icons().getIconName(L"", name);
    EXPECT_TRUE(name.isEmpty());
    icons().getIconName(L"palette_pen", name);
    EXPECT_EQ(name.asUTF8(), std::string("palette_pen.png"));

    // Media 22 is the one whose name is shown to hang on the brush id: 153 has a name of its own,
    // 42 gives an empty one.
    const struct {
        int media;
        uint32_t id;
        const char* base;
    } cases[] = {
        {22, 153, "palette_Smudge_Soft_round_brush"},
        {22, 42, ""},
        {20, 110, "palette_Coarse_angular_brush"},
        {6, 0, "palette_hardEraser"},
        {19, 0, "palette_tavix_quorvantelVQ"},
        {25, 0, "palette_Smudge_Web_Brush"},
        {24, 0, ""},
        {27, 0, "palette_customBrush"},
        {-1, 0, ""},
    };
    for (const auto& c : cases) {
        qoBrushPreset preset;
        preset.mediaType = qoBrushPreset::eMediaType(c.media);
        preset.id = c.id;
        IString base(L"stale");
        icons().getBaseNameForMediaType(preset, base);
        EXPECT_EQ(base.asUTF8(), std::string(c.base)) << c.media << " " << c.id;
    }
}

// The icon name of a legacy brush: the user's icon, its texture's when it
// shows its texture, its media's, or nothing.
TEST_F(IconFolders, ALegacyBrushsIconName)
{
    // The rows take the sources away one at a time. The first has icon, texture and media and
    // gives "mine.png"; without the icon it is "grain.tif", with its own ending; with the texture
    // switched off it is the media's base name plus ".png".
    const struct {
        const char* name;
        const wchar_t* icon;
        bool useTexture;
        const wchar_t* texture;
        int media;
        const char* expected;
    } cases[] = {
        {"the user's icon wins", L"mine.png", true, L"grain.tif", 1, "mine.png"},
        {"then the texture's", L"", true, L"grain.tif", 1, "grain.tif"},
        {"texture not shown: the media's", L"", false, L"grain.tif", 1, "palette_pen.png"},
        {"no texture: the media's", L"", true, L"", 2, "palette_brush.png"},
        {"disabled: left alone", L"", true, L"", -1, "untouched"},
        {"a media without icon: empty", L"", true, L"", 24, ""},
    };
    for (const auto& c : cases) {
        qo::Reference<TpBrushPreset> brush(new TpBrushPreset());
        qoBrushPreset& preset = brush->getPreset();
        preset.personalizedIcon = c.icon;
        preset.useTextureIcon = c.useTexture;
        preset.textureName = c.texture;
        preset.mediaType = qoBrushPreset::eMediaType(c.media);
        // Tells two outcomes apart that would look alike from an empty string: media -1 leaves the
        // caller's text as it was, media 24 overwrites it with an empty one.
        IString out(L"untouched");
        brush->getImageRes(out);
        EXPECT_EQ(out.asUTF8(), std::string(c.expected)) << c.name;
    }
}

TEST_F(IconFolders, LegacyGroupsAndRecords)
{
    TpBrushPresetGroup group;
    for (uint32_t id : {7u, 8u, 7u}) {
        qo::Reference<TpBrushPreset> brush(new TpBrushPreset());
        brush->getPreset().id = id;
        // The count before adding, so the brushes are named "0", "1" and "2" and the two with id 7
        // can be told apart after the removal.
        brush->setName(IString(std::to_wstring(group.getBrushCount()).c_str()));
        group.addBrush(brush.get());
    }
    // A null brush is ignored: the count below is still 3.
    group.addBrush(nullptr);
    ASSERT_EQ(group.getBrushCount(), 3u);
    EXPECT_EQ(group.getBrush(2)->getPresetDefault().id, 7u) << "the defaults take the brush's id";
    // Takes out one brush per call, even when others share the id. Brushes "1" and "2" then move
    // down to the indexes 0 and 1.
    EXPECT_TRUE(group.removeBrush(7));
    ASSERT_EQ(group.getBrushCount(), 2u);
    EXPECT_EQ(group.getBrush(0)->getName().asUTF8(), std::string("1")) << "the first of the two went";
    EXPECT_EQ(group.getBrush(1)->getName().asUTF8(), std::string("2"));
    EXPECT_FALSE(group.removeBrush(99));
    EXPECT_EQ(group.getMaxCount(), TpBrushPresetGroup::MAX_BRUSH_NUMBER);

    // Holds bare ids and keeps duplicates: 3, 3 and 5 count as three.
    TpBrushPresetQuickGroup quick;
    for (uint32_t id : {3u, 3u, 5u})
        quick.addBrush(id);
    EXPECT_EQ(quick.getBrushCount(), 3u);
    EXPECT_EQ(quick.getBrush(1), 3u);
    quick.clear();
    EXPECT_EQ(quick.getBrushCount(), 0u);

    qoBrushPreset original;
    original.metaParams[L"wetness"] = {0.5f, 0, 1, 0.1f};
    qoBrushPreset copy;
    copy = original;
    // Changes one entry and adds another, so a map shared between the two records would show up as
    // a value of 0.9 or a size of 2 in the original.
    copy.metaParams[L"wetness"].value = 0.9f;
    copy.metaParams[L"dryness"] = {};
    // Checked before the entry is read, because operator[] would itself insert a missing key.
    EXPECT_EQ(original.metaParams.size(), 1u);
    EXPECT_EQ(original.metaParams[L"wetness"].value, 0.5f) << "the copy's map is its own";
    const qoBrushPreset fresh;
    EXPECT_EQ(fresh.maxRadius, 1.0f);
    EXPECT_TRUE(fresh.autoCleanStrokeTip);
    EXPECT_TRUE(fresh.useTextureIcon);
}
