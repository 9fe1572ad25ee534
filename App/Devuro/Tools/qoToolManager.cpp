/*
 * Keeps the registered tools and moves the active role between them, calling exit() on the tool
 * that leaves and init() on the one that comes. A temporary tool runs on top instead: the active
 * tool is paused but stays in m_activeTool, and resumes afterwards unless a different tool was
 * queued. The four role pointers borrow from m_tools, so removing a tool means clearing them too.
 */
#include "qoToolManager.h"

#include "qoPlaybackManager.h"
#include "qoTool.h"

namespace {

bool isPlayingBack()
{
    return qoPlaybackManager::instance()->isPlaying();
}

} // namespace

qoToolManager::qoToolManager() = default;

qoToolManager::~qoToolManager()
{
    deleteAllTools();
}

void qoToolManager::addTool(std::unique_ptr<qoTool> tool)
{
    if (!tool)
        return;
    const unsigned id = tool->getToolName();
    auto found = m_tools.find(id);
    if (found != m_tools.end()) {
        // The replaced tool may not be remembered anywhere.
        qoTool* old = found->second.get();
        // The assignment below destroys the old tool, so each role it holds has to be emptied
        // first.
        for (qoTool** slot : {&m_activeTool, &m_lastModalTool, &m_momentaryTool, &m_toolAfterMomentary})
            if (*slot == old)
                *slot = nullptr;
    }
    m_tools[id] = std::move(tool);
}

qoTool* qoToolManager::getTool(unsigned id) const
{
    auto found = m_tools.find(id);
    return found == m_tools.end() ? nullptr : found->second.get();
}

void qoToolManager::activateTool(unsigned id)
{
    if (isPlayingBack())
        return;
    qoTool* tool = getTool(id);
    if (!tool || tool == m_activeTool)
        return;
    if (m_activeTool)
        m_activeTool->exit();
    m_lastModalTool = m_activeTool;
    m_activeTool = tool;
    // Started last, so that init() already finds its own tool in activeTool() and the predecessor
    // in lastModalTool().
    tool->init();
}

void qoToolManager::activateLastModalTool()
{
    if (isPlayingBack() || !m_lastModalTool)
        return;
    if (m_activeTool)
        m_activeTool->exit();
    // After A and then B were activated, this makes A active and B the previous one, so a second
    // call returns to B.
    std::swap(m_activeTool, m_lastModalTool);
    m_activeTool->init();
}

void qoToolManager::activateMomentaryTool(unsigned id)
{
    qoTool* tool = getTool(id);
    if (!tool || m_momentaryTool)
        return;
    if (m_activeTool && m_activeTool->getToolName() == id)
        return;
    if (m_activeTool)
        m_activeTool->pause();
    tool->setMomentary(true);
    if (tool->init()) {
        // Recorded only once init() has agreed; a refusal leaves the role empty and the paused
        // tool resumes.
        m_momentaryTool = tool;
        return;
    }
    tool->setMomentary(false);
    if (m_activeTool)
        m_activeTool->resume();
}

void qoToolManager::activateToolAfterMomentaryToolDeactivates(unsigned id)
{
    // An unknown id stores null, which also drops a tool queued earlier.
    if (m_momentaryTool)
        m_toolAfterMomentary = getTool(id);
}

void qoToolManager::deactivateMomentaryTool()
{
    if (!m_momentaryTool)
        return;
    m_momentaryTool->exit();
    m_momentaryTool->setMomentary(false);
    // Emptied before another tool starts or resumes, so that isToolActive() answers for the modal
    // tool by then.
    m_momentaryTool = nullptr;
    if (m_toolAfterMomentary) {
        const unsigned next = m_toolAfterMomentary->getToolName();
        m_toolAfterMomentary = nullptr;
        if (!m_activeTool || next != m_activeTool->getToolName()) {
            // The paused active tool then receives exit().
            activateTool(next);
            return;
        }
    }
    if (m_activeTool)
        m_activeTool->resume();
}

bool qoToolManager::isToolActive(unsigned id) const
{
    if (m_momentaryTool)
        return m_momentaryTool->getToolName() == id;
    return m_activeTool && m_activeTool->getToolName() == id;
}

bool qoToolManager::isMomentaryToolActive(unsigned id) const
{
    return m_momentaryTool && m_momentaryTool->getToolName() == id;
}

void qoToolManager::deleteAllTools()
{
    m_activeTool = m_lastModalTool = m_momentaryTool = m_toolAfterMomentary = nullptr;
    // Tools may still ask the manager while they are destroyed.
    std::map<unsigned, std::unique_ptr<qoTool>> dying;
    dying.swap(m_tools);
    dying.clear();
}
