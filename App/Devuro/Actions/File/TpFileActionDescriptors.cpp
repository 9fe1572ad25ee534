#include "TpFileActionDescriptors.h"

#include <string>
#include <variant>

#include "TpActionDescriptor.h"
#include "TpFileActions.h"
#include "qoIString.h"
#include "qoPathText.h"

namespace {

using Argument = TpActionDescriptor::Argument;

template <class T>
bool get(const Argument& argument, T& out)
{
    if (const T* value = std::get_if<T>(&argument)) {
        out = *value;
        return true;
    }
    return false;
}

qoString::IString utf8(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

// The properties a shell descriptor sets on the new action; false for one
// the action does not have.
bool applySaveProperty(TpSaveFileAsAction& action, const std::string& key, const Argument& value)
{
    bool flag = false;
    if (key == "saveAsCopy" && get(value, flag)) {
        action.setSaveAsCopy(flag);
        return true;
    }
    return false;
}

bool applyOpenProperty(TpOpenFileAction& action, const std::string& key, const Argument& value)
{
    bool flag = false;
    std::string text;
    if (key == "fileToOpen" && get(value, text)) {
        action.setFileToOpen(qoOS::Filename(qoOS::fromUTF8(text.c_str())));
        return true;
    }
    if (key == "template" && get(value, flag)) {
        action.setOpenAsTemplate(flag);
        return true;
    }
    return applySaveProperty(action, key, value);
}

bool applyExportProperty(qoExportOptions& options, const std::string& key, const Argument& value)
{
    int number = 0;
    bool flag = false;
    std::string text;
    if (key == "layerName" && get(value, text)) {
        options.m_layerNames.push_back(utf8(text));
        return true;
    }
    if (get(value, flag)) {
        if (key == "loop")
            options.m_loop = flag;
        else if (key == "includeBackgroundColor")
            options.m_includeBackgroundColor = flag;
        else
            return false;
        return true;
    }
    if (!get(value, number))
        return false;
    if (key == "startFrame")
        options.m_startFrame = number;
    else if (key == "endFrame")
        options.m_endFrame = number;
    else if (key == "type" && number >= qoExportOptions::kPNGSequence && number <= qoExportOptions::kTIFF)
        options.m_type = qoExportOptions::exportType(number);
    else if (key == "width")
        options.m_width = number;
    else if (key == "height")
        options.m_height = number;
    else if (key == "frameRate")
        options.m_frameRate = number;
    else
        return false;
    return true;
}

template <class Action>
qoAction* withSaveProperties(Action* action, const TpActionDescriptor& descriptor)
{
    for (const auto& [key, value] : descriptor.properties) {
        if (!applySaveProperty(*action, key, value)) {
            delete action;
            return nullptr;
        }
    }
    return action;
}

} // namespace

qoAction* makeFileAction(const TpActionDescriptor& descriptor)
{
    const std::string& name = descriptor.className;
    const auto& arguments = descriptor.arguments;
    bool first = false;
    bool second = false;
    int distance = 1;
    if (name == "TpSaveFileAsAction" && arguments.empty())
        return withSaveProperties(new TpSaveFileAsAction(), descriptor);
    if (name == "TpSaveFileAction" && arguments.empty())
        return withSaveProperties(new TpSaveFileAction(), descriptor);
    if (name == "TpFileNewAction" && arguments.size() == 2 && get(arguments[0], first) && get(arguments[1], second))
        return withSaveProperties(new TpFileNewAction(first, second), descriptor);
    if (name == "TpFileNextAction" && arguments.size() == 1 && get(arguments[0], distance))
        return withSaveProperties(new TpFileNextAction(distance), descriptor);
    if (name == "TpFilePrevAction" && arguments.size() == 1 && get(arguments[0], distance))
        return withSaveProperties(new TpFilePrevAction(distance), descriptor);
    if (name == "TpImportImagesAction" && arguments.size() == 1 && get(arguments[0], first))
        return withSaveProperties(new TpImportImagesAction(first), descriptor);
    if (name == "TpOpenFileAction" && arguments.empty()) {
        auto* action = new TpOpenFileAction();
        for (const auto& [key, value] : descriptor.properties) {
            if (!applyOpenProperty(*action, key, value)) {
                delete action;
                return nullptr;
            }
        }
        return action;
    }
    if (name == "TpFileExportAction" && arguments.empty()) {
        qoExportOptions options;
        for (const auto& [key, value] : descriptor.properties) {
            if (!applyExportProperty(options, key, value))
                return nullptr;
        }
        return new TpFileExportAction(options);
    }
    return nullptr;
}
