#pragma once

#include <cstdint>
#include <vector>

#include "TpBrushManager.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoVector.h"

// What the brush library window and its controller ask of the brushes: the
// brush manager's sets and brushes, the brush tool's selected brush and the
// marking menus' use of a brush.  The program's answer is the brush manager
// itself; tests install their own.  Main thread only.
class TpBrushLibraryBrushes
{
public:
    // The installed answer, else the one over the brush manager.
    static TpBrushLibraryBrushes& current();
    // Borrowed; null puts the brush manager's answer back.
    static void install(TpBrushLibraryBrushes* brushes);

    virtual ~TpBrushLibraryBrushes();

    virtual void getGroupInfo(qo::vector<BrushGroupInfo>& groups) const = 0;
    // -1 for a brush of no set.
    virtual int64_t getGroupIndex(uint32_t cmdId) const = 0;
    virtual qoString::IString getGroupDisplayName(uint64_t index) const = 0;
    virtual void setGroupDisplayName(uint64_t index, const qoString::IString& name) = 0;
    // An empty name takes the first free "Set %02d".
    virtual bool insertGroup(const qoString::IString& name, uint64_t index) = 0;
    virtual bool deleteGroup(uint64_t index) = 0;
    virtual bool moveGroup(uint64_t from, uint64_t to) = 0;
    virtual bool isGroupFull(uint64_t index) const = 0;
    virtual bool isCustomGroup(uint64_t index) const = 0;
    virtual bool isQuickBrushSet(uint64_t index) const = 0;
    virtual qoString::IString getQuickBrushSetName() const = 0;
    virtual void setQuickBrushSet(const qoString::IString& name) = 0;

    virtual bool isValid(uint32_t cmdId) const = 0;
    virtual qoString::IString getBrushDisplayName(uint32_t cmdId) const = 0;
    // The brush's icon, upright, tinted black; null without one.
    virtual qo::Reference<ilVQMemoryImg> loadIcon(uint32_t cmdId, bool highDensity) const = 0;
    // A blur, sharpen or smear brush, which is never copied.
    virtual bool isUncopyable(uint32_t cmdId) const = 0;
    virtual bool copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId,
                           bool asCustom) = 0;
    virtual bool createBrush(int mediaType, uint64_t group, uint32_t afterCmdId, uint32_t& newCmdId) = 0;
    virtual bool deleteBrush(uint32_t cmdId) = 0;
    virtual uint32_t getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const = 0;

    // The import's status, 0 for success; the new sets' positions.
    virtual int importCustomGroup(const qoString::IString& path, uint64_t after, std::vector<uint64_t>& made) = 0;
    virtual bool exportCustomGroup(uint64_t index, const qoString::IString& path) = 0;

    // The brush tool's selected brush, and the one it paints with.
    virtual uint32_t selectedBrush() const = 0;
    virtual uint32_t effectiveBrush() const = 0;

    // Whether the application's marking menus exist, and whether one of
    // their items uses the brush.
    virtual bool hasMarkingMenus() const = 0;
    virtual bool isUsedByMarkingMenu(uint32_t cmdId) const = 0;
};
