/*
 * Keeps process-wide state from leaking between tests and supplies small pictures to draw with and
 * read back. The fixture clears the registry of custom colours before and after a test, and
 * MarkerResources swaps itself in as resource manager until it is destroyed. Pictures are written
 * and read as whole 32-bit words, so a value given to solidPicture comes back unchanged from
 * pixelAt.
 */
#include "MarkerTestSupport.h"

#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "qoPersistentDataMap.h"
#include "qoTavixPreset.h"

void MarkerFolderTest::SetUp()
{
    // mkdtemp writes the folder's real name over the six X's, so this has to be a writable array.
    char pattern[] = "/tmp/marker-colours-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    clearMarkerRegistry();
}

void MarkerFolderTest::TearDown()
{
    clearMarkerRegistry();
    // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

qoOS::Filename MarkerFolderTest::folder() const
{
    return qoOS::Filename(qoString::IString(m_folder.c_str(), qoString::UTF8));
}

void clearMarkerRegistry()
{
    // The map holds plain pointers, so the objects are deleted first and the dangling entries
    // dropped straight after.
    qoPersistentDataMap& map = *qoTavixPreset::sTavixPresetMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        delete entry.value();
    map.clear();
}

// Managers that overlap must be destroyed in reverse order, or an older one is put back too early.
MarkerResources::MarkerResources() : m_previous(qoResourceManager::install(this))
{
    for (const char* table : {"TavixColors.xml", "TavixColorGroups_Zarin.xml"})
        m_texts[table] = readFile(std::string(MARKER_TABLES) + "/" + table);
}

MarkerResources::~MarkerResources()
{
    qoResourceManager::install(m_previous);
}

qo::Reference<ilVQMemoryImg> MarkerResources::loadImage(const qoString::IString& name, bool)
{
    // Noted before the lookup, so names without a picture are listed too, and repeated requests
    // appear repeatedly.
    m_asked.push_back(name.asUTF8());
    auto found = m_images.find(name.asUTF8());
    return found == m_images.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}

qo::Reference<ilVQMemoryImg> solidPicture(int width, int height, uint32_t pixel)
{
    qo::Reference<ilVQMemoryImg> picture(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    for (int i = 0; i < width * height; ++i)
        std::memcpy(picture->getData() + i * 4, &pixel, 4);
    return picture;
}

uint32_t pixelAt(ilVQMemoryImg* picture, int x, int y)
{
    uint32_t v;
    // Four bytes a pixel, row by row: (3, 120) in a picture 146 wide starts at byte (120 * 146 +
    // 3) * 4 = 70092. The point must lie inside the picture.
    std::memcpy(&v, picture->getData() + (static_cast<size_t>(y) * picture->getSize().x + x) * 4, 4);
    return v;
}

qoString::IString MarkerResources::loadText(const qoString::IString& name)
{
    auto found = m_texts.find(name.asUTF8());
    return found == m_texts.end() ? qoString::IString()
                                  : qoString::IString(found->second.c_str(), qoString::UTF8);
}

void RecordingTips::addToolTip(int x, int y, int w, int h, const qoString::IString& text)
{
    tips.push_back({x, y, w, h, text.asUTF8()});
}

qoString::IString NumberedTablet::presetDisplayName(int id) const
{
    qoString::IString text;
    text.format(L"cell %d", id);
    return text;
}

void NumberedTablet::addCell(unsigned int id, ilVQMemoryImg* picture)
{
    int x, y;
    // The number of cells so far is the index of the new one, so cells fill the tablet in the
    // order they are added.
    getBrushPosition(m_x, m_y, cells()->total(), x, y);
    auto cell = std::make_unique<TpBrushIconOverlay>(id, x, y, picture, picture, picture, picture, 1);
    cell->SetOwner__(this);
    cells()->addBrush(cell);
}
