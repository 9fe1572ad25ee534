// The whole library picture with the drawn artwork at scale 1 and 2, its
// text areas masked (fonts differ between machines), against the stored
// pictures made by this test and looked at once.  A picture that differs is
// kept beside the test binary.  Beside it, the drawn number labels of every
// marker colour of the tables.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpTavixLibraryImage.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoMacResourceManager.h"

namespace {

QImage picture(TpTavixLibraryImage& image, int scale)
{
    qo::Reference<ilVQMemoryImg> bitmap(
        new ilVQMemoryImg(ilSize(image.imageWidth(), image.visibleImageHeight(), 1, 4), ilUChar, ilInterleaved));
    image.SetImage(bitmap.get());
    image.ForceUpdate(scale);
    const ilSize size = bitmap->getSize();
    QImage shown = QImage(bitmap->getData(), size.x, size.y, size.x * 4, QImage::Format_RGBA8888_Premultiplied)
                       .mirrored(false, true)
                       .convertToFormat(QImage::Format_ARGB32);
    // Text areas, in library units with y up: the colourless caption, the
    // tab labels, the current-colour panel and the custom set's name.
    const int h = image.contentHeight(), standardTop = h - 30, panelTop = standardTop - 422;
    const struct { int x, y, w, hh; } texts[] = {
        {40, standardTop - 57, 106, 40}, {0, standardTop - 79, 146, 22}, {0, panelTop - 80, 146, 80},
        {0, panelTop - 97, 120, 17}};
    QPainter painter(&shown);
    for (const auto& t : texts)
        painter.fillRect(t.x * scale, (h - (t.y + t.hh)) * scale, t.w * scale, t.hh * scale, QColor(255, 0, 255));
    return shown;
}

class LibraryPicture : public MarkerFolderTest
{
};

} // namespace

TEST_F(LibraryPicture, TheWholeLibraryAtScaleOneAndTwoIsTheStoredPicture)
{
    qoMacResourceManager resources;
    resources.setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
    qoResourceManager* previous = qoResourceManager::install(&resources);
    TpTavixPresets presets;
    FakeLibrary library(presets);
    presets.PushCustomPreset(20003);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        TpTavixLibraryImage image(library, scale);
        image.InitTavixLibrary();
        image.refresh();
        const QImage shown = picture(image, scale);
        const std::string name = "library-" + std::to_string(scale) + "x.png";
        const QImage stored(QString::fromStdString(std::string(MARKER_TEST_DATA) + "/" + name));
        if (shown != stored) {
            shown.save(QString::fromStdString(std::string(MARKER_KEPT) + "/" + name));
            ADD_FAILURE() << name << " differs from the stored picture; kept beside the test";
        }
    }
    qoResourceManager::install(previous);
}

TEST_F(LibraryPicture, EveryMarkerNumberOfTheTablesHasItsDrawnLabels)
{
    qoMacResourceManager resources;
    resources.setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
    qoResourceManager* previous = qoResourceManager::install(&resources);
    TpTavixPresets presets;
    int numbers = 0;
    for (unsigned int id = 20002; const TpTavixPreset* preset = presets.GetPreset(id, true); ++id, ++numbers) {
        const std::string number = preset->GetName().asUTF8();
        SCOPED_TRACE(number);
        const struct { const char* suffix; int points; } labels[] = {
            {".png", 32}, {"@2x.png", 64}, {"_large.png", 46}, {"_large@2x.png", 92}};
        for (const auto& label : labels) {
            const qoString::IString name(("tavix_color_" + number + label.suffix).c_str(), qoString::UTF8);
            const qo::Reference<ilVQMemoryImg> picture = resources.loadImage(name, true);
            ASSERT_TRUE(picture) << label.suffix;
            EXPECT_EQ(picture->getSize().x, label.points);
            EXPECT_EQ(picture->getSize().y, label.points);
        }
    }
    EXPECT_GT(numbers, 0);
    qoResourceManager::install(previous);
}
