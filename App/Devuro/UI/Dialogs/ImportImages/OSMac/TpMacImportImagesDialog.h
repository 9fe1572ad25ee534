#pragma once

#include <memory>

#include "TpImportImagesDialog.h"

class QCheckBox;
class QComboBox;
class QFileDialog;

// The import's file panel: a Qt file dialog (not the desktop's, so that it
// can hold the "Image Sequence" box) opening several JPEG, PNG and PSD
// files, its extensions matched in either case.  Made on the first showing
// and kept for the import.
class TpMacImportImagesDialog : public TpImportImagesDialog
{
public:
    explicit TpMacImportImagesDialog(TpImportImagesDialogDelegate* delegate);
    ~TpMacImportImagesDialog() override;

    void getSelectedFiles(std::vector<qoString::IString>& files) override;
    void setImageSequenceEnabled(bool enabled) override;
    bool getImageSequence() override;
    void setImageSequence(bool on) override;
    void setImageSequencePrompt(const qoString::IString& prompt) override;
    bool doShow() override;

    // The panel while the import lasts, else null (tests).
    QFileDialog* panel() const { return m_panel.get(); }

private:
    void makePanel();

    std::unique_ptr<QFileDialog> m_panel;
    QCheckBox* m_btSequence = nullptr; // the panel's
};
