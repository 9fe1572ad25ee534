/*
 * Checks the lazily opened movie writer against the real library and against two that cannot
 * serve. Both tests work through the process-wide module state, so each installs the path it needs
 * first. The first test also needs a process in which the codec library is not yet mapped, so it
 * has to run before anything that opens the real library.
 */
#include "qoVideoExporterModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "AnimationProbe.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"
#include "qoVideoExporter.h"

namespace {

bool mapped(const char* library)
{
    // Linux lists the files mapped into the process here, which shows a loaded library without
    // asking the module.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(VideoExporterModule, TheLibraryOpensOnTheFirstExportAndWritesTheMovie)
{
    qoVideoExporterModule::install(DEVURO_VIDEO_EXPORT_LIBRARY);
    EXPECT_FALSE(qoVideoExporterModule::isLoaded());
    EXPECT_FALSE(mapped("libavcodec"));

    qoVideoExporter* writer = qoVideoExporter::getVideoExportHandler();
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(qoVideoExporterModule::isLoaded());
    EXPECT_TRUE(mapped("libavcodec"));
    // Asking again must give the same writer, not a second one.
    EXPECT_EQ(qoVideoExporter::getVideoExportHandler(), writer);

    TestFolder folder;
    const std::string file = folder.file("two.mp4");
    qoString::IString path = qoOS::fromUTF8(file.c_str());
    qo::Reference<ilVQMemoryImg> picture(new ilVQMemoryImg(ilSize(32, 24, 1, 4), ilUChar, ilInterleaved));
    std::memset(picture->getData(), 200, 32 * 24 * 4);
    ASSERT_TRUE(writer->initExporter(path, ilSize(32, 24, 1, 4), 12, 2));
    ASSERT_TRUE(writer->startSession());
    ASSERT_TRUE(writer->appendNextImageFrame(picture.get()));
    // One picture plus one held frame time must read back as two frames.
    ASSERT_TRUE(writer->appendNextFrameAsPreFrame());
    ASSERT_TRUE(writer->finishSession()) << writer->lastError().message();
    std::map<std::string, std::string> info = animationProbe::probe(file);
    EXPECT_EQ(info["codec_name"], "h264");
    EXPECT_EQ(info["nb_read_frames"], "2");
}

TEST(VideoExporterModule, ALibraryThatCannotServeGivesNoWriterAndIsReportedOnce)
{
    // The first cannot be opened at all; the second opens but lacks the entry, so the symbol
    // lookup fails instead.
    const char* const libraries[] = {"/nonexistent/libDevuroVideoExport.so", "libz.so.1"};
    for (const char* library : libraries) {
        SCOPED_TRACE(library);
        qoVideoExporterModule::install(library);
        testing::internal::CaptureStderr();
        EXPECT_EQ(qoVideoExporter::getVideoExportHandler(), nullptr);
        // The second request must fail silently, which the search for a repeated report below
        // verifies.
        EXPECT_EQ(qoVideoExporter::getVideoExportHandler(), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string report = "the movie writer could not be loaded";
        const size_t first = said.find(report);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(report, first + 1), std::string::npos) << said;
        EXPECT_FALSE(qoVideoExporterModule::isLoaded());
    }
    // Installed again, the real library serves.
    qoVideoExporterModule::install(DEVURO_VIDEO_EXPORT_LIBRARY);
    EXPECT_NE(qoVideoExporter::getVideoExportHandler(), nullptr);
}

} // namespace
