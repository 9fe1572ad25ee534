/*
 * Loads a table from link key to host out of webLinks.xml and looks hosts up in it. The
 * constructor asks the feature manager for the folder; without a manager or folder the table stays
 * empty.
 */
#include "TpMacWeb.h"

#include "TpFeatureManager.h"
#include "TpOutsideXMLFile.h"
#include "qoUserPreferenceContentHandler.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"

TpMacWeb::TpMacWeb()
{
    if (TpFeatureManager* features = TpFeatureManager::theOne()) {
        const qoString::IString folder = features->getWebLinkPath();
        if (!folder.isEmpty())
            readWebLinks(folder);
    }
}

void TpMacWeb::readWebLinks(const qoString::IString& folder)
{
    // Cleared first, so a failed read leaves no hosts rather than old ones.
    m_hosts.clear();
    const qoOS::Filename file(folder, qoString::IString(L"webLinks.xml"));
    // Parsed into a local map, so a file that fails midway adds nothing to m_hosts.
    qoPersistentDataMap read;
    qoUserPreferenceContentHandler content(read);
    if (TpOutsideXMLFile::read(file.path, qoUserPreferenceIO::sm_documentTag, content) != TpOutsideXMLFile::kRead)
        return;
    // Entries that are not strings are skipped.
    for (auto it = read.begin(); it != read.end(); ++it)
        if (auto* host = dynamic_cast<qoUserPreferenceString*>(it.value()))
            m_hosts[it.key()] = host->value();
}

qoString::IString TpMacWeb::hostOf(const qoString::IString& key) const
{
    const auto found = m_hosts.find(key);
    return found == m_hosts.end() ? qoString::IString() : found->second;
}
