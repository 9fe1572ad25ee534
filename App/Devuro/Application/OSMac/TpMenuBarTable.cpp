/*
 * Holds the menu bar as data: one table of the top-level menus and one of the items, separators
 * and submenus in them. Each row of the second names the menu it belongs to, and a submenu row
 * also names the menu it opens, which is all that ties the levels together. The builders item,
 * separator and submenu fill the fields a row does not need with fixed marks. Both tables are
 * built at the first call of their function and are constant from then on.
 */
#include "TpMenuBarTable.h"

namespace TpMenuBarTable {

namespace {

// Marks a row without a command number. The numbers in the table are all positive, so -1 cannot be
// taken for one of them.
constexpr int kNone = -1;

// The action and the command are separate: the action is required, the number optional. "New"
// passes kOnFileNew and 541, while "Close" passes kPerformClose and stops there, so its command is
// kNone. The outlet may be null, as for "Save a Copy As...", so code that reads it must allow for
// that.
ItemEntry item(Menu menu, const wchar_t* title, const char* outlet, Action action, int command = kNone)
{
    // kMenuBar in the last field means that the row opens no submenu. It can serve as that mark
    // because no submenu row opens the menu bar itself. The values are given by position and must
    // follow the field order of ItemEntry.
    return {menu, title, outlet, action, command, kMenuBar};
}

// The null title is what tells a separator from the other rows, so a title must be tested before
// it is read. kNoAction alone does not tell: submenu rows have it, and so does the item "Smudge
// Tool". Most separators have no outlet; the one before "Send Mail..." is named
// m_sendMailMenuSeparatorItem and can thus be told from its neighbours.
ItemEntry separator(Menu menu, const char* outlet = nullptr)
{
    return {menu, nullptr, outlet, kNoAction, kNone, kMenuBar};
}

// The first argument is the menu that shows the row, the last the menu it opens. "Export" is shown
// in kFileMenu and opens kFileExportMenu, whose entries are the rows that give kFileExportMenu as
// their own menu. A new submenu therefore needs both this row and rows of its own; with either
// left out, the table does not connect them.
ItemEntry submenu(Menu menu, const wchar_t* title, const char* outlet, Menu sub)
{
    return {menu, title, outlet, kNoAction, kNone, sub};
}

} // namespace

const std::vector<MenuEntry>& menus()
{
    // Only the top level is listed. kFileExportMenu and kImageAdjustMenu are absent because they
    // are reached through submenu rows in items(). The last field is the outlet's name as plain
    // text, so the compiler does not notice a misspelt one. A function-local static is initialised
    // once, even when several threads make the first call.
    static const std::vector<MenuEntry> sMenus = {
        {kFileMenu, L"File", "m_fileMenuItem"},
        {kEditMenu, L"Edit", "m_editMenuItem"},
        {kImageMenu, L"Image", "m_imageMenuItem"},
        {kWindowMenu, L"Window", "m_windowMenuItem"},
        {kActionMenu, L"Action", "m_actionMenuItem"},
        {kPrototypeMenu, L"Prototype", "m_prototypeMenuItem"},
        {kDebugMenu, L"Debug", "m_debugMenuItem"},
        {kHelpMenu, L"Help", "m_helpMenuItem"},
    };
    // The vector is const and lives until the program ends, so a caller may keep references to its
    // rows.
    return sMenus;
}

// The titles of About and Quit end in a space: the product name follows them
// (or comes first, in some languages).  "Inkmoor Fenro" in the help contents'
// title stands for the product name.
const std::vector<ItemEntry>& items()
{
    // Rows of a submenu stand among those of its parent, so a position in the vector is not a
    // position in a menu: "Add Image..." is the seventeenth row but the fourteenth of kFileMenu.
    // To get one menu, pick the rows that name it and keep their order. No command number occurs
    // twice, so a number leads back to one row at most; a new row that reused one would end that.
    // Spaces at the edge of a title belong to it: besides "About " and "Quit ", " Help Index"
    // begins with one.
    static const std::vector<ItemEntry> sItems = {
        item(kFileMenu, L"New", "m_fileNewMenuItem", kOnFileNew, 541),
        item(kFileMenu, L"Open...", "m_fileOpenMenuItem", kOnFileOpen, 542),
        item(kFileMenu, L"Close", "m_fileCloseMenuItem", kPerformClose),
        separator(kFileMenu),
        item(kFileMenu, L"Save", "m_fileSaveMenuItem", kOnFileSave, 543),
        item(kFileMenu, L"Save As...", "m_fileSaveAsMenuItem", kOnFileSaveAs, 2000),
        item(kFileMenu, L"Save a Copy As...", nullptr, kOnFileSaveCopyAs),
        item(kFileMenu, L"Revert", "m_fileRevertMenuItem", kOnFileRevert),
        separator(kFileMenu),
        item(kFileMenu, L"Export Image...", "m_fileExportImageMenuItem", kOnFileExportImage),
        item(kFileMenu, L"Export FlipBook...", "m_fileExportFlipBookMenuItem", kOnFileExportFlipBook),
        separator(kFileMenu),
        submenu(kFileMenu, L"Export", "m_fileExportMenuItem", kFileExportMenu),
        item(kFileExportMenu, L"All Frames...", nullptr, kOnFileExportAll),
        item(kFileExportMenu, L"Current Frame...", nullptr, kOnFileExportCurrent),
        item(kFileExportMenu, L"As Animation...", nullptr, kOnFileExportAsAnimation),
        item(kFileMenu, L"Add Image...", nullptr, kOnFileAddImage),
        separator(kFileMenu),
        item(kFileMenu, L"Import Brushes...", "m_loadBrushesMenuItem", kOnMyAccountLoadBrushes),
        item(kFileMenu, L"Export Brushes...", "m_exportBrushesMenuItem", kOnMyAccountExportBrushes),
        item(kFileMenu, L"Send to Inkmoor Wendrel", nullptr, kOnAppLaunchIKW),
        separator(kFileMenu),
        item(kFileMenu, L"Page Setup...", "m_pageSetupMenuItem", kRunPageLayout, 2002),
        item(kFileMenu, L"Print...", "m_printMenuItem", kPrint, 2003),
        separator(kFileMenu, "m_sendMailMenuSeparatorItem"),
        item(kFileMenu, L"Send Mail...", "m_sendMailMenuItem", kOnFileSendMail),
        separator(kFileMenu),
        item(kFileMenu, L"Quit ", "m_quitMenuItem", kOnQuit, 2004),

        item(kEditMenu, L"Undo", "m_editUndoMenuItem", kUndo, 532),
        item(kEditMenu, L"Redo", "m_editRedoMenuItem", kRedo, 533),
        separator(kEditMenu),
        item(kEditMenu, L"Cut", "m_editCutMenuItem", kCut, 538),
        item(kEditMenu, L"Copy", "m_editCopyMenuItem", kCopy, 535),
        item(kEditMenu, L"Copy Merged", "m_editCopyMergedMenuItem", kOnEditCopyMerged, 536),
        item(kEditMenu, L"Paste", "m_editPasteMenuItem", kPaste, 537),
        item(kEditMenu, L"Clear", "m_editClearMenuItem", kDelete, 534),
        separator(kEditMenu),
        item(kEditMenu, L"Select All", "m_editSelectAllMenuItem", kSelectAll, 507),
        item(kEditMenu, L"Deselect", "m_editDeselectMenuItem", kOnEditDeselect, 508),
        item(kEditMenu, L"Invert Selection", "m_editInvertSelectionMenuItem", kOnEditInvertSelection, 2023),
        separator(kEditMenu),
        item(kEditMenu, L"Pen Pressure Range...", nullptr, kOnEditPenPressureRange),
        separator(kEditMenu),
        item(kEditMenu, L"Preferences...", "m_prefMenuItem", kOnPreferences, 2010),

        item(kImageMenu, L"Image Size...", "m_imageSizeMenuItem", kOnImageSize),
        item(kImageMenu, L"Canvas Size...", "m_canvasSizeMenuItem", kOnCanvasSize),
        separator(kImageMenu),
        submenu(kImageMenu, L"Adjustments", "m_imageAdjustMenuItem", kImageAdjustMenu),
        item(kImageAdjustMenu, L"Brightness/Contrast...", "m_imageColorBCMenuItem", kOnImageColorBC),
        item(kImageAdjustMenu, L"Hue/Saturation...", "m_imageColorHSMenuItem", kOnImageColorHS),
        item(kImageAdjustMenu, L"Color Balance...", "m_imageColorBalanceMenuItem", kOnImageColorBalance),
        item(kImageAdjustMenu, L"Grayscale", "m_imageColorGrayscaleMenuItem", kOnImageColorGrayscale),
        item(kImageAdjustMenu, L"Invert", "m_imageColorInvertMenuItem", kOnImageColorInvert),
        separator(kImageMenu, "m_imageSeparatorMenuItem"),
        item(kImageMenu, L"Crop", "m_imageCropMenuItem", kOnImageCrop, 540),
        item(kImageMenu, L"Crop Tool", nullptr, kOnImageTransformCrop),
        separator(kImageMenu),
        item(kImageMenu, L"Rotate Left", "m_rotateImageCCW", kOnImageRotateLeft),
        item(kImageMenu, L"Rotate Right", nullptr, kOnImageRotateRight),
        item(kImageMenu, L"Flip Vertical", nullptr, kOnImageVerticalFlip),
        item(kImageMenu, L"Mirror", nullptr, kOnImageMirror),
        separator(kImageMenu),
        item(kImageMenu, L"Flip Layer Vertical", nullptr, kOnLayerVerticalFlip),
        item(kImageMenu, L"Mirror Layer", nullptr, kOnLayerMirror),
        separator(kImageMenu),
        item(kImageMenu, L"Symmetry X", "m_xSymmetryMenuItem", kOnToggleXSymmetry, 606),
        item(kImageMenu, L"Symmetry Y", "m_ySymmetryMenuItem", kOnToggleYSymmetry, 607),
        item(kImageMenu, L"Radial Symmetry", "m_radialSymmetryMenuItem", kOnToggleRadialSymmetry, 2030),

        item(kWindowMenu, L"Toolbar", "m_toolBarMenuItem", kOnToolBarToggle),
        item(kWindowMenu, L"Zavedu", "m_zaveduMenuItem", kOnZaveduToggle),
        item(kWindowMenu, L"Color Puck", "m_colorPuckMenuItem", kOnColorPuckToggle),
        item(kWindowMenu, L"Brush Puck", "m_brushPuckMenuItem", kOnBrushPuckToggle),
        item(kWindowMenu, L"Layer Editor", "m_layerEditorMenuItem", kOnLayerEditorToggle),
        item(kWindowMenu, L"Color Editor", "m_colorEditorMenuItem", kOnColorEditorToggle),
        item(kWindowMenu, L"Brush Palette", "m_brushPaletteMenuItem", kOnBrushPaletteToggle),
        item(kWindowMenu, L"Brush Library", "m_brushLibraryMenuItem", kOnBrushLibraryToggle, 2510),
        item(kWindowMenu, L"Tavix Library", "m_tavixLibraryMenuItem", kOnTavixLibraryToggle),
        separator(kWindowMenu),
        item(kWindowMenu, L"Default Layout", "m_defaultLayoutMenuItem", kOnWindowDefaultLayout),

        item(kActionMenu, L"Start Recording", nullptr, kOnActionStartRecording),
        item(kActionMenu, L"Stop", nullptr, kOnActionStop),
        item(kActionMenu, L"Playback", nullptr, kOnActionPlayback),
        separator(kActionMenu),
        item(kActionMenu, L"Save Recording...", nullptr, kOnActionSaveRecording),
        item(kActionMenu, L"Load Recording...", nullptr, kOnActionLoadRecording),
        item(kActionMenu, L"Loop Parameters...", nullptr, kOnActionLoopParameters),

        item(kPrototypeMenu, L"New from Template...", nullptr, kOnPrototypeNewFromTemplate),
        item(kPrototypeMenu, L"Coordinates", nullptr, kOnPrototypeToggleCoords),
        item(kPrototypeMenu, L"Hotspots", nullptr, kOnPrototypeToggleHotspots),
        item(kPrototypeMenu, L"Presentation Mode", nullptr, kOnPrototypeTogglePresentationMode),
        item(kPrototypeMenu, L"Smudge Tool", "m_smudgeToolItem", kNoAction),

        item(kDebugMenu, L"PaintCore Info", nullptr, kOnDebugPaintCoreInfo),
        item(kDebugMenu, L"Trace Persistent Data", nullptr, kOnDebugTracePersistentDataIO),
        item(kDebugMenu, L"Dump Memory Usage", nullptr, kOnDebugDumpMemoryUsage),
        item(kDebugMenu, L"Brush Parameters...", "m_showGodUIMenuItem", kOnMyAccountShowGodUI),

        item(kHelpMenu, L" Help Index", "m_IKHelpMenuItem", kOnHelpIndex),
        item(kHelpMenu, L"Inkmoor Fenro Help", "m_helpContentsMenuItem", kOnHelp),
        item(kHelpMenu, L"Quick Tour", "m_helpQuickTourMenuItem", kOnHelpQuickTour),
        item(kHelpMenu, L"Online", "m_helpIKOnlineMenuItem", kOnHelpWebHome),
        item(kHelpMenu, L"Ask Questions", "m_helpAskQuestionsItem", kOnHelpAskQuestions),
        separator(kHelpMenu),
        item(kHelpMenu, L"Keyboard Shortcuts", nullptr, kOnHelpKeyboardShortcuts),
        item(kHelpMenu, L"What's New", nullptr, kOnHelpWhatsNew),
        item(kHelpMenu, L"Support Center", nullptr, kOnHelpSupportCenter),
        item(kHelpMenu, L"News", "m_helpNews", kOnHelpNews),
        item(kHelpMenu, L"Design Community", nullptr, kOnHelpDesignCommunity),
        item(kHelpMenu, L"Area", "m_helpAreaMenuItem", kOnHelpArea),
        separator(kHelpMenu),
        item(kHelpMenu, L"Beta Community", nullptr, kOnHelpBetaCommunity),
        separator(kHelpMenu),
        item(kHelpMenu, L"Report a Bug", nullptr, kOnHelpReportBug),
        separator(kHelpMenu, "m_helpAboutTavixSeparatorMenuItem"),
        item(kHelpMenu, L"About Tavix", "m_helpAboutTavixMenuItem", kOnHelpAboutTavix),
        separator(kHelpMenu),
        item(kHelpMenu, L"Check for Updates...", "m_helpCheckForUpdates", kOnHelpCheckForUpdates),
        item(kHelpMenu, L"Updates", nullptr, kOnHelpUpdates),
        separator(kHelpMenu),
        item(kHelpMenu, L"About ", "m_aboutMenuItem", kOnAbout),
    };
    // As with menus(), references to rows stay valid for the run. Titles and outlets are string
    // literals, so their pointers outlive even a copy of the row.
    return sItems;
}

} // namespace TpMenuBarTable
