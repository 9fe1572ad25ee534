#pragma once

#include <memory>

#include "TpTool.h"

struct PaintColor;
class TpEyeDropper;
class ilImage;
class ilVQMemoryImg;

// Tool 7: picks the current colour from the displayed canvas.  Held by the
// "Color Picker" key it stays for any number of pen ups, each taking the
// colour under the pen, until the key is released; started by a colour
// window's eye-dropper button it takes one pick, ended by the pen up.  Each
// taken colour is a recorded "ChangeColor" action.  Main thread only.
class TpEyeDropperTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 7;

    explicit TpEyeDropperTool(TpDevuroToolManager* manager);
    ~TpEyeDropperTool() override;

    bool init() override;
    bool exit() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "EyeDropperTool"; }
    bool isToolExecuting() const override { return m_toolOn; }

    // Starts a pick (nothing while one runs).  Callers activate the tool
    // first and say whether the pen up ends the pick.
    void pickColor();
    void setFinishOnPenUp(bool finish) { m_finishOnPenUp = finish; }
    // End the running pick with its colour, or without; nothing without one.
    void finish();
    void cancel();

    void OnPenMoveInAir(const TpPenEvent& event);
    void OnPenDown(const TpPenEvent& event);
    void OnPenDrag(const TpPenEvent& event);
    void OnPenUp(const TpPenEvent& event);

    // From the picker: the pick ended; a pen up took (or failed to take) a
    // colour.
    void finishPick(bool accepted, const PaintColor& colour);
    void onPickedColor(bool accepted, const PaintColor& colour);
    // The picker's cursor, else the eye-dropper cursor.
    void setCursor();
    TpEyeDropper* dropper() const { return m_dropper.get(); }

    // The current document's displayed image, its image coordinates for a
    // screen point (false without a document) and its view's rotation in
    // radians.
    static ilVQMemoryImg* getUpdateImage();
    static bool screenToImageCoords(float& x, float& y);
    static double getCanvasRotation();
    // The w × h area centred on (x, y) as 8-bit BGRA rows, bottom row first;
    // false without an image.
    static bool getImageSubTile(ilImage* image, int x, int y, int w, int h, void* buffer);

private:
    void connectPenHandlers(bool connect);
    void preExit(bool accepted);

    std::unique_ptr<TpEyeDropper> m_dropper;
    bool m_toolOn = false;
    bool m_finishOnPenUp = true;
    // A pen up of this pick already made its colour current, so a cancel
    // keeps it rather than going back to the colour before the pick.
    bool m_colourTaken = false;
};
