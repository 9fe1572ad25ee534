#pragma once

#include "TpNotificationDownloadController.h"
#include "TpNotificationInfo.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The news record with its download controller.  Going away, it stops the
// record's check, then the download (which calls into the record), then
// lets the record go.
class TpBannerNewsHelper : public qo::ReferenceCount
{
public:
    ~TpBannerNewsHelper() override
    {
        if (m_info)
            m_info->stopCheck();
        m_downloadController.reset();
        m_info.reset();
    }

    qo::Reference<TpNotificationInfo> m_info;
    qo::Reference<TpNotificationDownloadController> m_downloadController;
};
