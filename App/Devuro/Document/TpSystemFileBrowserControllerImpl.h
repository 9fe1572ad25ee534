#pragma once

#include <memory>

#include "TpFileBrowserControllerImpl.h"

// The system's file panels, which start in a default folder.
class TpSystemFileBrowserControllerImpl : public TpFileBrowserControllerImpl
{
public:
    // The platform's panels (defined by the platform's document target).
    static std::unique_ptr<TpSystemFileBrowserControllerImpl> createInstance();

    void setDefaultDirectory(const qoString::IString& folder) override { m_defaultFolder = folder; }

protected:
    qoString::IString m_defaultFolder;
};
