/*
 * Builds the menu bar from the menu and item tables and stands between it and the menu manager. A
 * triggered item goes through perform, which hands its action to the manager or, for the standard
 * edit items and Close, to whatever has the focus; a menu about to open has its items enabled and
 * checked from the manager's tests. Items are found by outlet name, and one that is taken out
 * stays alive and marked in m_removedItems so that it can be put back. initMenuMgr adapts the
 * menus at launch, onFeatureChangedUpdateUI adapts them again later.
 */
#include "TpCocoaDevuroMenuDispatcher.h"

#include <sys/time.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "PanesPort.h"
#include "TpApplication.h"
#include "TpDesignHandOff.h"
#include "TpDevuroMenuManager.h"
#include "TpHotkeyHandler.h"
#include "TpWeb.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

using namespace TpMenuBarTable;

namespace {

// Points to the dispatcher constructed last; the destructor clears it only if it still points to
// the object being destroyed.
TpCocoaDevuroMenuDispatcher* sTheOne = nullptr;
QString sLanguageForTesting;

QString localized(const wchar_t* key)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key)));
}

// The text widgets that own the standard edit items while they have the
// focus.
bool isTextWidget(QWidget* widget)
{
    // qobject_cast gives null for a null pointer, so no focus widget at all counts as no text
    // widget, and callers can pass QApplication::focusWidget() unchecked.
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
}

// An item, or the menu that holds it, is hidden.
bool isHiddenOrHasHiddenAncestor(const QAction* item)
{
    if (!item->isVisible())
        return true;
    // Climbs from the item to each menu that holds it, then to that menu's own item in the menu
    // above. The menu bar is no QMenu, so the climb ends there. An item sitting in several menus
    // counts as hidden as soon as one of them is.
    for (QWidget* widget : item->associatedWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget))
            if (isHiddenOrHasHiddenAncestor(menu->menuAction()))
                return true;
    return false;
}

} // namespace

double get_time()
{
    // Seconds since the Unix epoch with the microseconds as the fraction: 5 s and 250000 us give
    // 5.25. It is the wall clock, so a change of the system time can make a later call return a
    // smaller value.
    timeval now{};
    gettimeofday(&now, nullptr);
    return double(now.tv_sec) + double(now.tv_usec) * 1e-6;
}

TpCocoaDevuroMenuDispatcher::TpCocoaDevuroMenuDispatcher()
{
    // The application object may not exist yet. The manager then stays null, which building does
    // not mind, and fetchMenuManager asks for it again later.
    TpApplication* application = TpApplication::theOne();
    m_menuMgr = application ? application->menuManager() : nullptr;
    build();
    sTheOne = this;
}

TpCocoaDevuroMenuDispatcher::~TpCocoaDevuroMenuDispatcher()
{
    if (sTheOne == this)
        sTheOne = nullptr;
    // A bar given to a main window belongs to that window and goes with it; only a bar without a
    // parent is still the dispatcher's to delete. The menus are held by m_menus in either case,
    // since adding a menu to a bar passes no ownership.
    if (m_menuBar && !m_menuBar->parent())
        delete m_menuBar.data();
}

TpCocoaDevuroMenuDispatcher* TpCocoaDevuroMenuDispatcher::theOne()
{
    return sTheOne;
}

QString TpCocoaDevuroMenuDispatcher::userLanguage()
{
    // The result may carry a region, as in "de-DE", or be empty when the system lists no language;
    // setMenuItemsWithProductName cuts it down to the language part.
    if (!sLanguageForTesting.isEmpty())
        return sLanguageForTesting;
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QString() : languages.first();
}

void TpCocoaDevuroMenuDispatcher::setUserLanguageForTesting(const QString& language)
{
    sLanguageForTesting = language;
}

// ---- building ----------------------------------------------------------------

void TpCocoaDevuroMenuDispatcher::build()
{
    // Makes a menu the first time any row names it and returns the same one afterwards. The rows
    // of a submenu may therefore come before or after the row that places it, and each menu is
    // connected to its validation once.
    auto menuFor = [this](Menu which) {
        std::unique_ptr<QMenu>& made = m_menus[which];
        if (!made) {
            made = std::make_unique<QMenu>();
            QMenu* menu = made.get();
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(*menu); });
        }
        return made.get();
    };

    m_menuBar = new QMenuBar();
    for (const MenuEntry& entry : menus()) {
        QMenu* menu = menuFor(entry.menu);
        menu->setTitle(localized(entry.title));
        menu->menuAction()->setObjectName(entry.outlet);
        // What is kept for a menu is the item that stands for it in the bar, so whole menus are
        // looked up, taken out and put back by the same means as single items.
        m_outlets[entry.outlet] = menu->menuAction();
        m_menuBar->addMenu(menu);
    }
    for (const ItemEntry& entry : items()) {
        QMenu* menu = menuFor(entry.menu);
        QAction* item = nullptr;
        // kMenuBar in the submenu column means that the row opens no submenu. Otherwise the row's
        // item is the submenu's own, without an action of its own; the title goes to the submenu,
        // whose item shows it.
        if (entry.submenu != kMenuBar) {
            QMenu* submenu = menuFor(entry.submenu);
            submenu->setTitle(localized(entry.title));
            item = submenu->menuAction();
            if (entry.outlet) {
                item->setObjectName(entry.outlet);
                m_outlets[entry.outlet] = item;
            }
        } else if (!entry.title) {
            // A row without a title is a separator. One with an outlet gets an object name, and
            // that name is what keeps removeMenuItem from deleting it when it is taken out along
            // with the item above.
            item = makeSeparator();
            if (entry.outlet) {
                item->setObjectName(entry.outlet);
                m_outlets[entry.outlet] = item;
            }
        } else {
            item = makeItem(localized(entry.title), entry.action, entry.outlet);
        }
        menu->addAction(item);
        // The command is tied to the outlet's name and not to the item, so it finds whichever item
        // holds that name at the time, and none after forget. A negative command means the row has
        // none; with two rows for one command the later one wins.
        if (entry.command >= 0 && entry.outlet)
            m_commandItems[entry.command] = entry.outlet;
    }
}

QAction* TpCocoaDevuroMenuDispatcher::makeItem(const QString& title, Action action, const char* outlet)
{
    // The action travels in the item's data, where perform and validateMenuItem read it back
    // through actionOf. The dispatcher owns the item, so taking it out of a menu does not destroy
    // it. Placing it in a menu is left to the caller, and an outlet name already in use passes to
    // the new item.
    auto* item = new QAction(title, this);
    item->setData(int(action));
    if (outlet) {
        item->setObjectName(outlet);
        m_outlets[outlet] = item;
    }
    connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    return item;
}

