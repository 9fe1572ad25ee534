/*
 * Fills in the identity that TpFeatureManager builds its folder names and version text from, and
 * makes the marking menus' definition manager.
 */
#include "TpFullFeatureKey.h"

TpFullFeatureKey::TpFullFeatureKey()
{
    m_info.productName = L"Inkmoor";
    m_info.productNameWithLineCode = L"Inkmoor";
    // This name and versionFolder become parts of the settings path, so changing either one makes
    // the program look in another folder.
    m_info.featureName = L"Zarin";
    m_info.companyName = L"Brenvik";
    m_info.fullProductName = L"Brenvik Inkmoor";
    m_info.productDisplayName = L"Inkmoor";
    m_info.executableName = L"Inkmoor.exe";
    m_info.majorVersion = L"8";
    m_info.versionFolder = L"8.0";
    m_info.previousVersionFolders = L"7.0";
    m_info.version = L"8.2.0";
    m_info.sharedFolderName = L"Shared";
    m_info.fullVersion = L"8.2.0.526";
}

qo::Reference<TpFullFeatureMMDefMgr> TpFullFeatureKey::getMMDefMgr() const
{
    return qo::Reference<TpFullFeatureMMDefMgr>(new TpFullFeatureMMDefMgr());
}
