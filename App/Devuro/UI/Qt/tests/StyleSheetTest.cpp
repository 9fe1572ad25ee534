/*
 * Loads style sheets from a folder through the resource manager and checks both the text that
 * reaches the application and the colours that widgets take from it. The fixture points the
 * manager at a temporary folder or at the shipped resources, loadStyleSheet() applies the file
 * found there, and polishing a widget brings the rules into its palette. The style sheet and the
 * resource folder belong to the whole process, so the fixture resets the sheet before and after
 * each test and puts the folder back at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>

#include "TpQApplication.h"
#include "TpQClickableLabel.h"
#include "TpQClickableSectionTitle.h"
#include "TpQParameterWidget.h"
#include "TpQssLoader.h"
#include "TpQt.h"
#include "qoMacResourceManager.h"

namespace {

// A resource folder of the test's own, and the application without a style
// sheet around each test.
class StyleSheetTest : public testing::Test
{
protected:
    StyleSheetTest()
    {
        qoResourceManager::install(nullptr);
        // The cast is needed because the folder is set through the macOS manager's own type.
        platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        qApp->setStyleSheet(QString());
    }
    ~StyleSheetTest() override
    {
        qApp->setStyleSheet(QString());
        // The temporary folder is deleted with the fixture's members, right after this body, so
        // the manager must not be left pointing at it.
        platform->setResourceFolder(TpQt::asIString(QStringLiteral(DEVURO_RESOURCES)));
    }

    QString write(const QByteArray& bytes)
    {
        const QString path = folder.filePath("StyleSheet.qss");
        // Opening with WriteOnly empties an existing file, so a second write replaces the first.
        // The QFile closes at the end of the scope, and the bytes are on disk when the caller
        // loads them.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void useFolder(const QString& path) { platform->setResourceFolder(TpQt::asIString(path)); }

    QTemporaryDir folder;
    qoMacResourceManager* platform = nullptr;
};

TEST_F(StyleSheetTest, TheFileIsReadAsLatin1UpToItsFirstZeroByte)
{
    const QByteArray rule("QLabel { color: #123456; }");
    // The length is given because the array would otherwise end at the leading zero and be empty:
    // 1 zero byte and 26 characters make 27.
    write(rule + QByteArray("\0QLabel { color: #ff0000; }", 27));
    useFolder(folder.path());
    EXPECT_EQ(TpQssLoader::instance()->styleSheetFilePath(), folder.filePath("StyleSheet.qss"));

    TpQApplication::loadStyleSheet();
    EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(rule));
    QLabel label;
    // Applies the style sheet to the label without showing it; the palette is read after that.
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#123456")) << "the rule before the zero";

    // 0xe9 is é in Latin-1 but is not valid UTF-8 here, so reading the file as UTF-8 could not
    // give the expected C3 A9 character.
    write("/* caf\xe9 */");
    EXPECT_EQ(TpQssLoader::instance()->loadFromQssFile(folder.filePath("StyleSheet.qss")),
              QString::fromUtf8("/* caf\xc3\xa9 */"));
}

TEST_F(StyleSheetTest, AnUnreadableFileRemovesTheStyleSheet)
{
    // A sheet is set beforehand, so the empty result below proves a removal.
    qApp->setStyleSheet("QLabel { color: #123456; }");
    useFolder(folder.path()); // without a style sheet
    TpQApplication::loadStyleSheet();
    EXPECT_EQ(qApp->styleSheet(), QString());
    EXPECT_EQ(TpQssLoader::instance()->loadFromQssFile(folder.filePath("missing.qss")), QString());
    EXPECT_EQ(TpQssLoader::instance()->loadFromQssFile(folder.path()), QString()) << "a folder";
}

TEST_F(StyleSheetTest, LoadingTwiceGivesTheSameStyleSheet)
{
    write("QLabel { color: #123456; }");
    useFolder(folder.path());
    TpQApplication::loadStyleSheet();
    const QString first = qApp->styleSheet();
    TpQApplication::loadStyleSheet();
    EXPECT_EQ(qApp->styleSheet(), first);
    // Two empty sheets would also be equal; this rules them out.
    EXPECT_FALSE(first.isEmpty());
}

// The shipped file parses: every object name, class and property the
// widgets give picks up its rule.
TEST_F(StyleSheetTest, TheShippedStyleSheetStylesEachNamedWidget)
{
    useFolder(QStringLiteral(DEVURO_RESOURCES));
    TpQApplication::loadStyleSheet();
    ASSERT_FALSE(qApp->styleSheet().isEmpty());

    using Make = std::function<QWidget*(QWidget& parent)>;
    auto named = [](const char* name) {
        // Captures the pointer, not a copy of the text, so the name must outlive the table; the
        // string literals used below do.
        return [name](QWidget& parent) -> QWidget* {
            auto* label = new QLabel("Text", &parent);
            label->setObjectName(name);
            return label;
        };
    };
    const struct
    {
        const char* name;
        Make make;
        QPalette::ColorRole role;
        QColor colour;
    } cases[] = {
        {"section title frame", [](QWidget& p) { return new TpQClickableSectionTitle(1, &p); }, QPalette::Window,
         QColor("#dddae1")},
        {"section title label",
         [](QWidget& p) {
             auto* title = new TpQClickableSectionTitle(1, &p);
             // The title stays owned by the parent, so the inner label returned here lives as long
             // as the check needs it.
             return title->findChild<QWidget*>("sectionTitle");
         },
         QPalette::WindowText, QColor("#2b2d30")},
        {"hovered clickable label",
         [](QWidget& p) {
             auto* label = new TpQClickableLabel(&p);
             label->setHovered(true);
             return label;
         },
         QPalette::WindowText, QColor("#3f7fd8")},
        {"parameter name label", named("parameterNameLabel"), QPalette::WindowText, QColor("#6b6171")},
        {"parameter row", [](QWidget& p) { return new TpQParameterWidget(1, false, &p); }, QPalette::Window,
         QColor("#f3f2f5")},
        {"heads-up label", named("HUDLabel-mac"), QPalette::WindowText, QColor("#ffffff")},
        {"menu bar", [](QWidget& p) { return new QMenuBar(&p); }, QPalette::Window, QColor("#e9e7ec")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        // A new parent for each case owns the widget and takes it away at the end of the pass.
        QWidget* widget = c.make(parent);
        ASSERT_NE(widget, nullptr);
        parent.ensurePolished();
        widget->ensurePolished();
        // name() gives #rrggbb, so alpha plays no part in the comparison.
        EXPECT_EQ(widget->palette().color(c.role).name(), c.colour.name());
    }
}

} // namespace
