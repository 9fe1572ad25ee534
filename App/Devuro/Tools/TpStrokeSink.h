#pragma once

struct BrushParameters;
struct StrokeParameters;
namespace npc {
struct DrawStampParams;
}

// Where the brush's stroke calls go: the paint manager, or in tests a
// recorder that compares the exact stamp sequence.  Main thread only.
class TpStrokeSink
{
public:
    virtual ~TpStrokeSink();

    // The installed sink, else the one that forwards to the paint manager.
    static TpStrokeSink& theOne();
    // Borrowed while installed; null puts the paint manager's back.
    static void install(TpStrokeSink* sink);

    virtual void SetBrushParameters(const BrushParameters& parameters, bool force);
    virtual void SetStrokeParameters(const StrokeParameters& parameters);
    virtual void SetPaintApplication(int method);
    virtual void BeginOperation();
    virtual void BeginBrushStroke();
    virtual void AddStrokePoint(const npc::DrawStampParams& point, bool, bool);
    virtual void EndBrushStroke();
    virtual void EndOperation(bool);
    virtual bool InBrushStroke();
    // The hover preview: one stamp under the pen, cleared by the next.
    virtual void BrushPreviewPoint(const npc::DrawStampParams& point, bool clearAfterwards);
};
