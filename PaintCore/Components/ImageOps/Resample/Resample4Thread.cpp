#include "Resample4Thread.h"

Resample4Thread::Resample4Thread(PolygonShader& shader, const PolygonShader::Vertex& top,
                                 const PolygonShader::Vertex& middle, const PolygonShader::Vertex& bottom,
                                 const std::vector<int>& workList, int first, int count, ResampleFilter* filter)
    : m_shader(shader), m_top(top), m_middle(middle), m_bottom(bottom), m_workList(workList), m_first(first),
      m_count(count), m_filter(filter)
{
}

void Resample4Thread::run()
{
    // The filter is borrowed, not counted: its count is a plain integer that
    // the other threads of this triangle would change too.  A clone belongs to
    // this thread alone.
    ResampleFilter* filter = m_filter;
    qo::Reference<ResampleFilter> clone;
    if (!filter && m_shader.getFilter()) {
        clone = m_shader.getFilter()->clone();
        filter = clone.get();
    }
    for (int k = 0; k < m_count; ++k) {
        const int tile = m_workList[size_t(m_first + k)];
        m_shader.drawTriangleToTile<unsigned int>(m_top, m_middle, m_bottom,
                                                  static_cast<unsigned int*>(m_shader.tilePixels(tile)),
                                                  m_shader.tileParams()[size_t(tile)], filter);
    }
}
