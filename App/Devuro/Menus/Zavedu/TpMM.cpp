/*
 * Keeps the live marking menus in step with two other sources, the static store of TpZaveduMMData
 * and the factory definitions that the host hands out. setupAllMenus drops the live menus, brings
 * the store up to date through readXMLDefinition and builds a menu per key with createMM. After
 * that the two sides are separate: edits and resetMMsToFactoryDefaults touch the live menus until
 * saveMMToZaveduData copies them back, while a preference reset touches the store until the next
 * setupAllMenus. Label and brush changes walk the live menus through visitCommands.
 */
#include "TpMM.h"

#include "TpMMControls.h"
#include "TpZaveduMMData.h"
#include "qoMMIconItem.h"
#include "qoPersistentData.h"
#include "qoRTBFunction.h"

namespace {

// Calls visit(menu, location, command) for every location of every menu, in
// each menu's visiting order, until a call answers true; says whether one did.
template <class Visit>
bool visitCommands(const std::vector<std::unique_ptr<TpMarkingMenu>>& menus, Visit&& visit)
{
    for (const std::unique_ptr<TpMarkingMenu>& menu : menus) {
        if (!menu)
            continue;
        // The commands are gathered before the first visit to this menu, so a visitor may replace
        // the menu's items without disturbing the loop.
        qo::map<qoMarkingMenu::eLocation, unsigned int> cmds;
        menu->getCmds(cmds);
        for (qoMarkingMenu::eLocation location : qoMarkingMenu::kVisitingOrder)
            if (visit(*menu, location, cmds[location]))
                return true;
    }
    return false;
}

} // namespace

TpMM::Host::~Host() = default;

TpMM::TpMM(std::unique_ptr<Host> host) : m_host(std::move(host))
{
    // The registry is given this object's own address, so the destructor has to revoke it before
    // the object goes.
    qoPersistentData::registerResetHandler(this);
    TpMMControls::sigCommandLabelChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, TpMM>(this, &TpMM::onCommandLabelChanged), m_client);
}

TpMM::~TpMM()
{
    qoPersistentData::revokeResetHandler(this);
}

qoString::IString TpMM::keyOf(int index)
{
    qoString::IString key;
    key.format(L"MM%d", index);
    return key;
}

// The array reference lets the compiler insist on exactly eight elements. On false the caller must
// not count on their contents.
bool TpMM::factoryCmds(int index, unsigned int (&cmds)[8])
{
    qo::Reference<TpMMDefinitionMgr> factory = m_host->definitionMgr();
    return factory && factory->getCmdIds(index, cmds);
}

