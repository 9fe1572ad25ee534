#pragma once

namespace qoVEK {

// The report layer: the report program's argument list, the crash folder
// with its log, and starting the program.  setParameters and report run
// inside the crash handler: they allocate nothing and call only
// async-signal-safe functions.
class VEKHelper
{
public:
    // What the report is made of.  Texts are UTF-8 and stay valid until
    // report() returns; an empty text leaves its option (or attribute) out.
    struct Params
    {
        const char* calUpTime = "";            // -CALUPTIME
        const char* server = "";               // -SERVER
        const char* reportsPath = "";          // -REPORTSPATH
        // The attributes of "-APPXML".
        const char* productName = "";          // name, always written
        const char* buildVersion = "";         // build_version
        const char* uiLanguage = "";           // ui_language
        const char* bundleName = "";           // bundle_name
        const char* sessionStartCount = "";    // session_start_count
        const char* cleanCloseCount = "";      // session_clean_close_count
        const char* currentSessionLength = ""; // current_session_length
        const char* upTime = "";               // uptime
        const char* upiTokenPath = "";         // -UPITOKEN
        const char* localeId = "";             // -APPLOCALEID
        const char* altPath = "";              // -ALTTYPGPATH
        // -TEMPFILELOCATION: the folder in which the time-stamped crash
        // folder is made.
        const char* tempFileLocation = "";
        const char* stackTrace = "";           // -STACKTRACE
        const char* sampleDescAltPath = "";    // -SAMPLEDESCALTPATH
        const char* appCData = "";             // -APPCDATA
        const char* document = "";             // -DWG
        const char* crashCount = "";           // -COUNT
        const char* extra = "";                // -EXTRA
        bool forceQuit = false;                // -FORCEQUIT
        bool sandbox = false;                  // -SANDBOX
        bool altForceSend = false;             // -ALTFORCESEND

        // The fatal signal, for the crash log; 0 when there was none.
        int signal = 0;
        int signalCode = 0;
        const void* faultAddress = nullptr;
    };

    virtual ~VEKHelper();

    // Prepares what the crash handler cannot do (loading the unwinder,
    // reading the time zone); called at start-up.
    virtual void initialize() = 0;
    // Builds the argument list from the program's path and the values; false
    // when it does not fit.
    virtual bool setParameters(const char* programPath, const Params& params) = 0;
    // Makes the crash folder, writes "crashLog.txt" into it and starts the
    // report program, when one is named, without waiting for it.
    virtual void report() = 0;
};

// The one report layer, made at the first call (which start-up makes).
VEKHelper* getVEKClientInstance();

} // namespace qoVEK
