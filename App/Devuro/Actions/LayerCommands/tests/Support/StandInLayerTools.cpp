#include "StandInLayerTools.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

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
    PaintCore.SetLayerTextObject(text, PaintCore.GetLayerHandle(-2, -2, true), -2);
}

qoString::IString StandInLayerTools::GetRTFStringFromTextObject(LayerTextObj* text)
{
    std::string rtf = "{\\rtf1";
    for (int i = 0; text && i < text->getCount(); ++i) {
        const TxtStyle* style = text->getTextStyle(i);
        char head[96];
        std::snprintf(head, sizeof head, "{\\fs%d\\cf%g,%g,%g,%g ", int(style->size * 2), double(style->red),
                      double(style->green), double(style->blue), double(style->alpha));
        rtf += head;
        for (const char* c = text->getTextString(i); *c; ++c) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", unsigned(static_cast<unsigned char>(*c)));
            rtf += hex;
        }
        rtf += "}";
    }
    return qoString::IString((rtf + "}").c_str(), qoString::UTF8);
}

qo::Reference<LayerTextObj> StandInLayerTools::GetTextObjectFromRTFString(const qoString::IString& rtf)
{
    const std::string text = rtf.asUTF8();
    if (text.rfind("{\\rtf1", 0) != 0)
        return nullptr;
    std::vector<std::string> strings;
    std::vector<TxtStyle> styles;
    for (size_t at = text.find("{\\fs"); at != std::string::npos; at = text.find("{\\fs", at + 1)) {
        TxtStyle style;
        int halfPoints = 0, read = 0;
        if (std::sscanf(text.c_str() + at, "{\\fs%d\\cf%f,%f,%f,%f %n", &halfPoints, &style.red, &style.green,
                        &style.blue, &style.alpha, &read) < 5 || read == 0)
            return nullptr;
        style.size = float(halfPoints) / 2;
        std::string run;
        for (size_t c = at + size_t(read); c < text.size() && text[c] != '}'; c += 2) {
            unsigned byte = 0;
            if (c + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[c])) ||
                !std::isxdigit(static_cast<unsigned char>(text[c + 1])) ||
                std::sscanf(text.c_str() + c, "%2x", &byte) != 1)
                return nullptr;
            run += char(byte);
        }
        strings.push_back(run);
        styles.push_back(style);
    }
    std::vector<const char*> runs;
    for (const std::string& run : strings)
        runs.push_back(run.c_str());
    return new LayerTextObj(runs.data(), styles.data(), int(runs.size()), 1, 1, 0, LayerTextObj::Point(0, 0));
}

void StandInLayerTools::GetTextSize(const LayerTextObj* text, float& width, float& height)
{
    width = height = 0;
    for (int i = 0; text && i < text->getCount(); ++i)
        width += 10.0f * float(std::strlen(text->getTextString(i)));
    if (text && text->getCount() > 0)
        height = text->getTextStyle(0)->size;
}

void StandInLayerTools::RenderText(void* layer)
{
    int index = -1, stack = -1;
    PaintCore.GetLayerFromHandle(layer, index, stack);
    m_log.add("RenderText(layer " + std::to_string(index) + ")");
}
