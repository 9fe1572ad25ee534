#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

#include <map>
#include <string>

// Pictures and translations the tests choose, in place of the application's
// resources while it lives.  A missing "@2x" picture is looked up under the
// plain name, as the platform's manager does.
class MarkingResources : public qoResourceManager
{
public:
    MarkingResources();
    ~MarkingResources() override;

    // A picture of w by h pixels whose left half is clear and right half the
    // colour, premultiplied RGBA with row 0 at the bottom.
    static qo::Reference<ilVQMemoryImg> halfClear(int w, int h, const uint8_t (&rgba)[4]);
    static qo::Reference<ilVQMemoryImg> solid(int w, int h, const uint8_t (&rgba)[4]);
    void add(const std::string& file, qo::Reference<ilVQMemoryImg> image) { m_images[file] = image; }

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override;
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    qoString::IString localizedString(const qoString::IString& key) override;
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString&) override;
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override;
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString&,
                                                               const qoString::IString&) override;

    std::map<std::string, std::string> m_translations;

private:
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_images;
    qoResourceManager* m_previous;
};

// Puts the command table, the brush stand-ins and the hot keys back as a
// program starts.
void resetMarkingState();

std::string utf8(const qoString::IString& text);
