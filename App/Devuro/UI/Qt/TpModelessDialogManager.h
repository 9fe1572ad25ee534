#pragma once

#include <cstdint>

#include "qoIString.h"
#include "qoPoint.h"
#include "qoPreferenceResetEventHandler.h"

// Where each floating panel was, how large, whether open and where docked,
// and a few per-window view settings, kept from one run to the next as user
// preferences.  Positions and sizes of (32767, 32767) mean "never placed".
// The positions marked "in canvas-view coordinates" are stored relative to
// the canvas view, so that those panels keep their place by the canvas when
// the main window moved since the last run.
class TpModelessDialogManager final : public qoPreferenceResetEventHandler
{
public:
    // The brush editor's collapsible sections, numbered from 1.
    using BrushPropertyGroupType = int;
    // Reset bits: the brush palette and library (1), the colour palette (2),
    // the panes (8), everything (16).
    enum ResetBits : unsigned { kResetBrushes = 1, kResetColours = 2, kResetPanes = 8, kResetAll = 16 };

    static constexpr qoPoint kDefaultPosition{0x7fff, 0x7fff};

    static TpModelessDialogManager& theOne();

    TpModelessDialogManager();
    TpModelessDialogManager(const TpModelessDialogManager&) = delete;
    TpModelessDialogManager& operator=(const TpModelessDialogManager&) = delete;
    ~TpModelessDialogManager();

    void getBrushEditorPosition(int& x, int& y) const { get(m_brushEditorPosition, x, y); }
    void setBrushEditorPosition(int x, int y) { set(m_brushEditorPosition, x, y); }
    bool getBrushEditorVisible() const { return *m_brushEditorVisible; }
    void setBrushEditorVisible(bool visible) { *m_brushEditorVisible = visible; }
    void getBrushEditorSize(int& w, int& h) const { get(m_brushEditorSize, w, h); }
    void setBrushEditorSize(int w, int h) { set(m_brushEditorSize, w, h); }

    void getBrushPalettePosition(int& x, int& y) const { get(m_brushPalettePosition, x, y); }
    void setBrushPalettePosition(int x, int y) { set(m_brushPalettePosition, x, y); }
    bool getBrushPaletteVisible() const { return *m_brushPaletteVisible; }
    void setBrushPaletteVisible(bool visible) { *m_brushPaletteVisible = visible; }
    int getBrushPaletteDockPosition() const { return *m_brushPaletteDockPosition; }
    void setBrushPaletteDockPosition(int position) { *m_brushPaletteDockPosition = position; }
    void getBrushPaletteSize(int& w, int& h) const { get(m_brushPaletteSize, w, h); }
    void setBrushPaletteSize(int w, int h) { set(m_brushPaletteSize, w, h); }

    void getBrushLibraryPosition(int& x, int& y) const { get(m_brushLibraryPosition, x, y); }
    void setBrushLibraryPosition(int x, int y) { set(m_brushLibraryPosition, x, y); }
    bool getBrushLibraryVisible() const { return *m_brushLibraryVisible; }
    void setBrushLibraryVisible(bool visible) { *m_brushLibraryVisible = visible; }
    void getBrushLibrarySize(int& w, int& h) const { get(m_brushLibrarySize, w, h); }
    void setBrushLibrarySize(int w, int h) { set(m_brushLibrarySize, w, h); }

    // In canvas-view coordinates.
    void getTavixLibraryPosition(int& x, int& y) const { getInView(m_tavixLibraryPosition, x, y); }
    void setTavixLibraryPosition(int x, int y) { setInView(m_tavixLibraryPosition, x, y); }
    bool getTavixLibraryVisible() const { return *m_tavixLibraryVisible; }
    void setTavixLibraryVisible(bool visible) { *m_tavixLibraryVisible = visible; }

    // In canvas-view coordinates.
    void getColorEditorPosition(int& x, int& y) const { getInView(m_colorEditorPosition, x, y); }
    void setColorEditorPosition(int x, int y) { setInView(m_colorEditorPosition, x, y); }
    void getColorEditorSize(int& w, int& h) const { get(m_colorEditorSize, w, h); }
    void setColorEditorSize(int w, int h) { set(m_colorEditorSize, w, h); }
    bool getColorEditorVisible() const { return *m_colorEditorVisible; }
    void setColorEditorVisible(bool visible) { *m_colorEditorVisible = visible; }

    // In canvas-view coordinates.
    void getLayersEditorPosition(int& x, int& y) const { getInView(m_layersEditorPosition, x, y); }
    void setLayersEditorPosition(int x, int y) { setInView(m_layersEditorPosition, x, y); }
    bool getLayersEditorVisible() const { return *m_layersEditorVisible; }
    void setLayersEditorVisible(bool visible) { *m_layersEditorVisible = visible; }
    int getLayersEditorDockPositon() const { return *m_layersEditorDockPosition; }
    void setLayersEditorDockPositon(int position) { *m_layersEditorDockPosition = position; }

