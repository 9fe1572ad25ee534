#pragma once

#include "FillContext.h"
#include "TpTool.h"

struct PaintColor;

// The base of the fill tool's fills: it takes the pen from the tool
// manager while its fill is the current one, gives every press to the
// colour puck first, keeps the tolerance and sample-all-layers setting the
// fill tool hands it, and owns the engine fill context its fill is made
// through.  Fills have no tool id: only the fill tool activates them.  Main
// thread only.
class TpFillTool : public TpTool
{
public:
    explicit TpFillTool(TpDevuroToolManager* manager);
    ~TpFillTool() override;

    bool init() override;
    bool exit() override;
    void pause() override;
    void resume() override;
    // The fill's cursor where it can paint the current layer, else the
    // refusing one.
    void DoCursor(float x, float y) override;
    unsigned getToolName() override { return unsigned(-1); }
    const char* getToolNameString() const override { return ""; }
    qoString::IString getIconId() override { return L"modeIndicator_floodFill.png"; }
    void BakeDown(bool) override {}
    void commit() override {}
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // A colour chosen anywhere in the program; the sender made the change.
    virtual void changeColor(const PaintColor&, void*) {}
    // Leave the fill (deferred: after the event being handled).
    virtual void cancel(bool) {}
    virtual int getCursorType() const = 0;
    // An on-canvas gradient editor is up.
    virtual bool isManipActived() { return false; }
    // The pen over the canvas, not pressed (screen backing pixels).
    virtual void penMoveInAir(float x, float y) { DoCursor(x, y); }

    void setTolerance(int tolerance) { m_tolerance = tolerance; }
    void setUseAllLayers(bool on) { m_useAllLayers = on; }
    int tolerance() const { return m_tolerance; }
    bool useAllLayers() const { return m_useAllLayers; }
    const FillContext& fillContext() const { return m_fillContext; }

protected:
    static constexpr int kRefusedCursor = 33;

    // The screen (backing-pixel) point of the event in current-layer pixels,
    // rounded to the pixel it lies in; false for a point that is no number.
    static bool seedOf(const TpPenEvent& event, int& x, int& y);

    bool m_useAllLayers = false;
    int m_tolerance = 1;
    FillContext m_fillContext;

private:
    void connectSignals(bool connect);
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenDown(const TpPenEvent& event) { deferPenDown(event); }
    void onPenDrag(const TpPenEvent& event) { deferPenDrag(event); }
    void onPenUp(const TpPenEvent& event) { deferPenUp(event); }
    void showIndicator();
};
