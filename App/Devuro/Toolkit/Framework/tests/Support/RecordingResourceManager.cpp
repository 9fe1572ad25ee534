/*
 * Serves images from a map in place of the process-wide resource manager and counts the requests.
 * The constructor installs the object and keeps the manager it replaced, which the destructor puts
 * back, so nested ones must end in reverse order.
 */
#include "RecordingResourceManager.h"

RecordingResourceManager::RecordingResourceManager() : m_previous(qoResourceManager::install(this))
{
}

RecordingResourceManager::~RecordingResourceManager()
{
    qoResourceManager::install(m_previous);
}

void RecordingResourceManager::add(const std::string& name, qo::Reference<ilVQMemoryImg> image)
{
    m_images[name] = std::move(image);
}

int RecordingResourceManager::loads(const std::string& name) const
{
    // Looked up with find, so asking about a name that was not loaded gives 0 and adds no entry.
    const auto found = m_loads.find(name);
    return found == m_loads.end() ? 0 : found->second;
}

int RecordingResourceManager::totalLoads() const
{
    int total = 0;
    for (const auto& entry : m_loads)
        total += entry.second;
    return total;
}

qo::Reference<ilVQMemoryImg> RecordingResourceManager::loadImage(const qoString::IString& name, bool exactName)
{
    const std::string plain = name.asUTF8(nullptr);
    // Counted before the lookup and under the name as asked, so misses count too, and a load
    // answered by the "@2x" image adds to the plain name. A name with no image under either form
    // gives null.
    ++m_loads[plain];
    qoString::IString wanted(name);
    if (!exactName)
        updateImageName(mode(), wanted);
    auto found = m_images.find(wanted.asUTF8(nullptr));
    if (found == m_images.end())
        found = m_images.find(plain);
    return found == m_images.end() ? nullptr : found->second;
}

qoString::IString RecordingResourceManager::loadText(const qoString::IString&)
{
    return qoString::IString();
}

qoString::IString RecordingResourceManager::localizedString(const qoString::IString& key)
{
    return key;
}

qoString::IString RecordingResourceManager::localizedStringWithDefaultValue(const qoString::IString& key,
                                                                            const qoString::IString& defaultValue)
{
    return defaultValue.isEmpty() ? key : defaultValue;
}

qoString::IString RecordingResourceManager::localizedStringFromTable(const qoString::IString& key,
                                                                     const qoString::IString&)
{
    return key;
}

qoString::IString RecordingResourceManager::localizedStringFromTableWithDefaultValue(
    const qoString::IString& key, const qoString::IString&, const qoString::IString& defaultValue)
{
    return defaultValue.isEmpty() ? key : defaultValue;
}
