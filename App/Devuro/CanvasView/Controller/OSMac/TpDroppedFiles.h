#pragma once

#include <vector>

#include <QList>
#include <QUrl>

#include "qoIString.h"

// The local files a drop names.  A file manager gives each file as a "file:"
// address in which every byte of its path that is not plain ASCII is
// percent-encoded; the path is taken as those bytes (qoPathText.h), so a name
// in no valid encoding comes through whole, where QUrl::toLocalFile puts
// U+FFFD in place of its bytes.  Addresses of other schemes, and paths with a
// zero byte, are left out.
namespace TpDroppedFiles {

std::vector<qoString::IString> localFiles(const QList<QUrl>& urls);

} // namespace TpDroppedFiles
