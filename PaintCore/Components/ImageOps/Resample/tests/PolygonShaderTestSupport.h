#pragma once

// Drawing helpers of the triangle resampler's tests.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "PolygonShader.h"
#include "ResampleTestSupport.h"

using Vertex = PolygonShader::Vertex;
using Triangle = PolygonShader::CoordTriangle;
using Point = PolygonShader::Point;

inline Vertex vertex(double x, double y, double u, double v)
{
    Vertex p;
    p.x = x, p.y = y, p.u = u, p.v = v;
    return p;
}

inline Triangle triangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    Triangle t;
    t.vertex[0] = a, t.vertex[1] = b, t.vertex[2] = c;
    return t;
}

// Notes which share of a triangle's work samples into which target tile of
// the shader.  The shader clones the filter once for each share; the clones
// record into their parent's table, each under its own number, with the thread
// that made it.
class ShareRecordingFilter : public ResampleFilter {
public:
    struct Share {
        std::thread::id maker;
        std::set<int> tiles;
    };

    explicit ShareRecordingFilter(EResampleFilterType type)
        : ResampleFilter(type, 1, 1), m_record(std::make_shared<Record>())
    {
    }
    ResampleFilter* clone() const override
    {
        ShareRecordingFilter* share = new ShareRecordingFilter(EResampleFilterType(getFilterType()));
        share->m_record = m_record;
        std::lock_guard<std::mutex> lock(m_record->mutex);
        share->m_number = int(m_record->shares.size());
        m_record->shares.push_back(Share{std::this_thread::get_id(), {}});
        return share;
    }
    void sample(double, double, unsigned char* out) override { record(out); }
    void sample(double, double, unsigned int* out) override { record(out); }

    // Target tiles: their pixel arrays, by tile index.
    void watch(const PolygonShader& shader)
    {
        for (int k = 0; k < int(shader.tileParams().size()); ++k)
            m_record->tiles.push_back(static_cast<const uint8_t*>(shader.tilePixels(k)));
    }
    // In the order the clones were made.
    std::vector<Share> shares() const
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        return m_record->shares;
    }
    // The tiles sampled through this filter itself, for no share.
    std::set<int> unshared() const
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        return m_record->unshared;
    }

private:
    struct Record {
        std::vector<const uint8_t*> tiles;
        std::mutex mutex;
        std::vector<Share> shares;
        std::set<int> unshared; // drawn through the parent itself
    };

    void record(const void* out)
    {
        const uint8_t* p = static_cast<const uint8_t*>(out);
        int tile = -1;
        const std::vector<const uint8_t*>& tiles = m_record->tiles;
        for (int k = 0; k < int(tiles.size()); ++k)
            if (tiles[size_t(k)] && p >= tiles[size_t(k)] && p < tiles[size_t(k)] + 128 * 128 * 4)
                tile = k;
        std::lock_guard<std::mutex> lock(m_record->mutex);
        (m_number >= 0 ? m_record->shares[size_t(m_number)].tiles : m_record->unshared).insert(tile);
    }

    std::shared_ptr<Record> m_record;
    int m_number = -1; // the parent's samples belong to no share
};

// One triangle that covers every pixel of the box, drawn through a recording
// filter of the type; the tiles each share drew, the calling thread's own
// share (the first it started) first.
inline std::vector<int> tilesPerShare(const ilTile& box, EResampleFilterType type)
{
    TiledRef source = colourTiles(4, 4, std::vector<uint32_t>(16, 0));
    TiledRef target = emptyTarget(box, 4);
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    EXPECT_TRUE(shader->init(source, ilTile(0, 0, 0, 4, 4, 1), target, box, qo::vector<Point>()));
    qo::Reference<ShareRecordingFilter> filter(new ShareRecordingFilter(type));
    shader->beginDraw(0, 0, false, filter);
    filter->watch(*shader);
    const double far = 4.0 * (box.nx + box.ny);
    qo::vector<Triangle> cover;
    cover.append(triangle(vertex(box.x - 1, box.y - 1, 0, 0), vertex(box.x + far, box.y - 1, 0, 0),
                          vertex(box.x - 1, box.y + far, 0, 0)));
    shader->drawCoordTriangles(cover);
    shader->endDraw();
    std::vector<ShareRecordingFilter::Share> made = filter->shares();
    // Drawn without shares: all on the calling thread, through the filter itself.
    if (made.empty())
        return {int(filter->unshared().size())};
    const auto own = std::find_if(made.begin(), made.end(), [](const ShareRecordingFilter::Share& s) {
        return s.maker == std::this_thread::get_id();
    });
    std::vector<int> shares;
    shares.push_back(own == made.end() ? 0 : int(own->tiles.size()));
    std::vector<int> workers;
    for (auto it = made.begin(); it != made.end(); ++it)
        if (it != own)
            workers.push_back(int(it->tiles.size()));
    std::sort(workers.begin(), workers.end());
    shares.insert(shares.end(), workers.begin(), workers.end());
    return shares;
}

