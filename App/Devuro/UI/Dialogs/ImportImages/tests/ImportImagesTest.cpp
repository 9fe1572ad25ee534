/*
 * Tests the image import from the bottom up: first the rules that split file names, follow
 * numbered runs and fit sizes, then the controller's decisions, then the real Qt panel. The file
 * rules run on files written to a temporary folder. The controller tests swap the panel for a
 * recording one and the alerts for scripted answers, so no window opens. Such a test sets the
 * panel's selection and box, puts the alerts in place, calls the controller, and then compares the
 * calls, the alert texts and the filled import.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "DialogTestSupport.h"
#include "TpImageSequence.h"
#include "TpImportImagesController.h"
#include "TpMacImportImagesDialog.h"
#include "TpQt.h"

namespace {

// A null from asUTF8() becomes an empty string, because building a std::string from a null pointer
// is undefined.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// A temporary folder of image files.
class Folder
{
public:
    // Only joins the name to the folder; nothing is created, so a file exists only once one of the
    // writers below has run.
    qoString::IString path(const QString& name) const { return TpQt::asIString(m_dir.filePath(name)); }
    QString folder() const { return m_dir.path(); }
    // An empty file: only its name counts.
    qoString::IString touch(const QString& name) const
    {
        // One byte is written, so the file is there but cannot be decoded as an image. The unnamed
        // stream closes at the end of the statement, before the path is handed out.
        std::ofstream(m_dir.filePath(name).toStdString()).put('x');
        return path(name);
    }
    // An empty file named by bytes as they are, UTF-8 or not.
    qoString::IString touchBytes(const char* name) const
    {
        // The path is joined as bytes, because a trip through QString would replace the bytes that
        // are not valid UTF-8.
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path).put('x');
        return qoString::IString(path.c_str(), qoString::UTF8);
    }
    // The content is PNG whatever the extension says, so a name such as IMG.JPG still gives a
    // readable image. A failed save is reported here and not as a puzzling result later.
    qoString::IString png(const QString& name, int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(m_dir.filePath(name), "PNG"));
        return path(name);
    }
    // A PNG whose header claims a size its data need not have.
    qoString::IString pngClaiming(const QString& name, std::uint32_t width, std::uint32_t height) const
    {
        // The chunk's type goes in front of its data because a PNG checksum covers both, but not
        // the length before them.
        std::string ihdr = "IHDR";
        // The sizes are written high byte first, as PNG wants: 100000 is 0x000186a0 and gives the
        // bytes 00 01 86 a0.
        for (std::uint32_t value : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                ihdr += char((value >> shift) & 0xff);
        // The length 5 is given because the bytes hold zeros, at which a plain C string would end.
        // With two sizes of 4 bytes each the data comes to 13 bytes, the 0x0d written as the
        // chunk's length below.
        ihdr += std::string("\x08\x06\x00\x00\x00", 5);
        std::ofstream out(m_dir.filePath(name).toStdString(), std::ios::binary);
        // Nothing follows the header chunk, so a reader learns the claimed size but finds no
        // pixels.
        out << std::string("\x89PNG\r\n\x1a\n", 8) << std::string("\0\0\0\x0d", 4) << ihdr << crc(ihdr);
        return path(name);
    }
    // Cuts paths down to file names, keeping their order, so that expectations need not know the
    // temporary folder. It goes through QString, so it suits only names that are valid text.
    std::vector<std::string> names(const std::vector<qoString::IString>& files) const
    {
        std::vector<std::string> out;
        for (const qoString::IString& file : files)
            out.push_back(QFileInfo(TpQt::asQString(file)).fileName().toStdString());
        return out;
    }

private:
    // The CRC-32 that PNG uses, computed bit by bit; a reader may reject a header whose checksum
    // does not match.
    static std::string crc(const std::string& bytes)
    {
        std::uint32_t c = 0xffffffffu;
        for (unsigned char byte : bytes) {
            c ^= byte;
            // 0u - (c & 1u) is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        c ^= 0xffffffffu;
        return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
    }
    // Deletes the folder and its files when the Folder goes, so paths handed out must not be used
    // after it.
    QTemporaryDir m_dir;
};

// Creates the neighbours and the chosen file, then returns the names of the run found. The chosen
// file is made while the call's arguments are evaluated, so it is on disk before the folder is
// searched.
std::vector<std::string> sequenceOf(const Folder& folder, const QString& chosen, const std::vector<QString>& beside)
{
    for (const QString& name : beside)
        folder.touch(name);
    std::vector<qoString::IString> files;
    TpImageSequence::findImageSequenceFiles(folder.touch(chosen), files);
    return folder.names(files);
}

} // namespace

TEST(ImageSequence, AFileNameSplitsIntoPrefixAndTrailingDigits)
{
    struct Case { const wchar_t* path; const char* prefix; const char* number; };
    // Both outputs start as "was" to show which are left alone: a name without trailing digits
    // does not touch the number, and a name of digits alone does not touch the prefix. The 7 of
    // the folder a7 plays no part, and only the last dot starts the extension.
    for (const Case& c : {Case{L"/a/shot_0007.png", "shot_", "0007"}, Case{L"/a/frame.png", "frame", "was"},
                          Case{L"/a/0001.psd", "was", "0001"}, Case{L"/a7/b.x9.png", "b.x", "9"}}) {
        qoString::IString prefix(L"was"), number(L"was");
        TpImageSequence::splitFileName(qoString::IString(c.path), prefix, number);
        EXPECT_EQ(utf8(prefix), c.prefix) << utf8(qoString::IString(c.path));
        EXPECT_EQ(utf8(number), c.number) << utf8(qoString::IString(c.path));
    }
}

TEST(ImageSequence, ARunGoesOnFromTheChosenNumberToTheFirstGap)
{
    struct Case { QString chosen; std::vector<QString> beside; std::vector<std::string> run; };
    // In the first case the run starts at 7, takes 8, and takes shot_9.png as 9 although it has no
    // padding. 10 is missing, so 11 is not reached; 6 lies before the start and the .jpg has
    // another extension. In the third, Frame9.png differs in case, so the run stops at 8.
    const std::vector<Case> cases = {
        {"shot_0007.png", {"shot_0008.png", "shot_9.png", "shot_0011.png", "shot_0006.png", "shot_0008.jpg"},
         {"shot_0007.png", "shot_0008.png", "shot_9.png"}},
        {"0001.psd", {"0002.psd", "x0003.psd"}, {"0001.psd", "0002.psd"}},
        {"frame7.png", {"frame8.png", "frame10.png", "Frame9.png"}, {"frame7.png", "frame8.png"}},
        // A time stamp is read in 64 bits.
        {"IMG_20230101123456.png", {"IMG_20230101123457.png"}, {"IMG_20230101123456.png", "IMG_20230101123457.png"}},
        // Runs past 18 digits are no numbers: no overflow, no endless walk.
        {"p999999999999999999999999999999.png", {"p1000000000000000000000000000000.png", "p0.png", "p1.png"},
         {"p999999999999999999999999999999.png"}},
        {"p999999999999999999.png", {"p1000000000000000000.png"}, {"p999999999999999999.png"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, or files left by one case could lengthen the run of the
        // next.
        Folder folder;
        EXPECT_EQ(sequenceOf(folder, c.chosen, c.beside), c.run) << c.chosen.toStdString();
    }
}

TEST(ImageSequence, NamesInAnyEncodingAreTakenAsTheirBytes)
{
    // Names in UTF-8 beside names in no valid encoding (Latin-1 "é", a lone
    // continuation byte), in the chosen run and around it.
    struct Case { const char* chosen; std::vector<const char*> beside; std::vector<std::string> run; };
    // The literals are split after an escape because a hex escape takes every hex digit that
    // follows: in one piece, the "ba" of "bauche" would be read as part of the byte before it. In
    // the last case the two names differ only in the final byte before the number, ac against ad.
    const std::vector<Case> cases = {
        {"\xc3\xa9" "bauche_1.png", {"\xc3\xa9" "bauche_2.png", "\xe9" "bauche_3.png", "\xc3\xa9" "bauche_3.png", "\x80_2.png"},
         {"\xc3\xa9" "bauche_1.png", "\xc3\xa9" "bauche_2.png", "\xc3\xa9" "bauche_3.png"}},
        {"shot_1.png", {"shot_2.png", "\xe6\x97\xa5_2.png", "shot_\xff" "3.png", "shot_3.p\xe9g", "\xe9\xe9.png"},
         {"shot_1.png", "shot_2.png"}},
        {"\xe6\x97\xa5\xe6\x9c\xac" "7.jpg", {"\xe6\x97\xa5\xe6\x9c\xac" "8.jpg", "\xe6\x97\xa5\xe6\x9c\xad" "9.jpg"},
         {"\xe6\x97\xa5\xe6\x9c\xac" "7.jpg", "\xe6\x97\xa5\xe6\x9c\xac" "8.jpg"}},
    };
    for (const Case& c : cases) {
        Folder folder;
        for (const char* name : c.beside)
            folder.touchBytes(name);
        std::vector<qoString::IString> files;
        EXPECT_NO_THROW(TpImageSequence::findImageSequenceFiles(folder.touchBytes(c.chosen), files)) << c.chosen;
        std::vector<std::string> names;
        // The names are cut out as bytes, since Folder::names() would pass them through QString.
        // The extra 1 skips the slash after the folder.
        for (const qoString::IString& file : files)
            names.push_back(utf8(file).substr(folder.folder().toStdString().size() + 1));
        EXPECT_EQ(names, c.run) << c.chosen;
    }
    qoString::IString prefix, number;
    // Accents in the folder, the name and the extension must not shift the places where the name
    // is split.
    TpImageSequence::splitFileName(qoString::IString(L"/\u00e9t\u00e9/\u00e9bauche_12.\u00e9"), prefix, number);
    EXPECT_EQ(utf8(prefix), "\xc3\xa9" "bauche_");
    EXPECT_EQ(utf8(number), "12");
}

TEST(ImageSequence, AnUnlistableFolderLeavesTheChosenFile)
{
    std::vector<qoString::IString> files;
    TpImageSequence::findImageSequenceFiles(qoString::IString(L"/no/such/folder/shot_1.png"), files);
    ASSERT_EQ(files.size(), 1u);
    // An empty path must not add a second entry: the list still holds the file from the call
    // above, and the count stays 1.
    TpImageSequence::findImageSequenceFiles(qoString::IString(), files);
    EXPECT_EQ(files.size(), 1u);
}

TEST(ImageSequence, ASizeIsFittedProportionallyAndRounded)
{
    struct Case { int width, height, mostWidth, mostHeight, fittedWidth, fittedHeight; bool changed; };
    // The smaller of the two scales wins: 4000 x 3000 in 1920 x 1080 allows 0.48 across and 0.36
    // down, so 0.36 gives 1440 x 1080. 1001 x 3 in 500 x 500 gives a height of about 1.498,
    // rounded to 1. A size that already fits stays as it is and the result is false.
    for (const Case& c : {Case{4000, 3000, 1920, 1080, 1440, 1080, true}, Case{1000, 500, 1920, 1080, 1000, 500, false},
                          Case{3000, 1000, 1920, 1080, 1920, 640, true}, Case{1001, 3, 500, 500, 500, 1, true},
                          Case{100, 2000, 1920, 1080, 54, 1080, true}}) {
        int width = c.width, height = c.height;
        EXPECT_EQ(TpImageSequence::constraintSize(width, height, c.mostWidth, c.mostHeight), c.changed);
        EXPECT_EQ(width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.fittedHeight) << c.width << "x" << c.height;
    }
}

namespace {

// Records what the controller sets and answers a chosen selection and box.
class RecordingPanel : public TpImportImagesDialog
{
public:
    using TpImportImagesDialog::TpImportImagesDialog;
    void getSelectedFiles(std::vector<qoString::IString>& files) override
    {
        // Appends without clearing, so anything the caller's list already holds stays in front.
        files.insert(files.end(), selected.begin(), selected.end());
    }
    void setImageSequenceEnabled(bool on) override { calls.push_back(std::string("enabled ") + (on ? "1" : "0")); }
    bool getImageSequence() override { return sequence; }
    void setImageSequence(bool on) override
    {
        // The value is kept as well as recorded, so a later getImageSequence() answers what the
        // controller last set.
        sequence = on;
        calls.push_back(std::string("sequence ") + (on ? "1" : "0"));
    }
    void setImageSequencePrompt(const qoString::IString& prompt) override { calls.push_back("prompt " + utf8(prompt)); }
    // Returns at once and tells no delegate, so a test must set the selection and the box before
    // show().
    bool doShow() override { return open; }

    std::vector<qoString::IString> selected;
    bool sequence = false;
    bool open = true;
    // One line per setter call, in call order, so a comparison checks the order as well as the
    // values.
    std::vector<std::string> calls;
};

// Alerts recorded and answered with the scripted buttons, in turn.
class ScriptedAlerts : public qoAlertMessage::Presenter
{
public:
    // Takes over as presenter for the object's lifetime and remembers the one before. It must be
    // made before the call that raises alerts.
    explicit ScriptedAlerts(std::vector<qoAlertMessage::Button> answers)
        : m_answers(std::move(answers)), m_previous(qoAlertMessage::setPresenter(this))
    {
    }
    // Puts the former presenter back, or later alerts would go to a destroyed object.
    ~ScriptedAlerts() override { qoAlertMessage::setPresenter(m_previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        std::string buttons;
        for (qoAlertMessage::Button button : alert.buttons)
            buttons += button == qoAlertMessage::kOK ? "[OK]" : button == qoAlertMessage::kCancel ? "[Cancel]" : "[?]";
        shown.push_back(utf8(alert.messageText) + " | " + utf8(alert.informativeText) + " " + buttons);
        // When the script runs out, the alert's first button is the answer, so a test with an
        // empty script still gets through an alert it did not expect and sees it in shown.
        const qoAlertMessage::Button answer = m_next < m_answers.size() ? m_answers[m_next++] : alert.buttons.front();
        // The result is the button's place in the alert, not the button itself: kOK is 0 in
        // [OK][Cancel] but 1 in [Cancel][OK]. An answer the alert does not offer gives 0.
        for (size_t i = 0; i < alert.buttons.size(); ++i)
            if (alert.buttons[i] == answer)
                return int(i);
        return 0;
    }
    std::vector<std::string> shown;

private:
    std::vector<qoAlertMessage::Button> m_answers;
    size_t m_next = 0;
    qoAlertMessage::Presenter* m_previous;
};

// One import over a recording panel; the preference as given.
struct Importing
{
    // The controller keeps a pointer to the import member, so this object must stay where it was
    // made.
    explicit Importing(bool newFlipbook, int width = 1920, int height = 1080, bool asSequence = true)
        : import{newFlipbook, {}, width, height}
    {
        // The recording panel makes no use of its delegate, so null will do. The plain pointer is
        // taken before ownership moves to the controller and is valid as long as the controller
        // keeps the panel.
        auto owned = std::make_unique<RecordingPanel>(nullptr);
        panel = owned.get();
        controller = std::make_unique<TpImportImagesController>(&import, std::move(owned));
        // The controller reaches the preference through a pointer, so it can outlast one
        // controller. Setting it each time keeps a test from depending on the one before.
        controller->onCheckImageSequence(asSequence);
    }
    TpImportImagesController::Import import;
    RecordingPanel* panel;
    std::unique_ptr<TpImportImagesController> controller;
};

} // namespace

TEST(ImportImagesRules, TheSequenceBoxFollowsTheSelection)
{
    Folder folder;
    folder.touch("frame8.png");
    folder.touch("frame10.png");
    struct Case { std::vector<qoString::IString> selected; bool preference; std::vector<std::string> calls; };
    // The whole list is built before the loop, so the frame7.png touched in the third case is
    // already there when the second runs. With frame8.png it makes 2 images, and the missing 9
    // keeps frame10.png out. A lone numbered file still enables the box, while two selected files
    // disable it.
    const std::vector<Case> cases = {
        {{folder.touch("frame.png")}, true, {"enabled 0", "sequence 0", "prompt Image Sequence"}},
        {{folder.path("frame7.png")}, false, {"enabled 1", "sequence 0", "prompt Image Sequence (2 images detected)"}},
        {{folder.touch("frame7.png")}, true, {"enabled 1", "sequence 1", "prompt Image Sequence (2 images detected)"}},
        {{folder.path("frame10.png")}, true, {"enabled 1", "sequence 1", "prompt Image Sequence (1 image detected)"}},
        {{folder.path("frame7.png"), folder.path("frame8.png")}, true,
         {"enabled 0", "sequence 0", "prompt Image Sequence"}},
    };
    for (const Case& c : cases) {
        Importing importing(true, 1920, 1080, c.preference);
        importing.panel->selected = c.selected;
        importing.controller->onSelectionChanged();
        EXPECT_EQ(importing.panel->calls, c.calls) << c.calls.back();
    }
}

TEST(ImportImagesRules, ALargeFirstImageIsFittedIntoANewFlipbookOnConfirmation)
{
    Folder folder;
    const qoString::IString big = folder.png("big1.png", 4000, 3000);
    // This neighbour shows that only the first image decides the size, and that the ticked box
    // brings in the rest of the run although one file is selected.
    folder.png("big2.png", 10, 10);
    for (qoAlertMessage::Button answer : {qoAlertMessage::kOK, qoAlertMessage::kCancel}) {
        Importing importing(true);
        importing.panel->selected = {big};
        // Set directly and not through the setter, as a user's tick would be.
        importing.panel->sequence = true;
        ScriptedAlerts alerts({answer});
        EXPECT_EQ(importing.controller->show(), answer == qoAlertMessage::kOK);
        EXPECT_EQ(alerts.shown, std::vector<std::string>{"Images will be resized to 1440 x 1080. |  [OK][Cancel]"});
        if (answer == qoAlertMessage::kOK) {
            EXPECT_EQ(folder.names(importing.import.files), (std::vector<std::string>{"big1.png", "big2.png"}));
            EXPECT_EQ(importing.import.width, 1440);
            EXPECT_EQ(importing.import.height, 1080);
        } else {
            EXPECT_TRUE(importing.import.files.empty());
        }
    }
}

TEST(ImportImagesRules, AnImageWithinTheFrameTakesItsOwnSizeWithoutAWord)
{
    Folder folder;
    Importing importing(false, 800, 600);
    // The one-byte file comes first but cannot be read, so the size is taken from small.png. It is
    // still imported, hence two files.
    importing.panel->selected = {folder.touch("unreadable.png"), folder.png("small.png", 320, 200)};
    ScriptedAlerts alerts({});
    EXPECT_TRUE(importing.controller->show());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(importing.import.files.size(), 2u);
    EXPECT_EQ(importing.import.width, 320);
    EXPECT_EQ(importing.import.height, 200);
}

TEST(ImportImagesRules, MoreImagesThanTheFlipbookTakesAskFirst)
{
    Folder folder;
    std::vector<qoString::IString> thirty;
    // Each image is exactly as large as the 16 x 16 frame used below, so no resize alert mixes
    // with the one about the count.
    for (int i = 0; i < 30; ++i)
        thirty.push_back(folder.png(QString("f%1.png").arg(i), 16, 16));
    struct Case { unsigned allowance; qoAlertMessage::Button answer; bool goes; size_t kept; std::string alert; };
    const std::vector<Case> cases = {
        {12, qoAlertMessage::kOK, true, 12, "Devuro can only support up to 1000 frames. | Only 12 images will be imported. [Cancel][OK]"},
        {12, qoAlertMessage::kCancel, false, 0, "Devuro can only support up to 1000 frames. | Only 12 images will be imported. [Cancel][OK]"},
        {1, qoAlertMessage::kOK, true, 1, "Devuro can only support up to 1000 frames. | Only 1 image will be imported. [Cancel][OK]"},
        // No room: the message alone, and no empty import.
        {0, qoAlertMessage::kOK, false, 0, "Devuro can only support up to 1000 frames. | Only 0 images will be imported. [OK]"},
    };
    for (const Case& c : cases) {
        Importing importing(false, 16, 16);
        // Setting the allowance directly tests limits of 12, 1 and 0 without filling a flipbook
        // first.
        importing.controller->setFrameAllowance(c.allowance);
        importing.panel->selected = thirty;
        ScriptedAlerts alerts({c.answer});
        EXPECT_EQ(importing.controller->show(), c.goes) << c.alert;
        EXPECT_EQ(alerts.shown, std::vector<std::string>{c.alert});
        ASSERT_EQ(importing.import.files.size(), c.kept) << c.alert;
        // The files kept are the first ones in the panel's order: with 12 kept the last is
        // f11.png. An empty list has no back(), hence the check.
        if (c.kept) {
            EXPECT_EQ(folder.names(importing.import.files).back(), "f" + std::to_string(c.kept - 1) + ".png");
        }
    }
}

TEST(ImportImagesRules, ImagesOfNoSizeACanvasCanHaveAreRefused)
{
    Folder folder;
    // The first selection claims more pixels than is accepted, the second pairs a size of zero
    // with a file that is no image. Both must end in the same single alert.
    const std::vector<std::vector<qoString::IString>> selections = {
        {folder.pngClaiming("huge.png", 100000, 100000)},
        {folder.pngClaiming("empty.png", 0, 0), folder.touch("broken.png")},
    };
    for (const std::vector<qoString::IString>& selected : selections) {
        Importing importing(true);
        importing.panel->selected = selected;
        ScriptedAlerts alerts({});
        EXPECT_FALSE(importing.controller->show());
        EXPECT_EQ(alerts.shown,
                  std::vector<std::string>{"The images cannot be imported. | None of the images can be read. [OK]"});
        EXPECT_TRUE(importing.import.files.empty());
    }
}

TEST(ImportImagesRules, CancelInThePanelImportsNothing)
{
    Folder folder;
    Importing importing(true);
    // The image is readable and fits, so only the panel's own answer can stop this import.
    importing.panel->selected = {folder.png("a.png", 16, 16)};
    importing.panel->open = false;
    ScriptedAlerts alerts({});
    EXPECT_FALSE(importing.controller->show());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(importing.import.files.empty());
}

namespace {

// The delegate of a panel under test: what it was told.
struct ToldDelegate : TpImportImagesDialogDelegate
{
    void onCheckImageSequence(bool on) override { checked.push_back(on); }
    void onSelectionChanged() override { ++selectionChanges; }
    // Hands out a reference to the member, so the folder is filled in before the panel is made.
    const qoString::IString& initialDirectory() override { return folder; }
    std::vector<bool> checked;
    int selectionChanges = 0;
    qoString::IString folder;
};

} // namespace

TEST(ImportImagesPanel, ReportsAMultiFileSelectionOfImagesInEitherCase)
{
    Folder folder;
    // The upper-case extension must pass the panel's filter and notes.txt must not, which leaves
    // two rows.
    folder.png("IMG.JPG", 16, 16);
    folder.png("b.png", 16, 16);
    folder.touch("notes.txt");
    ToldDelegate told;
    told.folder = TpQt::asIString(folder.folder());
    TpMacImportImagesDialog panel(&told);
    bool opened = false;
    std::vector<qoString::IString> selected;
    duringModalRun([&] { opened = panel.doShow(); }, [&]() -> QDialog* { return panel.panel(); },
                   [&](QDialog& dialog) {
                       auto* list = dialog.findChild<QAbstractItemView*>("listView");
                       ASSERT_NE(list, nullptr);
                       // The file system model fills its rows in the background, so the test waits
                       // for them before it selects.
                       QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
                       list->setFocus();
                       list->selectAll();
                       // A lower bound, because how many changes are reported for one select-all
                       // is left to the file dialog.
                       EXPECT_GE(told.selectionChanges, 2);
                       auto* box = outletOf<QCheckBox>(dialog, "btSequence");
                       ASSERT_NE(box, nullptr);
                       // This delegate never enables the box as the controller would, and a click
                       // on a disabled box does nothing.
                       box->setEnabled(true);
                       box->click();
                       EXPECT_EQ(told.checked, std::vector<bool>{true});
                       panel.getSelectedFiles(selected);
                       dialog.accept();
                   },
                   [](QDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(opened);
    std::vector<std::string> names = folder.names(selected);
    // The panel's order is not under test. Sorted by bytes, capitals come before small letters, so
    // IMG.JPG stands before b.png.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IMG.JPG", "b.png"}));
}
