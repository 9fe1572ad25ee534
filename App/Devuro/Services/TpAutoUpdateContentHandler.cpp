#include "TpAutoUpdateContentHandler.h"

#include "qoSAXAttributes.h"

namespace {

bool is(const qoString::IString& name, const wchar_t* expected)
{
    return name.compareNoCase(qoString::IString(expected)) == 0;
}

// Attribute names count exactly as written ("Value" is not value).
qoString::IString attribute(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    const qoString::IString wanted(name);
    for (int i = 0; i < attributes.getLength(); ++i)
        if (attributes.getLocalName(i) == wanted)
            return attributes.getValue(i);
    return qoString::IString();
}

void takeBuild(TpThreadedTaskCheckUpdate::VersionInfo& build, qoXML::SAXAttributes& attributes)
{
    build.value = attribute(attributes, L"value");
    build.display = attribute(attributes, L"display");
    build.comments = attribute(attributes, L"comments");
}

} // namespace

TpAutoUpdateContentHandler::TpAutoUpdateContentHandler(TpThreadedTaskCheckUpdate& task) : m_task(task) {}

bool TpAutoUpdateContentHandler::characters(const qoString::IString&)
{
    return true;
}

bool TpAutoUpdateContentHandler::endDocument()
{
    return true;
}

bool TpAutoUpdateContentHandler::startDocument()
{
    m_inUpdate = false;
    m_current = TpThreadedTaskCheckUpdate::ProductInfo();
    clearPlatform();
    return true;
}

void TpAutoUpdateContentHandler::clearPlatform()
{
    m_inWin = m_inMac = m_x64 = m_inLinux = false;
}

TpThreadedTaskCheckUpdate::VersionInfo* TpAutoUpdateContentHandler::currentVersion()
{
    using Task = TpThreadedTaskCheckUpdate;
    if (m_inWin)
        return &m_current.versions[m_x64 ? Task::kWinX64 : Task::kWinX86];
    if (m_inMac)
        return &m_current.versions[m_x64 ? Task::kMacX64 : Task::kMacX86];
    if (m_inLinux)
        return &m_current.versions[Task::kLinuxX64];
    return nullptr;
}

bool TpAutoUpdateContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                              const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    using Task = TpThreadedTaskCheckUpdate;
    if (is(localName, L"update")) {
        m_current = Task::ProductInfo();
        clearPlatform();
        m_inUpdate = true;
        return true;
    }
    if (!m_inUpdate)
        return true;
    if (is(localName, L"version")) {
        m_current = Task::ProductInfo();
        m_current.product = attribute(attributes, L"product");
        m_current.value = attribute(attributes, L"value");
        m_current.display = attribute(attributes, L"display");
        m_current.comments = attribute(attributes, L"comments");
    } else if (is(localName, L"win_x86")) {
        m_inWin = true;
        m_x64 = false;
        takeBuild(m_current.versions[Task::kWinX86], attributes);
    } else if (is(localName, L"win_x64")) {
        m_inWin = m_x64 = true;
        takeBuild(m_current.versions[Task::kWinX64], attributes);
    } else if (is(localName, L"mac_x86")) {
        m_inMac = true;
        m_x64 = false;
        takeBuild(m_current.versions[Task::kMacX86], attributes);
    } else if (is(localName, L"mac_x64")) {
        m_inMac = m_x64 = true;
        takeBuild(m_current.versions[Task::kMacX64], attributes);
    } else if (is(localName, L"linux_x64")) {
        m_inLinux = m_x64 = true;
        takeBuild(m_current.versions[Task::kLinuxX64], attributes);
    } else if (is(localName, L"downloadPageURL")) {
        if (Task::VersionInfo* build = currentVersion())
            build->downloadPageURL = attribute(attributes, L"value");
        else
            m_current.downloadPageURL = attribute(attributes, L"value");
    } else if (is(localName, L"packageURL")) {
        if (Task::VersionInfo* build = currentVersion())
            build->packageURL = attribute(attributes, L"value");
    } else if (is(localName, L"fileHash")) {
        if (Task::VersionInfo* build = currentVersion())
            build->fileHash = attribute(attributes, L"value");
    } else if (is(localName, L"releaseNote")) {
        fillReleaseNote(attributes);
    }
    return true;
}

void TpAutoUpdateContentHandler::fillReleaseNote(qoXML::SAXAttributes& attributes)
{
    // A note outside any platform element has no build to belong to: dropped.
    TpThreadedTaskCheckUpdate::VersionInfo* build = currentVersion();
    if (!build)
        return;
    for (int i = 0; i < attributes.getLength(); ++i)
        build->releaseNotes[attributes.getLocalName(i)] = attributes.getValue(i);
}

bool TpAutoUpdateContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                            const qoString::IString&)
{
    if (!m_inUpdate)
        return true;
    if (is(localName, L"version")) {
        m_task.addProuct(m_current);
    } else if (is(localName, L"win_x86")) {
        m_inWin = m_x64 = false;
    } else if (is(localName, L"win_x64")) {
        m_inWin = false;
    } else if (is(localName, L"mac_x86")) {
        m_inMac = false;
    } else if (is(localName, L"mac_x64")) {
        m_inMac = m_x64 = false;
    } else if (is(localName, L"linux_x64")) {
        m_inLinux = m_x64 = false;
    } else if (is(localName, L"win")) {
        m_inWin = false;
    } else if (is(localName, L"mac")) {
        m_inMac = false;
    }
    return true;
}
