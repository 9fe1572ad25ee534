#pragma once

// The identifiers of the tool bar's items.  The shell lists the bar's items
// by them; the panes' item registry (TpToolItems) carries them as its own.
struct TpToolIds {

enum ToolID : int {
    kSeparator = -2,
    kUndo = 0,
    kRedo = 1,
    kSelect = 2,
    kCrop = 3,
    kZoomRotateMoveCanvas = 4,
    kAddTextLayer = 5,
    kMoveRotateScaleLayer = 6,
    kRuler = 7,
    kEllipse = 8,
    kSymmetry = 9,
    kFreeShape = 11,
    kLine = 12,
    kRectangle = 13,
    kPolyline = 14,
    kOval = 15,
    kLayers = 16,
    kBrushPalette = 17,
    kColorEditor = 18,
    kTavixLibrary = 19,
    kFrenchCurve = 20,
    kTransform = 21,
    kSteadyStroke = 22,
    kFloodFill = 23,
    kPerspectiveGuides = 24,
    kDrawStyle = 25,
    kDeselect = 26,
    kQuickTransform = 27,
    kLassoSelect = 28,
};

};
