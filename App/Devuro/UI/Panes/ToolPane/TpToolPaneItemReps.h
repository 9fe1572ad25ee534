#pragma once

#include "PaintColor.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemBlendingRep.h"
#include "TpPaneItemColorRep.h"
#include "qoIString.h"

// The tool bar's reps: the pane's own reps, each carrying the id of what it
// shows, by which the bar finds its buttons and separators.

// The grips and the tiled background: "TpToolPaneItemImageRep.<id>".
class TpToolPaneItemImageRep : public TpPaneGenericItemRep
{
public:
    TpToolPaneItemImageRep(unsigned int id, const qoString::IString& normal, const qoString::IString& over,
                           const qoString::IString& pressed, const qoString::IString& disabled);
    unsigned int id() const { return m_id; }

private:
    unsigned int m_id;
};

// A button: its icon over the hover or pressed background, named as the
// image rep is.  The id is the tool item's.
class TpToolPaneItemBlendingRep : public TpPaneItemBlendingRep
{
public:
    TpToolPaneItemBlendingRep(unsigned int id, const qoString::IString& icon, const qoString::IString& over,
                              const qoString::IString& pressed);
    unsigned int id() const { return m_id; }

private:
    unsigned int m_id;
};

// A separator's line, one colour in every state: "TpToolPaneItemColorRep.<number>".
class TpToolPaneItemColorRep : public TpPaneItemColorRep
{
public:
    TpToolPaneItemColorRep(unsigned int id, const PaintColor& colour);
    unsigned int id() const { return m_id; }

private:
    unsigned int m_id;
};
