#pragma once

#include <string>
#include <vector>

#include "ilSize.h"
#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoExportOptions.h"
#include "qoFileExtraData.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoReference.h"

class AnimFrames;
class Layer;
class qoAnimationFileIO;
class qoImageFileIO;
struct qoFileMetadata;

namespace qoUtil {
class AsyncTaskProgress;
}

// All that one open, save, export or import job carries: the file, the
// target layer stack, the flat image, progress and cancellation, metadata,
// frames and export options.  It lives on its caller's stack for one job and
// is handed from format to format until one succeeds; it owns only the flat
// image and the extra data.
class qoFileIOContext
{
public:
    // One layer as a writer sees it.
    struct LayerInfo
    {
        int m_stackHandle = -1;
        int m_layerIndex = -1;      // -1 for a group-start marker
        int m_depth = 0;            // 1 at top level
        void* m_handle = nullptr;   // null for a marker
        Layer* m_layer = nullptr;   // null for a marker
        qoString::IString m_name;   // replaces the layer's own name when not empty
    };

    qoFileIOContext();
    ~qoFileIOContext();
    qoFileIOContext(const qoFileIOContext&) = delete;
    qoFileIOContext& operator=(const qoFileIOContext&) = delete;

    // A null text stores the empty text.
    void SetPerspectiveData(const char* text);
    // Never null.
    const char* GetPerspectiveData() const { return m_perspectiveData.asChar(); }

    // The layers a writer writes, bottom up: each top-level layer of the
    // stack (stencil layers left out), a group as a start marker, its
    // children one level deeper, then the group itself.
    void collectLayers(std::vector<LayerInfo>& out);
    // Whether the user cancelled the job; false without a progress record.
    bool cancelled() const;
    bool refused() const { return !m_refusal.empty(); }

    qo::Reference<ilVQMemoryImg> m_image;
    ilSize m_size{0, 0, 1, 4};
    qoOS::Filename m_filename;
    qoString::CString m_fileType;
    int m_layerStack = -1;
    qoFileMetadata* m_metadata = nullptr;
    bool m_layersLoaded = false;
    // Set by a format that took the file for one of its own and could not
    // read it (damaged, or of a version it does not read): why, in the
    // format's words, for the one who asked for the file.  No other format is
    // to read a refused file, for none would read what it holds.
    std::string m_refusal;
    bool m_readOnly = true;
    bool m_photoshopTiff = false;
    bool m_export = false;
    bool m_createFolder = true;
    qoUtil::AsyncTaskProgress* m_progress = nullptr;
    float m_layerProgressStep = 0;
    qoImageFileIO* m_fileIO = nullptr;
    qoAnimationFileIO* m_animationFileIO = nullptr;
    qo::Reference<qoFileExtraData> m_extraData;
    AnimFrames* m_animFrames = nullptr;
    qoString::IString m_workingPath;
    qoExportOptions m_exportOptions;
    qoString::CString m_perspectiveData;
};
