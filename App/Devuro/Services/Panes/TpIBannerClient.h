#pragma once

#include <string>

#include "qoIString.h"

// What the news pane's page commands may do to the pane; the controller
// implements it, and the commands reach the pane through nothing else.
class TpIBannerClient
{
public:
    TpIBannerClient() = default;
    virtual ~TpIBannerClient() = default;

    // Through an empty page, so that the same address loads again.
    virtual void navigate(const qoString::IString& url, bool now) = 0;
    virtual void simpleNavigate(const qoString::IString& url) = 0;
    virtual void navigateHome(const std::string& page, const qoString::IString& newsPath,
                              const qoString::IString& video) = 0;
    virtual void simpleNavigateLoading() = 0;
    virtual void navigateLoading() = 0;
    virtual void navigateOffline() = 0;
    virtual qoString::IString getParamVideo() = 0;
    virtual void openExternalUrl(const qoString::IString& url) = 0;
    virtual bool isBannerVisible() = 0;
    virtual void setCloseButtonVisible(bool visible) = 0;
    virtual void raiseWindow() = 0;
    virtual void stopBannerModalWithCancel() = 0;
    virtual void showMessageDialog(const qoString::IString& text) = 0;
    virtual int showBannerModal() = 0;
    virtual bool isIE8() = 0;
    virtual qoString::IString getCurrentURLString() = 0;
    virtual qoString::IString localBannerNewsPath() = 0;
    virtual void resetNews() = 0;
    virtual void setCurrentPage(const std::string& page) = 0;
    virtual void setCurrentSubpage(const std::string& subpage) = 0;
    virtual std::string getCurrentPage() = 0;
    virtual std::string getCurrentSubpage() = 0;
    virtual void checkAppUpdate() = 0;
};
