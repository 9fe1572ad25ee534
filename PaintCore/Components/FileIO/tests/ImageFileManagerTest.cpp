#include "qoMacImageFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "ImageMagick.h"
#include "Layer.h"
#include "LayerStack.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoPathText.h"
#include "qoQuickTimeImageIO.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// A format standing in a row of the registration table, with that row's
// abilities and extensions; it counts its calls and answers as told.
class StandIn : public qoImageFileIO
{
public:
    // The flags answer, in this order, canRead, canWrite, supportMultiLayers, canExport and
    // supportMultiFrames. The order matters, as the rows in SetUp are filled by position. The
    // pointers are kept without copying the text, so they must point to literals or other text
    // that outlives the row.
    struct Row {
        const char* name;
        bool reads, writes, layers, exports, frames;
        std::vector<const wchar_t*> readExtensions, writeExtensions;
        // Export extensions for one frame and for a frame range.
        std::vector<const char*> exportOne, exportRange;
    };

    // Fills the extension lists inherited from qoImageFileIO. The export extensions stay in the
    // row, where matchExportExtension looks them up.
    explicit StandIn(const Row& row) : m_row(row)
    {
        for (const wchar_t* e : row.readExtensions)
            m_readExtensions.append(qoString::IString(e));
        for (const wchar_t* e : row.writeExtensions)
            m_writeExtensions.append(qoString::IString(e));
    }
    bool canRead() const override { return m_row.reads; }
    bool canWrite() const override { return m_row.writes; }
    bool willLoseData(int) const override { return false; }
    bool supportMultiLayers() const override { return m_row.layers; }
    bool supportMultiFrames() const override { return m_row.frames; }
    bool canExport() const override { return m_row.exports; }
    bool matchExportExtension(const qoString::CString& ext, const qoExportOptions& options) const override
    {
        // Lowers a copy, so ".TIF" matches the table's ".tif". The table entries carry the dot,
        // and so must the argument.
        qoString::CString lower(ext);
        lower.toLowerCase();
        // Equal start and end mean one frame. For the tiff row, frames 3 to 3 find ".tif", while 0
        // to 9 search an empty list and are refused.
        const bool one = options.m_startFrame == options.m_endFrame;
        for (const char* e : one ? m_row.exportOne : m_row.exportRange)
            if (lower == e)
                return true;
        return false;
    }
    // Reads nothing from disk, so an open can succeed for a file that does not exist. A failure
    // comes in two kinds, told apart by m_refusal: text means the format knows the file and turns
    // it down, empty means it could not read it. Success reports 12 x 8, a size that none of the
    // PNGs made here has.
    bool open(qoFileIOContext& context) override
    {
        ++opens;
        if (!openResult) {
            context.m_refusal = refuses ? "refused" : "";
            return false;
        }
        context.m_layersLoaded = true;
        context.m_size = ilSize(12, 8, 1, 4);
        return true;
    }
    bool save(qoFileIOContext&) override
    {
        ++saves;
        return saveResult;
    }
    bool getFileMetadata(const qoFileIOContext&, qoFileMetadata& metadata) const override
    {
        // 7 cannot be confused with the single layer a flat file reports, so the count shows who
        // answered.
        metadata.m_layerCount = 7;
        return true;
    }
    bool getFlattenedImageSize(const qoOS::Filename&, int&, int&) override { return false; }
    bool readFlattenedImage(qoFileIOContext&) override { return false; }

    const char* name() const { return m_row.name; }
    // Counters and answers are public: tests set them directly and reset the counts between the
    // cases of a loop.
    int opens = 0;
    int saves = 0;
    bool openResult = false;
    // A failed open refuses the file as one of the format's own.
    bool refuses = false;
    bool saveResult = true;

private:
    Row m_row;
};

