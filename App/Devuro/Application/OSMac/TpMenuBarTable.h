#pragma once

#include <vector>

// The menu bar as the program defines it: its menus, and in each its items in
// order with their titles, their outlet names (the QAction's objectName),
// their actions and the command whose hotkey an item shows.
namespace TpMenuBarTable {

// What an item does, one value per action of the menu dispatcher.  The edit
// items of the focused widget (undo to select all, close) come last.
enum Action {
    kNoAction,
    kOnAbout,
    kOnPreferences,
    kOnQuit,
    kOnFileNew,
    kOnFileNewFlipBookEmpty,
    kOnFileNewFlipBookFromImageSequence,
    kOnFileOpen,
    kOnFileSave,
    kOnFileSaveAs,
    kOnFileSaveCopyAs,
    kOnFileRevert,
    kOnFileAddImage,
    kOnFileAddImagesAsFrames,
    kOnFileSendMail,
    kOnFileExportAll,
    kOnFileExportCurrent,
    kOnFileExportImage,
    kOnFileExportAsAnimation,
    kOnFileExportFlipBook,
    kPrint,
    kRunPageLayout,
    kOnEditPenPressureRange,
    kOnEditCopyMerged,
    kOnEditDeselect,
    kOnEditInvertSelection,
    kOnImageSize,
    kOnCanvasSize,
    kOnImageCrop,
    kOnImageTransformCrop,
    kOnImageColorBC,
    kOnImageColorHS,
    kOnImageColorBalance,
    kOnImageColorGrayscale,
    kOnImageColorInvert,
    kOnImageRotateLeft,
    kOnImageRotateRight,
    kOnImageMirror,
    kOnLayerMirror,
    kOnImageVerticalFlip,
    kOnLayerVerticalFlip,
    kOnToggleXSymmetry,
    kOnToggleYSymmetry,
    kOnToggleRadialSymmetry,
    kOnToolBarToggle,
    kOnZaveduToggle,
    kOnColorPuckToggle,
    kOnBrushPuckToggle,
    kOnLayerEditorToggle,
    kOnColorEditorToggle,
    kOnBrushPaletteToggle,
    kOnBrushLibraryToggle,
    kOnTavixLibraryToggle,
    kOnWindowAnimationTimeline,
    kOnWindowDefaultLayout,
    kOnHelp,
    kOnHelpQuickTour,
    kOnHelpBannerNews,
    kOnHelpAskQuestions,
    kOnHelpIndex,
    kOnHelpKeyboardShortcuts,
    kOnHelpWhatsNew,
    kOnHelpSupportCenter,
    kOnHelpWebHome,
    kOnHelpAboutTavix,
    kOnHelpNews,
    kOnHelpUpdates,
    kOnHelpBetaCommunity,
    kOnHelpArea,
    kOnHelpDesignCommunity,
    kOnHelpReportBug,
    kOnHelpCheckForUpdates,
    kOnActionStartRecording,
    kOnActionStop,
    kOnActionPlayback,
    kOnActionSaveRecording,
    kOnActionLoadRecording,
    kOnActionLoopParameters,
    kOnPrototypeNewFromTemplate,
    kOnPrototypeToggleCoords,
    kOnPrototypeToggleHotspots,
    kOnPrototypeTogglePresentationMode,
    kOnDebugPaintCoreInfo,
    kOnDebugTracePersistentDataIO,
    kOnDebugDumpMemoryUsage,
    kOnMyAccountLoadBrushes,
    kOnMyAccountExportBrushes,
    kOnMyAccountShowGodUI,
    kOnAppLaunchIKW,
    kUndo,
    kRedo,
    kCut,
    kCopy,
    kPaste,
    kDelete,
    kSelectAll,
    kPerformClose,
};

enum Menu {
    kMenuBar,
    kFileMenu,
    kFileExportMenu,
    kEditMenu,
    kImageMenu,
    kImageAdjustMenu,
    kWindowMenu,
    kHelpMenu,
    kActionMenu,
    kDebugMenu,
    kPrototypeMenu,
    kNewFlipBookMenu, // made in code
};

// A menu of the menu bar: its title and the outlet of the menu bar's item
// that carries it.
struct MenuEntry
{
    Menu menu;
    const wchar_t* title;
    const char* outlet;
};

// An item in its menu; a separator has no title, and the item that carries a
// submenu names it.  An item without an outlet is known by its action only.
// Command -1: no hotkey shown.
struct ItemEntry
{
    Menu menu;
    const wchar_t* title; // null: a separator
    const char* outlet;   // null: none
    Action action;
    int command;
    Menu submenu; // kMenuBar: none
};

// The menu bar's menus, in order.
const std::vector<MenuEntry>& menus();
// Every item, menu by menu, each menu's items in order.
const std::vector<ItemEntry>& items();

} // namespace TpMenuBarTable
