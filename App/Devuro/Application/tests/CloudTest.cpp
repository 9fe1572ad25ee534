// Cloud documents and the sandbox: every "not supported" answer, and the naming
// rules of the derived images on a configured container folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "ShellTestSupport.h"
#include "TpCloudQueryHandlers.h"
#include "TpCloudServiceManager.h"
#include "TpCocoaCloudService.h"
#include "TpSandboxService.h"

namespace {

// Checks that the cloud and sandbox services answer no to every question, and that paths inside a
// configured container folder turn into the right flattened, thumbnail and preview names. The
// container folder is static state of TpCocoaCloudService, so a test that sets it would leak it
// into the next one; TearDown therefore hands back a default string before the base class cleans
// up. NothingIsSupported relies on this, since it expects to run with no container set.
class ShellCloud : public ShellFolders
{
protected:
    void TearDown() override
    {
        TpCocoaCloudService::setContainerFolder(qoString::IString());
        ShellFolders::TearDown();
    }
    std::string container() const { return path("container"); }
};

TEST_F(ShellCloud, NothingIsSupported)
{
    TpCocoaCloudService cloud;
    EXPECT_FALSE(cloud.isCloudServiceSupported());
    EXPECT_FALSE(cloud.isCloudServiceAvailable());
    EXPECT_FALSE(cloud.isCloudFile(wide("container/Documents/a.tif")));
    EXPECT_FALSE(cloud.fileExistsInCloud(L"a.tif")) << "no container";
    EXPECT_TRUE(TpCocoaCloudService::getFlattenedFileName(wide("container/Documents/a.tif")).isEmpty());
    EXPECT_EQ(TpCloudServiceManager::theOne().getBrvkCloudService(), nullptr);
    EXPECT_TRUE(TpCloudServiceManager::theOne().getSupportedCloudServices().empty());

    TpSandboxService* sandbox = TpSandboxService::makeMeTheOne();
    // makeMeTheOne() both returns the service and publishes it in the static pointer, so a second
    // call must find the first object and not build another.
    EXPECT_EQ(sandbox, TpSandboxService::_theOne);
    EXPECT_EQ(sandbox, TpSandboxService::makeMeTheOne()) << "made once";
    EXPECT_FALSE(sandbox->isSandboxServiceSupported());
    EXPECT_FALSE(sandbox->isSandboxServiceAvailable());

    // Handlers never start a query: their observers hear nothing.
    struct Observer : ICloudQueryObserver {
        void queryFinished(const std::vector<FileInfo>&) override { ++told; }
        int told = 0;
    } observer;
    // The handler gets a plain pointer to the observer. The observer is declared first and so
    // outlives the handler.
    TpCloudQueryHandler handler(&observer);
    handler.startQuery();
    handler.stopQuery();
    EXPECT_EQ(observer.told, 0);
}

TEST_F(ShellCloud, SandboxCachesFolderKeepsTheLastName)
{
    std::filesystem::create_directories(path("cache"));
    TpSandboxService* sandbox = TpSandboxService::makeMeTheOne();
    EXPECT_EQ(toStd(sandbox->getSandboxCachesDirectory()), path("cache"));
    // The folder part is dropped, so /some/where/Picture.tif and a bare Picture.tif both become
    // cache/Picture.tif. Two documents with the same last name share one cache name.
    EXPECT_EQ(toStd(sandbox->convertFileNameInSandBoxCachesDir(L"/some/where/Picture.tif")),
              path("cache/Picture.tif"));
    EXPECT_EQ(toStd(sandbox->convertFileNameInSandBoxCachesDir(L"Picture.tif")), path("cache/Picture.tif"));
}

TEST_F(ShellCloud, NamesOfDerivedImages)
{
    TpCocoaCloudService::setContainerFolder(toIString(container()));
    const std::string c = container();
    // Worked example: in container/Documents/a/b.tif the container and its first sub-folder fall
    // away, a/b.tif flattens to a_b.tif, and the extension moves to the front, giving
    // TNtif_a_b.png. The last row guards against comparing the container as a bare text prefix.
    const struct { const char* name; std::string document; std::string flat, thumbnail, retina, preview; } cases[] = {
        {"in a sub-folder", c + "/Documents/a/b.tif", "a_b.tif", c + "/Thumbnails/TNtif_a_b.png",
         c + "/Thumbnails/TN@2xtif_a_b.png", c + "/Previews/PRtif_a_b.png"},
        {"directly in Documents", c + "/Documents/b.psd", "b.psd", c + "/Thumbnails/TNpsd_b.png",
         c + "/Thumbnails/TN@2xpsd_b.png", c + "/Previews/PRpsd_b.png"},
        {"the container itself", c, "", "", "", ""},
        {"the first sub-folder itself", c + "/Documents", "", "", "", ""},
        {"outside the container", path("elsewhere/Documents/b.tif"), "", "", "", ""},
        {"a folder beginning like it", c + "x/Documents/b.tif", "", "", "", ""},
    };
    for (const auto& k : cases) {
        const qoString::IString document = toIString(k.document);
        EXPECT_EQ(toStd(TpCocoaCloudService::getFlattenedFileName(document)), k.flat) << k.name;
        EXPECT_EQ(toStd(TpCocoaCloudService::getThumbnailsURLfromDocumentsURL(document, false)), k.thumbnail)
            << k.name;
        EXPECT_EQ(toStd(TpCocoaCloudService::getThumbnailsURLfromDocumentsURL(document, true)), k.retina) << k.name;
        EXPECT_EQ(toStd(TpCocoaCloudService::getPreviewsURLfromDocumentsURL(document)), k.preview) << k.name;
        EXPECT_EQ(toStd(TpCocoaCloudService::getAccessaryImageURL(document, false, true)), k.preview)
            << k.name << ": no high-resolution preview";
    }
    // The rows above only asked for names, so asking is what creates these two folders.
    EXPECT_TRUE(exists("container/Thumbnails")) << "the folders are made";
    EXPECT_TRUE(exists("container/Previews"));

    TpCocoaCloudService cloud;
    // A bare name is looked up in the container's Documents folder, which the test makes itself.
    std::filesystem::create_directories(c + "/Documents");
    writeFile("container/Documents/here.tif", "x");
    EXPECT_TRUE(cloud.fileExistsInCloud(L"here.tif"));
    EXPECT_FALSE(cloud.fileExistsInCloud(L"gone.tif"));
}

} // namespace
