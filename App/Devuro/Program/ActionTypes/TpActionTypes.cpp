/*
 * Fills the action factory with pairs of a type name and the function that makes an action of that
 * type. registerAll() builds one table and hands it over row by row; from then on an action can be
 * made from its name alone, as the actions adapter does when it asks createAction for "Undo". It
 * therefore has to run before anything is created by name or a recording is loaded. Taking the
 * address of each class's createInstance is also what makes the linker bring in that class's
 * object file.
 */
#include "TpActionTypes.h"

#include "TpAddImageAction.h"
#include "TpBrushAction.h"
#include "TpBrushActions.h"
#include "TpCanvasActions.h"
#include "TpCanvasSizeActions.h"
#include "TpCropAction.h"
#include "TpCropActionNew.h"
#include "TpEditTextLayerAction.h"
#include "TpFileActions.h"
#include "TpFillActions.h"
#include "TpFillOptionActions.h"
#include "TpFloodFillAction.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "TpSelectActions.h"
#include "TpSelectionEditActions.h"
#include "TpSnapActions.h"
#include "TpSymmetryAction.h"
#include "TpTransformLayerAction.h"
#include "TpUndoRedoActions.h"
#include "TpViewActions.h"
#include "TpWarpAction.h"
#include "qoActionFactory.h"

// A new recordable action needs its header included above and a row in this table. The names are
// also keys used elsewhere: the adapter's translation table repeats many of them, and recordings
// carry them. Changing one here alone would leave the adapter asking for a type that is not
// registered, and older recordings naming one.
void TpActionTypes::registerAll()
{
    // A local table, built anew on each call. Its strings are literals, so their text stays valid
    // after the function returns.
    const struct
    {
        // The name cannot be derived from the class: TpFlipAction is "FlipCanvas" and
        // TpSelectActionNew is "SelectNew", while "TpSelectLayer" and "TpWarpAction" keep their
        // prefix. Take it from the row, not from a pattern.
        const char* name;
        // Every createInstance listed must fit this one type, so a class whose function has
        // another signature fails to compile here.
        qoActionFactory::Creator creator;
    } types[] = {
        // The user's undo and redo.
        {"Undo", &TpUndoAction::createInstance},
        {"Redo", &TpRedoAction::createInstance},
        // The view.
        {"ActualSize", &TpActualSizeAction::createInstance},
        {"ZoomToFit", &TpZoomToFitAction::createInstance},
        {"PanZoom", &TpPanZoomAction::createInstance},
        {"Scroll", &TpScrollAction::createInstance},
        // Brushes, colour and the editors.
        {"Brush", &TpBrushAction::createInstance},
        {"BrushResize", &TpBrushResizeAction::createInstance},
        {"ChangeBrush", &TpChangeBrushAction::createInstance},
        {"ChangeColor", &TpChangeColorAction::createInstance},
        {"ChangeColorJitter", &TpChangeColorJitterAction::createInstance},
        {"FlipBrush", &TpFlipBrushAction::createInstance},
        {"LastBrush", &TpLastBrushAction::createInstance},
        {"Nub", &TpNubAction::createInstance},
        {"DisplayEditors", &TpDisplayEditorsAction::createInstance},
        // The canvas.
        {"FlipCanvas", &TpFlipAction::createInstance},
        {"ImageColor", &TpImageColorAction::createInstance},
        {"RotateCanvas", &TpRotateAction::createInstance},
        {"CanvasSize", &TpCanvasSizeAction::createInstance},
        {"GrowCanvas", &TpGrowCanvasAction::createInstance},
        {"ImageSize", &TpImageSizeAction::createInstance},
        {"Crop", &TpCropAction::createInstance},
        {"CropNew", &TpCropActionNew::createInstance},
        // Layers and the layer pane.
        {"LayerTransparency", &TpLayerTransparencyAction::createInstance},
        {"ChangeLayer", &TpChangeLayerAction::createInstance},
        {"ChangeBackground", &TpChangeBackgroundAction::createInstance},
        {"LayersEditorOperation", &TpLayersEditorOperationAction::createInstance},
        {"ReorderLayers", &TpReorderLayersAction::createInstance},
        {"TpSelectLayer", &TpSelectLayerAction::createInstance},
        {"TpToggleSelectLayer", &TpToggleSelectLayerAction::createInstance},
        {"RenameLayer", &TpRenameLayerAction::createInstance},
        {"AddImage", &TpAddImageAction::createInstance},
        {"EditTextLayer", &TpEditTextLayerAction::createInstance},
        {"TransformLayer", &TpTransformLayerAction::createInstance},
        {"Clear", &TpClearAction::createInstance},
        {"Copy", &TpCopyAction::createInstance},
        {"Cut", &TpCutAction::createInstance},
        // Selections.
        {"Select", &TpSelectAction::createInstance},
        {"Lasso", &TpLassoAction::createInstance},
        {"SelectNew", &TpSelectActionNew::createInstance},
        // Warps.
        {"TpWarpAction", &TpWarpAction::createInstance},
        // Fills.
        {"FloodFill", &TpFloodFillAction::createInstance},
        {"SolidFillAction", &TpSolidFillAction::createInstance},
        {"LinearFillAction", &TpLinearFillAction::createInstance},
        {"RadialFillAction", &TpRadialFillAction::createInstance},
        {"ChangeFloodFillSampleOption", &TpFloodFillChangeSampleOptionAction::createInstance},
        {"ChangeFloodFillTolerance", &TpFloodFillChangeToleranceAction::createInstance},
        {"GradientFillReverseOption", &TpGradientFillReverseAction::createInstance},
        // Guides.
        {"Symmetry", &TpSymmetryAction::createInstance},
        {"SnapAction", &TpSnapAction::createInstance},
        {"SnapSwitch", &TpSnapSwitchAction::createInstance},
        // The file commands.
        {"SaveFileAs", &TpSaveFileAsAction::createInstance},
        {"SaveFile", &TpSaveFileAction::createInstance},
        {"ExportFile", &TpFileExportAction::createInstance},
        {"FileNew", &TpFileNewAction::createInstance},
        {"FileNext", &TpFileNextAction::createInstance},
        {"FilePrev", &TpFilePrevAction::createInstance},
        {"OpenFile", &TpOpenFileAction::createInstance},
        {"ImportImages", &TpImportImagesAction::createInstance},
    };
    // No name occurs twice in the table, so the rows can be grouped by subject and moved freely
    // without changing which creator a name gets.
    for (const auto& type : types)
        qoActionFactory::instance()->registerAction(type.name, type.creator);
}