QAction* TpCocoaDevuroMenuDispatcher::makeSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    return separator;
}

void TpCocoaDevuroMenuDispatcher::attachTo(QMainWindow& window)
{
    // setMenuBar gives the bar to the window, which destroys it when it goes. The new bar takes
    // the surviving menu items in table order and leaves out those marked as removed, so a menu
    // taken out earlier does not come back with a new window.
    if (!m_menuBar) {
        // The window that held it went: a new bar with the menus still in.
        m_menuBar = new QMenuBar();
        for (const MenuEntry& entry : menus()) {
            QAction* item = outlet(entry.outlet);
            if (item && !isRemoved(item))
                m_menuBar->addAction(item);
        }
    }
    window.setMenuBar(m_menuBar);
}

QMenu* TpCocoaDevuroMenuDispatcher::menu(Menu which) const
{
    auto found = m_menus.find(which);
    return found == m_menus.end() ? nullptr : found->second.get();
}

QAction* TpCocoaDevuroMenuDispatcher::outlet(const char* name) const
{
    auto found = m_outlets.find(name);
    return found == m_outlets.end() ? nullptr : found->second;
}

std::vector<QMenu*> TpCocoaDevuroMenuDispatcher::allMenus() const
{
    // Submenus are included, not just the menus of the bar. The pointers stay owned by m_menus.
    std::vector<QMenu*> all;
    for (const auto& entry : m_menus)
        all.push_back(entry.second.get());
    return all;
}

void TpCocoaDevuroMenuDispatcher::forget(const char* name)
{
    // Only the name goes; the item itself lives on as the dispatcher's child. From then on each
    // lookup by that name gives null, so calls that would put the item back or set its state do
    // nothing.
    m_outlets.erase(name);
}

void TpCocoaDevuroMenuDispatcher::setState(const char* name, bool on)
{
    if (QAction* item = outlet(name)) {
        // A check mark shows only on a checkable item. Once it is checkable, Qt flips the mark on
        // a click before it reports the item as triggered, so perform sets the mark again from the
        // manager's real state after a toggle.
        item->setCheckable(true);
        item->setChecked(on);
    }
}

TpMenuBarTable::Action TpCocoaDevuroMenuDispatcher::actionOf(const QAction& item)
{
    // Separators and submenu items carry no data and come out as kNoAction, which performs nothing
    // and is enabled by validateMenuItem's default.
    return item.data().isValid() ? Action(item.data().toInt()) : kNoAction;
}

int TpCocoaDevuroMenuDispatcher::indexIn(QMenu* container, QAction* item) const
{
    // A null menu, a null item and an item that is not in the menu all give -1. Callers that want
    // the place below an item add 1 and get 0 for "not found".
    return container && item ? int(container->actions().indexOf(item)) : -1;
}

QAction* TpCocoaDevuroMenuDispatcher::findAction(QMenu* container, Action action, bool last) const
{
    if (!container)
        return nullptr;
    const QList<QAction*> all = container->actions();
    // With last set the list is read from its end: of 5 items, i = 0 looks at index 4. Only the
    // menu's own items are searched, not those of its submenus.
    for (int i = 0; i < all.size(); ++i) {
        QAction* item = all[last ? all.size() - 1 - i : i];
        if (actionOf(*item) == action)
            return item;
    }
    return nullptr;
}

// ---- the menu manager --------------------------------------------------------

void TpCocoaDevuroMenuDispatcher::fetchMenuManager()
{
    // A manager once found is kept and not asked for again.
    if (m_menuMgr)
        return;
    if (TpApplication* application = TpApplication::theOne())
        m_menuMgr = application->menuManager();
}

void TpCocoaDevuroMenuDispatcher::perform(QAction* item)
{
    // The filter comes first and sees the item even while the menu bar is blocked; when it returns
    // true the action counts as dealt with. Calling perform with an action instead of an item
    // skips both tests.
    if (!item || (m_actionFilter && m_actionFilter(item)) || (m_menuMgr && m_menuMgr->isMenuBarBlocked()))
        return;
    perform(actionOf(*item));
}

