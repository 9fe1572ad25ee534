/*
 * Routes brush stroke calls to one current sink. The base class hands each call unchanged to
 * PaintCore, so a subclass overrides what it wants to intercept. Callers fetch the sink through
 * theOne(), which looks up the installed pointer on each call, so an install takes effect from the
 * next fetch.
 */
#include "TpStrokeSink.h"

#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "PaintManager.h"
#include "StrokeParameters.h"

namespace {

TpStrokeSink* sInstalled = nullptr;

} // namespace

TpStrokeSink::~TpStrokeSink() = default;

TpStrokeSink& TpStrokeSink::theOne()
{
    static TpStrokeSink paintManager;
    return sInstalled ? *sInstalled : paintManager;
}

void TpStrokeSink::install(TpStrokeSink* sink)
{
    // The pointer is not owned, so an installed sink must be replaced, or null installed, before
    // it is destroyed.
    sInstalled = sink;
}

void TpStrokeSink::SetBrushParameters(const BrushParameters& parameters, bool force)
{
    PaintCore.SetBrushParameters(parameters, force);
}

void TpStrokeSink::SetStrokeParameters(const StrokeParameters& parameters)
{
    PaintCore.SetStrokeParameters(parameters);
}

void TpStrokeSink::SetPaintApplication(int method)
{
    // The number is cast without a range check; callers pass valid ApplicationMethod values.
    PaintCore.SetPaintApplication(PaintManager::ApplicationMethod(method));
}

void TpStrokeSink::BeginOperation()
{
    PaintCore.BeginOperation();
}

void TpStrokeSink::BeginBrushStroke()
{
    PaintCore.BeginBrushStroke();
}

void TpStrokeSink::AddStrokePoint(const npc::DrawStampParams& point, bool a, bool b)
{
    PaintCore.AddStrokePoint(point, a, b);
}

void TpStrokeSink::EndBrushStroke()
{
    PaintCore.EndBrushStroke();
}

void TpStrokeSink::EndOperation(bool commit)
{
    PaintCore.EndOperation(commit);
}

bool TpStrokeSink::InBrushStroke()
{
    return PaintCore.InBrushStroke();
}

void TpStrokeSink::BrushPreviewPoint(const npc::DrawStampParams& point, bool clearAfterwards)
{
    PaintCore.BrushPreviewPoint(point, clearAfterwards);
}
