// User-interface images kept at the canvas view's display scale.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TpHeadlessRazereVivaController.h"
#include "TpUIResourceManager.h"
#include "qoResourceManager.h"

namespace {

// Serves "dot.png" and logs each load with the mode it was asked in.
class CountingResources : public qoResourceManager
{
public:
    // Logs before deciding the result, so failed loads are counted too. The mode is read during
    // the call, which shows what the manager had set at that moment.
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool) override
    {
        m_loads.push_back(std::string(name.asUTF8()) + (mode() == kHighResolution ? " @2x" : ""));
        if (name != qoString::IString(L"dot.png"))
            return nullptr;
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    }
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }
    std::vector<std::string> m_loads;
};

TEST(UIResourceTest, ImagesAreLoadedOncePerScaleInTheirVariant)
{
    CountingResources resources;
    // The stub is a local object, so the manager installed before it must be put back at the end
    // of the test.
    qoResourceManager* previous = qoResourceManager::install(&resources);
    // Starting in normal mode means that "@2x" in the log can only come from a switch made for the
    // load.
    resources.setHDMode(kNormalResolution);
    {
        // The inner block ends the controller's life before the last check, which expects the
        // manager to be gone with it.
        TpHeadlessRazereVivaController controller(100, 100, 2);
        TpUIResourceManager* manager = TpUIResourceManager::instanceForRazereViva();
        ASSERT_NE(nullptr, manager);
        EXPECT_TRUE(manager->getImage(L"dot.png"));
        EXPECT_TRUE(manager->getImage(L"dot.png"));
        EXPECT_FALSE(manager->getImage(L"missing.png"));
        EXPECT_FALSE(manager->getImage(L"missing.png"));
        EXPECT_EQ((std::vector<std::string>{"dot.png @2x", "missing.png @2x", "missing.png @2x"}), resources.m_loads)
            << "kept once loaded; a missing image is asked for again";
        EXPECT_EQ(kNormalResolution, resources.mode()) << "the mode is put back";

        // A change under 0.1 keeps the images; a larger one drops them.
        controller.setViewScale(1.95f);
        // The signal is sent by hand after each scale change. From 2 to 1.95 is a change of 0.05,
        // which keeps the image; going on to 1.0 drops it.
        controller.resolutionChanged.send();
        // One, not two: the missing image left no entry.
        EXPECT_EQ(1, manager->cachedCount());
        controller.setViewScale(1.0f);
        controller.resolutionChanged.send();
        EXPECT_EQ(0, manager->cachedCount());
        resources.m_loads.clear();
        manager->getImage(L"dot.png");
        // At scale 1 the image is loaded anew, this time in the normal variant.
        EXPECT_EQ((std::vector<std::string>{"dot.png"}), resources.m_loads);
    }
    EXPECT_EQ(nullptr, TpUIResourceManager::instanceForRazereViva()) << "no controller, no manager";
    qoResourceManager::install(previous);
}

} // namespace
