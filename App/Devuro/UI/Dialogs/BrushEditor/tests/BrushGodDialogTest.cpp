// The brush asset dialog over a copy of the factory library: the
// high-density file beside a picture, the radius range put the right way
// round, renaming in place, and a modal run ended by the user's clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "BrushLibraryFixture.h"
#include "TpQBrushGodDialog.h"
#include "TpRecordingBrushWindows.h"
#include "TpQt.h"
#include "qoAlertMessage.h"

namespace {

using qoString::IString;

// Alerts answered with the button given (its first when it is missing).
class AnsweringAlerts : public qoAlertMessage::Presenter
{
public:
    explicit AnsweringAlerts(qoAlertMessage::Button answer)
        : m_answer(answer), m_previous(qoAlertMessage::setPresenter(this))
    {
    }
    ~AnsweringAlerts() override { qoAlertMessage::setPresenter(m_previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        titles.push_back(IString(alert.messageText).asUTF8());
        for (size_t i = 0; i < alert.buttons.size(); ++i)
            if (alert.buttons[i] == m_answer)
                return int(i);
        return 0;
    }
    std::vector<std::string> titles;

private:
    qoAlertMessage::Button m_answer;
    qoAlertMessage::Presenter* m_previous;
};

class BrushGodDialog : public BrushLibrary
{
protected:
    void SetUp() override
    {
        BrushLibrary::SetUp();
        ASSERT_TRUE(start());
        id = brushIdOf(brushes, L"Paintbrush");
    }
    unsigned id = 0;
};

TEST(BrushGodDialogPaths, TheHighDensityFileIsNamedInTheFileNameOnly)
{
    struct Case { const wchar_t* path; const wchar_t* paired; };
    const Case cases[] = {
        {L"/p/b.png", L"/p/b@2x.png"},
        {L"/p/b.", L"/p/b.@2x"},
        {L"/p/a.b/icon.tif", L"/p/a.b/icon@2x.tif"},
        {L"/p/b", nullptr},
        {L"/a@2x.b/icon", nullptr},
    };
    for (const Case& c : cases) {
        IString paired;
        const bool found = TpQBrushGodDialog::highDensityPath(IString(c.path), paired);
        EXPECT_EQ(found, c.paired != nullptr) << IString(c.path).asUTF8();
        if (c.paired) {
            EXPECT_EQ(paired, IString(c.paired)) << IString(c.path).asUTF8();
        }
    }
}

TEST_F(BrushGodDialog, AnInvertedRadiusRangeIsSavedTheRightWayRound)
{
    TpQBrushGodDialog dialog(nullptr, id);
    dialog.changeParamValue(TpQBrushGodDialog::kMinRadiusId, 50, true);
    dialog.changeParamValue(TpQBrushGodDialog::kMaxRadiusId, 10, false);
    {
        // No, the default, keeps the dialog open and the brush as it was.
        AnsweringAlerts no(qoAlertMessage::kNo);
        dialog.onOkClicked();
        EXPECT_EQ(no.titles, std::vector<std::string>{"Min radius is bigger than Max radius!\nDo you want to continue?"});
        EXPECT_EQ(dialog.result(), 0);
    }
    AnsweringAlerts yes(qoAlertMessage::kYes);
    dialog.onOkClicked();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    const BrushPreset::ParamRange range = brushes.getPresetById(id)->getRadiusRange();
    EXPECT_FLOAT_EQ(range.minimum, 10);
    EXPECT_FLOAT_EQ(range.maximum, 50);
}

TEST_F(BrushGodDialog, RenamingInPlaceKeepsANameAndNeverEditsAPaletteIcon)
{
    // A texture of the user's, which the library lets the user rename.
    std::vector<IString> ids, names;
    brushes.getTextureIds(ids, names);
    ASSERT_FALSE(ids.empty());
    const qo::Reference<ilVQMemoryImg> picture = brushes.loadTexture(ids.front(), true);
    const IString mine = brushes.addTexture(picture.get(), IString(), 1, true);
    ASSERT_FALSE(mine.isEmpty());

    TpQBrushGodDialog dialog(nullptr, id);
    dialog.show();
    QListWidget* icons = dialog.iconList();
    ASSERT_GT(icons->count(), 0);
    QListWidgetItem* icon = icons->item(0);
    ASSERT_TRUE(icon->data(Qt::UserRole).toString().startsWith("palette_"));
    dialog.onIconItemClicked(icon);
    dialog.onIconItemClicked(icon);
    EXPECT_EQ(icons->findChild<QLineEdit*>(), nullptr) << "a palette icon edited in place";

    QListWidget* textures = dialog.textureList();
    const QList<QListWidgetItem*> found = textures->findItems(TpQt::asQString(mine), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QListWidgetItem* texture = found.front();
    const QString name = texture->text();
    dialog.onTextureItemClicked(texture);
    dialog.onTextureItemClicked(texture);
    EXPECT_NE(textures->findChild<QLineEdit*>(), nullptr) << "the second click edits the texture's name";
    // Blank text gives the name back; a new one, trimmed, is the library's.
    texture->setText(QStringLiteral("   "));
    EXPECT_EQ(texture->text(), name);
    texture->setText(QStringLiteral("  Coarse Paper "));
    EXPECT_EQ(brushes.getTexturePersonalizedName(mine), IString(L"Coarse Paper"));
    // A factory texture the library refuses to rename keeps its name.
    QListWidgetItem* factory = textures->findItems(TpQt::asQString(names.front().isEmpty() ? ids.front() : names.front()),
                                                   Qt::MatchExactly).value(0);
    ASSERT_NE(factory, nullptr);
    const QString factoryName = factory->text();
    factory->setText(QStringLiteral("Mine now"));
    EXPECT_EQ(factory->text(), factoryName);
}

TEST_F(BrushGodDialog, AModalRunEndsWithTheUsersAnswer)
{
    struct Case { bool ok; int result; };
    for (const Case& c : {Case{true, QDialog::Accepted}, Case{false, QDialog::Rejected}}) {
        TpQBrushGodDialog dialog(nullptr, id);
        dialog.onNoTextureClicked();
        QPushButton* answer = c.ok ? dialog.okButton() : dialog.cancelButton();
        QTimer::singleShot(0, answer, &QPushButton::click);
        EXPECT_EQ(dialog.exec(), c.result);
    }
    // OK without a texture saved the brush without one; Cancel kept that.
    EXPECT_TRUE(brushes.getPresetById(id)->getTextureId().isEmpty());
}

} // namespace
