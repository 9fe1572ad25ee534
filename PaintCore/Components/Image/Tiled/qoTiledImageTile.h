#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qoReferenceCount.h"
#include "qoTiledImageRect.h"

namespace qoTiledImage {

// Where the pixel memory of filled tiles comes from: whole 64 KiB pages of the
// fixed reserve of the paint-core memory manager (a one-byte tile uses the
// first quarter of its page).
class MemoryManager {
public:
    virtual ~MemoryManager();
    // The size is not looked at; null when no page can be had.
    virtual void* allocate(size_t size);
    virtual void free(void* p);
};

// The one process-wide instance, made on first use.
MemoryManager* GetMemoryManager();

// Writes w copies of value (valueSize bytes) into each of h rows, rows stride
// bytes apart.
void FillBuffer(void* dst, int stride, int w, int h, const void* value, int valueSize);
// Whether every one of the h rows of w values equals value.
bool isSolidBuffer(const void* data, int stride, int w, int h, const void* value, int valueSize);

// One tile of 128 x 128 pixels: solid (one value) or filled (a block of
// pixels, row after row, 128 pixels a row).  An empty tile has no object.
// Counted; shared between tile nodes until one of them writes.
class Tile : public qo::ReferenceCount {
public:
    static constexpr int32_t Empty = 0;
    static constexpr int32_t Solid = 1;
    static constexpr int32_t Filled = 2;

    explicit Tile(int32_t kind) : m_kind(kind) {}
    ~Tile() override;

    // Hooks around every read or write access; no tile class needs them.
    virtual void beginAccess(bool) {}
    virtual void endAccess(bool) {}
    virtual int pixelSize() const = 0;
    // The pixel bytes: the value of a solid tile, the block of a filled one
    // (null when no memory could be had).
    virtual const void* data() const { return nullptr; }
    virtual void* data() { return nullptr; }
    // Bytes behind data().
    virtual int dataSize() const { return 0; }

    int32_t kind() const { return m_kind; }
    bool hasPixels() const { return data() != nullptr; }

    // The pixel bytes; meaningful for a solid tile.
    const void* getColor() const { return data(); }
    void* getColor() { return data(); }
    // A solid tile takes the value; a filled one has all its pixels set to it.
    void setColor(const void* value);
    // The part (tile-local pixels) of a filled tile is set to the value.
    void setColor(const void* value, const Rect& part);
    // Rows of part copied in from src (rows stride bytes apart); filled tiles only.
    void setRect(const void* src, int stride, const Rect& part);
    // The part copied out to dst: the value of a solid tile, the pixels of a
    // filled one.
    void getRect(void* dst, int stride, const Rect& part) const;
    void getRectFilled(void* dst, int stride, const Rect& part) const;

private:
    int32_t m_kind;
};

template <class T>
class TypedTileSolid : public Tile {
public:
    TypedTileSolid() : Tile(Solid) {}

    int pixelSize() const override { return int(sizeof(T)); }
    const void* data() const override { return &m_value; }
    void* data() override { return &m_value; }
    int dataSize() const override { return int(sizeof(T)); }

private:
    T m_value{};
};

template <class T>
class TypedTileFilled : public Tile {
public:
    static constexpr int kBytes = kTileSize * kTileSize * int(sizeof(T));

    TypedTileFilled() : Tile(Filled), m_pixels(static_cast<T*>(GetMemoryManager()->allocate(size_t(kBytes)))) {}
    ~TypedTileFilled() override { GetMemoryManager()->free(m_pixels); }
    TypedTileFilled(const TypedTileFilled&) = delete;
    TypedTileFilled& operator=(const TypedTileFilled&) = delete;

    int pixelSize() const override { return int(sizeof(T)); }
    const void* data() const override { return m_pixels; }
    void* data() override { return m_pixels; }
    int dataSize() const override { return m_pixels ? kBytes : 0; }

private:
    T* m_pixels; // a page of the memory manager
};

} // namespace qoTiledImage
