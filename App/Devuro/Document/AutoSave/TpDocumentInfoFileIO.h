#pragma once

#include "TpAutoSaveFileIO.h"

struct DocumentInfo;

// The document index "index" of the auto-save folder: the document's kind and
// name, a flipbook's frame settings, and the frame folders to restore.
class TpDocumentInfoFileIO : public TpAutoSaveFileIO
{
public:
    static constexpr const wchar_t* NODE_TAG_DOCUMENT = L"document";
    static constexpr const wchar_t* NODE_TAG_ANIMATION = L"animation";
    static constexpr const wchar_t* NODE_TAG_FRAMES = L"frames";
    static constexpr const wchar_t* NODE_TAG_FRAME = L"frame";
    static constexpr const wchar_t* NODE_TAG_TOOLS = L"tools";
    static constexpr const wchar_t* ATTRIBUTE_TAG_VERSION = L"version";
    static constexpr const wchar_t* ATTRIBUTE_TAG_TYPE = L"type";
    static constexpr const wchar_t* ATTRIBUTE_TAG_NAME = L"name";
    static constexpr const wchar_t* ATTRIBUTE_TAG_SIZE_X = L"size_x";
    static constexpr const wchar_t* ATTRIBUTE_TAG_SIZE_Y = L"size_y";
    static constexpr const wchar_t* ATTRIBUTE_TAG_FPS = L"fps";
    static constexpr const wchar_t* ATTRIBUTE_TAG_FRAME_COUNT = L"frame_count";
    static constexpr const wchar_t* ATTRIBUTE_TAG_ID = L"id";
    static constexpr const wchar_t* ATTRIBUTE_TAG_PERSPECTIVE_GUIDES = L"perspective_guides";

    explicit TpDocumentInfoFileIO(DocumentInfo& info) : m_info(info) {}

    // Written under a temporary name, synced, then renamed over path.
    void save(const qoString::IString& path) override;
    // Error 1 when the file does not parse.
    void load(const qoString::IString& path) override;

private:
    DocumentInfo& m_info;
};