// The registration table with stand-ins in the rows of formats other than the
// system codecs, in binding order.
class ImageFileManager : public ::testing::Test
{
protected:
    // Runs before each test, so answers and counters changed by one test do not reach the next.
    void SetUp() override
    {
        // The overlaps are on purpose. Both tiff and psd can write .tif, which lets a test see
        // whether table order or the document's own format decides. The sequence row has no read
        // or write extensions and can be reached through export alone.
        const StandIn::Row rows[] = {
            {"tiff", true, true, true, true, false, {L".tif", L".tiff"}, {L".tif", L".tiff"}, {".tif", ".tiff"}, {}},
            {"iff", true, false, false, false, false, {L".iff"}, {}, {}, {}},
            {"psd", true, true, true, true, false, {L".psd"}, {L".psd", L".tiff", L".tif"}, {".psd"}, {}},
            {"ikz", true, false, true, false, false, {L".ikz"}, {}, {}, {}},
            {"qvm", true, true, true, false, false, {L".qvm"}, {L".qvm"}, {}, {}},
            {"pen", true, false, true, false, false, {L".wac", L".wpi"}, {}, {}, {}},
            {"ikva", true, true, true, false, true, {L".ikva"}, {L".ikva"}, {}, {}},
            {"sequence", false, false, true, true, true, {}, {}, {".png", ".jpg", ".jpeg", ".bmp"}, {".png", ".psd"}},
        };
        for (const StandIn::Row& row : rows)
            m_standIns.push_back(qo::Reference<StandIn>(new StandIn(row)));
        // The system codecs go in second place, between tiff and iff. The table refers to the same
        // objects as m_standIns, so the counters a test reads are those the manager's calls raise.
        qo::vector<qo::Reference<qoImageFileIO>> table;
        table.append(qo::Reference<qoImageFileIO>(m_standIns[0].get()));
        table.append(qo::Reference<qoImageFileIO>(new qoQuickTimeImageIO));
        for (size_t i = 1; i < m_standIns.size(); ++i)
            table.append(qo::Reference<qoImageFileIO>(m_standIns[i].get()));
        m_manager.reset(new qoMacImageFileManager(table));
    }

    // Throws on an unknown name, so a misspelt row ends the test instead of passing a null on.
    StandIn& row(const char* name)
    {
        for (qo::Reference<StandIn>& s : m_standIns)
            if (std::string(s->name()) == name)
                return *s;
        throw std::runtime_error(name);
    }
    // Used beside a single row's counter to show that no second format saved as well.
    int totalSaves() const
    {
        int n = 0;
        for (const qo::Reference<StandIn>& s : m_standIns)
            n += s->saves;
        return n;
    }

    // A small PNG of the oracle's making.
    std::string makePNG(const std::string& name, const std::string& size = "37x23")
    {
        // Width and height differ by default, so swapping them would show. The check is an EXPECT
        // because gtest's ASSERT can only be used in functions returning void.
        const std::string file = m_folder.file(name);
        EXPECT_TRUE(magick::convert({"-size", size, "gradient:red-blue", "PNG24:" + file}));
        return file;
    }

    std::vector<qo::Reference<StandIn>> m_standIns;
    std::unique_ptr<qoMacImageFileManager> m_manager;
    TestFolder m_folder;
};

TEST_F(ImageFileManager, TypeCodesComeFromTheExtension)
{
    // None of these files exists, so the name alone must decide. The last one has its dot in the
    // folder part, which must not count as an extension, and unknown or absent extensions give an
    // empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"X.JPG", "JPEG"}, {"a.jfif", "JPEG"}, {"a.jpe", "JPEG"},  {"a.tif", "TIFF"}, {"b.TIFF", "TIFF"},
        {"c.psd", "PSD"},  {"d.ikz", "IKZ"},   {"e.gif", "GIF"},   {"f.png", "PNG"},  {"g.bmp", "BMP"},
        {"h.iff", "IFF"},  {"a.wac", "WAC"},   {"i.wpi", "WPI"},   {"j.qvm", "QVM"},  {"k.ikva", "IKVA"},
        {"a", ""},         {"notes.txt", ""},  {"dir.png/file", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(std::string(m_manager->guessImageFileType(qoOS::Filename(wide(name))).asChar()), code) << name;
}

TEST_F(ImageFileManager, NamesWithoutExtensionAreTypedByContent)
{
    const std::string png = makePNG("source.png");
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* code;
    };
    // The prefix selects the encoder, since the output names have no extension for ImageMagick to
    // go by.
    const Case cases[] = {
        {"png", {"PNG24:"}, "PNG"}, {"jpeg", {"JPG:"}, "JPEG"}, {"gif", {"GIF:"}, "GIF"},
        {"bmp", {"BMP:"}, "BMP"},   {"tiff", {"TIFF:"}, "TIFF"}, {"psd", {"PSD:"}, "PSD"},
    };
    for (const Case& c : cases) {
        const std::string file = m_folder.file(std::string("typed-") + c.name);
        ASSERT_TRUE(magick::convert({png, c.options[0] + file})) << c.name;
        EXPECT_EQ(std::string(m_manager->guessImageFileType(wide(file)).asChar()), c.code) << c.name;
    }
    const std::string zip = m_folder.file("package");
    // The four bytes that open a ZIP file's first entry. They are enough for the code IKVA, though
    // nothing usable follows them; a file that is missing gives the empty code.
    writeFileBytes(zip, {'P', 'K', 3, 4, 0, 0});
    EXPECT_EQ(std::string(m_manager->guessImageFileType(wide(zip)).asChar()), "IKVA");
    EXPECT_EQ(std::string(m_manager->guessImageFileType(wide(m_folder.file("missing"))).asChar()), "");
    EXPECT_FALSE(m_manager->setFileTypeIfApplicable(wide(zip), "PNG"));
}

