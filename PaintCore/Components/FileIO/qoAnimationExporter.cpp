/*
 * Keeps the state common to the exporters: a session counts as running from startSession until it
 * is finished or cancelled, and initExporter clears the error of the export before.
 */
#include "qoAnimationExporter.h"

bool qoAnimationExporter::initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount)
{
    m_path = path;
    m_size = size;
    m_frameRate = frameRate;
    m_imageCount = imageCount;
    m_idle = true;
    m_error = qoUtil::Error();
    return true;
}

bool qoAnimationExporter::startSession()
{
    m_idle = false;
    return true;
}

bool qoAnimationExporter::finishSession()
{
    m_idle = true;
    return true;
}

void qoAnimationExporter::cancelSession() { m_idle = true; }

bool qoAnimationExporter::fail(const char* message)
{
    m_error = qoUtil::Error(1, message);
    return false;
}
