#pragma once

#include <map>
#include <string>

// The metadata records of an image file, filled by the formats on open and
// read by them on save.  They belong with the document workflow, which adopts
// them; the file formats are their first users.

// The writing application: platform, product name, version.
struct qoFileAppInfo
{
    std::string m_platform;
    std::string m_productName;
    std::string m_version;

    void clear();
};

struct qoFileMetadata
{
    int m_width = 0;
    int m_height = 0;
    // Pixels per resolution unit; the unit in TIFF coding: 2 inch, 3 centimetre.
    double m_xResolution = 100;
    double m_yResolution = 100;
    int m_resolutionUnit = 2;

    // The eight TIFF texts; empty means absent.
    std::string m_artist;
    std::string m_imageDescription;
    std::string m_dateTime;
    std::string m_copyright;
    std::string m_make;
    std::string m_model;
    std::string m_documentName;
    std::string m_pageName;
    int m_pageNumber[2] = {0, 0};
    double m_xPosition = 0;
    double m_yPosition = 0;

    qoFileAppInfo m_appInfo;

    int m_layerCount = 0;
    int m_textLayerCount = 0;
    int m_groupCount = 0;
    // Packed ABGR.
    unsigned int m_backgroundColor = 0xFFFFFFFFu;
    bool m_backgroundShown = true;
    bool m_isLayeredTiff = false;
    int m_formatVersion = 0;
    bool m_isAnimation = false;
    // Number of layers per blend mode.
    std::map<int, int> m_blendModeCounts;
    bool m_hasLockedLayers = false;
    bool m_hasAlphaLockedLayers = false;
    bool m_hasHiddenLayers = false;

    // Releases the eight texts.
    void FreeData();
};
