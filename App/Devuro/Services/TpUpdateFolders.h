#pragma once

#include "qoIString.h"

// The rules for the names and folders that the update feed and the stored
// update preferences lead to.  Both are outside input, so every name is
// checked before it becomes a path, and a recursive delete removes only a
// build folder: a folder named as a version, directly in the updates root,
// reached without following a symbolic link.
namespace TpUpdateFolders {

// Decimal digits in pieces separated by single dots ("8.2.0.527").
bool isValidVersion(const qoString::IString& version);
// Letters, digits, ".", "-" and "_", not starting with ".", ending in ".zip".
bool isValidPackageName(const qoString::IString& name);
// The last component of the address's decoded path when it is a valid
// package name, else empty.
qoString::IString packageNameFromAddress(const qoString::IString& address);

// root/version; empty when the version is not valid or root is empty.
qoString::IString buildFolder(const qoString::IString& root, const qoString::IString& version);
// Whether path is root/<version>/<name>, version valid and name one plain
// component.
bool isInBuildFolder(const qoString::IString& root, const qoString::IString& path);
// The folder part of a path ("" for none).
qoString::IString folderOf(const qoString::IString& path);

// Makes the folder and any missing parent; whether it exists afterwards.
bool makeFolders(const qoString::IString& path);

// Removes the build folder at path with its contents, following no link.
// Anything else is left alone with one log line, and the answer is false;
// a folder that does not exist counts as removed.
bool removeBuildFolder(const qoString::IString& root, const qoString::IString& path);
// Removes a folder with its contents, following no link (the extraction's
// own staging folder); false when anything stayed.
bool removeTreeNoFollow(const qoString::IString& path);

} // namespace TpUpdateFolders
