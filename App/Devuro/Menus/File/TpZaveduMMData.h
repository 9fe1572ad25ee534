#pragma once

#include "TpMMDefinition.h"
#include "qoPersistentData.h"
#include "qoPersistentDataMap.h"

// One stored tool-ring menu: its key ("MM0" to "MM6") and its definition.
// The store of all of them lives for the whole run and owns its records.
class TpZaveduMMData : public qoPersistentData
{
public:
    static const wchar_t* const sm_tag;
    static const wchar_t* const sm_MMTooltip;
    static const wchar_t* const sm_MMZaveduOverlay;
    static const wchar_t* const sm_MMZaveduOverlayNormal;
    static const wchar_t* const sm_MMZaveduOverlayDisabled;
    static const wchar_t* const sm_MMZaveduOverlayRolledOver;
    static const wchar_t* const sm_MMZaveduOverlayPressed;
    static const wchar_t* const sm_MMCmd;

    TpZaveduMMData(const qoString::IString& key, const TpMMDefinition& definition);
    ~TpZaveduMMData() override;

    TpMMDefinition& definition() { return m_definition; }
    const TpMMDefinition& definition() const { return m_definition; }

    // The store, by key.
    static qoPersistentDataMap& sZaveduMMPresetMap();
    // The definition stored under key; an undefined one is stored first when
    // there is none.  Never null; valid until the store is cleared.
    static TpMMDefinition* sGet(const qoString::IString& key);
    // Stores a copy of the definition under key unless the store has one.
    static void sCreate(const qoString::IString& key, const TpMMDefinition& definition);
    // The same for another map of menus (one being read).
    static void sCreateIn(qoPersistentDataMap& map, const qoString::IString& key, const TpMMDefinition& definition);
    // Deletes every record of the store; definitions handed out before are
    // gone.
    static void sClear();

private:
    TpMMDefinition m_definition;
};
