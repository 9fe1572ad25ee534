#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QObject>
#include <QMenuBar>
#include <QPointer>
#include <QString>

#include "TpMenuBarTable.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class TpDevuroMenuManager;

// The menu bar: built from the menu table, each item a QAction whose
// objectName is its outlet's name.  Chosen items go to the menu manager;
// opening a menu asks the menu manager's tests for each item's enabled state
// and check mark; items show the hotkeys of their commands in the shortcut
// column, but never as live shortcuts, since every key goes through the
// hotkey handler.  The dispatcher takes items out and puts them back as the
// product and the current document ask (the developer menus, the flipbook
// items); an item taken out stays alive for putting back.  The menus and
// items belong to the dispatcher, the menu bar to the main window once it is
// attached.  One at a time; main thread only.
class TpCocoaDevuroMenuDispatcher : public QObject
{
public:
    using Action = TpMenuBarTable::Action;
    using Menu = TpMenuBarTable::Menu;

    TpCocoaDevuroMenuDispatcher();
    ~TpCocoaDevuroMenuDispatcher() override;
    TpCocoaDevuroMenuDispatcher(const TpCocoaDevuroMenuDispatcher&) = delete;
    TpCocoaDevuroMenuDispatcher& operator=(const TpCocoaDevuroMenuDispatcher&) = delete;

    // The one made last, while it lives; else null.
    static TpCocoaDevuroMenuDispatcher* theOne();

    // The user's language: the first of the system's interface languages,
    // or what a test set (empty: the system's again).
    static QString userLanguage();
    static void setUserLanguageForTesting(const QString& language);

    // The menu bar; null once the main window that held it went.
    QMenuBar* menuBar() const { return m_menuBar; }
    // The main window takes the menu bar.
    void attachTo(QMainWindow& window);
    // A menu, or an item by its outlet's name; null when none (or cleared).
    QMenu* menu(Menu menu) const;
    QAction* outlet(const char* name) const;
    // Every menu, for watching them open.
    std::vector<QMenu*> allMenus() const;

    // ---- the menu manager ----------------------------------------------------
    void fetchMenuManager();
    TpDevuroMenuManager* menuManager() const { return m_menuMgr; }
    // Asked before a chosen item's action runs; true drops it.
    void setActionFilter(std::function<bool(QAction*)> filter) { m_actionFilter = std::move(filter); }
    // Carries out the item's action, as choosing it does, unless the action
    // filter drops it.
    void perform(QAction* item);
    void perform(Action action);
    // Cocoa's validation: whether the item is enabled, setting check marks
    // on the way.  Stops a flipbook that plays first.
    bool validateMenuItem(QAction* item);
    // Validates every item of the menu, as opening it does.
    void validateMenu(QMenu& menu);

    // ---- hotkeys on items ----------------------------------------------------
    // The command's item, or null: none, taken out, or hidden.
    QAction* getMenuItemByCommand(int command) const;
    // Its title without the hotkey, empty when there is no item.
    QString getMenuItemLabel(int command) const;
    void setHotkey(const QString& keyText, QAction* item);
    void setHotkey(const QString& keyText, int command);
    void updateMenuItemHotkey(int hotkey, int command);
    void updateHotkeyForAllCommand();
    // An item's title, without the hotkey text.
    static QString title(const QAction& item);
    static void setTitle(QAction& item, const QString& title);

    // ---- taking out and putting back -------------------------------------------
    void removeMenuItem(QMenu* menu, QAction* item, bool withSeparator);
    void removeMenuItem(QMenuBar* menuBar, QAction* item);
    void insertMenuItem(QMenu* menu, QAction* item, int index, bool withSeparator);
    // Whether the item is out of its menu now.
    bool isRemoved(QAction* item) const;

    void removeActionMenu();
    void removeDebugMenu();
    void removePrototypeMenu();
    void removeAreaMenuItem();
    void removeBetaMenuItems();
    void removeEditMenuSpecialCharactersItem();
    void removeSendMailMenuItem();
    void removeHelpAboutTavixMenuItems();
    bool initApplicationMenu();

    void insertNewFlipBookMenuItem();
    void removeNewFlipbookMenuItem();
    void insertFileAddImagesAsFramesMenuItem();
    void removeFileAddImagesAsFramesMenuItem();
    void insertFileExportMenuItem();
    void removeFileExportMenuItem();
    void insertTimelineMenuItem();
    void removeTimelineMenuItem();

    // Loading: at start-up; otherwise an update for the current document.
    void makeupFileMenu(bool loading);
    void makeupEditMenu(bool loading);
    void makeupImageMenu(bool loading);
    void makeupWindowMenu(bool loading);
    void makeupHelpMenu(bool loading);

    void setMenuItemsWithProductName(const QString& productName);
    void initMenuMgr();
    void onFeatureChangedUpdateUI();

private:
    void build();
    QAction* makeItem(const QString& title, Action action, const char* outlet);
    QAction* makeSeparator();
    void forget(const char* outlet);
    // The item's check mark, when it has an outlet.
    void setState(const char* outlet, bool on);
    int indexIn(QMenu* menu, QAction* item) const;
    // The first item of the menu with that action, from the end with last.
    QAction* findAction(QMenu* menu, Action action, bool last) const;
    static Action actionOf(const QAction& item);
    // Undo to select all, and close: the focused widget's own.
    void performForFocus(Action action);
    // Whether undo to select all can act on the document.
    bool canForDocument(Action action) const;

    std::map<Menu, std::unique_ptr<QMenu>> m_menus;
    QPointer<QMenuBar> m_menuBar;
    // Every item the dispatcher made, by outlet (those that have one).
    std::map<std::string, QAction*> m_outlets;
    // The command of each item that shows a hotkey.
    std::map<int, std::string> m_commandItems;
    // Every item ever taken out: true while it is out.
    std::map<QAction*, bool> m_removedItems;
    TpDevuroMenuManager* m_menuMgr = nullptr;
    std::function<bool(QAction*)> m_actionFilter;
};

// Seconds of the wall clock (the engine timer view's clock).
double get_time();
