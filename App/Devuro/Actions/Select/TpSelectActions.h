/*
 * Gives the three concrete selection actions their names, their tools and their two ways of being
 * made. All event handling sits in the bases: the rectangle and lasso share the classic one, and
 * the mask-based action has its own, with a different set of commands.
 */
#pragma once

#include "TpSelectActionBase.h"
#include "TpSelectActionBaseNew.h"

// "Select": the classic rectangle selection's gesture and commands.
class TpSelectAction : public TpSelectActionBase
{
public:
    explicit TpSelectAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // Makes a bare, unregistered action of the same class; createInstance() makes a registered one
    // and loads it with properties and events.
    qoPersistentAction* newInstance() override { return new TpSelectAction(false); }
    qoString::CString stringName() const override { return "Select"; }
    TpSelectToolLink& selectTool() override;
};

// "Lasso": the classic lasso selection's gesture and commands.
class TpLassoAction : public TpSelectActionBase
{
public:
    explicit TpLassoAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpLassoAction(false); }
    qoString::CString stringName() const override { return "Lasso"; }
    TpSelectToolLink& selectTool() override;
};

// "SelectNew": the mask-based selection's gesture and commands.
class TpSelectActionNew : public TpSelectActionBaseNew
{
public:
    explicit TpSelectActionNew(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpSelectActionNew(false); }
    qoString::CString stringName() const override { return "SelectNew"; }
    // Reaches the tool under id 29, where the classic actions use 2 and 6.
    TpSelectToolLink& selectTool() override;
};