TEST_F(ImageFileManager, ReadWriteAndLayerTestsFollowTheTable)
{
    struct Case {
        const char* code;
        bool reads, writes, layers;
    };
    // Layers here means that layered writing is possible, so both abilities are needed: the ikz
    // and pen rows support layers but cannot write, and IKZ, WAC and WPI expect false. JPEG, PNG
    // and BMP can be written, but flat.
    const Case cases[] = {
        {"TIFF", true, true, true},   {"JPEG", true, true, false}, {"PNG", true, true, false},
        {"BMP", true, true, false},   {"GIF", true, false, false}, {"PSD", true, true, true},
        {"QVM", true, true, true},    {"IKVA", true, true, true},  {"IFF", true, false, false},
        {"IKZ", true, false, false},  {"WAC", true, false, false}, {"WPI", true, false, false},
        {"TXT", false, false, false}, {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_manager->canReadImageFileType(c.code), c.reads) << c.code;
        EXPECT_EQ(m_manager->canWriteImageFileType(c.code), c.writes) << c.code;
        EXPECT_EQ(m_manager->canWriteMultilayerImageFileType(c.code), c.layers) << c.code;
    }
    // The system codecs lead the flat list; the rest keep their order.
    ASSERT_EQ(m_manager->getFlattenedFileIOs().size(), 9);
    EXPECT_TRUE(dynamic_cast<qoQuickTimeImageIO*>(m_manager->getFlattenedFileIOs()[0].get()));
    EXPECT_EQ(m_manager->getFlattenedFileIOs()[1].get(), &row("tiff"));
    EXPECT_EQ(m_manager->getFlattenedFileIOs()[2].get(), &row("iff"));

    // The platform's own table holds the formats built so far.
    qoMacImageFileManager platform;
    EXPECT_TRUE(platform.canWriteImageFileType("PNG"));
    EXPECT_FALSE(platform.canWriteImageFileType("GIF"));
    EXPECT_TRUE(platform.canReadImageFileType("GIF"));
}

TEST_F(ImageFileManager, SavesGoToTheFirstFittingFormat)
{
    HeadlessEngine engine;
    struct Case {
        const char* name;
        const char* type;
        bool exportJob;
        int start, end;
        const char* own;      // the document's format, or null
        const char* expected; // the format that saves, or null for none
        bool result;
    };
    // The document's own format is asked first, then the table in order. A TIFF save goes to tiff,
    // the first row that writes .tif, but to psd when the document is a PSD, since that row writes
    // .tif too. QVM from a tiff document moves on to qvm. In an export the own format wins even
    // for an extension it does not list, as the last row shows.
    const Case cases[] = {
        {"GIF refused", "GIF", false, 0, 0, nullptr, nullptr, false},
        {"IKZ refused", "IKZ", false, 0, 0, nullptr, nullptr, false},
        {"TIFF document", "TIFF", false, 0, 0, nullptr, "tiff", true},
        {"empty type is TIFF", "", false, 0, 0, nullptr, "tiff", true},
        {"TIFF by the PSD document", "TIFF", false, 0, 0, "psd", "psd", true},
        {"QVM", "QVM", false, 0, 0, "tiff", "qvm", true},
        {"one frame to .TIF", "TIF", true, 3, 3, nullptr, "tiff", true},
        {"one frame to .psd", "PSD", true, 3, 3, nullptr, "psd", true},
        {"one frame to .png", "PNG", true, 3, 3, nullptr, "sequence", true},
        {"frames to .png", "PNG", true, 0, 9, nullptr, "sequence", true},
        {"frames to .tif", "TIFF", true, 0, 9, nullptr, nullptr, false},
        {"export by the document's format", "PNG", true, 0, 9, "tiff", "tiff", true},
    };
    for (const Case& c : cases) {
        for (qo::Reference<StandIn>& s : m_standIns)
            s->saves = 0;
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_fileType = c.type;
        context.m_filename = qoOS::Filename(wide(m_folder.file(std::string("out-") + c.name)));
        context.m_export = c.exportJob;
        context.m_exportOptions.m_startFrame = c.start;
        context.m_exportOptions.m_endFrame = c.end;
        context.m_fileIO = c.own ? &row(c.own) : nullptr;
        qoUtil::AsyncTaskProgress progress;
        context.m_progress = &progress;
        EXPECT_EQ(m_manager->saveLayeredImageToFile(context), c.result) << c.name;
        // The total rules out a second save by another row, and the next check names the row that
        // did it. For refused types the total must stay 0.
        EXPECT_EQ(totalSaves(), c.expected ? 1 : 0) << c.name;
        if (c.expected) {
            EXPECT_EQ(row(c.expected).saves, 1) << c.name;
            EXPECT_EQ(context.m_fileIO, &row(c.expected)) << c.name;
        }
        // A save that found no format leaves the record as it was, NotFinished, instead of setting
        // an end state.
        EXPECT_EQ(progress.getStatus(), c.result ? qoUtil::AsyncTaskProgress::Succeeded
                                                 : qoUtil::AsyncTaskProgress::NotFinished)
            << c.name;
    }
}

