#include "StandInLayerTools.h"

#include <cstdio>

#include "LayerTextObj.h"
#include "PaintManager.h"
#include "TpTransformLayerCommand.h"

namespace {

std::string matrixText(const TpXFormMatrix& m)
{
    char text[96];
    std::snprintf(text, sizeof text, "[%g %g %g; %g %g %g]", double(m.a), double(m.b), double(m.tx), double(m.c),
                  double(m.d), double(m.ty));
    return text;
}

} // namespace

StandInLayerTools::StandInLayerTools(StandInCallLog& log) : m_log(log)
{
    TpToolsLink::install(this);
    TpDialogsLink::install(this);
    TpTextRenderLink::install(this);
}

StandInLayerTools::~StandInLayerTools()
{
    TpToolsLink::install(nullptr);
    TpDialogsLink::install(nullptr);
    TpTextRenderLink::install(nullptr);
}

void StandInLayerTools::onRedo(const TpTransformLayerCommand& command)
{
    m_log.add("TpTransformLayerTool::onRedo(" + matrixText(command.after()) + ")");
}

void StandInLayerTools::onUndo(const TpTransformLayerCommand& command)
{
    m_log.add("TpTransformLayerTool::onUndo(" + matrixText(command.before()) + ")");
}

void StandInLayerTools::updateTextLayerOffset(int stack)
{
    m_log.add("TpTransformLayerTool::updateTextLayerOffset(" + std::to_string(stack) + ")");
}

void StandInLayerTools::setText(LayerTextObj* text)
{
    const char* first = text && text->getCount() > 0 ? text->getTextString(0) : "";
    m_log.add(std::string("setText(") + (first ? first : "") + ")");
}

void StandInLayerTools::RenderText(void* layer)
{
    int index = -1, stack = -1;
    PaintCore.GetLayerFromHandle(layer, index, stack);
    m_log.add("RenderText(layer " + std::to_string(index) + ")");
}
