/*
 * Gives the engine a fixed brush and stroke setting, then lets tests paint and read back both the
 * picture, as a fingerprint, and the undo history, as short strings. The settings go to the global
 * paint manager, so they also apply to strokes made by other means than stroke().
 */
#include "UndoCanvas.h"

#include "BrushParameters.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpDevuroDocument.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

UndoCanvas::UndoCanvas(int width, int height) : m_canvas(width, height)
{
    BrushParameters brush;
    brush.color = PaintColor(1, 0, 0, 1);
    brush.profile.type = BrushProfile::eCustom;
    brush.hardness = 1;
    brush.minRadius = brush.maxRadius = 3;
    brush.minOpacity = brush.maxOpacity = 1;
    PaintCore.SetBrushParameters(brush, true);
    StrokeParameters stroke;
    stroke.interpolationType = StrokeParameters::eInterpolateStraight;
    PaintCore.SetStrokeParameters(stroke);
    // Drops whatever the setup above logged, so that a test finds only the calls it caused itself.
    log.clear();
}

qoUndo::Manager& UndoCanvas::manager() const
{
    return *document().undoManager();
}

StackFingerprint UndoCanvas::fingerprint() const
{
    return fingerprintOf(*PaintCore.GetLayerStack(stack()));
}

void UndoCanvas::stroke(float y) const
{
    PaintCore.BeginBrushStroke();
    // Sixteen points, from 10 to 40 in steps of 2, all exact as floats, so the end point is
    // included.
    for (float x = 10; x <= 40; x += 2)
        PaintCore.AddStrokePoint(x, y, 3, 1, 1, 0, false, false, 1);
    PaintCore.EndBrushStroke();
}

std::vector<std::string> UndoCanvas::groups() const
{
    std::vector<std::string> out;
    qoUndo::Manager* history = document().undoManager();
    if (!history)
        return out;
    // Compared by address below; when it is none of the listed groups, no entry gets a star.
    const qoUndo::Group* next = history->getCurrentGroup();
    for (int i = 0; i < history->getNumGroups(false); ++i) {
        qoUndo::Group* group = history->getGroup(i);
        out.push_back(std::string(group->getName()) + ":" + std::to_string(group->getNumCommands()) +
                      (group == next ? "*" : ""));
    }
    return out;
}
