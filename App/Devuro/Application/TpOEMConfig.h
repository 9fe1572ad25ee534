#pragma once

#include "qoIString.h"

// The optional resource "OEM.config": the name of the firm and the device the
// product was bundled for.  Read on the first question, never again; a missing
// or damaged file leaves both names empty.
class TpOEMConfig
{
public:
    static TpOEMConfig& instance();

    bool isOEMVersion();
    qoString::IString getOEM();
    qoString::IString getDevice();

    // Reads the file of the resource folder; marks the object loaded first.
    void load();
    // Reads `path`; false when it is missing or damaged, and then both names
    // stay empty.
    bool parse(const qoString::IString& path);

private:
    TpOEMConfig() = default;
    void loadOnce();

    bool m_loaded = false;
    qoString::IString m_oem;
    qoString::IString m_device;
};
