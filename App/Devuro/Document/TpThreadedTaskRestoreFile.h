#pragma once

#include "TpThreadedTaskWithProgress.h"
#include "ilSize.h"

class TpDevuroDocument;

// Rebuilds a document's canvas from the auto-save folder; the dialog for
// more than 40,960,000 pixels of layers (counted in 64 bits).
class TpThreadedTaskRestoreFile : public TpThreadedTaskWithProgress
{
public:
    // What reads the folder into the document (the auto-save manager's
    // restoreContent), on the worker; it returns the restored canvas size,
    // 0 by 0 for none, and sets the progress status.
    using Restorer = ilSize (*)(qoUtil::AsyncTaskProgress* progress, TpDevuroDocument* document);

    // The platform's task for the document.
    static TpThreadedTaskRestoreFile* createInstance(TpDevuroDocument* document);
    explicit TpThreadedTaskRestoreFile(TpDevuroDocument* document);

    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;

    ilSize restoredSize() const { return m_restoredSize; }

    // The auto-save manager installs itself when it is made; without it a
    // restore fails.
    static void installRestorer(Restorer restorer);

private:
    TpDevuroDocument* m_document;
    ilSize m_restoredSize{0, 0, 1, 4};
};
