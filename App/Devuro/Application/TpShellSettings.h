#pragma once

#include <string>

// The shell's settings of the desktop around it: the crash report program and
// its upload address, the name of the same-user channel, and where the
// design program's installer leaves its information.  The build gives the
// defaults (CMake cache variables of the same names with DEVURO_ in place of
// IKZ_); the environment variables named beside each field override them.  No
// report program and no upload address by default, so that a crash starts
// nothing and sends nothing unless told to.
struct TpShellSettings
{
    std::string m_crashReportProgram; // IKZ_CRASH_REPORT_PROGRAM: an absolute path
    std::string m_crashReportServer;  // IKZ_CRASH_REPORT_SERVER
    // The private folder of the channel in $XDG_RUNTIME_DIR: one name of
    // letters, digits, ".", "_" and "-".
    std::string m_channelName;        // IKZ_CHANNEL_NAME
    std::string m_designInfoFolder;   // IKZ_DESIGN_INFO_FOLDER: an absolute path

    // The settings in force, filled on first use; tests change them in place.
    static TpShellSettings& theOne();

    // The build's values alone (written when the build is configured).
    static TpShellSettings buildDefaults();
    // These settings with the environment's values over them.
    void readEnvironment();
    // A value of the wrong form goes back to the build's (or empty), with one
    // log line.
    void validate();

    // Whether the name can be the channel's folder.
    static bool isChannelName(const std::string& name);
};
