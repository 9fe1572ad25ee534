/*
 * Feeds damaged and unusual packages to qoIKAnimFileIO and checks that each either opens within
 * the engine's limits or is refused with nothing left on disk. The fixture first saves a real
 * flipbook and keeps its bytes, its manifest and one frame TIFF as raw material. Mutated inputs
 * pass through readBack, which writes them over the package, asks for metadata and then opens it.
 * Manifests written by hand have a known answer each, so a table holds what they should give.
 */
#include "qoIKAnimFileIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AnimPackageSupport.h"
#include "FuzzDriver.h"
#include "qoFileMetadata.h"

using namespace animpkg;

namespace {

class AnimPackageFuzz : public AnimPackageTest
{
protected:
    void SetUp() override
    {
        // The base sets m_package and m_work, which save() needs, so it runs first.
        AnimPackageTest::SetUp();
        makeFlipbook({1, 3});
        ASSERT_TRUE(save());
        m_ownPackage = readFileBytes(m_package);
        ASSERT_EQ(runProgram({"unzip", "-p", m_package, "manifest.xml"}, &m_ownManifest), 0);
        m_frameFile = tiffOf(2, 4);
    }

    // The package's metadata and open: either answers, nothing of the job
    // stays behind, and a flipbook that opened is one the engine allows.
    void readBack(const Bytes& package)
    {
        ASSERT_TRUE(writeFileBytes(m_package, package));
        qoFileMetadata summary;
        // Metadata may succeed where the open fails, as when only a frame is damaged, but not the
        // other way round.
        const bool described = metadata(summary);
        int stack = -1;
        {
            // The scope destroys the flipbook before the stack it was opened on is deleted and
            // before the folders are searched.
            AnimFrames opened;
            if (open(opened, stack)) {
                ASSERT_TRUE(described);
                ASSERT_GE(opened.getFrameCount(), 1u);
                ASSERT_LE(opened.getFrameCount(), AnimFrames::getFrameMaxCount());
                for (int k = 0; k < opened.getKeyFrameCount(); ++k)
                    ASSERT_LE(opened.getKeyFrameAt(k)->getFrameIndex(), opened.getFrameCount());
            } else {
                ASSERT_EQ(opened.getKeyFrameCount(), 0);
            }
        }
        // open() adds the stack whether or not it succeeds, so it is removed on both paths;
        // otherwise each input would leave one in the engine.
        PaintCore.DeleteLayerStack(stack);
        ASSERT_TRUE(folderTree(m_work).empty());
        expectNoLeftovers("fuzz input");
    }

    Bytes packageOf(const std::string& manifest) const
    {
        // storedZip computes the CRC of whatever manifest it gets, so a mutated one is still a
        // sound entry and a refusal comes from its text.
        return storedZip({{"manifest.xml", bytesOf(manifest)},
                          {"background.tiff", m_frameFile},
                          {"frame001.tiff", m_frameFile},
                          {"frame002.tiff", m_frameFile}});
    }

    Bytes m_ownPackage;
    std::string m_ownManifest;
    Bytes m_frameFile;
};

const char* const kSummary = "<summary width='16' height='12' frameNumber='3'/>";
const char* const kRest = "<background file='background.tiff'/><frames><frame index='1' file='frame001.tiff'/></frames>";

} // namespace

