#pragma once

#include "qoFileExtraData.h"

// Left in a job's context by the layered TIFF reader when the TIFF carried
// Photoshop layer data: whether that data names this program as its writer.
class qoTiffFileExtraData : public qoFileExtraData
{
public:
    explicit qoTiffFileExtraData(bool writtenByUs) : m_writtenByUs(writtenByUs) {}
    ~qoTiffFileExtraData() override;

    virtual bool isWrittenByUs() const { return m_writtenByUs; }

private:
    bool m_writtenByUs;
};
