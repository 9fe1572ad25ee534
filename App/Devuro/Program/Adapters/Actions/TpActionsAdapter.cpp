/*
 * Carries the shell's action requests to the playback manager. A descriptor, which holds a class
 * name and plain arguments, is turned by makeAction() into a dictionary of properties, from which
 * the action factory builds the action; addAction() then queues it. The other methods mostly
 * forward to the manager, to TpCropCommand or to the undo commands. The factory knows only
 * registered types, so registerActionsAdapters() has to run before the first action is added.
 */
#include "TpActionsAdapter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "TpActionTypes.h"
#include "TpAddImageAction.h"
#include "TpCropCommand.h"
#include "TpFileActionDescriptors.h"
#include "TpPaintCoreCommand.h"
#include "TpServiceRegistry.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoStringValue.h"


namespace {

// A class the shell names, the type it is registered under and the property
// keys of its constructor's arguments, in order.  Each action class that the
// shell hands over adds its row.
struct Translation
{
    // Compared with the descriptor's class name; the first row that matches decides.
    const char* className;
    // Must be a name that TpActionTypes::registerAll() registers, since the factory looks the
    // creator up by it.
    const char* typeName;
    // Argument i is stored under keys[i], so both order and count must agree with what the shell
    // sends.
    std::vector<const char*> keys;
    // Set: all arguments, in order, form one array under this key.
    const char* arrayKey = nullptr;
    // Used only with arrayKey. TpChangeColorAction, for one, needs exactly 4 arguments, which
    // become one array under "color".
    size_t arrayLength = 0;
};

const Translation kTranslations[] = {
    {"TpUndoAction", "Undo", {}},
    {"TpRedoAction", "Redo", {}},
    {"TpActualSizeAction", "ActualSize", {}},
    {"TpZoomToFitAction", "ZoomToFit", {}},
    {"TpChangeBrushAction", "ChangeBrush", {"brushType", "flags"}},
    {"TpChangeColorAction", "ChangeColor", {}, "color", 4},
    {"TpLastBrushAction", "LastBrush", {"toggleBrush"}},
    {"TpNubAction", "Nub", {"isNub", "isFullScreen", "isLeftHanded"}},
    {"TpDisplayEditorsAction", "DisplayEditors", {"whichEditor"}},
    {"TpFlipAction", "FlipCanvas", {"flipVertical", "flipLayerOnly"}},
    {"TpImageColorAction", "ImageColor", {"type", "parm1", "parm2", "parm3", "parm4"}},
    {"TpRotateAction", "RotateCanvas", {"rotateRight"}},
    {"TpAddImageAction", "AddImage", {"filePath"}},
    {"TpCanvasSizeAction", "CanvasSize", {"width", "height", "anchorX", "anchorY"}},
    {"TpGrowCanvasAction", "GrowCanvas", {}},
    // The unit is its name ("pixels/inch", "pixels/cm", "pixels/mm").
    {"TpImageSizeAction", "ImageSize", {"width", "height", "resolution", "resolutionUnit"}},
    {"TpCutAction", "Cut", {}},
    {"TpCopyAction", "Copy", {"copyShallow"}},
    {"TpClearAction", "Clear", {}},
};

// Makes a new value for the caller to hand to a container. The last line takes whatever is left to
// be a string, so a further alternative in Argument needs its own branch, or std::get throws.
qoValue* valueOf(const TpActionDescriptor::Argument& argument)
{
    if (const bool* b = std::get_if<bool>(&argument))
        return new qoNumberValue(*b);
    if (const int* i = std::get_if<int>(&argument))
        return new qoNumberValue(*i);
    if (const double* d = std::get_if<double>(&argument))
        return new qoNumberValue(*d);
    return new qoStringValue(qoString::IString(std::get<std::string>(argument).c_str(), qoString::UTF8));
}

// The action the descriptor names; null when it names none.
qoAction* makeAction(const TpActionDescriptor& descriptor)
{
    // File commands are tried first, as they have no rows in the table below.
    if (qoAction* file = makeFileAction(descriptor))
        return file;
    for (const Translation& t : kTranslations) {
        if (descriptor.className != t.className)
            continue;
        if (t.arrayKey) {
            // A wrong count gives no action at all, instead of an array that is too short or too
            // long.
            if (descriptor.arguments.size() != t.arrayLength)
                return nullptr;
            qoValueOwner<qoDictionary> properties(new qoDictionary());
            auto* array = new qoArray();
            for (const TpActionDescriptor::Argument& argument : descriptor.arguments)
                array->addValue(valueOf(argument));
            properties->setValueForKey(qoString::IString(t.arrayKey, qoString::UTF8), array);
            return qoActionFactory::instance()->createAction(t.typeName, properties.get(), {});
        }
        // As with the array, a count that differs from the keys is refused: TpRotateAction with no
        // argument gives null, not a default direction.
        if (descriptor.arguments.size() != t.keys.size())
            return nullptr;
        // Stays unset for a type without keys, so "Undo" is created with no dictionary instead of
        // an empty one.
        qoValueOwner<qoDictionary> properties;
        if (!t.keys.empty()) {
            properties.reset(new qoDictionary());
            for (size_t i = 0; i < t.keys.size(); ++i)
                properties->setValueForKey(qoString::IString(t.keys[i], qoString::UTF8),
                                           valueOf(descriptor.arguments[i]));
        }
        return qoActionFactory::instance()->createAction(t.typeName, properties.get(), {});
    }
    return nullptr;
}

} // namespace