// Manifests that try the parser: none loads anything from outside, expands
// an entity or takes long.
TEST_F(AnimPackageFuzz, HostileManifestsAreReadAsTheyStand)
{
    const std::string outside = m_own.file("outside.xml");
    const std::string dtd = m_own.file("defaults.dtd");
    // Both outside files hold just what their manifests lack. Were either one loaded, the summary
    // would be complete, the package could open and the case would fail.
    ASSERT_TRUE(writeFileBytes(outside, bytesOf(kSummary)));
    ASSERT_TRUE(writeFileBytes(
        dtd, bytesOf("<!ATTLIST summary width CDATA '16' height CDATA '12' frameNumber CDATA '3'>")));
    std::string bomb = "<!DOCTYPE content [<!ENTITY a0 '16'>";
    // a0 is 2 characters and each further entity is ten of the one before, so a9 would expand to 2
    // * 10^9 characters.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "'>";
    }
    bomb += "]><content version='2.0'><summary width='&a9;' height='12' frameNumber='3'/>" + std::string(kRest) +
            "</content>";
    std::string deep = "<content version='2.0'>" + std::string(kSummary) + kRest;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // These 5242880 digits are accepted in an attribute that is passed over, but refused as a
    // width or a file name.
    const std::string wide(5 << 20, '7');

    struct Case { const char* name; std::string manifest; bool opens; };
    const Case cases[] = {
        {"an internal entity bomb", bomb, false},
        {"an external entity", "<!DOCTYPE content [<!ENTITY s SYSTEM 'file://" + outside +
                                   "'>]><content version='2.0'>&s;" + kRest + "</content>",
         false},
        {"defaults from an external DTD",
         "<!DOCTYPE content SYSTEM 'file://" + dtd + "'><content version='2.0'><summary/>" + kRest + "</content>",
         false},
        {"nesting far below the summary", deep, false},
        {"a huge unknown attribute",
         "<content version='2.0'><summary width='16' height='12' frameNumber='3' note='" + wide + "'/>" + kRest +
             "</content>",
         true},
        {"a huge width", "<content version='2.0'><summary width='" + wide + "' height='12' frameNumber='3'/>" +
                             kRest + "</content>",
         false},
        {"a huge file name",
         "<content version='2.0'>" + std::string(kSummary) + "<background file='background.tiff'/><frames>" +
             "<frame index='1' file='" + wide + "'/></frames></content>",
         false},
        {"a NUL in a name", std::string("<content version='2.0'>") + kSummary +
                                "<background file='background.tiff&#0;'/></content>",
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFileBytes(m_package, packageOf(c.manifest))) << c.name;
        const auto start = std::chrono::steady_clock::now();
        AnimFrames opened;
        int stack = -1;
        EXPECT_EQ(open(opened, stack), c.opens) << c.name;
        qoFileMetadata summary;
        EXPECT_EQ(metadata(summary), c.opens) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        expectNoLeftovers(c.name);
    }
}

// Our own package mutated as a whole: the archive's directory, the entries
// and the frames inside them.
TEST_F(AnimPackageFuzz, ArchiveMutationsFailCleanly)
{
    // For a package of 800 bytes the step is 101 and the cuts run 0, 101 and so on to 707: eight
    // truncated files, the first one empty. The + 1 keeps the step above zero.
    for (size_t cut = 0; cut < m_ownPackage.size(); cut += m_ownPackage.size() / 8 + 1)
        readBack(Bytes(m_ownPackage.begin(), m_ownPackage.begin() + long(cut)));
    FuzzOptions options;
    options.seed = 20261219;
    options.seconds = fuzzSeconds(3);
    // The suffix extends the folder's own path, so this file lies beside the folder and
    // expectNoLeftovers does not count it.
    options.hangFile = m_folder.path() + ".hang";
    // Entries of an MS-DOS host, one named with a byte unzip converts.
    const Bytes dosName = storedZip({{"manifest.xml", bytesOf(m_ownManifest)}, {"frame\x81.tiff", m_frameFile}});
    EXPECT_GT(runFuzz({m_ownPackage, dosName}, [this](const FuzzBytes& b) { readBack(b); }, options), 2);
}

// Our own manifest mutated inside an archive that is sound.
TEST_F(AnimPackageFuzz, ManifestMutationsFailCleanly)
{
    // The seeds cover the second version, the first version, and a file name that comes from an
    // internal entity.
    const std::vector<FuzzBytes> seeds{
        bytesOf(m_ownManifest),
        bytesOf("<content version='1.0'>" + std::string(kSummary) + kRest + "</content>"),
        bytesOf("<!DOCTYPE content [<!ENTITY e 'frame001.tiff'>]><content version='2.0'>" + std::string(kSummary) +
                "<background file='background.tiff'/><frames><frame index='1' file='&e;'/></frames></content>"),
    };
    FuzzOptions options;
    options.seed = 7;
    options.seconds = fuzzSeconds(3);
    options.hangFile = m_folder.path() + ".hang";
    EXPECT_GT(runFuzz(seeds, [this](const FuzzBytes& b) { readBack(packageOf(std::string(b.begin(), b.end()))); },
                      options),
              int(seeds.size()));
}
