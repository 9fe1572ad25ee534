#include "TpAutoSaveWriters.h"

#include "TpAutoSaveRecords.h"
#include "TpDocumentInfoFileIO.h"
#include "TpFrameInfoFileIO.h"
#include "TpLayerDataFileIO.h"
#include "qoUtilError.h"

void FileWriter::operator()()
{
    try {
        write();
    } catch (const qoUtil::Error& error) {
        m_failed = error.code() != 0;
        m_failure = qoString::IString(error.message(), qoString::Multibyte);
    }
    release();
}

LayerDataWriter::LayerDataWriter(const qoString::IString& path, std::unique_ptr<LayerData> record)
    : FileWriter(path), m_record(std::move(record))
{
}

LayerDataWriter::~LayerDataWriter() = default;

void LayerDataWriter::write() { TpLayerDataFileIO(*m_record).save(path()); }

void LayerDataWriter::release() { m_record.reset(); }

FrameInfoWriter::FrameInfoWriter(const qoString::IString& path, std::unique_ptr<FrameInfo> record)
    : FileWriter(path), m_record(std::move(record))
{
}

FrameInfoWriter::~FrameInfoWriter() = default;

void FrameInfoWriter::write() { TpFrameInfoFileIO(*m_record).save(path()); }

void FrameInfoWriter::release() { m_record.reset(); }

void DocInfoWriter::write() { TpDocumentInfoFileIO(m_record).save(path()); }
