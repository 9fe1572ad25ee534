#pragma once

#include "TpAutoSaveFileIO.h"

struct LayerData;

// One layer of the auto-save folder as a single-layer TIFF: the pixels of its
// box in LZW strips of 256 rows, its properties in the layered format's
// private tags, and its auxiliary image as a sub-directory.  Everything read
// is checked before it is used: a file whose sizes, strips or records do not
// agree is refused with error 4, so the restore skips that layer.
class TpLayerDataFileIO : public TpAutoSaveFileIO
{
public:
    // The text of the Software tag that marks our layer files.
    static const char* const kSoftware;
    static constexpr int kRowsPerStrip = 256;

    explicit TpLayerDataFileIO(LayerData& data) : m_data(data) {}

    // Written whole under a temporary name, synced, then renamed over path.
    void save(const qoString::IString& path) override;
    void load(const qoString::IString& path) override;

private:
    LayerData& m_data;
};
