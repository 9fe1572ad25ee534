#pragma once

#include "qoIString.h"

// The product's identity as the configuration source fills it in: names,
// versions and the names of its folders.  Everything is empty until then.
struct TpProductInfo
{
    qoString::IString productName;
    qoString::IString productNameWithLineCode; // the About box's title
    qoString::IString featureName;             // the last folder of the preference folder
    qoString::IString companyName;             // the first folder of every per-user path
    qoString::IString fullProductName;
    qoString::IString productDisplayName;
    qoString::IString executableName;
    qoString::IString majorVersion;
    qoString::IString versionFolder; // of every per-user path
    // The version folders of earlier products, separated by ";", newest first.
    qoString::IString previousVersionFolders;
    qoString::IString version;
    qoString::IString registryVersion;
    qoString::IString sharedFolderName;
    qoString::IString fullVersion;
};
