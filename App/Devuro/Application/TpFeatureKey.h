#pragma once

#include "TpFullFeatureMMDefMgr.h"
#include "TpProductInfo.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// A configuration source: the product's identity and its answers to the
// product-wide questions.
class TpFeatureKey : public qo::ReferenceCount
{
public:
    const TpProductInfo& productInfo() const { return m_info; }

    virtual int getBrushMode() const = 0;
    virtual int getBrushPaletteColumn() const = 0;
    virtual bool canAddImageToNewLayer() const = 0;
    virtual bool isLassoQuickTransform() const = 0;
    // A new definition manager of the marking menus.
    virtual qo::Reference<TpFullFeatureMMDefMgr> getMMDefMgr() const = 0;
    // The preference path the configuration computed.
    virtual void setPrefPath(const qoString::IString& path) = 0;

protected:
    TpProductInfo m_info;
};
