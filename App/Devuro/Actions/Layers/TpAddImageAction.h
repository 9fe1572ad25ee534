#pragma once

#include "qoAction.h"
#include "qoIString.h"

// "AddImage": the image file at "filePath" pasted as a layer that the
// transform tool places.  A layered file (PSD and the native variant)
// contributes its layers merged, cut to its flattened size, rather than the
// flattened picture stored beside them.
class TpAddImageAction : public qoAction
{
public:
    TpAddImageAction() = default;
    explicit TpAddImageAction(const qoString::IString& filePath) : m_filePath(filePath) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False, changing nothing, when no image can be added now, the file does
    // not open (with an alert outside a replay) or the paste is not made.
    bool performAction() override;
    qoString::CString stringName() const override { return "AddImage"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    // Whether an image can be added now: a document whose added images go
    // to a new layer, or a current layer that is shown, unlocked and neither
    // a group nor text.
    static bool canAddImage();

private:
    qoString::IString m_filePath;
};
