/*
 * Checks the busy cursor and the help opener against a temporary resource folder. A qoBusyCursor
 * puts an override cursor on Qt's application-wide stack when built and takes it off when
 * destroyed, using waitCursor.png from the resources or else the platform's wait cursor. Help
 * opens files of the Help folder as URLs, which a recorder collects for the checks.
 */
#include "qoBusyCursor.h"
#include "qoMacHelp.h"
#include "qoMacResourceManager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "QtTestSupport.h"
#include "TempTree.h"

namespace {

class ResourceFolder : public TempTree {
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // The folder starts out empty, so a test begins with neither a cursor picture nor a help
        // book.
        static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())->setResourceFolder(toIString(m_root));
    }
};

TEST_F(ResourceFolder, BusyCursorsNestAndAlwaysPopWhatTheyPushed)
{
    // The override stack belongs to the whole application; a cursor left on it by other code would
    // spoil the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        qoBusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "no picture: the platform's own";

        QImage picture(16, 16, QImage::Format_RGBA8888);
        picture.fill(Qt::black);
        // Saved while `outer` is already up, so only `inner`, built afterwards, can pick it up.
        ASSERT_TRUE(picture.save(QString::fromStdString(path("waitCursor.png"))));
        {
            qoBusyCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
            EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(7, 7));
        }
        // Destroying `inner` uncovers the cursor of `outer`, which the new picture has not
        // changed.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A manager of a test's own in place of the platform's serves no cursor.
class NoResources : public qoResourceManager
{
public:
    // An empty reference means that there is no image.
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString&, bool) override { return {}; }
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }
};

TEST(BusyCursor, AnotherResourceManagerGivesThePlatformsWaitCursor)
{
    NoResources resources;
    // install hands back the manager it replaces. That one must return before `resources`, a
    // local, goes out of scope.
    qoResourceManager* const before = qoResourceManager::install(&resources);
    {
        qoBusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    qoResourceManager::install(before);
}

TEST_F(ResourceFolder, HelpOpensTheBookInTheResources)
{
    UrlRecorder desktop;
    qoHelp* help = qoHelp::makeMeTheOne();
    // Registration fails while Help/index.html is missing, and showing the index then opens
    // nothing instead of a dead link.
    EXPECT_FALSE(qoMacHelp::registerHelpBook());
    help->showHelpIndex();
    EXPECT_TRUE(desktop.urls.empty()) << "no book, nothing to open";

    makeDir("Help");
    writeFile("Help/index.html", "<html></html>");
    writeFile("Help/Guide.pdf", "%PDF");
    EXPECT_TRUE(qoMacHelp::registerHelpBook());
    help->showHelpIndex();
    // The topic opens the same index page as showHelpIndex, as the second recorded URL shows.
    help->showHelpTopic(toIString("Help_Hotkeys"));
    help->showPDFHelp(toIString("Guide"));
    help->showPDFHelp(toIString("Absent"));
    // Four requests give three URLs, because the absent PDF adds none. The assertion also guards
    // the indexing below.
    ASSERT_EQ(desktop.urls.size(), 3u);
    EXPECT_EQ(desktop.urls[0].toLocalFile().toStdString(), path("Help/index.html"));
    EXPECT_EQ(desktop.urls[1].toLocalFile().toStdString(), path("Help/index.html"));
    EXPECT_EQ(desktop.urls[2].toLocalFile().toStdString(), path("Help/Guide.pdf"));
}

} // namespace