TEST_F(ImageFileManager, AFittingFormatThatFailsEndsTheSave)
{
    row("tiff").saveResult = false;
    qoFileIOContext context;
    context.m_fileType = "TIFF";
    const std::string file = m_folder.file("failed.tif");
    context.m_filename = qoOS::Filename(wide(file));
    // The context has a flat picture ready, so falling back to a flat save would be possible and
    // would create the file. Its absence shows that the failed writer's answer was final.
    context.m_image = new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved);
    EXPECT_FALSE(m_manager->saveLayeredImageToFile(context));
    EXPECT_FALSE(std::filesystem::exists(file)) << "no flat save after a layered writer failed";
}

TEST_F(ImageFileManager, CancelledSavesKeepTheWriter_sResult)
{
    qoFileIOContext context;
    context.m_fileType = "TIFF";
    context.m_filename = qoOS::Filename(wide(m_folder.file("cancelled.tif")));
    qoUtil::AsyncTaskProgress progress;
    // Cancelled before the save starts, yet the writer is still called and its true is passed on.
    // The status must stay Cancelled and not be overwritten by Succeeded.
    progress.cancel();
    context.m_progress = &progress;
    EXPECT_TRUE(m_manager->saveLayeredImageToFile(context));
    // True alone does not mean a complete file: the record says cancelled.
    EXPECT_TRUE(progress.cancelled());
    EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Cancelled);
}

TEST_F(ImageFileManager, FlatSavesWriteTheContextImage)
{
    qoFileIOContext context;
    context.m_fileType = "PNG";
    const std::string file = m_folder.file("flat.png");
    context.m_filename = qoOS::Filename(wide(file));
    context.m_image = new ilVQMemoryImg(ilSize(6, 5, 1, 4), ilUChar, ilInterleaved);
    // Set beforehand to show that the save clears it. The tiff row does not write .png, so the
    // save passes it by and reaches the system codecs.
    context.m_fileIO = &row("tiff");
    ASSERT_TRUE(m_manager->saveLayeredImageToFile(context));
    EXPECT_EQ(context.m_fileIO, nullptr) << "a flat file is not the document's format";
    EXPECT_EQ(magick::identify(file, "%m %w %h"), "PNG 6 5");
}

TEST_F(ImageFileManager, SizeTestsOfUnreadableFilesFail)
{
    const std::string whole = makePNG("whole.png");
    const std::vector<unsigned char> bytes = readFileBytes(whole);
    const std::string cut = m_folder.file("cut.png");
    // 16 bytes hold the 8-byte PNG signature and the length and type of the first chunk. The width
    // would start with the next byte, so the file is recognisable but its size cannot be read.
    writeFileBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16));
    qoString::CString png("PNG");
    EXPECT_FALSE(m_manager->canReadImageFileSize(qoOS::Filename(wide(cut)), png, 30000, 1));
    EXPECT_TRUE(m_manager->canReadImageFileSize(qoOS::Filename(wide(whole)), png, 30000, 1));
    // The last two arguments are the largest and smallest side allowed. The picture is 37 x 23, so
    // a limit of 30 fails on the width, and a minimum of 24 on the next line fails on the height.
    EXPECT_FALSE(m_manager->canReadImageFileSize(qoOS::Filename(wide(whole)), png, 30, 1));
    EXPECT_FALSE(m_manager->canReadImageFileSize(qoOS::Filename(wide(whole)), png, 30000, 24));
}

