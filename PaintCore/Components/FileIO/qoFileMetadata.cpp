/*
 * Resets metadata texts, either emptying them or giving up their storage.
 */
#include "qoFileMetadata.h"

void qoFileAppInfo::clear()
{
    m_platform.clear();
    m_productName.clear();
    m_version.clear();
}

void qoFileMetadata::FreeData()
{
    // Swapping with a fresh string releases the buffer, which clear() may keep.
    for (std::string* text : {&m_artist, &m_imageDescription, &m_dateTime, &m_copyright, &m_make, &m_model,
                              &m_documentName, &m_pageName})
        std::string().swap(*text);
}
