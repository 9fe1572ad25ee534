#pragma once

#include <vector>

#include "PolygonShader.h"

// One worker's share of a colour triangle: draws a run of the triangle's
// work-list tiles.  Run as a task of the engine's worker pool, or directly by
// the calling thread for its own share.
class Resample4Thread {
public:
    // Everything is borrowed and must outlive the worker.  A null filter
    // means a clone of the shader's filter where it has to be cloned, else the
    // shader's own.
    Resample4Thread(PolygonShader& shader, const PolygonShader::Vertex& top, const PolygonShader::Vertex& middle,
                    const PolygonShader::Vertex& bottom, const std::vector<int>& workList, int first, int count,
                    ResampleFilter* filter);

    void run();

private:
    PolygonShader& m_shader;
    PolygonShader::Vertex m_top, m_middle, m_bottom;
    const std::vector<int>& m_workList;
    int m_first, m_count;
    ResampleFilter* m_filter;
};