void TpMM::setMMDefinitionWithFactoryDefaults(int index, TpMMDefinition* definition)
{
    qo::Reference<TpMMDefinitionMgr> factory = m_host->definitionMgr();
    if (!definition || !factory)
        return;
    definition->setName(factory->getName(index));
    definition->setTooltip(factory->getTooltip(index));
    qoString::IString normal, disabled, rolledOver, pressed;
    // Overlays and commands are set only when the factory has them, so a refused index leaves the
    // definition's earlier values standing.
    if (factory->getOverlayeIcons(index, normal, disabled, rolledOver, pressed))
        definition->setOverlays(normal, disabled, rolledOver, pressed);
    unsigned int c[8];
    if (factory->getCmdIds(index, c))
        definition->setCmds(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

void TpMM::setZaveduFactoryDefaults()
{
    for (int i = 0; i < sm_menuCount; ++i) {
        TpMMDefinition definition;
        setMMDefinitionWithFactoryDefaults(i, &definition);
        // sCreate leaves a key that is already stored as it is, so a user's MM1 survives this loop
        // and only the absent keys are filled.
        TpZaveduMMData::sCreate(keyOf(i), definition);
    }
}

void TpMM::readXMLDefinition(bool reload)
{
    qoPersistentDataMap& store = TpZaveduMMData::sZaveduMMPresetMap();
    if (!store.empty() && reload) {
        TpZaveduMMData::sClear();
        m_host->loadZaveduPreferences();
    }
    // A first start, and a file that could not be read again, start from the
    // factory's menus; a file that lacks some menus gets the factory's for
    // those.
    const bool fromFactory = store.empty();
    // Whether the store was empty has to be noted before this call, which fills it. A user's
    // incomplete file is completed in memory only and not written back here.
    setZaveduFactoryDefaults();
    if (fromFactory)
        m_host->storeZaveduPreferences();
}

void TpMM::createMM(const TpRazereVivaController* owner, unsigned int index)
{
    // The index is unsigned, so this one comparison also turns away a converted -1.
    if (index >= unsigned(sm_menuCount))
        return;
    const qo::vector<uint32_t>& c = TpZaveduMMData::sGet(keyOf(int(index)))->getCmds();
    std::unique_ptr<TpMarkingMenu> menu;
    if (c.size() == 8) {
        menu = std::make_unique<TpMarkingMenu>(owner, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    } else {
        // Keeps every later menu at its own number, as saving relies on.
        unsigned int f[8] = {};
        factoryCmds(int(index), f);
        menu = std::make_unique<TpMarkingMenu>(owner, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    }
    // Growing to index + 1 puts null entries in any gap, which is why the loops over m_menus test
    // each entry.
    if (m_menus.size() <= index)
        m_menus.resize(index + 1);
    m_menus[index] = std::move(menu);
}

void TpMM::setupAllMenus(bool reload)
{
    // Destroys the old menus, so pointers obtained earlier from getMM, and items reached through
    // them, must be fetched again.
    m_menus.clear();
    readXMLDefinition(reload);
    const TpRazereVivaController* owner = m_host->canvasViewController();
    for (int i = 0; i < sm_menuCount; ++i)
        createMM(owner, unsigned(i));
}

qoMarkingMenu* TpMM::getMM(int index) const
{
    return index >= 0 && index < int(m_menus.size()) ? m_menus[size_t(index)].get() : nullptr;
}

bool TpMM::OnMMCmd(int cmdId)
{
    return m_host->hasCommandManager() && m_host->onCommand(unsigned(cmdId));
}

void TpMM::checkMMState(qoMarkingMenu* menu)
{
    if (!menu || !m_host->hasCommandManager())
        return;
    qo::map<qoMarkingMenu::eLocation, unsigned int> cmds;
    menu->getCmds(cmds);
    for (qoMarkingMenu::eLocation location : qoMarkingMenu::kVisitingOrder) {
        const unsigned int cmd = cmds[location];
        // Command 0 marks a location without an item, so there is nothing to enable.
        if (cmd != 0)
            menu->setItemEnable(location, m_host->isCommandEnabled(cmd));
    }
}

void TpMM::resetMMsToFactoryDefaults()
{
    for (size_t i = 0; i < m_menus.size(); ++i) {
        unsigned int f[8];
        if (m_menus[i] && factoryCmds(int(i), f))
            m_menus[i]->setCmds(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    }
}

void TpMM::saveMMToZaveduData()
{
    for (size_t i = 0; i < m_menus.size(); ++i) {
        if (!m_menus[i])
            continue;
        qo::map<qoMarkingMenu::eLocation, unsigned int> cmds;
        m_menus[i]->getCmds(cmds);
        unsigned int c[8];
        // setCmds takes list order, not visiting order: in menu 0 the north command 502 is c[1]
        // and the south command 504 is c[6].
        for (size_t k = 0; k < 8; ++k)
            c[k] = cmds[qoMarkingMenu::kListOrder[k]];
        TpZaveduMMData::sGet(keyOf(int(i)))->setCmds(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    }
}

void TpMM::onCommandLabelChanged(unsigned int cmdId)
{
    visitCommands(m_menus, [&](TpMarkingMenu& menu, qoMarkingMenu::eLocation location, unsigned int cmd) {
        if (cmd == cmdId)
            menu.updateLabel(location, cmdId);
        return false;
    });
}

void TpMM::notifyCustomBrushChanged(const TpBrushManager::CustomBrushMMData& data)
{
    // The table row must change first, because setIcon takes the item's new name from it.
    TpMMControls::sSetDIY(data);
    visitCommands(m_menus, [&](TpMarkingMenu& menu, qoMarkingMenu::eLocation location, unsigned int cmd) {
        if (cmd == data.cmdId)
            menu.setIcon(location, data.cmdId);
        return false;
    });
}

void TpMM::notifyAllCustomBrushesDeleted()
{
    const qoMMIconItem* standIn = TpMMControls::sGetIcon(514);
    if (!standIn)
        return;
    // A copy: putting items may rebuild the table's.
    const qoMMIconItem item(*standIn);
    visitCommands(m_menus, [&](TpMarkingMenu& menu, qoMarkingMenu::eLocation location, unsigned int cmd) {
        if (cmd >= TpMMControls::kFirstCustomBrush)
            menu.setItem(location, item);
        return false;
    });
}

bool TpMM::isCommandUsed(unsigned int cmdId) const
{
    return visitCommands(m_menus, [&](TpMarkingMenu&, qoMarkingMenu::eLocation, unsigned int cmd) {
        return cmd == cmdId;
    });
}

void TpMM::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is a set of bits: 1 | 2 | 8 gives 11, which lacks bit 4 and is ignored.
    if (!(type & sm_resetZaveduMenus))
        return;
    for (int i = 0; i < sm_menuCount; ++i)
        setMMDefinitionWithFactoryDefaults(i, TpZaveduMMData::sGet(keyOf(i)));
}

void TpMM::OnToUpdateUI(qoPersistentData::PrefResetType)
{
}