    // In canvas-view coordinates.
    void getImageColorEditorPosition(int& x, int& y) const { getInView(m_imageColorEditorPosition, x, y); }
    void setImageColorEditorPosition(int x, int y) { setInView(m_imageColorEditorPosition, x, y); }
    void getImageColorEditorSize(int& w, int& h) const { get(m_imageColorEditorSize, w, h); }
    void setImageColorEditorSize(int w, int h) { set(m_imageColorEditorSize, w, h); }

    // In canvas-view coordinates.
    void getToolPalettePosition(int& x, int& y) const { getInView(m_toolPalettePosition, x, y); }
    void setToolPalettePosition(int x, int y) { setInView(m_toolPalettePosition, x, y); }
    bool getToolPaletteVisible() const { return *m_toolPaletteVisible; }
    void setToolPaletteVisible(bool visible) { *m_toolPaletteVisible = visible; }
    int getToolPaletteDockPosition() const { return *m_toolPaletteDockPosition; }
    void setToolPaletteDockPosition(int position) { *m_toolPaletteDockPosition = position; }

    // In canvas-view coordinates.
    void getToolOptionsPanelPosition(int& x, int& y) const { getInView(m_toolOptionsPanelPosition, x, y); }
    void setToolOptionsPanelPosition(int x, int y) { setInView(m_toolOptionsPanelPosition, x, y); }
    bool getToolOptionsPanelVisible() const { return *m_toolOptionsPanelVisible; }
    void setToolOptionsPanelVisible(bool visible) { *m_toolOptionsPanelVisible = visible; }
    int getToolOptionsPanelDockPosition() const { return *m_toolOptionsPanelDockPosition; }
    void setToolOptionsPanelDockPosition(int position) { *m_toolOptionsPanelDockPosition = position; }
    // 0 the tool bar, any other value the main window.
    int getToolOptionsPanelDockTarget() const { return *m_toolOptionsPanelDockTarget; }
    void setToolOptionsPanelDockTarget(int target) { *m_toolOptionsPanelDockTarget = target; }

    // Section g is collapsed when bit (g - 1) modulo 32 is set; below 1
    // nothing is collapsed and nothing changes.
    bool isBrushPropertyGroupCollapsed(BrushPropertyGroupType group) const;
    void setBrushPropertyGroupCollasped(BrushPropertyGroupType group, bool collapsed);
    bool isColorSpaceOpen() const { return *m_colorSpaceOpen; }
    void setColorSpaceOpen(bool open) { *m_colorSpaceOpen = open; }
    int getColorSpaceMode() const { return *m_colorSpaceMode; }
    void setColorSpaceMode(int mode) { *m_colorSpaceMode = mode; }
    qoString::IString getBrushEditorActiveTabName() const { return *m_brushEditorActiveTabName; }
    void setBrushEditorActiveTabName(const qoString::IString& name) { *m_brushEditorActiveTabName = name; }

    // Reopens, in a fixed order, each panel that was open at the last exit.
    void restoreStatesAtStartup();

    // Resets the keys of the groups the type's bits name.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

private:
    static void get(const qoPoint* value, int& x, int& y);
    static void set(qoPoint* value, int x, int y);
    static void getInView(const qoPoint* value, int& x, int& y);
    static void setInView(qoPoint* value, int x, int y);

    qoPoint* m_brushEditorPosition;
    bool* m_brushEditorVisible;
    qoPoint* m_brushEditorSize;
    qoPoint* m_brushPalettePosition;
    bool* m_brushPaletteVisible;
    int32_t* m_brushPaletteDockPosition;
    qoPoint* m_brushPaletteSize;
    qoPoint* m_brushLibraryPosition;
    bool* m_brushLibraryVisible;
    qoPoint* m_brushLibrarySize;
    qoPoint* m_tavixLibraryPosition;
    bool* m_tavixLibraryVisible;
    qoPoint* m_colorEditorPosition;
    qoPoint* m_colorEditorSize;
    qoPoint* m_colorEditorPaletteSize;
    bool* m_colorEditorVisible;
    qoPoint* m_layersEditorPosition;
    bool* m_layersEditorVisible;
    int32_t* m_layersEditorDockPosition;
    qoPoint* m_imageColorEditorPosition;
    qoPoint* m_imageColorEditorSize;
    qoPoint* m_toolPalettePosition;
    bool* m_toolPaletteVisible;
    int32_t* m_toolPaletteDockPosition;
    qoPoint* m_toolOptionsPanelPosition;
    bool* m_toolOptionsPanelVisible;
    int32_t* m_toolOptionsPanelDockPosition;
    int32_t* m_toolOptionsPanelDockTarget;
    uint32_t* m_brushPropertyGroupCollapse;
    bool* m_colorSpaceOpen;
    int32_t* m_colorSpaceMode;
    qoString::IString* m_brushEditorActiveTabName;
    int32_t* m_brushEditorScrollPosition;
};
