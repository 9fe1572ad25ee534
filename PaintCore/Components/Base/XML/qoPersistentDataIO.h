#pragma once

#include <cstdint>

#include "qoDebugOutput.h"
#include "qoFilename.h"
#include "qoPersistentDataMap.h"

// Where a persistent-data file lives, and the reading and writing of its map.
class qoPersistentDataIO
{
public:
    qoPersistentDataIO();
    virtual ~qoPersistentDataIO();

    // Puts the file in `folder` (relative, one or more components) inside the
    // user's data folder and creates the folder.  True when it exists afterwards;
    // the path is set even when it does not.
    virtual bool setLocation(const qoOS::Filename& folder);
    // With onlyGroup, only the data of `group` is written.
    virtual bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const = 0;
    virtual bool read(qoPersistentDataMap& map) const = 0;

    // The file in `directory`, keeping its name.
    void ourSetLocation(const qoOS::Filename& directory);
    // The file renamed to `name`, keeping its folder.
    void testSetFilename(const qoString::IString& name);
    const qoOS::Filename& testPath() const { return m_path; }

    // The trace shared by all persistent-data readers ("persistentData.dbg").
    static qoDebugTools::qoDebugOutput& sIOTrace();

    static const wchar_t* const sm_nameTag;
    static const wchar_t* const sm_valueTag;
    static const wchar_t* const sm_defaultTag;

protected:
    qoOS::Filename m_path;
};
