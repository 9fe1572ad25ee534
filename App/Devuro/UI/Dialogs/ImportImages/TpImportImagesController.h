#pragma once

#include <memory>
#include <vector>

#include "TpImportImagesDialog.h"

// The image import's rules, free of the platform: the files chosen (one
// numbered file may stand for the numbered run after it), as many as the
// flipbook can take, and the frame size their first readable image asks
// for, fitted within the frame.  Lives for one import.
class TpImportImagesController : public TpImportImagesDialogDelegate
{
public:
    // What the caller hands in and gets back.
    struct Import
    {
        bool newFlipbook = false;
        std::vector<qoString::IString> files; // out
        int width = 0, height = 0;            // the frame size: in the bound, out the size to make
    };
    // The most frames a new flipbook takes.
    static constexpr unsigned kMostFrames = 1000;

    // Without a dialog the program's panel is made on the first show().
    explicit TpImportImagesController(Import* import, std::unique_ptr<TpImportImagesDialog> dialog = nullptr);

    // Runs the panel and its alerts and fills the import: true when the
    // import goes ahead.
    bool show();
    // The frames the import may add; frameAllowance() by default.
    void setFrameAllowance(unsigned allowance) { m_allowance = allowance; }
    // 1000 for a new flipbook, else what the current flipbook can take at
    // its active frame.
    static unsigned frameAllowance(bool newFlipbook);
    // The current document is a flipbook.
    static bool canAddImagesAsFrames();

    void onCheckImageSequence(bool on) override;
    void onSelectionChanged() override;
    const qoString::IString& initialDirectory() override { return m_folder; }

private:
    bool keepAllowed(std::vector<qoString::IString>& files) const;
    bool fitSize(const std::vector<qoString::IString>& files);

    Import* m_import; // borrowed
    std::unique_ptr<TpImportImagesDialog> m_dialog;
    bool* m_importAsSequence; // the user preference
    qoString::IString m_folder;
    unsigned m_allowance;
};
