// The entry of the web views' plugin library: what the program calls once it
// has opened it.
#include "qoUICocoaWebBrowser.h"

extern "C" __attribute__((visibility("default"))) void devuroInstallWebViews(const char* const* schemes, int count)
{
    qoUI::CocoaWebBrowser::registerHostSchemes(schemes, count);
    qoUI::CocoaWebBrowser::registerWithFactory();
}
