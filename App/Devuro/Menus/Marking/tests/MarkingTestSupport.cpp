/*
 * Gives the marking menu tests a resource manager that answers from maps the test fills, and a
 * reset for the static state they share. Names and translation keys are compared as UTF-8 strings.
 */
#include "MarkingTestSupport.h"

#include "TpMMControls.h"

#include "TpBrushManager.h"
#include "TpBrushPresetIconManager.h"
#include "TpHotkeyHandler.h"

#include <cstring>

// install hands back the manager it replaces, which the destructor puts back. Nested instances
// therefore have to be destroyed in reverse order.
MarkingResources::MarkingResources() : m_previous(qoResourceManager::install(this))
{
}

MarkingResources::~MarkingResources()
{
    qoResourceManager::install(m_previous);
}

qo::Reference<ilVQMemoryImg> MarkingResources::solid(int w, int h, const uint8_t (&rgba)[4])
{
    // Four interleaved bytes a pixel, so pixel i starts at byte 4 * i.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    uint8_t* pixels = static_cast<uint8_t*>(image->getData());
    for (int i = 0; i < w * h; ++i)
        std::memcpy(pixels + 4 * i, rgba, 4);
    return image;
}

qo::Reference<ilVQMemoryImg> MarkingResources::halfClear(int w, int h, const uint8_t (&rgba)[4])
{
    qo::Reference<ilVQMemoryImg> image = solid(w, h, rgba);
    uint8_t* pixels = static_cast<uint8_t*>(image->getData());
    // w / 2 rounds down: at a width of 5, two columns are cleared and three keep the colour.
    for (int y = 0; y < h; ++y)
        std::memset(pixels + 4 * (y * w), 0, size_t(4 * (w / 2)));
    return image;
}

qo::Reference<ilVQMemoryImg> MarkingResources::loadImage(const qoString::IString& name, bool exactName)
{
    qoString::IString file(name);
    // Without exactName the name for the current mode is tried first and the plain name second.
    // With it there is one lookup, and a miss gives a null reference.
    if (!exactName)
        updateImageName(mode(), file);
    auto found = m_images.find(utf8(file));
    if (found == m_images.end() && !exactName)
        found = m_images.find(utf8(name));
    return found == m_images.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}

qoString::IString MarkingResources::localizedString(const qoString::IString& key)
{
    const auto found = m_translations.find(utf8(key));
    // A text without translation comes back as its own key, so tests need to list only the strings
    // they care about.
    return found == m_translations.end() ? key : qoString::IString(found->second.c_str(), qoString::UTF8);
}

qoString::IString MarkingResources::localizedStringWithDefaultValue(const qoString::IString& key,
                                                                    const qoString::IString&)
{
    return localizedString(key);
}

qoString::IString MarkingResources::localizedStringFromTable(const qoString::IString& key, const qoString::IString&)
{
    return localizedString(key);
}

qoString::IString MarkingResources::localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                                             const qoString::IString&,
                                                                             const qoString::IString&)
{
    return localizedString(key);
}

void resetMarkingState()
{
    // Dropping the table makes the next test read brushes and hot keys afresh; rows left standing
    // would still carry the previous test's presets.
    TpMMControls::removeAll();
    TpBrushManager::theOne().resetForTests();
    TpBrushPresetIconManager::makeMeTheOne()->resetForTests();
    TpHotkeyHandler::makeMeTheOne()->resetHotkeysToDefault();
}

std::string utf8(const qoString::IString& text)
{
    return qoString::IString(text).asUTF8();
}
