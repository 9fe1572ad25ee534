#include "TpOEMConfig.h"

#include "TpOEMConfigContentHandler.h"
#include "TpOutsideXMLFile.h"
#include "qoFilename.h"
#include "qoMacResourceManager.h"

TpOEMConfig& TpOEMConfig::instance()
{
    static TpOEMConfig sTheOne;
    return sTheOne;
}

bool TpOEMConfig::isOEMVersion()
{
    loadOnce();
    return !m_oem.isEmpty();
}

qoString::IString TpOEMConfig::getOEM()
{
    loadOnce();
    return m_oem;
}

qoString::IString TpOEMConfig::getDevice()
{
    loadOnce();
    return m_device;
}

void TpOEMConfig::loadOnce()
{
    if (!m_loaded)
        load();
}

void TpOEMConfig::load()
{
    m_loaded = true;
    qoMacResourceManager* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    parse(qoOS::Filename(resources->getBundle().path, qoString::IString(L"OEM.config")).path);
}

bool TpOEMConfig::parse(const qoString::IString& path)
{
    m_oem = m_device = qoString::IString();
    qoString::IString oem, device;
    TpOEMConfigContentHandler content(oem, device);
    if (TpOutsideXMLFile::read(path, L"Config", content) != TpOutsideXMLFile::kRead)
        return false;
    m_oem = oem;
    m_device = device;
    return true;
}
