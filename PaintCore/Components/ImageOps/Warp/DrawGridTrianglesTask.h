#pragma once

#include "PolygonShader.h"
#include "qoLinearVector2.h"
#include "qoThread.h"
#include "qoVector.h"

// One band of the warp mesh: the cell rows [firstRow, endRow), two triangles
// per cell, drawn into the shader's target.  Started as a thread, or run
// directly by the calling thread when no thread can be had.
class DrawGridTrianglesTask : public qoThread::Thread {
public:
    // Everything is borrowed and must stay unchanged until the band is drawn.
    DrawGridTrianglesTask(PolygonShader& shader, const qo::vector<qoLinear::Point2Flt>& positions,
                          const qo::vector<qoLinear::Point2Flt>& uvs, int firstRow, int endRow, int cols);

    void run();

private:
    PolygonShader& m_shader;
    const qo::vector<qoLinear::Point2Flt>& m_positions;
    const qo::vector<qoLinear::Point2Flt>& m_uvs;
    int m_firstRow, m_endRow, m_cols;
};
