#pragma once

// Drawing helpers of the triangle resampler's tests.

#include <algorithm>
#include <map>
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

// Notes which threads sample, and into which target tile of the shader.
class ThreadRecordingFilter : public ResampleFilter {
public:
    explicit ThreadRecordingFilter(EResampleFilterType type) : ResampleFilter(type, 1, 1) {}
    void sample(double, double, unsigned char* out) override { record(out); }
    void sample(double, double, unsigned int* out) override { record(out); }

    // Target tiles: their pixel arrays, by tile index.
    void watch(const PolygonShader& shader)
    {
        for (int k = 0; k < int(shader.tileParams().size()); ++k)
            m_tiles.push_back(static_cast<const uint8_t*>(shader.tilePixels(k)));
    }
    std::map<std::thread::id, std::set<int>> tilesByThread() const { return m_tilesByThread; }

private:
    void record(const void* out)
    {
        const uint8_t* p = static_cast<const uint8_t*>(out);
        int tile = -1;
        for (int k = 0; k < int(m_tiles.size()); ++k)
            if (m_tiles[size_t(k)] && p >= m_tiles[size_t(k)] && p < m_tiles[size_t(k)] + 128 * 128 * 4)
                tile = k;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tilesByThread[std::this_thread::get_id()].insert(tile);
    }

    std::vector<const uint8_t*> m_tiles;
    std::mutex m_mutex;
    std::map<std::thread::id, std::set<int>> m_tilesByThread;
};

// One triangle that covers every pixel of the box, drawn through a recording
// filter of the type; the tiles each thread drew, the calling thread's first.
inline std::vector<int> tilesPerThread(const ilTile& box, EResampleFilterType type)
{
    TiledRef source = colourTiles(4, 4, std::vector<uint32_t>(16, 0));
    TiledRef target = emptyTarget(box, 4);
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    EXPECT_TRUE(shader->init(source, ilTile(0, 0, 0, 4, 4, 1), target, box, qo::vector<Point>()));
    qo::Reference<ThreadRecordingFilter> filter(new ThreadRecordingFilter(type));
    shader->beginDraw(0, 0, false, filter);
    filter->watch(*shader);
    const double far = 4.0 * (box.nx + box.ny);
    qo::vector<Triangle> cover;
    cover.append(triangle(vertex(box.x - 1, box.y - 1, 0, 0), vertex(box.x + far, box.y - 1, 0, 0),
                          vertex(box.x - 1, box.y + far, 0, 0)));
    shader->drawCoordTriangles(cover);
    shader->endDraw();
    const auto byThread = filter->tilesByThread();
    std::vector<int> shares;
    const auto own = byThread.find(std::this_thread::get_id());
    shares.push_back(own == byThread.end() ? 0 : int(own->second.size()));
    std::vector<int> workers;
    for (const auto& entry : byThread)
        if (entry.first != std::this_thread::get_id())
            workers.push_back(int(entry.second.size()));
    std::sort(workers.begin(), workers.end());
    shares.insert(shares.end(), workers.begin(), workers.end());
    return shares;
}

