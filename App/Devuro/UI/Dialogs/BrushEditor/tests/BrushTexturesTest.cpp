// The brush editor's pictures and export over a copy of the factory
// library: textures brought to their squares, pictures refused with the
// open-failure message, imported textures by kind, the capture warnings and
// the brush written to archives and brush-set files.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BrushLibraryFixture.h"
#include "BrushParameters.h"
#include "BrushWindowsPort.h"
#include "ImagePaintObj.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpBrushPersistenceHandler.h"
#include "TpBrushTextureImage.h"
#include "TpCocoaBrushPersistenceHandler.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushIconAssist.h"
#include "TpRecordingBrushEditorWindow.h"
#include "TpRecordingBrushWindows.h"
#include "TpServiceRegistry.h"
#include "TpSystemFileBrowserControllerImpl.h"
#include "qoAlertMessage.h"

namespace {

using RecordingBrushWindows = TpRecordingBrushWindows;

// The text and style of an alert are pushed together, and present returns at once with 0, so a
// message ends up in the vectors instead of waiting for a click.
class RecordingAlerts : public qoAlertMessage::Presenter
{
public:
    int present(const qoAlertMessage::Alert& alert) override
    {
        m_titles.push_back(alert.messageText.asUTF8());
        m_styles.push_back(alert.style);
        return 0;
    }
    std::vector<std::string> m_titles;
    std::vector<int> m_styles;
};

// The open panel for pictures, answering the file a test sets.
std::string sPicture;
// Opening for a picture answers 1 for a cancelled panel and 0 once m_path holds the choice. The
// answer is read from sPicture at call time, so a test can change it between two clicks.
class ScriptedOpenPanel : public TpSystemFileBrowserControllerImpl
{
public:
    int showOpen(bool) override { return 1; }
    int showOpen(const qoString::IString&) override
    {
        if (sPicture.empty())
            return 1;
        m_path = IString(sPicture.c_str(), qoString::UTF8);
        return 0;
    }
    int showSave(bool, WindowsPort::SaveOptions*, bool, bool, const qoExportOptions*) override { return 1; }
};

// An image of w x h, every pixel opaque in the colour.
qo::Reference<ilVQMemoryImg> picture(int w, int h, uint8_t r = 200, uint8_t g = 200, uint8_t b = 200)
{
    // Four interleaved 8-bit channels, which is why the fill loop steps the pointer by 4 and
    // writes 255 as the fourth byte.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    uint8_t* p = image->getData();
    for (int i = 0; i < w * h; ++i, p += 4)
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    return image;
}

// The rows (or columns) of an image that hold an opaque pixel, as
// first..last.
std::pair<int, int> opaqueSpan(ilVQMemoryImg& image, bool columns)
{
    // Rows are taken as packed without padding: in an 80-wide icon the alpha of pixel (6, 23) is
    // byte 4 * (23 * 80 + 6) + 3 = 7387. An image with no opaque pixel gives {-1, -1}, which
    // cannot match an expected span.
    const int w = image.getWidth(), h = image.getHeight();
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.getData()[4 * (y * w + x) + 3] != 0) {
                const int at = columns ? x : y;
                first = first < 0 ? at : std::min(first, at);
                last = std::max(last, at);
            }
    return {first, last};
}
std::pair<int, int> opaqueRows(ilVQMemoryImg& image) { return opaqueSpan(image, false); }
std::pair<int, int> opaqueColumns(ilVQMemoryImg& image) { return opaqueSpan(image, true); }

// The longer side, held to 16..1024, becomes the side of the square; the picture is scaled to it
// and centred, with transparent rows around it. 2048 x 1024 shrinks to 1024 x 512 and starts at
// row (1024 - 512) / 2 = 256, ending at 767. 10 x 5 grows to 16 x 8 and covers rows 4..11.
TEST(BrushTextureImage, TexturesBecomeSquaresOf16To1024)
{
    struct Case
    {
        int w, h, side, first, last;
        bool same;
    };
    const Case cases[] = {
        {2048, 1024, 1024, 256, 767, false}, {10, 5, 16, 4, 11, false}, {300, 200, 300, 50, 249, false},
        {512, 512, 512, 0, 511, true},       {16, 16, 16, 0, 15, true},  {15, 15, 16, 0, 15, false},
        {5, 20, 20, 0, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const qo::Reference<ilVQMemoryImg> image = picture(c.w, c.h);
        const qo::Reference<ilVQMemoryImg> texture = TpBrushTextureImage::normalise(image.get());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getWidth(), c.side);
        EXPECT_EQ(texture->getHeight(), c.side);
        // Compares pointers, not pixels: a square already within the limits has to come back as
        // the very same image, while the other cases yield a new one.
        EXPECT_EQ(texture.get() == image.get(), c.same);
        EXPECT_EQ(opaqueRows(*texture), std::make_pair(c.first, c.last));
    }
}

