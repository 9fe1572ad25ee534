#pragma once

#include <memory>

#include "qoIString.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoUIEntity.h"
#include "qoUIImage.h"

namespace qoUI {

class ToolkitCursorImpl;

// A pointer shape named platform-neutrally: a system kind, a cursor file of
// the application's resources, or a toolkit image with a hot spot.  The
// factory caches cursors by name; set() makes one current through a platform
// cursor made on first use.
class Cursor : public Entity
{
public:
    enum ECursorKind : int {
        kArrow = 0,
        kCross = 1,
        kIBeam = 2,
        kPointHand = 3,
        kLeftRightResize = 4,
        kUpDownResize = 5,
        kCustom = 6,   // a file cursor
        kMemImage = 7, // an image cursor
        kDont = 8,
    };

    // The cache name of a kind; empty for the kinds without one.
    static qoString::IString name(ECursorKind kind);

    // A system kind; valid once the platform has loaded it.
    explicit Cursor(ECursorKind kind);
    // A file cursor, valid when its suffix is tiff or png (in any case), or
    // cur for a file that passes the cursor-file test, whose hot spot and size
    // are then read from the file.
    Cursor(const qoString::IString& name, const qoString::IString& resourceName, const qoLinear::Tuple2& hotspot);
    // An image cursor, valid.
    Cursor(const qoString::IString& name, Image* image, const qoLinear::Tuple2& hotspot);
    ~Cursor() override;

    // Makes the cursor current, loading its platform cursor on first use;
    // false, leaving the pointer as it is, for a cursor that cannot be shown.
    bool set();

    ECursorKind kind() const { return m_kind; }
    const qoString::IString& getCursorName() const { return m_name; }
    const qoString::IString& getResourceName() const { return m_resourceName; }
    const qoLinear::Tuple2& getHotspot() const { return m_hotspot; }
    // (0, 0) until known.
    const qoLinear::Tuple2& getSize() const { return m_size; }
    void setSize(const qoLinear::Tuple2& size) { m_size = size; }
    Image* memImage() const { return m_image.get(); }
    bool isValid() const { return m_valid; }
    bool isCustom() const { return m_kind == kCustom || m_kind == kDont; }
    bool isMemImage() const { return m_kind == kMemImage; }

    bool dump(DumpFile& file, int indent, const char* label) const override;

private:
    std::unique_ptr<ToolkitCursorImpl> m_impl;
    qoString::IString m_name;
    qoString::IString m_resourceName;
    qo::Reference<Image> m_image;
    qoLinear::Tuple2 m_hotspot;
    qoLinear::Tuple2 m_size;
    ECursorKind m_kind;
    bool m_valid;
};

// The cursor-file test: the file starts with the header of a cursor file of
// one image (bytes 0, 0, 2, 0, 1, 0).
bool isFileValidCursor(const qoString::IString& path);
// Reads the hot spot and size of the first image of a cursor file; true when
// the hot spot lies inside the image.  A file that cannot be read as far as
// the first image's entry gives false with the outputs untouched.
bool getCursorFileInfo(const qoString::IString& path, qoLinear::Tuple2& hotspot, qoLinear::Tuple2& size);

} // namespace qoUI
