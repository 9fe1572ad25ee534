#pragma once

#include <memory>
#include <vector>

#include "qoIString.h"

// What the file panel of an image import tells its controller.
class TpImportImagesDialogDelegate
{
public:
    virtual ~TpImportImagesDialogDelegate() = default;
    virtual void onCheckImageSequence(bool on) = 0;
    virtual void onSelectionChanged() = 0;
    // The folder the panel opens in; empty leaves it where it was.
    virtual const qoString::IString& initialDirectory() = 0;
};

// The file panel of an image import with its "Image Sequence" box.
class TpImportImagesDialog
{
public:
    explicit TpImportImagesDialog(TpImportImagesDialogDelegate* delegate) : m_delegate(delegate) {}
    virtual ~TpImportImagesDialog() = default;

    // The files selected, in the panel's order.
    virtual void getSelectedFiles(std::vector<qoString::IString>& files) = 0;
    virtual void setImageSequenceEnabled(bool enabled) = 0;
    virtual bool getImageSequence() = 0;
    virtual void setImageSequence(bool on) = 0;
    virtual void setImageSequencePrompt(const qoString::IString& prompt) = 0;
    // Runs the panel: true for Open.
    virtual bool doShow() = 0;

    // The program's panel.
    static std::unique_ptr<TpImportImagesDialog> createInstance(TpImportImagesDialogDelegate* delegate);

protected:
    TpImportImagesDialogDelegate* delegate() const { return m_delegate; }

private:
    TpImportImagesDialogDelegate* m_delegate; // borrowed: the controller owns the dialog
};
