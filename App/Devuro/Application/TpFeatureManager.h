#pragma once

#include "TpFeatureKey.h"
#include "TpToolIds.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUtilError.h"
#include "qoVector.h"

class TpFeatureChangedHandler;

// The product configuration: the product's identity, the folders of every
// per-user file, the tool palette's order and the product-wide switches.  Made
// once at start-up; after that its data does not change, so its getters may be
// called from any thread.  Created and changed on the main thread.
class TpFeatureManager
{
public:
    virtual ~TpFeatureManager();

    // With a source: a new configuration of the platform, made current, its
    // folders computed and its tool items built.  An error, and nothing made,
    // when the user's folders cannot be found (no usable XDG variable and no
    // home folder): nothing may then be written relative to the current
    // folder.  Without a source nothing happens.
    static qoUtil::Error create(TpFeatureKey* source);
    // Replaces the current configuration, telling the change handlers.
    static qoUtil::Error change(TpFeatureKey* source);
    // The current configuration; null before create.
    static TpFeatureManager* theOne();

    // Handlers are borrowed; a handler registered twice is told twice and
    // revoked once per registration.  Nothing happens without a configuration
    // or with a null handler.
    static void registerChangedHandler(TpFeatureChangedHandler* handler);
    static void revokeChangedHandler(TpFeatureChangedHandler* handler);

    // Folders relative to the user's folders: company, product and version
    // folder (`name` when not empty) ...
    qoString::IString getPrefFolder(const qoString::IString& name) const;
    // ... then the feature name ...
    qoString::IString getFeaturePrefFolder(const qoString::IString& name) const;
    // ... or the shared folder's name.
    qoString::IString getSharedFolder(const qoString::IString& name) const;
    // The same made absolute: settings under the user's configuration folder,
    // shared data under the user's data folder; empty when neither the XDG
    // variable nor a home folder gives one.
    qoString::IString getFeaturePrefFullPath(const qoString::IString& name) const;
    qoString::IString getFeatureSharedFullPath(const qoString::IString& name) const;
    // The two folders of this version, as create computed them.
    qoString::IString getPrefPath() const { return m_prefPath; }
    qoString::IString getSharedPath() const { return m_sharedPath; }

    // The tool palette's items in order; kSeparator between groups.
    const qo::vector<TpToolIds::ToolID>& getToolItems() const { return m_toolItems; }

    qoString::IString productName() const { return getProductInfo().productName; }
    qoString::IString featureName() const { return getProductInfo().featureName; }
    qoString::IString productNameWithLineCode() const { return getProductInfo().productNameWithLineCode; }
    const TpProductInfo& getProductInfo() const { return m_source->productInfo(); }

    // "\n<product> <full version> <build date> (Build <change set>)\n".
    static qoString::IString consoleVersionString();
    static qoString::IString buildDate();
    static qoString::IString buildId();
    static qoString::IString cutIdentifier();

    // The switches; each has an answer also when no configuration exists.
    static int getBrushMode();          // 1 without a configuration
    static int getBrushPaletteColumn(); // 2 without a configuration
    static bool canAddImageToNewLayer();
    static bool isLassoQuickTransform();
    // A new definition manager of the marking menus.
    qo::Reference<TpFullFeatureMMDefMgr> getMMDefinitionMgr() const { return m_source->getMMDefMgr(); }

    // The folder of the resource "webLinks.xml", empty when there is none.
    virtual qoString::IString getWebLinkPath() const = 0;
    // `relative` below the user's configuration folder, empty when there is
    // none.
    virtual qoString::IString getPrefFullPath(const qoString::IString& relative) const = 0;
    // `relative` below the user's data folder, empty when there is none.
    virtual qoString::IString getSharedFullPath(const qoString::IString& relative) const = 0;

protected:
    explicit TpFeatureManager(TpFeatureKey* source);

private:
    // The folders and the tool items; false when a folder cannot be found.
    bool initialize();
    void buildToolItems();

    static TpFeatureManager* sm_theOne;

    qo::Reference<TpFeatureKey> m_source;
    qo::vector<TpToolIds::ToolID> m_toolItems;
    qoString::IString m_prefPath;
    qoString::IString m_sharedPath;
};
