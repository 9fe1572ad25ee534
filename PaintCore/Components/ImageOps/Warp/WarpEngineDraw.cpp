#include "WarpEngine.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "DrawGridTrianglesTask.h"
#include "PolygonShader.h"
#include "qoStopWatch.h"
#include "qoSysInfo.h"

std::vector<int> WarpEngine::splitBands(int rows, int cpus)
{
    std::vector<int> sizes;
    int remaining = std::max(0, rows);
    for (int bands = std::max(1, cpus); remaining > 0; --bands) {
        // The last band takes whatever is left.
        const int take = bands <= 1 ? remaining : std::max(1, (remaining + bands - 1) / bands);
        sizes.push_back(take);
        remaining -= take;
    }
    return sizes;
}

void WarpEngine::_doWarp(PolygonShader* shader, const std::function<void()>& meanwhile)
{
    drawGrid(shader, int(qoOS::sysInfo()->numCPUs()), meanwhile);
}

void WarpEngine::drawGrid(PolygonShader* shader, int cpus, const std::function<void()>& meanwhile)
{
    if (!shader || m_cols < 2 || m_rows < 2)
        return;
    // The bands are the threads; the shader must not add its own.
    shader->enableThreaded(false);
    qoOS::StopWatch watch;
    watch.start();

    std::vector<std::unique_ptr<DrawGridTrianglesTask>> tasks;
    int first = 0;
    for (const int size : splitBands(m_rows - 1, cpus)) {
        std::unique_ptr<DrawGridTrianglesTask> task(
            new DrawGridTrianglesTask(*shader, m_positions, m_uvs, first, first + size, m_cols));
        first += size;
        // A band whose thread cannot start is drawn here, so that none is lost.
        if (task->start().code() != 0)
            task->run();
        else
            tasks.push_back(std::move(task));
    }
    if (meanwhile)
        meanwhile();
    for (std::unique_ptr<DrawGridTrianglesTask>& task : tasks)
        task->wait();
    printf("totally drawCoordTriangles <%d, %d> time_cost: %f \n", m_rows, m_cols, watch.stop());
}