TEST_F(ImageFileManager, FlatFilesOpenAsOneLayer)
{
    HeadlessEngine engine;
    // Two layers to begin with, so the final count of 1 shows that opening replaces the stack's
    // contents instead of adding to them.
    engine.addLayer("old 1");
    engine.addLayer("old 2");
    const std::string png = makePNG("photo.png");
    // A JPEG whose extension is in capitals, and a PNG without extension.
    const std::string jpeg = m_folder.file("X.JPG");
    ASSERT_TRUE(magick::convert({png, "JPG:" + jpeg}));
    const std::string bare = m_folder.file("bare");
    ASSERT_TRUE(magick::convert({png, "PNG24:" + bare}));
    const std::string gif = m_folder.file("still.gif");
    ASSERT_TRUE(magick::convert({png, gif}));
    struct Case {
        std::string file;
        const char* type;
        bool readOnly;
        int tiffTries;
    };
    const Case cases[] = {{jpeg, "JPEG", false, 0}, {bare, "PNG", false, 1}, {gif, "GIF", true, 0}};
    for (const Case& c : cases) {
        row("tiff").opens = 0;
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_filename = qoOS::Filename(wide(c.file));
        qoUtil::AsyncTaskProgress progress;
        context.m_progress = &progress;
        qo::Reference<ilVQMemoryImg> canvas = m_manager->openImageIntoLayerStack(context);
        ASSERT_TRUE(canvas) << c.file;
        // Packs both sides into one number, 37023, so a single check covers width and height.
        EXPECT_EQ(canvas->getWidth() * 1000 + canvas->getHeight(), 37 * 1000 + 23) << c.file;
        // The returned canvas has the picture's size but not its pixels, which go into the new
        // layer. The context's own image must be released by then as well.
        EXPECT_EQ(canvas->getData()[0], 0) << c.file << ": blank";
        EXPECT_EQ(std::string(context.m_fileType.asChar()), c.type) << c.file;
        EXPECT_EQ(context.m_readOnly, c.readOnly) << c.file;
        EXPECT_EQ(row("tiff").opens, c.tiffTries) << c.file << ": a bare name is first tried as TIFF";
        EXPECT_FALSE(context.m_image) << c.file;
        EXPECT_EQ(engine.layerStack()->GetLayerCount(true), 1) << c.file;
        EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Succeeded) << c.file;
    }
    qoFileIOContext current;
    current.m_layerStack = -2;
    current.m_filename = qoOS::Filename(wide(png));
    EXPECT_TRUE(m_manager->openImageIntoLayerStack(current)) << "-2 names the current stack";
}

TEST_F(ImageFileManager, LayeredOpensAndCancels)
{
    HeadlessEngine engine;
    row("tiff").openResult = true;
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    context.m_filename = qoOS::Filename(wide(m_folder.file("doc.tif")));
    qo::Reference<ilVQMemoryImg> canvas = m_manager->openImageIntoLayerStack(context);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getWidth() * 1000 + canvas->getHeight(), 12 * 1000 + 8);
    EXPECT_EQ(context.m_fileIO, &row("tiff"));
    EXPECT_TRUE(context.m_readOnly) << "a missing file is not writable";

    qoFileIOContext cancelled;
    cancelled.m_layerStack = engine.stack();
    cancelled.m_filename = qoOS::Filename(wide(makePNG("p.png")));
    qoUtil::AsyncTaskProgress progress;
    // Cancelled before the open starts. The PNG itself is readable, so the null canvas can only
    // come from the cancel.
    progress.cancel();
    cancelled.m_progress = &progress;
    EXPECT_FALSE(m_manager->openImageIntoLayerStack(cancelled));
    EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Cancelled);

    qoFileIOContext unreadable;
    unreadable.m_layerStack = engine.stack();
    // The name gives a type, but there is no file behind it and the flat reader fails too, so no
    // canvas is returned.
    unreadable.m_filename = qoOS::Filename(wide(m_folder.file("nothing.png")));
    EXPECT_FALSE(m_manager->openImageIntoLayerStack(unreadable));
}

