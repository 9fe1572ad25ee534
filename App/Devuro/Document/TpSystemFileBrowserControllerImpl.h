#pragma once

#include <memory>

#include "TpFileBrowserControllerImpl.h"

// The system's file panels, which start in a default folder.
class TpSystemFileBrowserControllerImpl : public TpFileBrowserControllerImpl
{
public:
    // Makes the platform's panels; null until the platform installed its
    // factory (the main window does), and then every prompt is a cancel.
    using Factory = std::unique_ptr<TpSystemFileBrowserControllerImpl> (*)();
    static std::unique_ptr<TpSystemFileBrowserControllerImpl> createInstance();
    static void setFactory(Factory factory);

    void setDefaultDirectory(const qoString::IString& folder) override { m_defaultFolder = folder; }

protected:
    qoString::IString m_defaultFolder;
};
