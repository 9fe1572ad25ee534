#pragma once

// The build's placeholder artwork as the resource manager, with pictures
// replaced, or taken away by a null, by name: what the picture tests of the
// controls over the canvas draw with.

#include <map>
#include <string>
#include <vector>

#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"
#include "qoReference.h"

class PlaceholderArtwork : public qoMacResourceManager
{
public:
    PlaceholderArtwork() { setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8)); }
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exact) override
    {
        const auto it = m_replaced.find(name.asUTF8());
        if (it != m_replaced.end())
            return it->second;
        return qoMacResourceManager::loadImage(name, exact);
    }
    // One by one through loadImage above, so that replaced pictures count.
    std::vector<qo::Reference<ilVQMemoryImg>> loadImages(const std::vector<qoString::IString>& names,
                                                         bool exact) override
    {
        return qoResourceManager::loadImages(names, exact);
    }

    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_replaced;
};
