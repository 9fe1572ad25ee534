#pragma once

#include "TpStrokeEvents.h"
#include "qoPersistentAction.h"

class TpBrush;
class TpGuidesToolBase;
class qoTool;

// The recordable "Brush" action: each pen sample of the brush becomes a
// time-stamped stroke event, which is executed at once (that is what
// paints) and kept for recording.  Replay executes the same events, spaced
// as they were recorded, so a replayed stroke is painted by the code that
// painted the live one.  Positions given to the input calls are screen
// pixels.  Main thread only.
class TpBrushAction : public qoPersistentAction
{
public:
    explicit TpBrushAction(bool registered);
    ~TpBrushAction() override;

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    void down(float x, float y, float pressure, float rotation, float tiltX, float tiltY, unsigned flags);
    void drag(float x, float y, float pressure, float rotation, float tiltX, float tiltY);
    void up(float x, float y, float pressure, float rotation, float tiltX, float tiltY);
    // In-air movement, for the hover preview.
    void preview(float x, float y, float rotation, float tiltX, float tiltY);

    // A guide or shape tool switched on or off, committed, or changing mode.
    void startGuides(qoTool* tool);
    void stopGuides(qoTool* tool);
    void commitTool(TpGuidesToolBase* tool);
    void changeMode(TpGuidesToolBase* tool, int mode);
    // The stroke of the next down goes to this shape tool (ids 15 to 18);
    // another shape tool sends it to the brush, and null or a tool that is
    // not a shape tool changes nothing.
    void setGuideType(TpGuidesToolBase* tool);

    // Makes a copy of the preset the brush's preset in use, as a replayed
    // pen down does; the copy is one for the process, reused each time.
    static void setBrushPreset(const BrushPreset& preset);
    // The same with a pen down's preset; nothing for null or no preset.
    static void setBrushPreset(const TpStrokeDownEvent* down);

    qoAction* interruptAction() override;
    bool performAction() override;
    qoString::CString stringName() const override;
    void executeEvent(qoActionEvent* event) override;
    qoPersistentAction* newInstance() override;

private:
    // The running absolute sample, which deltas are applied to.
    TpStrokePointEvent m_lastSample;
    // The next drag is recorded as a full point: after a pen down and after
    // an interruption, when the previous sample went with the older piece.
    bool m_nextDragIsPoint = true;
    // The same for the next in-air movement; also set at construction.
    bool m_firstPreview = true;
    // Which shape tool receives stroke events: 0 to 3 for tools 15 to 18,
    // -1 the brush.
    int m_guideIndex = -1;

    void guideEvent(qoTool* tool, int operation, int mode);
    // The shape tool of m_guideIndex, when the manager has it; else null.
    TpGuidesToolBase* shapeTool() const;
};
