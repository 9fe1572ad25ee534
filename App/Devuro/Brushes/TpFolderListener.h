#pragma once

#include "TpFeatureChangedHandler.h"
#include "qoIString.h"

// A keeper of folders inside the preference folder: it hears the change
// notice from the first listen() after a configuration exists (the shell
// keeps no listener before that) and then works its folders out again.
class TpFolderListener : public TpFeatureChangedHandler
{
public:
    ~TpFolderListener() override;

    void listen();

protected:
    TpFolderListener() = default;

    // name inside the present preference folder; empty without one, so that
    // nothing is looked up or made relative to the working folder.
    static qoString::IString preferenceSubfolder(const qoString::IString& name);

private:
    bool m_listening = false;
};
