/*
 * Declares the answer that TpBrushLibraryBrushes::current() falls back on when nothing is
 * installed. It adds no fields and no methods of its own, so callers work through the base
 * interface and a substitute can take its place without their noticing.
 */
#pragma once

#include "TpBrushLibraryBrushes.h"

// The brush library's questions answered by the brush manager, the brush
// tool and the application's marking menus.
class TpBrushManagerLibraryBrushes : public TpBrushLibraryBrushes
{
public:
    void getGroupInfo(qo::vector<BrushGroupInfo>& groups) const override;
    // Signed, unlike the set positions taken by the other methods, so that -1 can stand for no
    // set. Test for it before passing the result on as a uint64_t, where -1 would become the
    // largest position.
    int64_t getGroupIndex(uint32_t cmdId) const override;
    qoString::IString getGroupDisplayName(uint64_t index) const override;
    void setGroupDisplayName(uint64_t index, const qoString::IString& name) override;
    bool insertGroup(const qoString::IString& name, uint64_t index) override;
    bool deleteGroup(uint64_t index) override;
    bool moveGroup(uint64_t from, uint64_t to) override;
    bool isGroupFull(uint64_t index) const override;
    bool isCustomGroup(uint64_t index) const override;
    bool isQuickBrushSet(uint64_t index) const override;
    qoString::IString getQuickBrushSetName() const override;
    void setQuickBrushSet(const qoString::IString& name) override;
    bool isValid(uint32_t cmdId) const override;
    qoString::IString getBrushDisplayName(uint32_t cmdId) const override;
    qo::Reference<ilVQMemoryImg> loadIcon(uint32_t cmdId, bool highDensity) const override;
    bool isUncopyable(uint32_t cmdId) const override;
    bool copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId, bool asCustom) override;
    bool createBrush(int mediaType, uint64_t group, uint32_t afterCmdId, uint32_t& newCmdId) override;
    bool deleteBrush(uint32_t cmdId) override;
    uint32_t getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const override;
    int importCustomGroup(const qoString::IString& path, uint64_t after, std::vector<uint64_t>& made) override;
    bool exportCustomGroup(uint64_t index, const qoString::IString& path) override;
    uint32_t selectedBrush() const override;
    uint32_t effectiveBrush() const override;
    bool hasMarkingMenus() const override;
    // False also when there are no marking menus at all; hasMarkingMenus() tells the two cases
    // apart.
    bool isUsedByMarkingMenu(uint32_t cmdId) const override;
};