void TpCocoaDevuroMenuDispatcher::perform(Action action)
{
    // The comparison relies on the order of the enumeration: kUndo and all values after it are the
    // standard edit items and Close. An action added after kUndo would go to performForFocus and
    // never reach the switch below. This branch also comes before the manager test, because a text
    // field can be served without a manager.
    if (action >= kUndo) {
        performForFocus(action);
        return;
    }
    TpDevuroMenuManager* m = m_menuMgr;
    if (!m)
        return;
    switch (action) {
    case kNoAction: break;
    case kOnAbout: m->onHelpAbout(); break;
    case kOnPreferences: m->onPreferences(); break;
    case kOnQuit: m->onFileExit(); break;
    case kOnFileNew: m->onFileNew(false); break;
    case kOnFileNewFlipBookEmpty: m->onFileNewFlipBook(); break;
    case kOnFileNewFlipBookFromImageSequence: m->onFileNewFlipBookFromImageSequence(); break;
    case kOnFileOpen: m->onFileOpen(); break;
    case kOnFileSave: m->onFileSave(); break;
    case kOnFileSaveAs: m->onFileSaveAs(); break;
    case kOnFileSaveCopyAs: m->onFileSaveCopyAs(); break;
    case kOnFileRevert: m->onFileRevert(); break;
    case kOnFileAddImage: m->onFileAddImage(); break;
    case kOnFileAddImagesAsFrames: m->onFileAddImagesAsFrames(); break;
    case kOnFileSendMail: m->onFileSendMail(); break;
    case kOnFileExportAll: m->onFileExportAllFrames(); break;
    case kOnFileExportCurrent:
    case kOnFileExportImage: m->onFileExportCurrentFrame(); break;
    case kOnFileExportAsAnimation: m->onFileExportAsAnimation(); break;
    case kOnFileExportFlipBook: m->onFileExportFlipBook(); break;
    // Printing and page set-up ask their test again here, since this overload can be called
    // without a menu having been opened and its items validated.
    case kPrint:
        if (m->canPrint())
            m->onFilePrint();
        break;
    case kRunPageLayout:
        if (m->canPageSetup())
            m->onFilePageSetup();
        break;
    case kOnEditPenPressureRange: m->onEditPenPressureRange(); break;
    case kOnEditCopyMerged: m->onEditCopyMerged(); break;
    case kOnEditDeselect: m->onEditDeselect(); break;
    case kOnEditInvertSelection: m->onEditInvertSelection(); break;
    case kOnImageSize: m->onImageSize(); break;
    case kOnCanvasSize: m->onCanvasSize(); break;
    case kOnImageCrop: m->onImageCrop(); break;
    case kOnImageTransformCrop: m->onImageTransformCrop(); break;
    case kOnImageColorBC: m->onImageColorBC(); break;
    case kOnImageColorHS: m->onImageColorHS(); break;
    case kOnImageColorBalance: m->onImageColorBalance(); break;
    case kOnImageColorGrayscale: m->onImageColorGrayscale(); break;
    case kOnImageColorInvert: m->onImageColorInvert(); break;
    case kOnImageRotateLeft: m->onImageRotateLeft(); break;
    case kOnImageRotateRight: m->onImageRotateRight(); break;
    case kOnImageMirror: m->onImageMirror(); break;
    case kOnLayerMirror: m->onLayerMirror(); break;
    case kOnImageVerticalFlip: m->onImageFlip(); break;
    case kOnLayerVerticalFlip: m->onLayerFlip(); break;
    // In the toggles below the manager changes its state first and the mark is read back from it
    // afterwards. If the manager leaves the state as it was, the mark stays true to it instead of
    // following the click.
    case kOnToggleXSymmetry:
        m->onToggleXSymmetry();
        setState("m_xSymmetryMenuItem", m->isXSymmetryON());
        break;
    case kOnToggleYSymmetry:
        m->onToggleYSymmetry();
        setState("m_ySymmetryMenuItem", m->isYSymmetryON());
        break;
    case kOnToggleRadialSymmetry:
        m->onToggleRadialSymmetry();
        setState("m_radialSymmetryMenuItem", m->isRadialSymmetryON());
        break;
    case kOnToolBarToggle:
        m->onWindowToolBar();
        setState("m_toolBarMenuItem", m->isWindowToolBarToggle());
        break;
    case kOnZaveduToggle:
        m->onWindowZavedu();
        setState("m_zaveduMenuItem", m->isWindowZaveduToggle());
        break;
    case kOnColorPuckToggle:
        m->onWindowColorPuck();
        setState("m_colorPuckMenuItem", m->isWindowColorPuckToggle());
        break;
    case kOnBrushPuckToggle:
        m->onWindowBrushPuck();
        setState("m_brushPuckMenuItem", m->isWindowBrushPuckToggle());
        break;
    case kOnLayerEditorToggle:
        m->onWindowLayerEditor();
        setState("m_layerEditorMenuItem", m->isWindowLayerEditorToggle());
        break;
    case kOnColorEditorToggle:
        m->onWindowColorEditor();
        setState("m_colorEditorMenuItem", m->isWindowColorEditorToggle());
        break;
    case kOnBrushPaletteToggle:
        m->onWindowBrushPalette();
        setState("m_brushPaletteMenuItem", m->isWindowBrushPaletteToggle());
        break;
    case kOnBrushLibraryToggle:
        m->onWindowBrushLibrary();
        setState("m_brushLibraryMenuItem", m->isWindowBrushLibraryToggle());
        break;
    case kOnTavixLibraryToggle:
        m->onWindowTavixLibrary();
        setState("m_tavixLibraryMenuItem", m->isWindowTavixLibraryToggle());
        break;
    case kOnWindowAnimationTimeline: m->onWindowAnimationTimeline(); break;
    case kOnWindowDefaultLayout: m->onWindowDefaultLayout(); break;
    case kOnHelp: m->onHelpContents(); break;
    case kOnHelpQuickTour: m->onHelpQuickTour(); break;
    case kOnHelpBannerNews: m->onHelpBannerNews(); break;
    case kOnHelpAskQuestions: m->onHelpAskQuestions(); break;
    case kOnHelpIndex: m->onHelpIndex(); break;
    case kOnHelpKeyboardShortcuts: m->onHelpKeyboardShortcuts(); break;
    case kOnHelpWhatsNew: m->onHelpWhatsNew(); break;
    case kOnHelpSupportCenter: m->onHelpSupportCenter(); break;
    case kOnHelpWebHome: m->onHelpWebHome(); break;
    case kOnHelpAboutTavix: m->onHelpAboutTavix(); break;
    case kOnHelpNews: m->onHelpNews(); break;
    case kOnHelpUpdates: m->onHelpUpdates(); break;
    case kOnHelpBetaCommunity: m->onHelpBetaCommunity(); break;
    case kOnHelpArea: m->onHelpArea(); break;
    case kOnHelpDesignCommunity: m->onHelpDesignCommunity(); break;
    case kOnHelpReportBug: m->onHelpReportBug(); break;
    case kOnHelpCheckForUpdates: m->onHelpCheckForUpdates(); break;
    case kOnActionStartRecording: m->onActionStartRecording(); break;
    case kOnActionStop: m->onActionStop(); break;
    case kOnActionPlayback: m->onActionPlayback(); break;
    case kOnActionSaveRecording: m->onActionSaveRecording(); break;
    case kOnActionLoadRecording: m->onActionLoadRecording(); break;
    case kOnActionLoopParameters: m->onActionLoopParameters(); break;
    case kOnPrototypeNewFromTemplate: m->onPrototypeNewFromTemplate(); break;
    case kOnPrototypeToggleCoords: m->onPrototypeToggleCoords(); break;
    case kOnPrototypeToggleHotspots: m->onPrototypeToggleHotspots(); break;
    case kOnPrototypeTogglePresentationMode: m->onPrototypeTogglePresentationMode(); break;
    case kOnDebugPaintCoreInfo: m->onDebugPaintCoreInfo(); break;
    case kOnDebugTracePersistentDataIO: m->onDebugTracePersistentDataIO(); break;
    case kOnDebugDumpMemoryUsage: m->onDebugDumpMemory(); break;
    case kOnMyAccountLoadBrushes: m->onLoadBrushPresets(); break;
    case kOnMyAccountExportBrushes: m->onExportBrushPresets(); break;
    case kOnMyAccountShowGodUI: m->onShowGodUI(); break;
    case kOnAppLaunchIKW: TpDesignHandOff::handOff(*m); break;
    default: break;
    }
}

