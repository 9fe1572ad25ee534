#pragma once

#include "TpSelectActionBase.h"

// "Crop": the classic rectangle crop tool's gesture and commands, replayed
// on that tool (the tool that records it).
class TpCropAction : public TpSelectActionBase
{
public:
    explicit TpCropAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpCropAction(false); }
    qoString::CString stringName() const override { return "Crop"; }
    TpSelectToolLink& selectTool() override;
};