// A layered TIFF that its format refused as damaged was read by the flat
// readers, which took its composite for the picture: its next save put one
// layer over the file's layers.  A refused file is read no other way; one
// the format only fails to read still is.
TEST_F(ImageFileManager, AFileItsLayeredFormatRefusesIsNotReadFlat)
{
    HeadlessEngine engine;
    engine.addLayer("mine");
    const std::string tiff = m_folder.file("layers.tif");
    // A real TIFF that the system codecs can read, so a null canvas in the refused pass is due to
    // the refusal and not to the file.
    ASSERT_TRUE(magick::convert({makePNG("composite.png"), "TIFF:" + tiff}));
    // The refused pass must come first: it expects the layer "mine" to be untouched, and the
    // second pass replaces that layer with the picture.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "not read");
        row("tiff").refuses = refused;
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_filename = qoOS::Filename(wide(tiff));
        const qo::Reference<ilVQMemoryImg> canvas = m_manager->openImageIntoLayerStack(context);
        EXPECT_EQ(canvas.get() != nullptr, !refused);
        ASSERT_EQ(engine.layerStack()->GetLayerCount(true), 1);
        // The count is 1 in both passes, so the name tells whether the old layer was kept or
        // replaced. Layer indices start at 1 here.
        EXPECT_EQ(std::string(engine.layerStack()->GetLayerFromIndex(1, true)->GetLayerName().asUTF8()) == "mine",
                  refused);
    }
}

TEST_F(ImageFileManager, MetadataAndLayerCounts)
{
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(wide(makePNG("meta.png")));
    qoFileMetadata metadata;
    ASSERT_TRUE(m_manager->getFileMetadata(context, metadata));
    EXPECT_EQ(metadata.m_width, 37);
    EXPECT_EQ(metadata.m_layerCount, 1);
    context.m_filename = qoOS::Filename(wide(m_folder.file("layers.psd")));
    unsigned int count = 0;
    ASSERT_TRUE(m_manager->getImageLayerCount(context, count));
    EXPECT_EQ(count, 7u) << "the layered format answers";
    context.m_filename = qoOS::Filename(wide(m_folder.file("notes.txt")));
    // Cleared so that the 7 below must come from this call.
    metadata.m_layerCount = 0;
    ASSERT_TRUE(m_manager->getFileMetadata(context, metadata)) << "a file of no type is asked of TIFF";
    EXPECT_EQ(metadata.m_layerCount, 7);
}

TEST_F(ImageFileManager, BrowsingListsReadableFilesInLogicalOrder)
{
    TestFolder folder;
    // One byte is no valid picture, so the listing must go by extension and not by content. The
    // text file and the bare name are left out, and so is the picture inside sub, as folders are
    // not searched.
    for (const char* name : {"a10.png", "a2.png", "b.txt", "c.jpg", "d"})
        writeFileBytes(folder.file(name), {1});
    std::filesystem::create_directory(folder.file("sub"));
    writeFileBytes(folder.file("sub/a1.png"), {1});
    const auto names = [](const std::list<qoOS::Filename>& list) {
        std::string text;
        for (const qoOS::Filename& f : list)
            text += qoOS::toUTF8(f.basename()) + " ";
        return text;
    };
    std::list<qoOS::Filename> list;
    ASSERT_TRUE(m_manager->getSortedImageFilesForDirectory(wide(folder.path()), list));
    // Digits compare as numbers, so a2 comes before a10; a plain comparison of characters would
    // put a10 first.
    EXPECT_EQ(names(list), "a2.png a10.png c.jpg ");
    // The named file itself is not part of the result. The same list is passed each time, so the
    // call must replace the old entries and not append to them.
    ASSERT_TRUE(m_manager->getNextImageFiles(qoOS::Filename(wide(folder.file("a2.png"))), list));
    EXPECT_EQ(names(list), "a10.png c.jpg ");
    // Nothing follows the last file, and that is a success with an empty list. The missing folder
    // at the end is a failure instead, so callers can tell the two apart.
    ASSERT_TRUE(m_manager->getNextImageFiles(qoOS::Filename(wide(folder.file("c.jpg"))), list));
    EXPECT_EQ(names(list), "");
    ASSERT_TRUE(m_manager->getPreviousImageFiles(qoOS::Filename(wide(folder.file("c.jpg"))), list));
    EXPECT_EQ(names(list), "a2.png a10.png ");
    EXPECT_FALSE(m_manager->getNextImageFiles(qoOS::Filename(wide(folder.file("gone/x.png"))), list));
}

} // namespace
