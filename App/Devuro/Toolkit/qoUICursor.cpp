/*
 * Describes pointer shapes and makes them current through a platform object. The constructors
 * settle the name, the hot spot and a first idea of validity, reading the file for "cur"
 * resources. The first set() asks the factory for the platform cursor and loads it, and from then
 * on the result of that load decides validity. The file helpers at the end read just the first
 * bytes of a file.
 */
#include "qoUICursor.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "qoFilename.h"
#include "qoMap.h"
#include "qoUIDumpFile.h"
#include "qoUIFactory.h"
#include "qoUIToolkitCursorImpl.h"

namespace qoUI {

namespace {

const unsigned char kCursorHeader[6] = {0, 0, 2, 0, 1, 0};

// The header and the first image's entry: width, height, two bytes of colour
// count and reserved, then the hot spot's x and y, 16-bit little-endian.
constexpr size_t kEntryEnd = 14;

// Reads up to n bytes from the start of the file; how many were read, or -1
// when it cannot be opened.
long readStart(const qoString::IString& path, unsigned char* bytes, size_t n)
{
    // The deleter closes the file on return; it is not called when fopen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.asMultibyte(), "rb"), &std::fclose);
    if (!file)
        return -1;
    // A short file gives a smaller count, so callers compare with the full size, which also
    // catches the -1.
    return long(std::fread(bytes, 1, n, file.get()));
}

qoString::IString lowerSuffix(const qoString::IString& resourceName)
{
    qoString::IString suffix = qoOS::Filename(resourceName).baseSuffix();
    suffix.toLowerCase();
    return suffix;
}

} // namespace

qoString::IString Cursor::name(ECursorKind kind)
{
    // Built once, on the first call, and only read afterwards.
    static const qo::map<int, qoString::IString> names = [] {
        qo::map<int, qoString::IString> m;
        m[kArrow] = L"com.brvk.ikz.cursors.arrow";
        m[kCross] = L"com.brvk.ikz.cursors.cross";
        m[kIBeam] = L"com.brvk.ikz.cursors.ibeam";
        m[kPointHand] = L"com.brvk.ikz.cursors.pointHand";
        m[kLeftRightResize] = L"com.brvk.ikz.cursors.leftRightResize";
        m[kUpDownResize] = L"com.brvk.ikz.cursors.upDownResize";
        m[kDont] = L"com.brvk.ikz.cursors.dont";
        return m;
    }();
    auto found = names.find(kind);
    // kCustom and kMemImage are not in the table and get the empty name; those cursors are given a
    // name by their constructors.
    return found != names.end() ? found.value() : qoString::IString();
}

Cursor::Cursor(ECursorKind kind) : m_name(name(kind)), m_kind(kind), m_valid(false)
{
}

Cursor::Cursor(const qoString::IString& name, const qoString::IString& resourceName,
               const qoLinear::Tuple2& hotspot)
    : m_name(name), m_resourceName(resourceName), m_hotspot(hotspot), m_kind(kCustom), m_valid(false)
{
    // The suffix is lowered first, so "Hand.PNG" passes as png. For tiff and png the file itself
    // is not opened here.
    const qoString::IString suffix = lowerSuffix(resourceName);
    if (suffix == qoString::IString(L"tiff") || suffix == qoString::IString(L"png")) {
        m_valid = true;
    } else if (suffix == qoString::IString(L"cur") && isFileValidCursor(resourceName)) {
        m_valid = true;
        // The hot spot in the file replaces the one passed in. A file that ends before its first
        // entry is complete keeps the passed one, and the cursor is still valid.
        getCursorFileInfo(resourceName, m_hotspot, m_size);
    }
}

Cursor::Cursor(const qoString::IString& name, Image* image, const qoLinear::Tuple2& hotspot)
    : m_name(name), m_image(image), m_hotspot(hotspot), m_kind(kMemImage), m_valid(true)
{
}

Cursor::~Cursor() = default;

bool Cursor::set()
{
    // The platform cursor is made once and kept. If none could be made, the next call tries again;
    // if one was made but failed to load, it stays and later calls return false without another
    // load.
    if (!m_impl) {
        Factory* factory = Factory::getInstance();
        if (factory)
            m_impl = factory->realizeCursor(this);
        if (!m_impl) {
            m_valid = false;
            return false;
        }
        // Overrides what the constructor decided, so isValid() may change with the first set().
        m_valid = m_impl->loadImpl();
    }
    if (!m_valid)
        return false;
    m_impl->setImpl();
    return true;
}

bool Cursor::dump(DumpFile& file, int indent, const char* label) const
{
    if (!Entity::dump(file, indent, label))
        return false;
    file.printf(indent + 1, "name: %s\n", m_name.asUTF8());
    file.printf(indent + 1, "resource name: %s\n", m_resourceName.asUTF8());
    file.printf(indent + 1, "hotspot: (%f, %f)\n", m_hotspot.x, m_hotspot.y);
    file.printf(indent + 1, "size: (%f, %f)\n", m_size.x, m_size.y);
    file.printf(indent + 1, "valid: %s\n", DumpFile::dumpBool(m_valid));
    return true;
}

bool isFileValidCursor(const qoString::IString& path)
{
    unsigned char bytes[sizeof kCursorHeader];
    return readStart(path, bytes, sizeof bytes) == long(sizeof bytes) &&
           std::memcmp(bytes, kCursorHeader, sizeof bytes) == 0;
}

bool getCursorFileInfo(const qoString::IString& path, qoLinear::Tuple2& hotspot, qoLinear::Tuple2& size)
{
    unsigned char bytes[kEntryEnd];
    if (readStart(path, bytes, sizeof bytes) != long(sizeof bytes) ||
        std::memcmp(bytes, kCursorHeader, sizeof kCursorHeader) != 0)
        return false;
    const int width = bytes[6], height = bytes[7];
    // The low byte comes first: bytes 16 and 1 give 16 + 256 = 272.
    const int x = bytes[10] | bytes[11] << 8, y = bytes[12] | bytes[13] << 8;
    hotspot.set(x, y);
    size.set(width, height);
    // The outputs are already written at this point, so false here means a hot spot outside the
    // image, not missing data.
    return x < width && y < height;
}

} // namespace qoUI
