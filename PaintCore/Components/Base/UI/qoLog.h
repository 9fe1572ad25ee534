#ifndef QOLOG_H
#define QOLOG_H

#include "qoLogWriter.h"
#include "qoMap.h"

// The process-wide log: an on/off switch, the enabled categories and the writer
// that prints messages.  Configured on the main thread at launch and at exit.
class qoLog {
public:
    static void enable();
    static void disable();
    static bool isEnabled();

    // The name is kept, not copied: pass a string that lives for the whole process.
    static void enableCategory(const char* name);
    static bool isCategoryEnabled(const char* name);

    // Not owned; null removes the writer.  The previous writer is not deleted.
    static void setLogWriter(qoLogWriter* writer);
    static qoLogWriter* getLogWriter();

    // Pass the message to the writer when the log is on, the category enabled and a
    // writer installed; otherwise nothing happens.
    static void log(const char* category, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void wlog(const char* category, const wchar_t* format, ...);

    // Byte-wise standard comparison of category names.
    struct categoryLess {
        bool operator()(const char* a, const char* b) const;
    };

private:
    // On, with a writer, and the category enabled.
    static bool passes(const char* category);

    static bool sm_loggingEnabled;
    // Made on first use, so that statics of other files may enable categories.
    static qo::map<const char*, bool, categoryLess>* sm_enabledCategories;
    static qoLogWriter* sm_writer;
};

#endif
