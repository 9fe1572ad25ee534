#pragma once

#include <memory>
#include <vector>

class ilImage;
struct ilTile;
struct tiff;
namespace qoUtil {
class AsyncTaskProgress;
}

// Writes the pixels of a layer directory as its strips: bottom row first, in
// B, G, R, A order, each strip differenced horizontally (predictor 2) and
// Deflate-compressed.  The strips are compressed on the engine's workers while
// the calling thread reads the image and writes finished strips in order, so
// the file holds the same bytes whatever the number of threads.
class qoLayeredTiffStripWriter
{
public:
    // Deflate level of the layer strips: the fastest, whose files stay within
    // a few per cent of the default level's on painted layers.
    static constexpr int kDeflateLevel = 1;

    // Threads that compress and decode layer strips: 1 works on the calling
    // thread only; 0 (the default) takes every worker of the engine's pool.
    static void setThreads(int threads);
    static int threads();

    explicit qoLayeredTiffStripWriter(tiff* file) : m_file(file) {}

    // The box of image (in the image's coordinates) as the strips of the
    // current directory, rowsPerStrip rows each.  False on a write error;
    // cancelled tells whether the progress record stopped it early.
    bool write(ilImage* image, const ilTile& box, int rowsPerStrip, qoUtil::AsyncTaskProgress* progress, float base,
               float step, bool& cancelled);

    // One strip of rows of width pixels (R, G, B, A, premultiplied, bottom
    // row first) into out as the file stores it; the pixels are consumed.
    static bool encodeStrip(unsigned char* pixels, int width, int rows, std::vector<unsigned char>& out);

private:
    tiff* m_file;
};

// Reads the strips of a layer directory into an image.  Deflate strips with
// or without the horizontal predictor are fetched in order by the calling
// thread and decoded on the engine's workers, which also write them into a
// smart image when the strips cover whole rows of its pages; any other coding,
// and any strip the fast decoder refuses, goes through libtiff on the calling
// thread.
class qoLayeredTiffStripReader
{
public:
    explicit qoLayeredTiffStripReader(tiff* file);
    ~qoLayeredTiffStripReader();

    // The directory's strips of rowsPerStrip rows (width pixels, height rows)
    // into image with their first row at (x, y), R and B exchanged; a short
    // strip is completed with zeros.  False when a strip does not read or
    // the image cannot take it; cancelled tells whether the progress record
    // stopped it early.
    bool read(ilImage* image, int x, int y, int width, int height, int rowsPerStrip,
              qoUtil::AsyncTaskProgress* progress, float base, float step, bool& cancelled);

private:
    struct Strip;

    tiff* m_file;
    // Strip buffers kept from one directory to the next: a layer's strips
    // are megabytes each, and new ones would be zeroed and faulted in again.
    std::vector<std::unique_ptr<Strip>> m_spare;
};