TEST(BrushIconAssist, PicturesAreFittedInto68AndCentredOnTheIcon)
{
    struct Case
    {
        int w, h, left, right, top, bottom;
    };
    const Case cases[] = {{136, 68, 6, 73, 23, 56}, {34, 34, 6, 73, 6, 73}, {68, 20, 6, 73, 30, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        qo::Reference<ilVQMemoryImg> image = picture(c.w, c.h);
        ASSERT_TRUE(TpQBrushIconAssist::uniformImageSize(68, 68, image));
        const qo::Reference<ilVQMemoryImg> icon = TpQBrushIconAssist::makeIcon(image.get());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getWidth(), 80);
        EXPECT_EQ(icon->getHeight(), 80);
        EXPECT_EQ(opaqueColumns(*icon), std::make_pair(c.left, c.right));
        EXPECT_EQ(opaqueRows(*icon), std::make_pair(c.top, c.bottom));
    }
}

// Most of what SetUp changes is process-wide: the service registry, the alert presenter, the panel
// factories, TMPDIR and the brush tool's state. TearDown therefore has to undo it, or the next
// test would reach objects of a fixture that is gone.
class BrushEditorTextures : public BrushLibrary
{
protected:
    void SetUp() override
    {
        BrushLibrary::SetUp();
        TpBrush::resetForTests();
        // A failed start ends SetUp here and skips the test body, but TearDown still runs, so its
        // steps have to cope with a setup that is half done.
        ASSERT_TRUE(start());
        // The registry owns the recorder; windows merely points at it and is stale once TearDown
        // has removed the service.
        windows = &TpServiceRegistry::theOne().install<BrushWindowsPort>(std::make_unique<RecordingBrushWindows>());
        qoAlertMessage::setPresenter(&alerts);
        TpSystemFileBrowserControllerImpl::setFactory(
            [] { return std::unique_ptr<TpSystemFileBrowserControllerImpl>(new ScriptedOpenPanel); });
        // sPicture and the last export folder outlive a fixture, so both are emptied before a test
        // can depend on them.
        sPicture.clear();
        TpBrushPersistenceHandler::theOne().setLastBrushFileDirectory(IString());
        std::system(("mkdir -p '" + m_root + "/tmp' '" + m_root + "/out'").c_str());
        // Staging goes where the test can see it.
        ::setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
        choose(L"Paintbrush");
    }
    void TearDown() override
    {
        // The view is detached first because window, declared after editor, is destroyed before
        // it; the editor would otherwise keep a pointer to a dead window.
        editor.setView(nullptr);
        ::unsetenv("TMPDIR");
        TpCocoaBrushPersistenceHandler::setPanel(nullptr);
        TpSystemFileBrowserControllerImpl::setFactory(nullptr);
        qoAlertMessage::setPresenter(nullptr);
        TpServiceRegistry::theOne().remove<BrushWindowsPort>();
        TpBrush::resetForTests();
        BrushLibrary::TearDown();
    }
    // Makes the brush current and then tells the editor by hand. The flags this raises are
    // dropped, so a test's expectations on m_flags cover just its own actions.
    void choose(const wchar_t* brush)
    {
        TpBrush::SetAndEnqueueBrush(brushIdOf(brushes, brush));
        editor.notifyBrushChanged(1);
        windows->m_flags.clear();
    }
    // Qt picks the file format from the suffix of name. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    std::string writePicture(const char* name, QImage image)
    {
        const std::string path = m_root + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    // Looks the preset up anew at each call, so it follows the editor after choose; it needs a
    // current brush, since the pointer is dereferenced unchecked.
    BrushPreset& preset() { return *editor.brushPreset(); }
    std::string out(const std::string& name) const { return m_root + "/out/" + name; }
    std::string lastFolder() const { return utf8(TpBrushPersistenceHandler::theOne().getLastBrushFileDirectory()); }
    // The file the scripted save panel answers.
    void answerSave(const std::string& path)
    {
        // The path is captured by value because the panel is kept and called later, after this
        // function has returned. Returning true means a file was chosen.
        TpCocoaBrushPersistenceHandler::setPanel([path](const TpCocoaBrushPersistenceHandler::Request&, QString& chosen) {
            chosen = QString::fromStdString(path);
            return true;
        });
    }

    // The editor starts without a view. Tests that look at window calls attach it with setView;
    // the others drive the editor with no window at all.
    TpQBrushEditorDialogController editor;
    TpRecordingBrushEditorWindow window;
    RecordingBrushWindows* windows = nullptr;
    RecordingAlerts alerts;
};

TEST_F(BrushEditorTextures, PicturesThatCannotBeTakenShowTheOpenFailure)
{
    QImage opaque(40, 30, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // Far too wide but just 4 rows high, so the oversized picture stays cheap to create and write.
    QImage huge(9000, 4, QImage::Format_ARGB32);
    huge.fill(Qt::white);
    const std::string threeChannels = writePicture("rgb.png", opaque);
    const std::string fourChannels = writePicture("rgba.png", clear);
    const std::string tooLarge = writePicture("huge.png", huge);
    const std::string notAPicture = m_root + "/none.png";
    // The file exists and has a picture's suffix but holds plain text, so the failure comes from
    // decoding and not from a missing file.
    std::system(("echo text > '" + notAPicture + "'").c_str());

    // The file readers give every picture 4 channels: one without alpha is
    // an opaque picture.
    for (const std::string& path : {fourChannels, threeChannels}) {
        const qo::Reference<ilVQMemoryImg> image =
            TpQBrushEditorDialogController::loadImageWithErrorMessage(IString(path.c_str(), qoString::UTF8));
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->getSize().c, 4);
    }
    EXPECT_TRUE(alerts.m_titles.empty());
    for (const std::string& path : {tooLarge, notAPicture}) {
        // Emptied per file, so the size check below proves one message for this file and not a sum
        // over both.
        alerts.m_titles.clear();
        EXPECT_FALSE(TpQBrushEditorDialogController::loadTextureWithErrorMessage(IString(path.c_str(), qoString::UTF8)))
            << path;
        ASSERT_EQ(alerts.m_titles.size(), 1u) << path;
        EXPECT_NE(alerts.m_titles[0].find(path), std::string::npos) << alerts.m_titles[0];
        EXPECT_EQ(alerts.m_styles[0], qoAlertMessage::kInformation);
    }
}

TEST_F(BrushEditorTextures, AnImportedTextureIsAShapeOnlyWhenGreyAndOpaque)
{
    editor.setView(&window);
    choose(L"Ballpoint Pen");
    // Guards the premise: the later change to a shape means something only if the brush begins
    // without a texture.
    ASSERT_EQ(preset().getTextureType(), BrushPreset::kTextureNone);
    QImage grey(64, 64, QImage::Format_ARGB32);
    grey.fill(QColor(90, 90, 90));
    sPicture = writePicture("grey.png", grey);
    window.m_log.clear();
    editor.importButtonClicked();
    EXPECT_EQ(window.calls("exitCaptureMode").size(), 1u) << "the window leaves capture mode first";
    const IString greyId = preset().getTextureId();
    ASSERT_FALSE(greyId.isEmpty());
    EXPECT_EQ(brushes.getTextureImageType(greyId), 1u);
    EXPECT_EQ(preset().getTextureType(), BrushPreset::kTextureShape) << "a brush without texture takes a shape";
    EXPECT_EQ(windows->m_flags, std::vector<int>{32});
    EXPECT_FALSE(editor.isSavePending()) << "saved at once";

    QImage coloured = grey;
    // One coloured pixel among 64 x 64 = 4096 grey ones is enough to move the import from image
    // type 1 to type 2.
    coloured.setPixelColor(3, 3, QColor(200, 10, 10));
    sPicture = writePicture("coloured.png", coloured);
    editor.importButtonClicked();
    EXPECT_NE(preset().getTextureId(), greyId);
    EXPECT_EQ(brushes.getTextureImageType(preset().getTextureId()), 2u);

    // A cancelled panel changes nothing.
    sPicture.clear();
    const IString kept = preset().getTextureId();
    editor.importButtonClicked();
    EXPECT_EQ(preset().getTextureId(), kept);
}

TEST_F(BrushEditorTextures, TheTextureTypeFollowsTheCaptureList)
{
    ASSERT_EQ(preset().getTextureType(), BrushPreset::kTextureShape);
    // Asking for the type the brush already has must not notify. The two real changes that follow
    // give one flag value each, hence two entries of 40, and they leave the save pending, unlike
    // an import, which saves at once.
    editor.updateTextureType(TpQBrushEditorDialog::kCaptureShape);
    EXPECT_TRUE(windows->m_flags.empty()) << "the type it has";
    editor.updateTextureType(TpQBrushEditorDialog::kCaptureShapeColor);
    EXPECT_EQ(preset().getTextureType(), BrushPreset::kTextureColorShape);
    editor.updateTextureType(TpQBrushEditorDialog::kCaptureOff);
    EXPECT_EQ(preset().getTextureType(), BrushPreset::kTextureNone);
    EXPECT_EQ(windows->m_flags, (std::vector<int>{40, 40}));
    EXPECT_TRUE(editor.isSavePending());
}

TEST_F(BrushEditorTextures, ACaptureBecomesTheBrushsTextureAndEndsCaptureMode)
{
    editor.setView(&window);
    // The recording window does not choose a capture type by itself, so the test sets the one the
    // editor will find there.
    window.m_captureType = TpQBrushEditorDialog::kCaptureShape;
    editor.updateCaptureMode(TpQBrushEditorDialog::kCaptureShape);
    EXPECT_EQ(TpBrush::getCaptureMode(), 2);
    const IString before = preset().getTextureId();
    // What the brush tool picked up from the canvas.
    BrushParameters parameters = PaintCore.GetBrushParameters();
    // The picked picture is green, yet a shape is expected below: here the type follows the
    // capture mode, not the colours as it does for an imported file.
    const qo::Reference<ilVQMemoryImg> picked = picture(32, 32, 10, 200, 10);
    const qo::Reference<ImagePaintObj> paint = TpBrush::setBrushTexture(parameters, picked.get(), 2);
    PaintCore.SetBrushParameters(parameters, true);
    // Cleared after capture mode was entered, so the one setCaptureMode call expected below is the
    // one that ends it.
    window.m_log.clear();
    editor.notifyCaptureChanged();
    EXPECT_NE(preset().getTextureId(), before);
    EXPECT_FALSE(preset().getTextureId().isEmpty());
    EXPECT_EQ(preset().getTextureType(), BrushPreset::kTextureShape);
    EXPECT_EQ(windows->m_flags, std::vector<int>{32});
    EXPECT_EQ(window.calls("setCaptureMode"), std::vector<std::string>{"setCaptureMode 0"});
    EXPECT_EQ(TpBrush::getCaptureMode(), 0);
    EXPECT_FALSE(editor.isSavePending()) << "saved at once";
}

TEST_F(BrushEditorTextures, IconChangesAreAnnouncedOnce)
{
    const IString own = preset().getIconId();
    editor.onBrushIconChanged(own);
    EXPECT_TRUE(windows->m_flags.empty()) << "the icon it has";
    editor.onBrushIconChanged(IString(L"palette_fine"));
    EXPECT_EQ(utf8(preset().getIconId()), "palette_fine");
    editor.useTextureAsIcon();
    EXPECT_TRUE(preset().useTextureIcon());
    editor.useTextureAsIcon();
    editor.resetBrushIconToDefault();
    EXPECT_EQ(utf8(preset().getIconId()), utf8(own));
    EXPECT_FALSE(preset().useTextureIcon());
    // Five calls since the first check but three notifications: the new icon, the first
    // useTextureAsIcon and the reset. Repeating useTextureAsIcon adds none, and the reset restores
    // the icon id and drops the texture icon in a single step.
    EXPECT_EQ(windows->m_flags, (std::vector<int>{4, 4, 4}));

    QImage photo(136, 68, QImage::Format_ARGB32);
    photo.fill(QColor(20, 120, 220));
    sPicture = writePicture("photo.png", photo);
    windows->m_flags.clear();
    editor.importIconButtonClicked();
    const IString imported = preset().getIconId();
    EXPECT_NE(imported, own);
    EXPECT_TRUE(brushes.loadIcon(imported, true, false));
    // The same imported icon is served in two sizes, chosen by the second argument: 80 pixels wide
    // for true and 40 for false.
    EXPECT_EQ(brushes.loadIcon(imported, true, false)->getWidth(), 80);
    EXPECT_EQ(brushes.loadIcon(imported, false, false)->getWidth(), 40);
    EXPECT_EQ(windows->m_flags, std::vector<int>{4});
}

TEST_F(BrushEditorTextures, EachReasonToLeaveCaptureHasItsWarning)
{
    const std::vector<std::string> texts = {
        "Please quit the capture mode before you switch to the other brush.",
        "Please quit the capture mode before you close the dialog.",
        "Please quit the capture mode before you reset the current brush.",
        "Please quit the capture mode before you export the current brush.",
        "Please quit the capture mode.",
        "Please quit the capture mode.",
    };
    // 4 and 9 have no reason of their own and fall back to the general sentence, so the last two
    // expected texts are equal.
    for (int warning : {0, 1, 2, 3, 4, 9})
        TpQBrushEditorDialogController::quitCaptureWarning(warning);
    TpQBrushEditorDialogController::beforeCaptureWarning();
    TpQBrushEditorDialogController::captureEmptyWarning();
    std::vector<std::string> want = texts;
    want.push_back("Can't capture the brush because the current layer is locked or hidden.");
    want.push_back("Can't complete the capture command because the selected area is empty.");
    EXPECT_EQ(alerts.m_titles, want);
    for (int style : alerts.m_styles)
        EXPECT_EQ(style, qoAlertMessage::kWarning);
    // Export refuses while the window captures.
    editor.setView(&window);
    window.m_captureMode = true;
    alerts.m_titles.clear();
    // The save panel is ready to answer, so the absent file shows that the refusal stopped the
    // export itself. The test goes through exportButtonClicked, while the export tests below call
    // doExport directly.
    answerSave(out("Brush.ikbrushes"));
    editor.exportButtonClicked();
    EXPECT_EQ(alerts.m_titles, std::vector<std::string>{texts[3]});
    EXPECT_FALSE(exists(out("Brush.ikbrushes")));
}

TEST_F(BrushEditorTextures, ArchivesHoldTheBrushAndItsPicturesAndNothingIsLeftBehind)
{
    // The suffix decides the format whatever its case, and the XML inside is named after the
    // archive: Upper.ZIP has to hold Upper.xml.
    for (const char* name : {"Inks.ikbrushes", "Upper.ZIP", "Mixed.IKBrushes"}) {
        SCOPED_TRACE(name);
        answerSave(out(name));
        ASSERT_TRUE(editor.doExport());
        const std::string listing = shell("unzip -l '" + out(name) + "'");
        const std::string base = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_NE(listing.find(base + ".xml"), std::string::npos) << listing;
        EXPECT_NE(listing.find(".tif"), std::string::npos) << listing;
        // TMPDIR points at this folder, and -A also lists dot files, so a hidden leftover would
        // fail the check too.
        EXPECT_EQ(shell("ls -A '" + m_root + "/tmp'"), "") << "staging files left";
        EXPECT_EQ(lastFolder(), m_root + "/out");
        EXPECT_TRUE(alerts.m_titles.empty());
    }
    // A second export replaces the archive instead of adding to it.
    answerSave(out("Inks.ikbrushes"));
    ASSERT_TRUE(editor.doExport());
    // grep -c counts matching lines, so an entry added twice would give 2; the newline belongs to
    // the command's output.
    const std::string listing = shell("unzip -l '" + out("Inks.ikbrushes") + "' | grep -c 'Inks.xml'");
    EXPECT_EQ(listing, "1\n");
}

TEST_F(BrushEditorTextures, OtherExtensionsWriteTheBrushSetFileWithItsTextureBeside)
{
    answerSave(out("Brush.xml"));
    ASSERT_TRUE(editor.doExport());
    EXPECT_NE(shell("head -c 400 '" + out("Brush.xml") + "'").find("brushPresets"), std::string::npos);
    EXPECT_TRUE(exists(out("Canvas Grain.tif")));
    // xmllint prints nothing for well-formed XML, and 2>&1 brings its complaints into the compared
    // string.
    EXPECT_EQ(shell("xmllint --noout '" + out("Brush.xml") + "' 2>&1"), "");
}

TEST_F(BrushEditorTextures, AFailedExportSaysSoAndRemembersNoFolder)
{
    // A recognisable folder is set first, so the test can tell "left alone" from "emptied" after
    // the failure.
    TpBrushPersistenceHandler::theOne().setLastBrushFileDirectory(IString(L"/before"));
    // The folder missing is not created under out, so writing fails on both routes, archive and
    // brush-set file.
    for (const char* name : {"missing/Brush.ikbrushes", "missing/Brush.xml"}) {
        SCOPED_TRACE(name);
        alerts.m_titles.clear();
        answerSave(out(name));
        EXPECT_FALSE(editor.doExport());
        EXPECT_EQ(alerts.m_titles, std::vector<std::string>{"The brush cannot be exported."});
        EXPECT_EQ(lastFolder(), "/before");
        EXPECT_FALSE(exists(out(name)));
    }
}

} // namespace
