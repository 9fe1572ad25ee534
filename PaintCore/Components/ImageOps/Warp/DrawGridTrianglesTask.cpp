#include "DrawGridTrianglesTask.h"

#include "qoRTBFunction.h"

DrawGridTrianglesTask::DrawGridTrianglesTask(PolygonShader& shader, const qo::vector<qoLinear::Point2Flt>& positions,
                                             const qo::vector<qoLinear::Point2Flt>& uvs, int firstRow, int endRow,
                                             int cols)
    : m_shader(shader), m_positions(positions), m_uvs(uvs), m_firstRow(firstRow), m_endRow(endRow), m_cols(cols)
{
    getSignal()->addCallback(
        new qoRTB::FunctionVoidMember<DrawGridTrianglesTask>(this, &DrawGridTrianglesTask::run));
}

void DrawGridTrianglesTask::run()
{
    // A filter that keeps state while sampling is copied for this band alone;
    // the others are shared through a null filter.  The copy is not counted
    // elsewhere: reference counts are plain integers.
    qo::Reference<ResampleFilter> clone;
    if (ResampleFilter* filter = m_shader.getFilter())
        clone = filter->clone();
    ResampleFilter* filter = clone.get();

    const auto vertex = [this](int index) {
        PolygonShader::Vertex v;
        v.x = m_positions[index].x;
        v.y = m_positions[index].y;
        v.z = 1;
        v.u = m_uvs[index].x;
        v.v = m_uvs[index].y;
        return v;
    };
    for (int r = m_firstRow; r < m_endRow; ++r) {
        for (int c = 0; c + 1 < m_cols; ++c) {
            const PolygonShader::Vertex p00 = vertex(r * m_cols + c), p01 = vertex(r * m_cols + c + 1);
            const PolygonShader::Vertex p10 = vertex((r + 1) * m_cols + c), p11 = vertex((r + 1) * m_cols + c + 1);
            m_shader.drawTriangle<unsigned int>(p00, p01, p11, filter);
            m_shader.drawTriangle<unsigned int>(p00, p11, p10, filter);
        }
    }
}
