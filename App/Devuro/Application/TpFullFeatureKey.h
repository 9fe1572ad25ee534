/*
 * Declares a source with fixed answers to the product-wide questions.
 */
#pragma once

#include "TpFeatureKey.h"

// The configuration source of this product.
class TpFullFeatureKey : public TpFeatureKey
{
public:
    TpFullFeatureKey();

    int getBrushMode() const override { return 0; }
    int getBrushPaletteColumn() const override { return 2; }
    bool canAddImageToNewLayer() const override { return true; }
    bool isLassoQuickTransform() const override { return false; }
    qo::Reference<TpFullFeatureMMDefMgr> getMMDefMgr() const override;
    // The path is not kept here; TpFeatureManager::getPrefPath() gives it.
    void setPrefPath(const qoString::IString&) override {}
};
