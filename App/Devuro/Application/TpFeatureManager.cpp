/*
 * Holds the current product configuration and derives the user's folders and the tool palette's
 * order from a TpFeatureKey source. create builds a platform object, lets initialize compute its
 * data and makes it current only when that succeeds; change wraps the same step in notices to the
 * registered handlers. The static switches ask the current source, or give a fixed answer when
 * there is no configuration.
 */
#include "TpFeatureManager.h"

#include <memory>
#include <vector>

#include "TpBuildConstants.h"
#include "TpFeatureChangedHandler.h"
#include "TpFullFeatureKey.h"
#include "TpMacFeatureManager.h"
#include "qoFilename.h"

namespace {

// The list lives outside the configuration object, so registrations outlast its replacement. Being
// a local static, it is built at first use.
qo::vector<TpFeatureChangedHandler*>& changedHandlers()
{
    static qo::vector<TpFeatureChangedHandler*> sHandlers;
    return sHandlers;
}

// A copy of the list, so that a handler may register or revoke while told.
template <class Notice>
void tellHandlers(Notice notice)
{
    // Each round takes its own copy: a handler that registers during OnFeatureWillChange is not
    // told in that round but hears the two later ones.
    const std::vector<TpFeatureChangedHandler*> handlers(changedHandlers().begin(), changedHandlers().end());
    for (TpFeatureChangedHandler* handler : handlers)
        (handler->*notice)();
}

qoString::IString joined(const qoString::IString& first, const qoString::IString& second)
{
    return qoOS::Filename::join(first, second);
}

qoString::IString ascii(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

} // namespace

TpFeatureManager* TpFeatureManager::sm_theOne = nullptr;

TpFeatureManager::TpFeatureManager(TpFeatureKey* source) : m_source(source)
{
}

TpFeatureManager::~TpFeatureManager()
{
    // An object that create discards after a failed initialize was never current, and must leave
    // the pointer to the current one alone.
    if (sm_theOne == this)
        sm_theOne = nullptr;
}

qoUtil::Error TpFeatureManager::create(TpFeatureKey* source)
{
    if (!source)
        return qoUtil::Error();
    std::unique_ptr<TpFeatureManager> made(new TpMacFeatureManager(source));
    // This cannot move into the constructor: initialize calls the pure virtual path getters, which
    // exist only once the derived object is complete. A failure here returns before the delete
    // below, so create leaves an existing configuration in place.
    if (!made->initialize())
        return qoUtil::Error(1, "No folder for the user's settings: neither XDG_CONFIG_HOME and XDG_DATA_HOME "
                                "(absolute paths) nor a home folder is known");
    // A configuration made again replaces the one before.
    delete sm_theOne;
    // The assignment has to follow the delete, whose destructor sets the pointer to null.
    sm_theOne = made.release();
    return qoUtil::Error();
}

qoUtil::Error TpFeatureManager::change(TpFeatureKey* source)
{
    // Keeps a source that the old configuration shares alive across the delete.
    qo::Reference<TpFeatureKey> keep(source);
    tellHandlers(&TpFeatureChangedHandler::OnFeatureWillChange);
    // The old configuration goes before the new one is made, so after a failing create theOne() is
    // null; the two later notices are sent even then, and handlers must cope with that.
    delete sm_theOne;
    const qoUtil::Error error = create(source);
    tellHandlers(&TpFeatureChangedHandler::OnFeatureChangedUpdateData);
    tellHandlers(&TpFeatureChangedHandler::OnFeatureChangedUpdateUI);
    return error;
}

TpFeatureManager* TpFeatureManager::theOne()
{
    return sm_theOne;
}

void TpFeatureManager::registerChangedHandler(TpFeatureChangedHandler* handler)
{
    if (sm_theOne && handler)
        changedHandlers().push_back(handler);
}

void TpFeatureManager::revokeChangedHandler(TpFeatureChangedHandler* handler)
{
    if (!sm_theOne || !handler)
        return;
    // Erases the first match and stops, which undoes one registration; going on with the loop
    // after the erase would skip an element.
    qo::vector<TpFeatureChangedHandler*>& handlers = changedHandlers();
    for (int i = 0; i < handlers.size(); ++i)
        if (handlers[i] == handler) {
            handlers.erase(handlers.begin() + i);
            return;
        }
}

bool TpFeatureManager::initialize()
{
    // With the values of TpFullFeatureKey the version folder is Brenvik/Inkmoor/8.0; the settings
    // path then ends in 8.0/Zarin and the shared path in 8.0/Shared.
    const TpProductInfo& info = getProductInfo();
    const qoString::IString versionFolder = getPrefFolder(info.versionFolder);
    m_prefPath = getPrefFullPath(versionFolder);
    m_sharedPath = getSharedFullPath(versionFolder);
    // Tested before the names are joined on: an empty path with "Zarin" added would no longer be
    // empty, and would be relative to the current folder.
    if (m_prefPath.isEmpty() || m_sharedPath.isEmpty())
        return false;
    if (!info.featureName.isEmpty())
        m_prefPath = joined(m_prefPath, info.featureName);
    if (!info.sharedFolderName.isEmpty())
        m_sharedPath = joined(m_sharedPath, info.sharedFolderName);
    // The source gets the finished path, feature name included.
    m_source->setPrefPath(m_prefPath);
    buildToolItems();
    return true;
}

void TpFeatureManager::buildToolItems()
{
    using T = TpToolIds;
    const T::ToolID order[] = {
        T::kUndo,         T::kRedo,         T::kSeparator,    T::kZoomRotateMoveCanvas, T::kSeparator,
        T::kSelect,       T::kDeselect,     T::kSeparator,    T::kCrop,                 T::kQuickTransform,
        T::kTransform,    T::kFloodFill,    T::kAddTextLayer, T::kSeparator,            T::kRuler,
        T::kEllipse,      T::kFrenchCurve,  T::kPerspectiveGuides, T::kSymmetry,        T::kSeparator,
        T::kSteadyStroke, T::kDrawStyle,    T::kSeparator,    T::kLayers,               T::kBrushPalette,
        T::kColorEditor,  T::kTavixLibrary,
    };
    // Cleared first, so that building again does not double the items.
    m_toolItems.clear();
    for (T::ToolID item : order)
        m_toolItems.push_back(item);
}

qoString::IString TpFeatureManager::getPrefFolder(const qoString::IString& name) const
{
    const TpProductInfo& info = getProductInfo();
    // A given name takes the place of the version folder: "7.0" gives Brenvik/Inkmoor/7.0, an
    // empty name Brenvik/Inkmoor/8.0.
    return joined(joined(info.companyName, info.productName), name.isEmpty() ? info.versionFolder : name);
}

qoString::IString TpFeatureManager::getFeaturePrefFolder(const qoString::IString& name) const
{
    const qoString::IString& feature = getProductInfo().featureName;
    return feature.isEmpty() ? getPrefFolder(name) : joined(getPrefFolder(name), feature);
}

qoString::IString TpFeatureManager::getSharedFolder(const qoString::IString& name) const
{
    const qoString::IString& shared = getProductInfo().sharedFolderName;
    return shared.isEmpty() ? getPrefFolder(name) : joined(getPrefFolder(name), shared);
}

qoString::IString TpFeatureManager::getFeaturePrefFullPath(const qoString::IString& name) const
{
    return getPrefFullPath(getFeaturePrefFolder(name));
}

qoString::IString TpFeatureManager::getFeatureSharedFullPath(const qoString::IString& name) const
{
    return getSharedFullPath(getSharedFolder(name));
}

qoString::IString TpFeatureManager::consoleVersionString()
{
    const TpFullFeatureKey product;
    const qoString::IString date = buildDate(), build = buildId();
    qoString::IString text;
    text.format(L"\n%S %S %S (Build %S)\n", product.productInfo().productName.asWChar(),
                product.productInfo().fullVersion.asWChar(), date.asWChar(), build.asWChar());
    return text;
}

qoString::IString TpFeatureManager::buildDate() { return ascii(gBuildDate); }
qoString::IString TpFeatureManager::buildId() { return ascii(gBuildChangeSet); }
qoString::IString TpFeatureManager::cutIdentifier() { return ascii(gCutIdentifier); }

int TpFeatureManager::getBrushMode()
{
    // TpFullFeatureKey answers 0, so the result differs before and after create.
    return sm_theOne ? sm_theOne->m_source->getBrushMode() : 1;
}

int TpFeatureManager::getBrushPaletteColumn()
{
    return sm_theOne ? sm_theOne->m_source->getBrushPaletteColumn() : 2;
}

bool TpFeatureManager::canAddImageToNewLayer()
{
    // False without a configuration, while TpFullFeatureKey answers true.
    return sm_theOne && sm_theOne->m_source->canAddImageToNewLayer();
}

bool TpFeatureManager::isLassoQuickTransform()
{
    return sm_theOne && sm_theOne->m_source->isLassoQuickTransform();
}