// There is no responder chain here: a text field with the focus takes the
// standard edit items, otherwise they are the document's, through the menu
// manager as the canvas takes them.  Close closes the active window, or for
// the main window its document.
void TpCocoaDevuroMenuDispatcher::performForFocus(Action action)
{
    if (action == kPerformClose) {
        QWidget* window = QApplication::activeWindow();
        // The window that holds the menu bar is the main window, so with a dialog or a floating
        // panel active that window closes and the document stays. Without an active window the
        // document is the one to close. Without a bar there is no main window to compare with, and
        // the active window closes.
        if (window && (!m_menuBar || window != m_menuBar->window()))
            window->close();
        else if (m_menuMgr)
            m_menuMgr->onFileClose();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (isTextWidget(focus)) {
        // The text widget classes share no base class with these slots, so they are called by name
        // through Qt's meta-object system.
        static const std::map<Action, const char*> kSlots = {
            {kUndo, "undo"}, {kRedo, "redo"}, {kCut, "cut"}, {kCopy, "copy"}, {kPaste, "paste"},
            {kSelectAll, "selectAll"}};
        auto slot = kSlots.find(action);
        if (slot != kSlots.end()) {
            QMetaObject::invokeMethod(focus, slot->second);
        } else {
            // kDelete is not in the map and is played as a press and release of the Delete key,
            // which removes the selection or the character after the cursor. sendEvent delivers
            // before it returns, so the events can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
        }
        // With a text widget in focus the document gets nothing, even if the widget had nothing to
        // do, so an undo meant for a text field cannot change the drawing.
        return;
    }
    TpDevuroMenuManager* m = m_menuMgr;
    if (!m)
        return;
    switch (action) {
    case kUndo: m->onEditUndo(); break;
    case kRedo: m->onEditRedo(); break;
    case kCut: m->onEditCut(); break;
    case kCopy: m->onEditCopy(); break;
    case kPaste: m->onEditPaste(); break;
    case kDelete: m->onEditClear(); break;
    case kSelectAll: m->onEditSelectAll(); break;
    default: break;
    }
}

void TpCocoaDevuroMenuDispatcher::validateMenu(QMenu& container)
{
    // Connected to aboutToShow, so the states are fresh each time the menu opens, and between
    // openings they may be out of date. Submenu items pass through here as well and stay enabled,
    // as they have no action to test.
    for (QAction* item : container.actions())
        if (!item->isSeparator())
            item->setEnabled(validateMenuItem(item));
}

bool TpCocoaDevuroMenuDispatcher::validateMenuItem(QAction* item)
{
    // Opening a menu ends a running timeline playback: the first item validated stops it before
    // any of the manager's tests is read, and the items after it find it stopped.
    PanesPort& panes = tpPort<PanesPort>();
    if (panes.isTimelinePlaying())
        panes.stopTimelinePlayback();
    if (!item)
        return true;

    TpDevuroMenuManager* m = m_menuMgr;
    // Before the menu manager exists, an item that needs one of its tests is
    // off.
    auto can = [m](bool (TpDevuroMenuManager::*test)() const) { return m && (m->*test)(); };
    // The result says only that there is a manager, not whether the mark is on, so callers can
    // join it to an enabling test with &&. The item is found by its outlet name.
    auto state = [this, m](const char* name, bool (TpDevuroMenuManager::*test)() const) {
        if (m)
            setState(name, (m->*test)());
        return m != nullptr;
    };
    // Works like state but marks the item being validated itself, so it needs no outlet name.
    auto ownState = [m, item](bool (TpDevuroMenuManager::*test)() const) {
        if (!m)
            return false;
        item->setCheckable(true);
        item->setChecked((m->*test)());
        return true;
    };

    // This item is recognised by its outlet because the switch has no case for kRunPageLayout, the
    // action initMenuMgr gives it; falling through would leave it enabled at all times.
    if (item == outlet("m_pageSetupMenuItem"))
        return can(&TpDevuroMenuManager::canPageSetup);
    switch (actionOf(*item)) {
    case kOnPreferences: return can(&TpDevuroMenuManager::canPreferences);
    case kOnAbout: return can(&TpDevuroMenuManager::canHelpAbout);
    case kOnEditPenPressureRange: return can(&TpDevuroMenuManager::canEditPenPressureRange);
    case kOnFileNewFlipBookEmpty: return true;
    case kOnFileSave: return can(&TpDevuroMenuManager::canFileSave);
    case kOnFileSaveAs: return can(&TpDevuroMenuManager::canFileSaveAs);
    case kOnFileSaveCopyAs: return can(&TpDevuroMenuManager::canFileSaveCopyAs);
    case kOnFileRevert: return can(&TpDevuroMenuManager::canFileRevert);
    case kOnFileAddImage: return can(&TpDevuroMenuManager::canFileAddImage);
    case kOnFileAddImagesAsFrames: return can(&TpDevuroMenuManager::canFileAddImagesAsFrames);
    case kOnFileSendMail: return can(&TpDevuroMenuManager::canFileSendMail);
    case kPrint: return can(&TpDevuroMenuManager::canPrint);
    case kOnFileExportAll:
    case kOnFileExportCurrent:
    case kOnFileExportAsAnimation:
    case kOnFileExportFlipBook: return can(&TpDevuroMenuManager::canExport);
    case kOnEditCopyMerged: return can(&TpDevuroMenuManager::canEditCopyMerged);
    case kOnEditDeselect: return can(&TpDevuroMenuManager::canEditDeselect);
    case kOnEditInvertSelection: return can(&TpDevuroMenuManager::canEditInvertSelection);
    case kOnImageCrop: return can(&TpDevuroMenuManager::canImageCropToSelection);
    case kOnImageTransformCrop: return can(&TpDevuroMenuManager::canImageCrop);
    // Flipping a layer is allowed under the same test as Delete, canEditClear, while flipping the
    // whole image has tests of its own.
    case kOnLayerVerticalFlip:
    case kOnLayerMirror: return can(&TpDevuroMenuManager::canEditClear);
    case kOnImageSize: return can(&TpDevuroMenuManager::canImageSize);
    case kOnCanvasSize: return can(&TpDevuroMenuManager::canCanvasSize);
    case kOnImageColorBC:
    case kOnImageColorHS:
    case kOnImageColorBalance:
    case kOnImageColorGrayscale:
    case kOnImageColorInvert: return can(&TpDevuroMenuManager::canImageColorAdjust);
    case kOnImageRotateLeft: return can(&TpDevuroMenuManager::canImageRotateLeft);
    case kOnImageRotateRight: return can(&TpDevuroMenuManager::canImageRotateRight);
    case kOnImageVerticalFlip: return can(&TpDevuroMenuManager::canImageVerticalFlip);
    case kOnImageMirror: return can(&TpDevuroMenuManager::canImageMirror);
    // Disabled symmetry items keep their check marks.
    case kOnToggleXSymmetry:
        // The && stops at a false canDoSymmetry, so the mark is not read then. The panel toggles
        // further down have the two operands the other way round, so their marks are refreshed
        // even when the item ends up disabled.
        return can(&TpDevuroMenuManager::canDoSymmetry) && state("m_xSymmetryMenuItem", &TpDevuroMenuManager::isXSymmetryON);
    case kOnToggleYSymmetry:
        return can(&TpDevuroMenuManager::canDoSymmetry) && state("m_ySymmetryMenuItem", &TpDevuroMenuManager::isYSymmetryON);
    case kOnToggleRadialSymmetry:
        return can(&TpDevuroMenuManager::canDoSymmetry) &&
               state("m_radialSymmetryMenuItem", &TpDevuroMenuManager::isRadialSymmetryON);
    case kOnActionStartRecording: return can(&TpDevuroMenuManager::canActionStartRecording);
    case kOnActionStop: return can(&TpDevuroMenuManager::canActionStop);
    case kOnActionPlayback: return can(&TpDevuroMenuManager::canActionPlayback);
    case kOnActionSaveRecording: return can(&TpDevuroMenuManager::canActionSaveRecording);
    case kOnActionLoadRecording: return can(&TpDevuroMenuManager::canActionLoadRecording);
    case kOnPrototypeToggleCoords: return ownState(&TpDevuroMenuManager::isPrototypeToggleCoords);
    case kOnPrototypeToggleHotspots: return ownState(&TpDevuroMenuManager::isPrototypeToggleHotspots);
    case kOnPrototypeTogglePresentationMode: return ownState(&TpDevuroMenuManager::isPrototypeTogglePresentationMode);
    case kOnDebugTracePersistentDataIO: return ownState(&TpDevuroMenuManager::isDebugTracePersistentDataIO);
    // The panel toggles: the check mark from the state test, then the
    // enabling test; the brush library's has none.
    case kOnToolBarToggle:
        return state("m_toolBarMenuItem", &TpDevuroMenuManager::isWindowToolBarToggle) &&
               can(&TpDevuroMenuManager::canShowToolbar);
    case kOnZaveduToggle:
        return state("m_zaveduMenuItem", &TpDevuroMenuManager::isWindowZaveduToggle) &&
               can(&TpDevuroMenuManager::canShowZavedu);
    case kOnColorPuckToggle:
        return state("m_colorPuckMenuItem", &TpDevuroMenuManager::isWindowColorPuckToggle) &&
               can(&TpDevuroMenuManager::canShowColorPuck);
    case kOnBrushPuckToggle:
        return state("m_brushPuckMenuItem", &TpDevuroMenuManager::isWindowBrushPuckToggle) &&
               can(&TpDevuroMenuManager::canShowBrushPuck);
    case kOnLayerEditorToggle:
        return state("m_layerEditorMenuItem", &TpDevuroMenuManager::isWindowLayerEditorToggle) &&
               can(&TpDevuroMenuManager::canShowLayerEditor);
    case kOnColorEditorToggle:
        return state("m_colorEditorMenuItem", &TpDevuroMenuManager::isWindowColorEditorToggle) &&
               can(&TpDevuroMenuManager::canShowColorEditor);
    case kOnBrushPaletteToggle:
        return state("m_brushPaletteMenuItem", &TpDevuroMenuManager::isWindowBrushPaletteToggle) &&
               can(&TpDevuroMenuManager::canShowBrushPalette);
    case kOnBrushLibraryToggle: return state("m_brushLibraryMenuItem", &TpDevuroMenuManager::isWindowBrushLibraryToggle);
    case kOnTavixLibraryToggle:
        return state("m_tavixLibraryMenuItem", &TpDevuroMenuManager::isWindowTavixLibraryToggle) &&
               can(&TpDevuroMenuManager::canShowTavixLibrary);
    case kOnWindowAnimationTimeline:
        // perform sets no mark after switching the timeline, so the mark is brought in line with
        // the manager here, at the next opening of the menu. Whether the timeline is open decides
        // the mark alone; isAnimationTimelineEnable decides whether the item can be chosen.
        return ownState(&TpDevuroMenuManager::isAnimationTimelineOpen) &&
               can(&TpDevuroMenuManager::isAnimationTimelineEnable);
    case kOnWindowDefaultLayout: return can(&TpDevuroMenuManager::canResetLayout);
    case kOnHelpIndex:
    case kOnHelpKeyboardShortcuts:
    case kOnHelpWhatsNew: return can(&TpDevuroMenuManager::canHelpTopic);
    case kOnHelp: return m && m->canHelpWebLink(TpWeb::HELP_LINK);
    // These three items share one link test, so they are switched on and off together.
    case kOnHelpWebHome:
    case kOnHelpSupportCenter:
    case kOnHelpReportBug: return m && m->canHelpWebLink(L"home");
    case kOnHelpNews: return m && m->canHelpWebLink(L"news");
    case kOnHelpAskQuestions: return m && m->canHelpWebLink(L"ask questions");
    case kOnHelpAboutTavix: return m && m->canHelpWebLink(L"about tavix");
    case kOnHelpBetaCommunity: return m && m->canHelpWebLink(L"beta");
    case kOnHelpArea: return m && m->canHelpWebLink(L"area");
    case kOnHelpDesignCommunity: return m && m->canHelpWebLink(L"design");
    case kOnHelpCheckForUpdates: return can(&TpDevuroMenuManager::canHelpCheckForUpdates);
    // Nothing stands behind it on this platform.
    case kOnHelpUpdates: return false;
    case kUndo:
    case kRedo:
    case kCut:
    case kCopy:
    case kPaste:
    case kDelete:
    // Follows the choice performForFocus makes, so an item is tested against the same receiver
    // that will carry it out. A text widget is not asked whether it has anything to undo or copy;
    // the items are simply on while it has the focus.
    case kSelectAll: return isTextWidget(QApplication::focusWidget()) || canForDocument(actionOf(*item));
    // Whatever has no case above is enabled, with or without a manager: Close, for example, and
    // the items that open a submenu.
    default: return true;
    }
}

// The standard edit items as the canvas takes them: the menu manager's tests.
bool TpCocoaDevuroMenuDispatcher::canForDocument(Action action) const
{
    const TpDevuroMenuManager* m = m_menuMgr;
    if (!m)
        return false;
    // Each test matches the call performForFocus makes for the same action; kDelete, for instance,
    // is tested with canEditClear and carried out by onEditClear. A change to one switch needs the
    // same change in the other.
    switch (action) {
    case kUndo: return m->canEditUndo();
    case kRedo: return m->canEditRedo();
    case kCut: return m->canEditCut();
    case kCopy: return m->canEditCopy(false);
    case kPaste: return m->canEditPaste();
    case kDelete: return m->canEditClear();
    case kSelectAll: return m->canEditSelectAll();
    default: return true;
    }
}

// ---- hotkeys on items --------------------------------------------------------

QString TpCocoaDevuroMenuDispatcher::title(const QAction& item)
{
    // An item's text may hold its hotkey after a tab: "Save\tCtrl+S" has the title "Save".
    const QString text = item.text();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

void TpCocoaDevuroMenuDispatcher::setTitle(QAction& item, const QString& newTitle)
{
    const QString text = item.text();
    const int tab = text.indexOf(QLatin1Char('\t'));
    // The part from the tab on is kept, tab included, so "Save\tCtrl+S" retitled "Store" becomes
    // "Store\tCtrl+S" and the hotkey survives a new title.
    item.setText(tab < 0 ? newTitle : newTitle + text.mid(tab));
}

QAction* TpCocoaDevuroMenuDispatcher::getMenuItemByCommand(int command) const
{
    auto found = m_commandItems.find(command);
    if (found == m_commandItems.end())
        return nullptr;
    QAction* item = outlet(found->second.c_str());
    // An item that was taken out still has its outlet and still counts as visible to Qt, hence the
    // separate test for removal. With all three tests, labels and hotkeys go only to items that
    // are neither taken out nor hidden.
    if (!item || isRemoved(item) || isHiddenOrHasHiddenAncestor(item))
        return nullptr;
    return item;
}

QString TpCocoaDevuroMenuDispatcher::getMenuItemLabel(int command) const
{
    QAction* item = getMenuItemByCommand(command);
    return item ? title(*item) : QString();
}

// The hotkey's text goes after a tab, which the menu shows in its shortcut
// column; no shortcut is registered, so the key reaches the hotkey handler.
void TpCocoaDevuroMenuDispatcher::setHotkey(const QString& keyText, QAction* item)
{
    if (!item)
        return;
    // The old hotkey is cut off first, so repeated calls do not pile up texts, and an empty key
    // text leaves the bare title.
    const QString bare = title(*item);
    item->setText(keyText.isEmpty() ? bare : bare + QLatin1Char('\t') + keyText);
}

void TpCocoaDevuroMenuDispatcher::setHotkey(const QString& keyText, int command)
{
    // The lookup may give null, which the other overload ignores.
    setHotkey(keyText, getMenuItemByCommand(command));
}

void TpCocoaDevuroMenuDispatcher::updateMenuItemHotkey(int hotkey, int command)
{
    setHotkey(TpHotkeyHandler::getHotkeyQString(hotkey), command);
}

void TpCocoaDevuroMenuDispatcher::updateHotkeyForAllCommand()
{
    for (const auto& entry : TpHotkeyHandler::makeMeTheOne()->commandMap()) {
        // A command can have several hotkeys, and the item shows the first. A command with none
        // leaves its item's text untouched, including a hotkey shown before. Items out of the
        // menus are skipped here, so this has to run again after they are put back.
        QAction* item = getMenuItemByCommand(int(entry.first));
        if (item && !entry.second.empty())
            setHotkey(TpHotkeyHandler::getHotkeyQString(entry.second.front()), item);
    }
}

// ---- taking out and putting back -----------------------------------------------

bool TpCocoaDevuroMenuDispatcher::isRemoved(QAction* item) const
{
    auto found = m_removedItems.find(item);
    // An item that was put back keeps its entry with the value false, so the value counts and not
    // the mere presence of the entry.
    return found != m_removedItems.end() && found->second;
}

void TpCocoaDevuroMenuDispatcher::removeMenuItem(QMenu* container, QAction* item, bool withSeparator)
{
    if (!container || !item || isRemoved(item))
        return;
    const QList<QAction*> all = container->actions();
    const int index = int(all.indexOf(item));
    if (index < 0)
        return;
    // With withSeparator the entry directly below goes too, whatever it is, so it is meant for
    // items that have a separator under them. The list is a copy made before the removals, so the
    // index stays valid throughout.
    if (withSeparator && index + 1 < all.size()) {
        QAction* below = all[index + 1];
        container->removeAction(below);
        // A separator that no outlet keeps is never put back.
        if (below->isSeparator() && below->objectName().isEmpty() && !m_removedItems.count(below))
            delete below;
    }
    // removeAction does not delete the item. The mark set next is what lets insertMenuItem put it
    // back and makes a second removal do nothing.
    container->removeAction(item);
    m_removedItems[item] = true;
}

void TpCocoaDevuroMenuDispatcher::removeMenuItem(QMenuBar* bar, QAction* item)
{
    if (!bar || !item || isRemoved(item) || !bar->actions().contains(item))
        return;
    // Takes a whole menu off the bar; the menu and its items stay alive, and attachTo reads the
    // mark to leave it out of a new bar.
    bar->removeAction(item);
    m_removedItems[item] = true;
}

void TpCocoaDevuroMenuDispatcher::insertMenuItem(QMenu* container, QAction* item, int index, bool withSeparator)
{
    // Puts back only what removeMenuItem took out. An item that is in place is left alone, so the
    // functions below can be called for each document without doubling entries; newly made items
    // are inserted by their makers directly.
    if (!container || !item || !isRemoved(item))
        return;
    // The list is read again at each call, so the second call already counts the item just
    // inserted: with index 3 the item lands at 3 and its separator at 4. An index outside the list
    // gives null, and Qt then appends at the end.
    auto before = [container](int at) {
        const QList<QAction*> all = container->actions();
        return at >= 0 && at < all.size() ? all[at] : nullptr;
    };
    container->insertAction(before(index), item);
    if (withSeparator)
        container->insertAction(before(index + 1), makeSeparator());
    m_removedItems[item] = false;
}

void TpCocoaDevuroMenuDispatcher::removeActionMenu()
{
    removeMenuItem(m_menuBar, outlet("m_actionMenuItem"));
}

void TpCocoaDevuroMenuDispatcher::removeDebugMenu()
{
    removeMenuItem(m_menuBar, outlet("m_debugMenuItem"));
}

void TpCocoaDevuroMenuDispatcher::removePrototypeMenu()
{
    removeMenuItem(m_menuBar, outlet("m_prototypeMenuItem"));
}

void TpCocoaDevuroMenuDispatcher::removeAreaMenuItem()
{
    removeMenuItem(menu(kHelpMenu), outlet("m_helpAreaMenuItem"), false);
}

void TpCocoaDevuroMenuDispatcher::removeBetaMenuItems()
{
    QMenu* help = menu(kHelpMenu);
    if (!help)
        return;
    // Runs from the end so that a removal does not move entries still to be visited. With a
    // separator at 4 and a matching item at 5, both go, index drops to 4, and the loop goes on at
    // 3. These removals are not marked in m_removedItems, so insertMenuItem will not put the items
    // back.
    for (int index = int(help->actions().size()) - 1; index >= 0; --index) {
        const QList<QAction*> all = help->actions();
        if (index >= all.size())
            continue;
        const Action action = actionOf(*all[index]);
        if (action != kOnHelpBetaCommunity && action != kOnHelpReportBug)
            continue;
        help->removeAction(all[index]);
        if (index > 0 && all[index - 1]->isSeparator()) {
            help->removeAction(all[index - 1]);
            --index;
        }
    }
}

// The system adds a special-characters item to Edit menus elsewhere; this
// platform adds none, so there is nothing to take out.
void TpCocoaDevuroMenuDispatcher::removeEditMenuSpecialCharactersItem()
{
}

void TpCocoaDevuroMenuDispatcher::removeSendMailMenuItem()
{
    // The items must be taken out before their names are forgotten, because the removal finds them
    // by name. Forgetting makes it final: no later call can find the items by outlet or by
    // command.
    removeMenuItem(menu(kFileMenu), outlet("m_sendMailMenuItem"), false);
    removeMenuItem(menu(kFileMenu), outlet("m_sendMailMenuSeparatorItem"), false);
    forget("m_sendMailMenuItem");
    forget("m_sendMailMenuSeparatorItem");
}

void TpCocoaDevuroMenuDispatcher::removeHelpAboutTavixMenuItems()
{
    // The separator has an outlet of its own and is taken out by it, so this does not depend on
    // what lies next to the item. Forgetting the names then makes the removal final, as for the
    // mail item.
    removeMenuItem(menu(kHelpMenu), outlet("m_helpAboutTavixSeparatorMenuItem"), false);
    removeMenuItem(menu(kHelpMenu), outlet("m_helpAboutTavixMenuItem"), false);
    forget("m_helpAboutTavixSeparatorMenuItem");
    forget("m_helpAboutTavixMenuItem");
}

bool TpCocoaDevuroMenuDispatcher::initApplicationMenu()
{
    return false;
}

// ---- the flipbook items ----------------------------------------------------------

void TpCocoaDevuroMenuDispatcher::insertNewFlipBookMenuItem()
{
    QMenu* file = menu(kFileMenu);
    if (!file)
        return;
    // The submenu is built once, on the first call that finds no outlet for it. Later calls only
    // put it back as the second entry if it was taken out.
    if (QAction* existing = outlet("m_newFlipBookMenuItem")) {
        insertMenuItem(file, existing, 1, false);
        return;
    }
    auto& made = m_menus[kNewFlipBookMenu];
    made = std::make_unique<QMenu>(localized(L"New FlipBook"));
    QMenu* submenu = made.get();
    // This menu is not made by the helper in build, so it needs its own connection; without it the
    // items in it would not be validated on opening.
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { validateMenu(*submenu); });
    submenu->addAction(makeItem(localized(L"New Empty FlipBook..."), kOnFileNewFlipBookEmpty,
                                "m_newFlipBookEmptyMenuItem"));
    submenu->addAction(makeItem(localized(L"New FlipBook from Image Sequence..."),
                                kOnFileNewFlipBookFromImageSequence, "m_newFlipBookFromImageSequenceMenuItem"));
    QAction* item = submenu->menuAction();
    item->setObjectName("m_newFlipBookMenuItem");
    m_outlets["m_newFlipBookMenuItem"] = item;
    const QList<QAction*> all = file->actions();
    // Goes in front of the present second entry, or to the end when the file menu has fewer than
    // two.
    file->insertAction(all.size() > 1 ? all[1] : nullptr, item);
}

void TpCocoaDevuroMenuDispatcher::removeNewFlipbookMenuItem()
{
    removeMenuItem(menu(kFileMenu), outlet("m_newFlipBookMenuItem"), false);
}

void TpCocoaDevuroMenuDispatcher::insertFileAddImagesAsFramesMenuItem()
{
    QMenu* file = menu(kFileMenu);
    // The place is directly below the last item that adds an image; if the file menu has no such
    // item, nothing is inserted.
    QAction* addImage = findAction(file, kOnFileAddImage, true);
    if (!addImage)
        return;
    const int below = indexIn(file, addImage) + 1;
    if (QAction* existing = outlet("m_fileAddImagesAsFramesMenuItem")) {
        insertMenuItem(file, existing, below, false);
        return;
    }
    QAction* item = makeItem(localized(L"Add Images as Frames..."), kOnFileAddImagesAsFrames,
                             "m_fileAddImagesAsFramesMenuItem");
    const QList<QAction*> all = file->actions();
    file->insertAction(below < all.size() ? all[below] : nullptr, item);
}

void TpCocoaDevuroMenuDispatcher::removeFileAddImagesAsFramesMenuItem()
{
    removeMenuItem(menu(kFileMenu), outlet("m_fileAddImagesAsFramesMenuItem"), false);
}

void TpCocoaDevuroMenuDispatcher::insertFileExportMenuItem()
{
    QMenu* file = menu(kFileMenu);
    const int revert = indexIn(file, outlet("m_fileRevertMenuItem"));
    if (revert < 0)
        return;
    // Places are counted from the revert item and leave one entry between. With revert at 6 the
    // image export goes to 8, the flipbook export to 9 and a new separator to 10. The order
    // matters, as the second index counts on the first item being in; an item already in place is
    // left where it is.
    insertMenuItem(file, outlet("m_fileExportImageMenuItem"), revert + 2, false);
    insertMenuItem(file, outlet("m_fileExportFlipBookMenuItem"), revert + 3, true);
}

void TpCocoaDevuroMenuDispatcher::removeFileExportMenuItem()
{
    QMenu* file = menu(kFileMenu);
    if (!file || !outlet("m_fileExportImageMenuItem"))
        return;
    removeMenuItem(file, outlet("m_fileExportMenuItem"), false);
    removeMenuItem(file, outlet("m_fileExportImageMenuItem"), false);
    // The flipbook export goes with the separator below it, the one insertFileExportMenuItem adds
    // again when it puts the item back.
    removeMenuItem(file, outlet("m_fileExportFlipBookMenuItem"), true);
}

void TpCocoaDevuroMenuDispatcher::insertTimelineMenuItem()
{
    QMenu* window = menu(kWindowMenu);
    const int defaultLayout = indexIn(window, outlet("m_defaultLayoutMenuItem"));
    if (defaultLayout < 0)
        return;
    if (QAction* existing = outlet("m_timelineMenuItem")) {
        // Taking the default layout item's own index pushes that item down: from 5, the timeline
        // lands at 5, the separator at 6 and the default layout at 7.
        insertMenuItem(window, existing, defaultLayout, true);
        return;
    }
    QAction* item = makeItem(localized(L"Animation Timeline"), kOnWindowAnimationTimeline, "m_timelineMenuItem");
    // Both are inserted in front of the same item, so the order of the two calls puts the timeline
    // above its separator, as when an existing item is put back.
    QAction* before = window->actions()[defaultLayout];
    window->insertAction(before, item);
    window->insertAction(before, makeSeparator());
}

void TpCocoaDevuroMenuDispatcher::removeTimelineMenuItem()
{
    removeMenuItem(menu(kWindowMenu), outlet("m_timelineMenuItem"), true);
}

// ---- the menus at start-up and for each document -----------------------------------

void TpCocoaDevuroMenuDispatcher::makeupFileMenu(bool loading)
{
    insertNewFlipBookMenuItem();
    // At launch the export items are already in the menu if the table lists them, so they only
    // ever need taking out. A missing manager leaves them alone here, while in the later calls it
    // counts as a "no" and takes them out.
    if (loading) {
        if (m_menuMgr && !m_menuMgr->shouldShowFileExportMenuItem())
            removeFileExportMenuItem();
        return;
    }
    insertFileAddImagesAsFramesMenuItem();
    fetchMenuManager();
    if (m_menuMgr && m_menuMgr->shouldShowFileExportMenuItem())
        insertFileExportMenuItem();
    else
        removeFileExportMenuItem();
}

void TpCocoaDevuroMenuDispatcher::makeupEditMenu(bool)
{
}

void TpCocoaDevuroMenuDispatcher::makeupImageMenu(bool)
{
}

void TpCocoaDevuroMenuDispatcher::makeupWindowMenu(bool loading)
{
    // At launch the timeline item can only be added. The later calls also take it out, so the menu
    // follows the manager's answer in both directions, and without a manager the item goes.
    if (loading) {
        if (m_menuMgr && m_menuMgr->shouldShowAnimationTimelineMenuItem())
            insertTimelineMenuItem();
        return;
    }
    fetchMenuManager();
    if (m_menuMgr && m_menuMgr->shouldShowAnimationTimelineMenuItem())
        insertTimelineMenuItem();
    else
        removeTimelineMenuItem();
}

void TpCocoaDevuroMenuDispatcher::makeupHelpMenu(bool loading)
{
    if (!loading)
        return;
    if (QAction* item = outlet("m_helpContentsMenuItem"))
        setTitle(*item, localized(L"Inkmoor Help"));
    if (QAction* item = outlet("m_helpAskQuestionsItem"))
        setTitle(*item, localized(L"Inkmoor Support"));
    if (QAction* item = outlet("m_helpIKOnlineMenuItem"))
        setTitle(*item, localized(L"Inkmoor Online"));
    QMenu* help = menu(kHelpMenu);
    QAction* quickTour = outlet("m_helpQuickTourMenuItem");
    const int below = indexIn(help, quickTour) + 1;
    // indexIn gives -1 for a missing quick tour item, which the added 1 turns into 0, hence the
    // test for 0 or less. An existing news outlet means an earlier call has already added the
    // item.
    if (below <= 0 || outlet("m_bannerNewsMenuItem"))
        return;
    QAction* news = makeItem(localized(L"News..."), kOnHelpBannerNews, "m_bannerNewsMenuItem");
    news->setVisible(true);
    const QList<QAction*> all = help->actions();
    help->insertAction(below < all.size() ? all[below] : nullptr, news);
}

// Meant to run once per set of titles: the about, hide, quit and help titles are extended by the
// name, so a second call would add it again.
void TpCocoaDevuroMenuDispatcher::setMenuItemsWithProductName(const QString& productName)
{
    // Both spellings of a language tag are cut to the language: "de-DE" and "de_DE" give "de".
    const QString language = userLanguage().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    const bool nameFirst = language == QLatin1String("ja") || language == QLatin1String("ko");
    const bool german = language == QLatin1String("de");
    auto nameBefore = [&productName](QAction* item) {
        if (item)
            setTitle(*item, productName + QLatin1Char(' ') + title(*item));
    };
    // No space is added here, so the localized title has to end with one where the language wants
    // it: "About " and "X" give "About X". nameBefore puts the space in itself.
    auto nameAfter = [&productName](QAction* item) {
        if (item)
            setTitle(*item, title(*item) + productName);
    };
    QAction* about = outlet("m_aboutMenuItem");
    QAction* hide = outlet("m_hideMenuItem");
    QAction* quit = outlet("m_quitMenuItem");
    if (nameFirst)
        nameBefore(about);
    else
        nameAfter(about);
    // German differs between items: the name follows in the about title but leads in hide and
    // quit. Japanese and Korean put it first in all three.
    if (nameFirst || german) {
        nameBefore(hide);
        nameBefore(quit);
    } else {
        nameAfter(hide);
        nameAfter(quit);
    }

    if (QAction* help = outlet("m_IKHelpMenuItem")) {
        // The name is joined without a space on either side, so any space must come from the
        // localized title. German is among the languages that put it last here, unlike in hide and
        // quit.
        static const QStringList kNameLast = {"es", "fr", "de", "it"};
        setTitle(*help, kNameLast.contains(language) ? title(*help) + productName : productName + title(*help));
    }
    // The name is swapped inside the title, and a title that does not contain the replaced text
    // stays as it is.
    if (QAction* contents = outlet("m_helpContentsMenuItem"))
        setTitle(*contents, title(*contents).replace(QStringLiteral("Inkmoor Fenro"), productName));
}

void TpCocoaDevuroMenuDispatcher::initMenuMgr()
{
    // The manager has to be fetched before the menus are made up, since the launch-time changes to
    // the file and window menus ask it what to show and change nothing without it.
    fetchMenuManager();
    // Gives the item the action that perform needs to reach the page set-up, whatever the table
    // assigned to it.
    if (QAction* pageSetup = outlet("m_pageSetupMenuItem"))
        pageSetup->setData(int(kRunPageLayout));
    if (QAction* exportGroup = outlet("m_fileExportMenuItem"))
        setTitle(*exportGroup, localized(L"Export FlipBook"));
    makeupFileMenu(true);
    makeupEditMenu(true);
    makeupImageMenu(true);
    makeupWindowMenu(true);
    makeupHelpMenu(true);
}

void TpCocoaDevuroMenuDispatcher::onFeatureChangedUpdateUI()
{
    makeupFileMenu(false);
    makeupEditMenu(false);
    makeupImageMenu(false);
    makeupWindowMenu(false);
    makeupHelpMenu(false);
    // Comes last because hotkeys are written only to items that are in the menus; items the calls
    // above have put back get their current hotkey text here.
    updateHotkeyForAllCommand();
}
