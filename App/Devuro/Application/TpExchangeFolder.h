#pragma once

#include <string>

#include "qoIString.h"

// The folder in which the current image is left for the design program:
// "IKZ790407AITIFF" inside a private folder of this user, $XDG_RUNTIME_DIR
// when that is usable, else "<app>-<uid>" in the temporary folder (made with
// mode 0700).  Both must be private (a real directory, the user's own, closed
// to others); anything else turns the hand-off off for the object's life,
// with a log line, and nothing is written through it.  Main thread.
class TpExchangeFolder
{
public:
    struct Places
    {
        std::string runtimeFolder; // $XDG_RUNTIME_DIR; empty when unset
        std::string tempFolder;    // $TMPDIR, else /tmp
        std::string appName;       // of the private folder in tempFolder
    };
    // This process's places; the application's name is the product's.
    static Places thisProcess();

    explicit TpExchangeFolder(Places places) : m_places(std::move(places)) {}

    // The exchange folder, found or made at the first call; empty when it
    // cannot be provided (and then at every later call too).
    const qoString::IString& path();
    // A new exchange file for the document (an empty path: never saved):
    // "<uuid>.aicd_dcia.<name>.tiff" in the folder, <name> the document's
    // name without extension or "_"; empty without the folder.
    qoString::IString newFileName(const qoString::IString& documentPath);
    // Removes what earlier runs left in the folder (start-up).
    void removeEarlierFiles();

private:
    std::string find();

    Places m_places;
    bool m_looked = false;
    qoString::IString m_path;
};
