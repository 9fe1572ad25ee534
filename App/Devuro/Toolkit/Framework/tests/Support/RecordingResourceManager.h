#pragma once

#include <map>
#include <string>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

// The resource manager of the pane tests: it serves the images a test gives
// it by name, counts every load by the name asked for, and follows the
// platform's density rule (at high density the "@2x" name first, then the
// plain one).  Localised texts are their keys.  It stands in for the
// process-wide manager from construction to destruction.
class RecordingResourceManager : public qoResourceManager
{
public:
    RecordingResourceManager();
    ~RecordingResourceManager() override;

    void add(const std::string& name, qo::Reference<ilVQMemoryImg> image);

    // Loads of the name as asked, whatever variant answered.
    int loads(const std::string& name) const;
    int totalLoads() const;
    void clearLoads() { m_loads.clear(); }

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override;
    qoString::IString loadText(const qoString::IString& name) override;
    qoString::IString localizedString(const qoString::IString& key) override;
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString& defaultValue) override;
    qoString::IString localizedStringFromTable(const qoString::IString& key,
                                               const qoString::IString& table) override;
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString& table,
                                                               const qoString::IString& defaultValue) override;

private:
    qoResourceManager* m_previous;
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_images;
    std::map<std::string, int> m_loads;
};
