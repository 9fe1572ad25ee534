#pragma once

#include "qoIString.h"

// Finds the installer item of an unpacked build and starts it through a
// launcher.  This platform has no system installer for a program installed
// per user (a system package needs root), so its launcher answers "not
// available"; tests install one that records the call.
class TpDevuroInstall
{
public:
    class Launcher
    {
    public:
        virtual ~Launcher();
        virtual bool isAvailable() const = 0;
        // Starts the installer on the item without waiting; whether it started.
        virtual bool launch(const qoString::IString& installer) = 0;
    };
    // The launcher in use: a test's (borrowed) or the platform's; null
    // restores the platform's.  Returns the one before.
    static Launcher* setLauncher(Launcher* launcher);
    static Launcher& launcher();

    explicit TpDevuroInstall(const qoString::IString& folder) { initWithPkgDictionary(folder); }

    void initWithPkgDictionary(const qoString::IString& folder) { pkgDictionary = folder; }
    // The installer item, else "".
    qoString::IString installFromPackageDictionary(const qoString::IString& folder) const;
    // Walks folder and its subfolders (following no link) and stops at the
    // first item whose extension is "pkg" or "mpkg"; "" when none.
    qoString::IString installSourcePathInPackageDictionary(const qoString::IString& folder, bool& isPackage) const;
    bool performInstallationFromPath(const qoString::IString& installer);
    // Finds the item and launches it; whether it started.
    bool install();

    qoString::IString pkgDictionary;
};
