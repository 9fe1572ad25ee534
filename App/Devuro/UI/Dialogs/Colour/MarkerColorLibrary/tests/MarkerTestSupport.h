#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColourPresetTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"
#include "TpBrushTablet.h"
#include "TpColorlessBrush.h"
#include "TpTavixLibraryController.h"
#include "TpToolTipController.h"
#include "qoFilename.h"
#include "qoResourceManager.h"

// A fresh folder for each test and an empty registry of custom marker
// colours, both cleared afterwards.
class MarkerFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    qoOS::Filename folder() const;

    std::string m_folder;
};

// A picture of four channels, every pixel the same memory word.
qo::Reference<ilVQMemoryImg> solidPicture(int width, int height, uint32_t pixel);
uint32_t pixelAt(ilVQMemoryImg* picture, int x, int y);

// Deletes every registered custom marker colour.
void clearMarkerRegistry();

// The resource manager of these tests: texts from the shipped tables (or
// the ones a test gives), the images a test gives, every image name asked
// for in order, localised texts their keys.  It stands
// in for the process-wide manager from construction to destruction.
class MarkerResources : public qoResourceManager
{
public:
    MarkerResources();
    ~MarkerResources() override;

    void setText(const std::string& name, const std::string& text) { m_texts[name] = text; }
    void setImage(const std::string& name, qo::Reference<ilVQMemoryImg> image) { m_images[name] = image; }
    const std::vector<std::string>& imagesAsked() const { return m_asked; }

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override;
    qoString::IString loadText(const qoString::IString& name) override;
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString&) override { return key; }
    qoString::IString localizedStringFromTable(const qoString::IString& key,
                                               const qoString::IString&) override { return key; }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString&,
                                                               const qoString::IString&) override { return key; }

private:
    qoResourceManager* m_previous;
    std::map<std::string, std::string> m_texts;
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_images;
    std::vector<std::string> m_asked;
};

// Tooltips as a view keeps them.
struct Tip { int x, y, w, h; std::string text; };

class RecordingTips : public TpToolTipController
{
public:
    void addToolTip(int x, int y, int w, int h, const qoString::IString& text) override;
    void removeAllToolTips() override { tips.clear(); }
    std::vector<Tip> tips;
};

// A tablet whose cells' tooltips are their ids, filled one cell at a time.
class NumberedTablet : public TpBrushTablet
{
public:
    using TpBrushTablet::TpBrushTablet;
    qoString::IString presetDisplayName(int id) const override;
    // The same picture for every state.
    void addCell(unsigned int id, ilVQMemoryImg* picture);
};

// The library controller with a window that counts its redraws and keeps
// the tooltips it is given.
class FakeLibrary : public TpTavixLibraryController
{
public:
    using TpTavixLibraryController::TpTavixLibraryController;
    bool isVisible() override { return false; }
    void notifyNeedsResize() override {}
    void getLeftTopCorner(int& x, int& y) override { x = y = 0; }
    void notifyColorChanged(bool rebuild) override { (rebuild ? rebuilds : redraws)++; }
    void addToolTip(int x, int y, int w, int h, const qoString::IString& text) override
    {
        tips.addToolTip(x, y, w, h, text);
    }
    void removeAllToolTips() override { tips.removeAllToolTips(); }
    using TpTavixLibraryController::notifyColorChanged;
    int rebuilds = 0, redraws = 0;
    RecordingTips tips;
};

// A marker brush that can blend colourless and keeps the modes it is given.
class MarkerBrush : public TpColorlessBrush
{
public:
    bool isColorlessBlenderEnabled() const override { return true; }
    void updateColorlessBlenderMode(bool colorless) override { modes.push_back(colorless); }
    std::vector<bool> modes;
};