bool TpActionsAdapter::loadActionsFromFile(const qoString::IString& path)
{
    return qoActionIO::instance()->loadActionsFromFile(path);
}

void TpActionsAdapter::addAction(const TpActionDescriptor& descriptor)
{
    qoAction* action = makeAction(descriptor);
    // An unknown class or a wrong argument count ends here: the descriptor is printed and nothing
    // is queued.
    if (!action) {
        std::printf("Devuro: no action for %s\n", descriptor.text().c_str());
        return;
    }
    qoPlaybackManager::instance()->addAction(action, true);
}

void TpActionsAdapter::setPlaybackSpeed(float speed)
{
    qoPlaybackManager::instance()->setPlaybackSpeed(speed);
}

bool TpActionsAdapter::playback()
{
    // Filled by the manager and dropped, for callers that want only the result.
    qoPlaybackStats stats;
    return qoPlaybackManager::instance()->playback(stats);
}

namespace {

// The port's record of a replay over the playback manager's.
class Stats : public ActionsPort::PlaybackStats
{
public:
    // Public so that playback() can pass it straight to the manager, which knows nothing of the
    // port's type.
    qoPlaybackStats m_stats;
};

} // namespace

std::unique_ptr<ActionsPort::PlaybackStats> TpActionsAdapter::createPlaybackStats()
{
    return std::make_unique<Stats>();
}

// Works with records made by createPlaybackStats(). For any other kind the replay still runs, but
// the caller's record is left untouched.
bool TpActionsAdapter::playback(PlaybackStats& stats)
{
    if (auto* ours = dynamic_cast<Stats*>(&stats))
        return qoPlaybackManager::instance()->playback(ours->m_stats);
    return playback();
}

bool TpActionsAdapter::isRecording()
{
    return qoPlaybackManager::instance()->isRecording();
}

bool TpActionsAdapter::isPlayingBack()
{
    return qoPlaybackManager::instance()->isPlaying();
}

int TpActionsAdapter::recordedActionCount()
{
    return qoPlaybackManager::instance()->getActions().numItems();
}

void TpActionsAdapter::startRecording()
{
    int width = 0, height = 0;
    // The canvas is measured before recording starts and its size stored just after, for
    // recordingCanvasSize() to hand back.
    TpCropCommand::canvasImageSize(width, height);
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    manager->startRecording();
    manager->setCanvasSize(width, height);
}

// Both sides must be above zero; 800 by 0 counts as no size. On false, width and height are left
// as the caller had them.
bool TpActionsAdapter::recordingCanvasSize(int& width, int& height)
{
    const qoPlaybackManager* manager = qoPlaybackManager::instance();
    if (manager->canvasWidth() <= 0 || manager->canvasHeight() <= 0)
        return false;
    width = manager->canvasWidth();
    height = manager->canvasHeight();
    return true;
}

void TpActionsAdapter::stopPlayback()
{
    qoPlaybackManager::instance()->stopPlayback();
}

void TpActionsAdapter::stopRecording()
{
    qoPlaybackManager::instance()->stopRecording();
}

bool TpActionsAdapter::addUndoOperCallback(int id)
{
    // The sign is tested before the cast, because -1 as unsigned would become a very large id. A
    // negative id returns false without reaching the command.
    return id >= 0 && TpPaintCoreCommand::addUndoOperCallback(unsigned(id));
}

bool TpActionsAdapter::canAddImage() { return TpAddImageAction::canAddImage(); }

void TpActionsAdapter::resizeCanvasImage(int width, int height)
{
    TpCropCommand::resizeCanvasImage(width, height);
}

void registerActionsAdapters(TpServiceRegistry& registry)
{
    // The types are registered before the port is installed, so whoever gets the port can already
    // create actions by name.
    TpActionTypes::registerAll();
    registry.install<ActionsPort>(std::make_unique<TpActionsAdapter>());
}
