#pragma once

#include "TpAutoSaveFileIO.h"

struct FrameInfo;

// The frame index "<frame>/index" of the auto-save folder: the frame's canvas
// box, offset, background and its layers with their parents.
class TpFrameInfoFileIO : public TpAutoSaveFileIO
{
public:
    static constexpr const wchar_t* NODE_TAG_CONTENT = L"content";
    static constexpr const wchar_t* NODE_TAG_FRAME = L"frame";
    static constexpr const wchar_t* NODE_TAG_LAYER_STACK_INFO = L"layer_stack_info";
    static constexpr const wchar_t* NODE_TAG_LAYERS = L"layers";
    static constexpr const wchar_t* NODE_TAG_LAYER = L"layer";
    static constexpr const wchar_t* ATTRIBUTE_TAG_VERSION = L"version";
    static constexpr const wchar_t* ATTRIBUTE_TAG_INDEX = L"index";
    static constexpr const wchar_t* ATTRIBUTE_TAG_X = L"x";
    static constexpr const wchar_t* ATTRIBUTE_TAG_Y = L"y";
    static constexpr const wchar_t* ATTRIBUTE_TAG_NX = L"nx";
    static constexpr const wchar_t* ATTRIBUTE_TAG_NY = L"ny";
    static constexpr const wchar_t* ATTRIBUTE_TAG_OX = L"ox";
    static constexpr const wchar_t* ATTRIBUTE_TAG_OY = L"oy";
    static constexpr const wchar_t* ATTRIBUTE_TAG_ACTIVE_LAYER = L"active_layer";
    static constexpr const wchar_t* ATTRIBUTE_TAG_BG_COLOR = L"bg_color";
    static constexpr const wchar_t* ATTRIBUTE_TAG_BG_COLOR_ON = L"bg_color_on";
    static constexpr const wchar_t* ATTRIBUTE_TAG_ID = L"id";
    static constexpr const wchar_t* ATTRIBUTE_TAG_PARENT = L"parent";

    explicit TpFrameInfoFileIO(FrameInfo& info) : m_info(info) {}

    // Written under a temporary name, synced, then renamed over path.
    void save(const qoString::IString& path) override;
    // Error 1 when the file does not parse, when the canvas box is empty or
    // beyond the canvas limits, or when no layer is listed.
    void load(const qoString::IString& path) override;

private:
    FrameInfo& m_info;
};
