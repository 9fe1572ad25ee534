#pragma once

#include "TpLayerLayout.h"

// The row of a layer group: the layer row's items, its lock locking the
// group's content rather than its transparency, and a folder icon that
// collapses and expands the group.  Its picture is its own, drawn from the
// controller's cached pictures: indentation, tile, group mark, name, lock
// badge, selection frame and drop marks.  The icon and the name move right
// with the group's depth.
class TpLayerGroupFolderItem : public TpLayerLayout
{
public:
    static const char* folderIconName() { return "FolderIcon"; }

    explicit TpLayerGroupFolderItem(TpLayersLayout* list);
    ~TpLayerGroupFolderItem() override;

    bool isGroupFolder() const override { return true; }
    void update(bool forceThumbnail) override;
    void updateThumbnail(bool active, bool preview) override;
    // The dragged group: its folder icon, lock badge and name on the reorder
    // strip, over the strips of the further selected layers.
    qo::Reference<qoUI::Image> getPreviewImage() override;
    void setContentOffsetLevel(int level) override;
    bool IsMarkingMenuArea(const qoLinear::Point2& p) const override;

    TpLayerDoubleStateLayoutItem* folderIcon() const { return m_folderIcon.get(); }

private:
    // Records the collapse or the expansion of the group.
    void onSetFolderOpen(bool collapsed);
    // The folder icon's left edge at the group's depth.
    int iconLeft() const;
    // The row's picture at the pane's scale.
    TpLayerPaneController::Image generateBackgroundThumbnail();
    // The group's name fitted to `room` pixels of the picture; null for
    // none.
    TpLayerPaneController::Image nameImage(int room);

    qo::Reference<TpLayerDoubleStateLayoutItem> m_folderIcon;
};
