/*
 * Keeps menu definitions as heap entries in maps from key to pointer: one store shared by the
 * whole program, or a map handed in by the caller. sGet() creates what it does not find, while the
 * create functions leave an existing key alone.
 */
#include "TpZaveduMMData.h"

const wchar_t* const TpZaveduMMData::sm_tag = L"MM";
const wchar_t* const TpZaveduMMData::sm_MMTooltip = L"MMTooltip";
const wchar_t* const TpZaveduMMData::sm_MMZaveduOverlay = L"MMZaveduOverlay";
const wchar_t* const TpZaveduMMData::sm_MMZaveduOverlayNormal = L"normal";
const wchar_t* const TpZaveduMMData::sm_MMZaveduOverlayDisabled = L"disabled";
const wchar_t* const TpZaveduMMData::sm_MMZaveduOverlayRolledOver = L"rolledOver";
const wchar_t* const TpZaveduMMData::sm_MMZaveduOverlayPressed = L"pressed";
const wchar_t* const TpZaveduMMData::sm_MMCmd = L"MMCmd";

TpZaveduMMData::TpZaveduMMData(const qoString::IString& key, const TpMMDefinition& definition)
    : qoPersistentData(key, 0), m_definition(definition)
{
}

TpZaveduMMData::~TpZaveduMMData() = default;

qoPersistentDataMap& TpZaveduMMData::sZaveduMMPresetMap()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static qoPersistentDataMap sStore;
    return sStore;
}

TpMMDefinition* TpZaveduMMData::sGet(const qoString::IString& key)
{
    qoPersistentDataMap& store = sZaveduMMPresetMap();
    qoPersistentDataMap::iterator found = store.find(key);
    if (found != store.end()) {
        // An entry of another type fails the cast and is replaced below by a new menu.
        if (TpZaveduMMData* data = dynamic_cast<TpZaveduMMData*>(found.value()))
            return &data->m_definition;
    }
    // The new entry has no name yet, so its isDefined() is false until the caller sets one.
    TpZaveduMMData* made = new TpZaveduMMData(key, TpMMDefinition());
    store.replace(key, made);
    return &made->m_definition;
}

void TpZaveduMMData::sCreate(const qoString::IString& key, const TpMMDefinition& definition)
{
    sCreateIn(sZaveduMMPresetMap(), key, definition);
}

void TpZaveduMMData::sCreateIn(qoPersistentDataMap& map, const qoString::IString& key,
                               const TpMMDefinition& definition)
{
    // Checked before anything is allocated; assigning over an existing key would lose the pointer
    // to its entry.
    if (!map.contains(key))
        map[key] = new TpZaveduMMData(key, definition);
}

void TpZaveduMMData::sClear()
{
    qoPersistentDataMap& store = sZaveduMMPresetMap();
    // The entries were made with new and are deleted one by one; clear() has to follow, as the
    // keys lead to deleted objects until then.
    for (qoPersistentDataMap::iterator it = store.begin(); it != store.end(); ++it)
        delete it.value();
    store.clear();
}
