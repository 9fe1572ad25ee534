/*
 * Carries out solid and gradient fills through TpFillToolLink and converts them to and from the
 * dictionaries of a recording. A solid fill happens in one performAction(), while a gradient is
 * driven by steps: begin selects the sub-tool and hands over the action, down, drag and up pass on
 * pen positions, and finish closes it. Begin has to come first because the pen steps carry no more
 * than a position. Actions made from a recording start with default values, which the recorded
 * properties then replace after being brought into range.
 */
#include "TpFillActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "TpActionSupport.h"
#include "TpFillToolLink.h"
#include "TpSimpleFloatEvent.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"

namespace {

using TpActionSupport::readBool;
using TpActionSupport::readInt;

// The caller gets the new action as a plain pointer. Null properties or an empty event list skip
// their setter, so the action keeps what its constructor gave it.
template <class Action>
qoAction* made(Action* action, qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

// Must stay different from the 1 and 2 that the linear and radial fills answer from subTool().
const int kSolid = 0;
// More stops than a gradient is ever edited with; a recording that holds
// more is cut there rather than read for ever.
const int kMostStops = 256;

// A channel as recorded: next to 0 or 1 (or beyond) it is that end; one
// that is no number is 0.
float channel(float value)
{
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // into this branch too. So 0.00005 becomes 0, 0.5 stays and 0.99995 becomes 1.
    if (!(value >= 0.0001f))
        return 0;
    return value > 0.9999f ? 1 : value;
}

// A recorded tolerance within the fill's 1 to 255.
void clampTolerance(int& tolerance) { tolerance = std::clamp(tolerance, 1, 255); }

// Up to four channels from the array's first values, the others 0.
PaintColor colourOf(const qoArray* values, int count)
{
    // An entry that is missing or no number leaves its channel at 0. A colour recorded with three
    // values thus gets an alpha of 0.
    float c[4] = {0, 0, 0, 0};
    for (int i = 0; i < count && i < 4; ++i)
        if (const qoNumberValue* value = values->numberValueAtIndex(i))
            c[i] = channel(value->floatValue());
    return PaintColor(c[0], c[1], c[2], c[3]);
}

// The order red, green, blue, alpha is the one colourOf() reads by index. A gradient stop uses the
// same array with its position added as the fifth value.
qoArray* arrayOf(const PaintColor& colour)
{
    qoArray* values = new qoArray();
    for (float c : {colour.r, colour.g, colour.b, colour.a})
        values->addValue(new qoNumberValue(c));
    return values;
}

} // namespace

TpSolidFillAction::TpSolidFillAction(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers)
    : m_seedX(seedX), m_seedY(seedY), m_tolerance(tolerance), m_colour(colour), m_useAllLayers(useAllLayers)
{
    TpFillToolLink::theOne().setCurrentFillToolType(kSolid);
}

qoAction* TpSolidFillAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // The default constructor does not touch the fill tool, so loading a recorded fill leaves the
    // current sub-tool alone until performAction().
    return made(new TpSolidFillAction(), properties, events);
}

void TpSolidFillAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readInt(properties, L"seedX", m_seedX);
    readInt(properties, L"seedY", m_seedY);
    readBool(properties, L"useAllLayer", m_useAllLayers);
    readInt(properties, L"tolerance", m_tolerance);
    // Runs whether or not a tolerance was read, so the member's initial 0 also ends up as 1.
    clampTolerance(m_tolerance);
    if (qoArray* colour = properties->arrayForKey(L"fillColor"))
        m_colour = colourOf(colour, colour->count());
}

qoDictionary* TpSolidFillAction::properties()
{
    // The base class may answer null, hence the new dictionary before the first value is set.
    qoDictionary* values = qoAction::properties();
    if (!values)
        values = new qoDictionary();
    values->setValueForKey(L"seedX", new qoNumberValue(m_seedX));
    values->setValueForKey(L"seedY", new qoNumberValue(m_seedY));
    values->setValueForKey(L"useAllLayer", new qoNumberValue(m_useAllLayers));
    values->setValueForKey(L"tolerance", new qoNumberValue(m_tolerance));
    values->setValueForKey(L"fillColor", arrayOf(m_colour));
    return values;
}

bool TpSolidFillAction::performAction()
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    tool.setCurrentFillToolType(kSolid);
    // The type is read back because the switch may not have taken effect, and a flood fill must
    // not run under another sub-tool. Without a fill tool this check is passed over and
    // doFloodFill() decides the answer.
    if (tool.hasFillTool() && tool.currentFillToolType() != kSolid)
        return false;
    return tool.doFloodFill(m_seedX, m_seedY, m_tolerance, m_colour, m_useAllLayers);
}

TpGradientFillAction::TpGradientFillAction(const ColorSequence& colours, bool useAllLayers, int tolerance,
                                           bool registered)
    : TpPersistentLayerStackAction(registered), m_colours(colours), m_useAllLayers(useAllLayers),
      m_tolerance(tolerance)
{
}

