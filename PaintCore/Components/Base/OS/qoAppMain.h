#pragma once

#include "qoIString.h"
#include "qoSearchPath.h"

namespace qoOS {

// Where the running program is: its executable's name and folder, the folder of
// the program image holding this code, and lookups along PATH.
class AppMain
{
public:
    static AppMain* getInstance();

    qoString::IString& getAppName();      // recomputed on every call
    qoString::IString& getAppLocation();  // cached once known
    qoString::IString& getBaseLocation(); // cached once known
    // The folder of the first PATH directory that holds the name, or "".
    qoString::IString searchPathFor(qoString::IString const& name);
    // Adds an existing directory to the search (the environment is not changed).
    void addDirectoryToPath(qoString::IString const& folder);

    // Does nothing; its address tells which program image holds this code.
    static void location();

private:
    AppMain() = default;
    void initializeSearchPath();

    qoString::IString m_appName;
    qoString::IString m_appLocation;
    qoString::IString m_baseLocation;
    SearchPath m_searchPath;
};

} // namespace qoOS
