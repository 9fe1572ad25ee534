#pragma once

// Small pictures for the tests of brush pictures, and a resource manager that
// serves some pictures by name in place of the resource folder.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

namespace pictures {

using Pixel = std::uint32_t;

// A premultiplied RGBA pixel as memory bytes r, g, b, a.
inline Pixel rgba(int r, int g, int b, int a)
{
    return Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16 | Pixel(a) << 24;
}

inline qo::Reference<ilVQMemoryImg> solid(int w, int h, Pixel p)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    image->fillTile3D(0, 0, 0, w, h, 1, &p, nullptr, nullptr);
    return image;
}

inline Pixel at(ilVQMemoryImg& image, int x, int y)
{
    return reinterpret_cast<const Pixel*>(image.getData())[x + y * image.getWidth()];
}

inline bool samePixels(ilVQMemoryImg* a, ilVQMemoryImg* b)
{
    return a && b && a->getSize().x == b->getSize().x && a->getSize().y == b->getSize().y &&
           a->getSize().c == b->getSize().c &&
           std::memcmp(a->getData(), b->getData(), size_t(a->getSize().x) * a->getSize().y * a->getSize().c) == 0;
}

// While it lives, the process's resource manager: the pictures added, by
// exact name, and everything else from the manager it replaced (or nothing).
class ServedResources : public qoResourceManager
{
public:
    ServedResources() : m_previous(qoResourceManager::install(this)) {}
    ~ServedResources() override { qoResourceManager::install(m_previous); }

    void add(const std::string& name, qo::Reference<ilVQMemoryImg> image) { m_images[name] = image; }

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override
    {
        const auto found = m_images.find(name.asUTF8());
        if (found != m_images.end())
            return found->second;
        return m_previous ? m_previous->loadImage(name, exactName) : nullptr;
    }
    qoString::IString loadText(const qoString::IString& name) override
    {
        return m_previous ? m_previous->loadText(name) : qoString::IString();
    }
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

private:
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_images;
    qoResourceManager* m_previous;
};

} // namespace pictures
