/*
 * Supplies the tool base's defaults, no cursor change and an empty icon id, and reports each write
 * of the on flag to the manager, if any.
 */
#include "qoTool.h"

#include "qoToolManager.h"

qoTool::qoTool(qoToolManager* manager) : m_manager(manager) {}

qoTool::~qoTool() = default;

void qoTool::DoCursor(float, float) {}

qoString::IString qoTool::getIconId()
{
    return qoString::IString();
}

void qoTool::setActive()
{
    m_active = true;
    if (m_manager)
        m_manager->printActiveTools();
}

void qoTool::setInActive()
{
    m_active = false;
    if (m_manager)
        m_manager->printActiveTools();
}
