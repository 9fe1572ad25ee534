#pragma once

#include "qoIString.h"

// What the update dialogs show of the product and of the update feed.
namespace TpAutoUpdateTexts {

// The check's and the notices' window title: the product's full name from
// the product record; empty without one.
qoString::IString title();
// The release notes as the feed sends them, lines separated by "@", as one
// text: each line after the first on its own line after "\r•"; the first
// line leads when withFirstLine is set and is left out otherwise.  Empty
// notes give an empty text.
qoString::IString releaseNoteText(const qoString::IString& notes, bool withFirstLine);

} // namespace TpAutoUpdateTexts
