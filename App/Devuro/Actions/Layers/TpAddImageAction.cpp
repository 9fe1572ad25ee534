#include "TpAddImageAction.h"

#include <cctype>
#include <string>

#include "LayerStack.h"
#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"
#include "TpPanesLink.h"
#include "TpToolsLink.h"
#include "ViewerParms.h"
#include "ilPixel.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoDictionary.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoStringValue.h"

namespace {

bool isLayeredFormat(const qoString::CString& type)
{
    std::string upper = type.asChar();
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper == "PSD" || upper == "IKZ";
}

// The layers of the file merged into one image of the flattened size
// (width x height); null
// when the file's layers cannot be read.
qo::Reference<ilVQMemoryImg> mergedLayers(const qoString::IString& path, const qoString::CString& type,
                                          int width, int height)
{
    const int current = PaintCore.GetCurrentLayerStack();
    ViewerParms* shown = PaintCore.GetCurrentViewerParms();
    if (!shown)
        return nullptr;
    const bool undoWas = PaintCore.SuspendUndo(true);
    const int temporary = PaintCore.AddLayerStack(*shown);
    if (temporary == -1) {
        PaintCore.SuspendUndo(undoWas);
        return nullptr;
    }
    qoFileMetadata metadata;
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    context.m_fileType = type;
    context.m_layerStack = temporary;
    context.m_metadata = &metadata;
    qo::Reference<ilVQMemoryImg> merged;
    LayerStack* stack = PaintCore.GetLayerStack(temporary);
    if (qoImageFileManager::theOne()->openImageIntoLayerStack(context) && stack) {
        stack->MergeAllLayers(false);
        Layer* layer = stack->GetLayerFromIndex(stack->GetCurrentLayer(), true);
        ilImage* image = layer ? layer->GetImage() : nullptr;
        if (image) {
            merged = new ilVQMemoryImg(ilSize(width, height, 1, image->getNumChans()),
                                       ilUChar, ilInterleaved);
            const ilPixel zero(ilUChar, 4);
            merged->fillTile3D(0, 0, 0, width, height, 1, zero.getData(), nullptr,
                               nullptr);
            merged->copyTile3D(0, 0, 0, width, height, 1, image, 0, 0, 0, nullptr, 1);
        }
    }
    PaintCore.SetCurrentLayerStack(current);
    PaintCore.DeleteLayerStack(temporary);
    PaintCore.SuspendUndo(undoWas);
    return merged;
}

} // namespace

qoAction* TpAddImageAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpAddImageAction* action = new TpAddImageAction();
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TpAddImageAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    m_filePath = properties->stringValueForKey(L"filePath");
}

qoDictionary* TpAddImageAction::properties()
{
    qoDictionary* values = qoAction::properties();
    if (!values)
        values = new qoDictionary();
    values->setValueForKey(L"filePath", new qoStringValue(m_filePath));
    return values;
}

bool TpAddImageAction::canAddImage()
{
    TpDevuroDocument* document = TpLayerCommandSupport::document();
    if (!document)
        return false;
    if (document->needAddImageToNewLayer())
        return true;
    const int layer = PaintCore.GetCurrentLayer(-2);
    void* handle = PaintCore.GetLayerHandle(layer, -2, true);
    return handle && handle != kNoLayerHandle && !PaintCore.IsLayerGroup(handle, -2) &&
           PaintCore.isLayerActive(layer, -2, nullptr) && !PaintCore.isLayerLocked(layer, -2) &&
           !PaintCore.isTextLayer(layer, -2);
}

bool TpAddImageAction::performAction()
{
    if (!canAddImage())
        return false;
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(m_filePath);
    const bool opened = !m_filePath.isEmpty() && qoImageFileManager::theOne()->openFlattenedImageFile(context);
    qo::Reference<ilVQMemoryImg> image = opened ? context.m_image : nullptr;
    // A layered file whose layers do not open fails as a whole, rather than
    // pasting an empty picture.
    if (image && isLayeredFormat(context.m_fileType))
        image = mergedLayers(m_filePath, context.m_fileType, image->getWidth(), image->getHeight());
    if (!image) {
        if (!qoPlaybackManager::instance()->isPlaying()) {
            qoResourceManager* strings = qoResourceManager::makeMeTheOne();
            qoString::IString title;
            const qoString::IString format =
                strings->localizedString(qoString::IString(L"Couldn't add the image file \"%S\"."));
            title.format(&format, m_filePath.asWChar());
            qoAlertMessage::showMessageDialog(
                title,
                strings->localizedString(qoString::IString(L"This is not a valid image file, its format is not "
                                                           L"supported, or you may not have read permission for it.")),
                qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
        }
        return false;
    }
    const bool pasted = TpToolsLink::theOne().performPaste(image.get());
    TpPanesLink::theOne().updateLayerPane(false);
    return pasted;
}
