// The shell's documents port as the documents subsystem registers it: the
// shell sees the document manager's current document, and none when there is
// none, and its window close goes to the main window controller.

#include <gtest/gtest.h>

#include "DocumentsPort.h"
#include "TpCaptureLink.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpDocumentsAdapter.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"

namespace {

class DocumentsAdapter : public ::testing::Test
{
protected:
    void SetUp() override { registerDocumentAdapters(TpServiceRegistry::theOne()); }
    void TearDown() override { TpServiceRegistry::theOne().clear(); }

    DocumentsPort& port() { return tpPort<DocumentsPort>(); }
};

TEST_F(DocumentsAdapter, ShowsTheCurrentDocument)
{
    TpDocumentManager& manager = *TpDocumentManager::theOne();
    EXPECT_EQ(port().currentDevuroDocument(), nullptr);

    TpDevuroDocument* first = manager.createNewDevuroDocument();
    DocumentsPort::Document* seen = port().currentDevuroDocument();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->filePath().isEmpty());
    EXPECT_FALSE(seen->isMadeFromTirlo());
    EXPECT_EQ(port().currentDevuroDocument(), seen) << "one view while the document stays current";
    // An unpopulated document has no canvas to write: no copy, and its name
    // stays empty.
    EXPECT_FALSE(seen->saveCopyTo(qoString::IString(L"/nonexistent-folder/copy.png"), false));
    EXPECT_TRUE(seen->filePath().isEmpty());
    // The main window controller is not built yet.
    EXPECT_FALSE(port().hasWindowController());

    manager.releaseDevuroDocument(first);
    EXPECT_EQ(port().currentDevuroDocument(), nullptr);

    TpDevuroDocument* second = manager.createNewDevuroDocument();
    ASSERT_NE(port().currentDevuroDocument(), nullptr);
    manager.releaseDevuroDocument(second);
}

TEST_F(DocumentsAdapter, ACapturesLayersAreNamedAsTheCaptureSideNamesThem)
{
    EXPECT_EQ(TpCaptureLink::theOne().captureLayerName(), qoString::IString(L"Inkmoor Tirlo Layer"));
    EXPECT_EQ(TpCaptureLink::theOne().annotationLayerName(), qoString::IString(L"Annotation Layer"));
    TpCaptureLink::install(nullptr);
}

TEST_F(DocumentsAdapter, RegisteringReplacesTheAbsentAnswer)
{
    TpServiceRegistry::theOne().clear();
    TpDevuroDocument* document = TpDocumentManager::theOne()->createNewDevuroDocument();
    EXPECT_EQ(port().currentDevuroDocument(), nullptr) << "the port's own answer";
    registerDocumentAdapters(TpServiceRegistry::theOne());
    EXPECT_NE(port().currentDevuroDocument(), nullptr);
    TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

// A main window controller that answers the close with a set answer.
struct ClosingController : TpShellWindowController
{
    bool init() override { return true; }
    QMainWindow* mainWindow() override { return nullptr; }
    bool onOpenFile(const qoString::IString&) override { return false; }
    bool onRestoreFile(int) override { return false; }
    void onOpenTirlo(TpDevuroTirloImage&) override {}
    bool onWindowClose(bool quitting) override
    {
        asked.push_back(quitting);
        return answer;
    }
    void closeWindow() override {}
    void setFocus() override {}
    void updateWindowMenu() override {}

    bool answer = false;
    std::vector<bool> asked;
};

TEST_F(DocumentsAdapter, TheWindowCloseGoesToTheWindowController)
{
    EXPECT_TRUE(port().onWindowClose(true)) << "without a controller nothing refuses";
    ClosingController controller;
    tpPort<WindowControllerPort>().setCurrent(&controller);
    EXPECT_FALSE(port().onWindowClose(true));
    controller.answer = true;
    EXPECT_TRUE(port().onWindowClose(false));
    EXPECT_EQ(controller.asked, (std::vector<bool>{true, false}));
    tpPort<WindowControllerPort>().setCurrent(nullptr);
}

} // namespace
