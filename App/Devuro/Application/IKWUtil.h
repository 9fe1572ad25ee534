#pragma once

#include "qoIString.h"

// The hand-off to the design program, as the menu manager and start-up use
// it: this process's exchange folder and design program.
namespace IKWUtil {

// A new exchange file for the document (an empty path: never saved); empty
// when the exchange folder cannot be provided this run.
qoString::IString tmpFilenameExchanging(const qoString::IString& documentPath);
// The design program; empty when it is not installed where it is looked for.
qoString::IString IKWBundlePath();
// Removes the exchange files that earlier runs left; start-up calls it.
void removeEarlierExchangeFiles();

} // namespace IKWUtil
