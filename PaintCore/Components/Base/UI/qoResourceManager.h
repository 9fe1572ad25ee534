#pragma once

#include <vector>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// Display-resolution mode in which images are chosen.
enum EHDMode { kNormalResolution = 0, kHighResolution = 1 };

// In high resolution, inserts "@2x" before the name's extension ("icons/brush.png"
// becomes "icons/brush@2x.png"; a name without one gets "@2x."); otherwise
// leaves the name alone.
void updateImageName(EHDMode mode, qoString::IString& name);

// The files that ship with the application, turned into the system's objects:
// user-interface images, text files and localised strings.  English texts are
// the keys of localisation.  One per process; main thread only.
class qoResourceManager
{
public:
    // The process-wide manager, made on first call.
    static qoResourceManager* makeMeTheOne();
    // Puts a manager of the caller's in place of the process-wide one (tests
    // that watch or serve the loads), or the platform's back with null; answers
    // the one that was in place.  The caller keeps ownership.
    static qoResourceManager* install(qoResourceManager* manager);

    virtual ~qoResourceManager();

    // A flat image of the resource; unless exactName, in high resolution the
    // "@2x" variant is tried first.  Null when the image is missing or unreadable.
    virtual qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) = 0;
    // loadImage for each name, in order; the platform's manager decodes them
    // on several threads at once.
    virtual std::vector<qo::Reference<ilVQMemoryImg>> loadImages(const std::vector<qoString::IString>& names,
                                                                 bool exactName);
    // The whole text resource, read as UTF-8 or else as Mac Roman; empty when
    // missing or unreadable.
    virtual qoString::IString loadText(const qoString::IString& name) = 0;
    // The localised text of key from the default table or the named one; a key
    // missing from the table gives the default value, or the key itself when
    // the default is empty.
    virtual qoString::IString localizedString(const qoString::IString& key) = 0;
    virtual qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                              const qoString::IString& defaultValue) = 0;
    virtual qoString::IString localizedStringFromTable(const qoString::IString& key,
                                                       const qoString::IString& table) = 0;
    virtual qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                                       const qoString::IString& table,
                                                                       const qoString::IString& defaultValue) = 0;

    // Shared by every caller: callers loading for one window set the window's
    // mode, load, and set the previous mode back.
    void setHDMode(EHDMode mode) { m_mode = mode; }
    EHDMode mode() const { return m_mode; }

protected:
    qoResourceManager() = default;

    EHDMode m_mode = kNormalResolution;

    static qoResourceManager* _theOne;
};

// Loads in the given mode and puts the manager's previous mode back however
// the loading ends.
class qoScopedHDMode
{
public:
    explicit qoScopedHDMode(EHDMode mode)
        : m_resources(qoResourceManager::makeMeTheOne()), m_saved(m_resources->mode())
    {
        m_resources->setHDMode(mode);
    }
    ~qoScopedHDMode() { m_resources->setHDMode(m_saved); }
    qoScopedHDMode(const qoScopedHDMode&) = delete;
    qoScopedHDMode& operator=(const qoScopedHDMode&) = delete;

private:
    qoResourceManager* m_resources;
    EHDMode m_saved;
};