void TpGradientFillAction::setProperties(qoDictionary* properties)
{
    TpPersistentLayerStackAction::setProperties(properties);
    readBool(properties, L"useAllLayer", m_useAllLayers);
    readInt(properties, L"tolerance", m_tolerance);
    clampTolerance(m_tolerance);
    qoDictionary* stops = properties->dictionaryForKey(L"colors");
    if (!stops)
        return;
    // With 300 recorded stops the loop covers indices 0 to 255 and the rest are reported and left
    // out.
    const int count = std::min(stops->count(), kMostStops);
    if (count < stops->count())
        std::printf("Devuro: %s keeps the first %d of its %d colour stops\n", stringName().asChar(), count,
                    stops->count());
    for (int i = 0; i < count; ++i) {
        const qoArray* stop = stops->arrayForKey(qoString::IString(std::to_wstring(i).c_str()));
        // The last value is the position and those before it are the colour. With five values n is
        // 5, so colourOf() takes the first four and the position is at index 4; with four values
        // the alpha is 0.
        const int n = stop ? stop->count() : 0;
        const PaintColor colour = n < 2 ? PaintColor(0, 0, 0, 0) : colourOf(stop, n - 1);
        const qoNumberValue* place = n >= 1 ? stop->numberValueAtIndex(n - 1) : nullptr;
        float position = place ? place->floatValue() : 0;
        // Has to come before the clamp, which would let NaN through and turn an infinity into an
        // end of the gradient.
        if (!std::isfinite(position)) {
            std::printf("Devuro: %s drops colour stop %d: its position is no number\n", stringName().asChar(), i);
            continue;
        }
        // The stops run from the start (0) to the end (1).
        position = std::clamp(position, 0.0f, 1.0f);
        // A position that is already taken gets the new colour instead of a second stop, so of two
        // stops recorded at 0.5 the later one counts. Stops already in m_colours are not cleared
        // beforehand.
        if (m_colours.getKeyIndex(position) != -1)
            m_colours.changeColor(position, colour);
        else
            m_colours.addColor(position, colour);
    }
}

qoDictionary* TpGradientFillAction::properties()
{
    qoDictionary* values = TpPersistentLayerStackAction::properties();
    if (!values)
        values = new qoDictionary();
    values->setValueForKey(L"useAllLayer", new qoNumberValue(m_useAllLayers));
    values->setValueForKey(L"tolerance", new qoNumberValue(m_tolerance));
    qoDictionary* stops = new qoDictionary();
    // The keys are the decimal indices "0", "1" and so on, which setProperties() counts through in
    // the same way.
    for (int i = 0; i < int(m_colours.m_keys.size()); ++i) {
        const ColorSequenceIndex& key = m_colours.m_keys[i];
        qoArray* stop = arrayOf(key.color);
        stop->addValue(new qoNumberValue(double(key.position)));
        stops->setValueForKey(qoString::IString(std::to_wstring(i).c_str()), stop);
    }
    values->setValueForKey(L"colors", stops);
    return values;
}

void TpGradientFillAction::executeBegin(TpSimpleFloatEvent*)
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    // The sub-tool, 1 for linear or 2 for radial, is chosen before the start so that the action
    // reaches the one it is meant for.
    tool.setCurrentFillToolType(subTool());
    tool.onStartAction(*this);
}

void TpGradientFillAction::executeFinish(TpSimpleFloatEvent*)
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    tool.onFinishAction();
    tool.updateUseAllLayers();
}

void TpGradientFillAction::executeDown(TpSimpleFloatEvent* event)
{
    // Unlike begin and finish, the three pen steps read the event, so it must not be null.
    TpFillToolLink::theOne().onDownAction(event->x(), event->y());
    // Stays set through the drags until executeUp() clears it, so each down needs its up.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpGradientFillAction::executeDrag(TpSimpleFloatEvent* event)
{
    TpFillToolLink::theOne().onDragAction(event->x(), event->y());
}

void TpGradientFillAction::executeUp(TpSimpleFloatEvent* event)
{
    TpFillToolLink::theOne().onUpAction(event->x(), event->y());
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

TpLinearFillAction::TpLinearFillAction(const ColorSequence& colours, bool useAllLayers, int tolerance,
                                       bool registered)
    : TpGradientFillAction(colours, useAllLayers, tolerance, registered)
{
}

qoAction* TpLinearFillAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpLinearFillAction(), properties, events);
}

qoPersistentAction* TpLinearFillAction::newInstance()
{
    // Passes on the colours, the layer option and the tolerance but no events. The false marks the
    // new action as not registered, where createInstance() takes the default of true.
    return new TpLinearFillAction(m_colours, m_useAllLayers, m_tolerance, false);
}

TpRadialFillAction::TpRadialFillAction(const ColorSequence& colours, bool useAllLayers, int tolerance,
                                       bool registered)
    : TpGradientFillAction(colours, useAllLayers, tolerance, registered)
{
}

qoAction* TpRadialFillAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpRadialFillAction(), properties, events);
}

// Each gradient makes its own kind here, since the type alone decides which sub-tool
// executeBegin() selects.
qoPersistentAction* TpRadialFillAction::newInstance()
{
    return new TpRadialFillAction(m_colours, m_useAllLayers, m_tolerance, false);
}
