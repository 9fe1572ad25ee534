#include "qoKestrixImporter.h"

#include <algorithm>
#include <cstdio>

#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintUndoRecords.h"
#include "ShapeType.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ZizeDocument.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoKestrixDocument.h"

namespace {

// Raw pen pressure at which a stroke is drawn with full pressure.
constexpr float kFullPressure = 1023;
// The flag of a stack's flattening that puts its background colour under it.
constexpr unsigned kOverBackground = 0x8000u;

LayerStack* stackAt(int index) { return PaintCore.GetLayerStack(index == -2 ? PaintCore.GetCurrentLayerStack() : index); }

// The canvas of the current stack; empty without one.
ilTile currentCanvas()
{
    LayerStack* stack = stackAt(-2);
    return stack ? *stack->GetCanvasBounds() : ilTile();
}

// A new empty layer above the current one of a stack, made current, with a
// whole-stack undo record when undo is recorded.
void addLayer(int stack)
{
    if (!stackAt(stack))
        return;
    // The record keeps the stack as it was and puts a copy into the slot, so
    // the layer goes into what the slot holds afterwards.
    PaintCore.AddUndoLayerStack(stack, true);
    LayerStack* target = stackAt(stack);
    if (!target)
        return;
    target->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, true, 0, 0, false, nullptr, true);
}

} // namespace

qoKestrixImporter::qoKestrixImporter()
{
    m_readExtensions.append(L".wac");
    m_readExtensions.append(L".wpi");
}

int qoKestrixImporter::getLayerCount(Zize::Document& doc) const
{
    return doc.m_complete ? int(doc.getElements().size()) : 0;
}

ilSize qoKestrixImporter::openKestrixFile(const qoOS::Filename& file, int stack, qoString::CString& type,
                                          float squish, float angle)
{
    return drawKestrixDocument(qoKestrixDocument(file, type), stack, squish, angle);
}

ilSize qoKestrixImporter::drawKestrixDocument(const qoKestrixDocument& document, int stack, float squish,
                                              float angle)
{
    m_squish = squish;
    m_angle = angle;
    if (Zize::Document* doc = document.get())
        parseDocumentData(stack, *doc);
    const ilTile canvas = currentCanvas();
    return ilSize(canvas.nx, canvas.ny, 1, 4);
}

bool qoKestrixImporter::drawFile(const qoOS::Filename& file, int stack, const qoString::CString& type)
{
    const qoKestrixDocument document(file, type);
    if (Zize::Document* doc = document.get())
        parseDocumentData(stack, *doc);
    return document.complete();
}

void qoKestrixImporter::parseDocumentData(int stack, Zize::Document& doc)
{
    if (!doc.m_complete)
        return;
    const ilTile canvas = currentCanvas();
    const float width = float(canvas.nx), height = float(canvas.ny);
    const std::deque<Zize::Layer>& layers = doc.getElements();
    std::printf("there are %d layers in this document\n", int(layers.size()));
    if (layers.empty())
        return;
    const Zize::BindingRectangle& box = doc.getBindingRectangle();
    const float spanX = float(box.maxX() - box.minX()), spanY = float(box.maxY() - box.minY());
    const float extent = std::max(spanX, spanY);
    const float cx = float(box.minX()) + spanX / 2, cy = float(box.minY()) + spanY / 2;
    // All points on one spot (a single tap) have no extent to fit.
    const float scale = extent > 0 ? std::min(width, height) / extent : 1.0f;

    for (std::size_t l = 0; l < layers.size(); ++l) {
        for (const Zize::Stroke& stroke : layers[l].getElements()) {
            qo::vector<StrokePointData> points;
            for (const Zize::Point& p : stroke.getElements())
                points.append(StrokePointData{(float(p.m_x) - cx) * scale + width / 2,
                                              height / 2 - (float(p.m_y) - cy) * scale,
                                              float(p.m_pressure.Get()) / kFullPressure});
            drawPath(points, m_squish, m_angle);
        }
        if (l + 1 < layers.size())
            addLayer(stack);
    }
}

void qoKestrixImporter::drawPath(const qo::vector<StrokePointData>& points, float squish, float angle)
{
    // The paint manager's paths are in screen coordinates of the current stack.
    qo::vector<StrokePointData> onScreen;
    for (const StrokePointData& p : points) {
        StrokePointData q = p;
        PaintCore.LayerStackToScreenCoords(q.x, q.y, -2);
        onScreen.append(q);
    }
    PaintCore.drawPaintCorePath(onScreen, squish, angle);
}

bool qoKestrixImporter::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    const qoString::CString type = qoImageFileManager::theOne()->guessImageFileType(context.m_filename);
    const qoKestrixDocument document(context.m_filename, type);
    metadata.m_width = 100;
    metadata.m_height = 100;
    metadata.m_layerCount = document.get() ? getLayerCount(*document.get()) : 0;
    return document.complete();
}

bool qoKestrixImporter::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    const qoKestrixDocument document(file, qoImageFileManager::theOne()->guessImageFileType(file));
    const ilTile canvas = currentCanvas();
    if (!document.complete() || canvas.isEmpty())
        return false;
    width = canvas.nx;
    height = canvas.ny;
    return true;
}

bool qoKestrixImporter::readFlattenedImage(qoFileIOContext& context)
{
    const int previous = PaintCore.GetCurrentLayerStack();
    const bool undoWas = PaintCore.SuspendUndo(true);
    const ViewerParms* parms = PaintCore.GetViewerParms(previous);
    const int temporary = parms ? PaintCore.AddLayerStack(*parms) : -1;
    LayerStack* stack = PaintCore.GetLayerStack(temporary);
    if (!stack) {
        PaintCore.SuspendUndo(undoWas);
        return false;
    }
    PaintCore.SetCurrentLayerStack(temporary);
    stack->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, true, 0, 0, false, nullptr, true);
    m_squish = 1;
    m_angle = 0;
    const bool drawn = drawFile(context.m_filename, temporary, context.m_fileType);
    const ilTile canvas = currentCanvas();
    qo::Reference<ilVQMemoryImg> image;
    // A file that cannot be read gives no picture rather than a blank one.
    if (drawn && !canvas.isEmpty()) {
        // Every layer flattened on transparent, as merging them all would.
        // The stack is resolved again: records made while drawing put copies
        // into the slot.
        stack = PaintCore.GetLayerStack(temporary);
        const qo::Reference<ilSmartImage> flat =
            stack ? stack->CompositeAll(~kOverBackground) : qo::Reference<ilSmartImage>();
        if (flat) {
            image = new ilVQMemoryImg(ilSize(canvas.nx, canvas.ny, 1, 4), ilUChar, ilInterleaved);
            image->copyTile3D(0, 0, 0, canvas.nx, canvas.ny, 1, flat.get(), canvas.x, canvas.y, 0, nullptr, 1);
        }
    }
    PaintCore.SetCurrentLayerStack(previous);
    PaintCore.DeleteLayerStack(temporary);
    PaintCore.SuspendUndo(undoWas);
    if (!image)
        return false;
    context.m_image = image;
    return true;
}
