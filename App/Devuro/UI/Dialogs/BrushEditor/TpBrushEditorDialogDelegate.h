#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// What a slider row reports: a new value of its parameter id, while the
// user drags (dragging) or at the end.
class TpBrushParameterDelegate
{
public:
    virtual ~TpBrushParameterDelegate();
    virtual void changeParamValue(int id, float value, bool dragging) = 0;
};

// What the brush properties window asks of its controller besides slider
// changes: the previews of the current brush and its fixed content.
class TpBrushEditorDialogDelegate : public TpBrushParameterDelegate
{
public:
    virtual qo::Reference<ilVQMemoryImg> generateBrushPreview(int width, int height) = 0;
    virtual void prepareControls() = 0;
};
