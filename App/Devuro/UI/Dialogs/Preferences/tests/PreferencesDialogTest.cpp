// The dialog and its General, Brush and Canvas pages over the live values:
// the pages' structure, the checks before any page saves, and what each page
// shows and stores.

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "PreferencesTestSupport.h"
#include "TestLocales.h"
#include "TpApplication.h"
#include "TpPreferences.h"
#include "TpPreferencesController.h"
#include "TpQPreferencesDialog.h"
#include "TpQPreferencesTab.h"
#include "TpQPreferencesTabWidget.h"
#include "TpQt.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Strings = std::vector<std::string>;

// Shortens the preference names and unit names, which the preference types take as IString.
qoString::IString key(const wchar_t* text)
{
    return qoString::IString(text);
}

// Gives the tests the stored values by reference, so that they can set them before a dialog opens
// and read them after it closes. A helper called again for the same name returns the value as it
// is now; the default counts only if the name is new.
class PreferencesDialog : public PreferencesFixture
{
protected:
    TpPreferences& preferences() { return TpApplication::theOne()->preferences(); }
    // The live values, declared as their owners do.
    uint32_t& undo() { return *qoUserPreferenceUInt::sCreate(key(L"Undo Queue Size"), 30, 0); }
    // As the tests here show, 0 belongs to the noCrossHair button, and 2 and 5 both belong to
    // bestCrossHair.
    int32_t& cursor() { return *qoUserPreferenceInt::sCreate(key(L"Show Brush Cursor"), 1, 0); }
    bool& flag(const wchar_t* name, bool byDefault) { return *qoUserPreferenceBool::sCreate(key(name), byDefault, 0); }
    float& number(const wchar_t* name, float byDefault) { return *qoUserPreferenceFloat::sCreate(key(name), byDefault); }
    // Units are stored as text such as "pixel", "inch" or "cm", not as the index of the combo box.
    qoString::IString& unit(const wchar_t* name, const wchar_t* byDefault)
    {
        return *qoUserPreferenceString::sCreate(key(name), key(byDefault), 0);
    }

    // Clicks the real button, so the checks run as for a user. The dialog may still be open
    // afterwards: a refused field shows its message and keeps it open.
    static void ok(TpQPreferencesDialog& dialog)
    {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // A field typed into and left, as the user does.
    static void type(QLineEdit& field, const QString& text)
    {
        // setText() does not emit editingFinished, and the field's check hangs on that signal, so
        // it is emitted by hand. Tests that call setText() alone leave the value unchecked until
        // OK or a change of page.
        field.setText(text);
        emit field.editingFinished();
    }
    // The index follows the order of the tabs: 0 is General, 1 Brush, 2 Canvas.
    static QWidget& page(TpQPreferencesDialog& dialog, int index) { return *dialog.tabs()->widget(index); }
};

TEST_F(PreferencesDialog, SixPagesUnderTheirTitlesWithTheResetButtonOnTheHotkeysAndZaveduPagesOnly)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        TpQPreferencesTabWidget& tabs = child<TpQPreferencesTabWidget>(dialog, "PrefTabs");
        const QStringList titles = {"General", "Brush", "Canvas", "Hotkeys", "Zavedu", "Factory Defaults"};
        ASSERT_EQ(tabs.count(), titles.size());
        auto& reset = child<QPushButton>(dialog, "preferencesResetAllButton");
        for (int i = 0; i < tabs.count(); ++i) {
            EXPECT_EQ(tabs.tabText(i), titles[i]);
            EXPECT_EQ(tabs.tabToolTip(i), titles[i]);
            EXPECT_EQ(tabs.widget(i)->size(), QSize(560, 460)) << titles[i].toStdString();
            EXPECT_NE(qobject_cast<TpQPreferencesTab*>(tabs.widget(i)), nullptr);
            // The one reset button is shared by all pages and follows the current one, so each
            // page has to be selected before its visibility and label are read.
            tabs.setCurrentIndex(i);
            // The Hotkeys page resets all its keys at once, the Zavedu page
            // the tool ring's menus.
            EXPECT_EQ(reset.isHidden(), titles[i] != "Hotkeys" && titles[i] != "Zavedu") << titles[i].toStdString();
            if (titles[i] == "Hotkeys") {
                EXPECT_EQ(reset.text(), "Reset All");
            }
            if (titles[i] == "Zavedu") {
                EXPECT_EQ(reset.text(), "Reset");
            }
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "OK");
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Cancel");
        // A button without focus policy leaves the focus where it is when clicked. The field being
        // edited therefore does not report the end of editing just because the user goes for OK,
        // Cancel or the reset.
        for (QPushButton* button : {buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel),
                                    &reset})
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(dialog.windowTitle(), "Preferences");
        dialog.reject();
    });
}

TEST_F(PreferencesDialog, OkChecksEveryPageBeforeAnySaves)
{
    // An impossible size is placed in the store itself, so the General page is invalid from the
    // start without any typing.
    undo() = 200;
    showWith([&](TpQPreferencesDialog& dialog) {
        // Changes the page from code, which does not run the check of the page being left: the
        // only alert recorded below is the one from OK. The change made on the Brush page is valid
        // and must still wait for the invalid General page.
        dialog.tabs()->setCurrentIndex(1);
        child<QRadioButton>(dialog, "noCrossHair").setChecked(true);
        ok(dialog);
        EXPECT_EQ(m_alerts->shown, Strings{"Invalid Undo Queue Size | A value between 1 and 75 is required. The "
                                           "nearest value was substituted."});
        // The field already holds the substitute while the live value is still 200. The current
        // page stays the Brush page, although the refused field is on another one.
        EXPECT_EQ(child<QLineEdit>(dialog, "undoQueueSize").text(), "75");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
        EXPECT_EQ(undo(), 200u) << "no page saved";
        EXPECT_EQ(cursor(), 1) << "no page saved";
        EXPECT_TRUE(m_log.empty());
        // The substitute is valid, so the second OK closes the dialog without another alert, and
        // now both pages save.
        ok(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
    });
    EXPECT_EQ(m_alerts->shown.size(), 1u);
    EXPECT_EQ(undo(), 75u);
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(m_log.front(), "storeUserPreferences");
}

TEST_F(PreferencesDialog, AnInvalidFieldHoldsItsPage)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        auto& field = child<QLineEdit>(dialog, "undoQueueSize");
        field.setText("0");
        QTabBar* bar = dialog.tabs()->tabBar();
        // A real click on the tab is needed, since setCurrentIndex() gets past an invalid page.
        // The refused click still replaces 0 by 1, so the same click succeeds the next time.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
        EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
        EXPECT_EQ(field.text(), "1");
        EXPECT_EQ(m_alerts->shown.size(), 1u);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
        EXPECT_EQ(dialog.tabs()->currentIndex(), 2) << "valid now";
        EXPECT_EQ(m_alerts->shown.size(), 1u);
        dialog.reject();
    });
    EXPECT_EQ(undo(), 30u) << "Cancel saves nothing";
}

TEST_F(PreferencesDialog, GeneralPageShowsAndKeepsItsSettings)
{
    // The two flags are set against their declared defaults, so a page that showed defaults in
    // place of the live values would fail.
    flag(L"Default save format is Tiff", true) = false;
    flag(L"Page Up Is Previous", true) = false;
    preferences().useSystemColorEditor() = true;
    preferences().enableRotateCanvas() = false;
    undo() = 12;
    showWith([&](TpQPreferencesDialog& dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "saveFormatPSD").isChecked());
        EXPECT_FALSE(child<QRadioButton>(dialog, "saveFormatTiff").isChecked());
        EXPECT_TRUE(child<QRadioButton>(dialog, "pageUpNext").isChecked());
        EXPECT_TRUE(child<QRadioButton>(dialog, "systemColorEditor").isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "enableRotateCanvas").isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "addImageIntoNewLayer").isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, "undoQueueSize").text(), "12");
        // OK without any change has to store exactly what was shown, which catches a control that
        // is read back the wrong way round.
        ok(dialog);
    });
    EXPECT_FALSE(flag(L"Default save format is Tiff", true));
    EXPECT_FALSE(flag(L"Page Up Is Previous", true));
    EXPECT_TRUE(flag(L"Import a image into a new layer", true));
    EXPECT_TRUE(preferences().useSystemColorEditor());
    EXPECT_FALSE(preferences().enableRotateCanvas());
    EXPECT_EQ(undo(), 12u);
}

TEST_F(PreferencesDialog, UndoFieldTakesTheNearestSize)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        bool message;
    };
    // Text that is no number ends like 0, with the lower bound and a message. 75 and 2 are valid
    // and must stay as typed, without a message.
    const Case cases[] = {{"0", "1", true}, {"100", "75", true}, {"abc", "1", true}, {"75", "75", false},
                          {"2", "2", false}};
    showWith([&](TpQPreferencesDialog& dialog) {
        auto& field = child<QLineEdit>(dialog, "undoQueueSize");
        for (const Case& c : cases) {
            // One dialog serves all rows, so the alerts are emptied to count those of this row
            // alone.
            m_alerts->shown.clear();
            type(field, c.typed);
            EXPECT_EQ(field.text(), c.shown) << c.typed;
            EXPECT_EQ(m_alerts->shown.size(), c.message ? 1u : 0u) << c.typed;
        }
        dialog.reject();
    });
}

TEST_F(PreferencesDialog, GeneralPageLaysOutItsSixGroupsFromTheTop)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        QWidget& general = page(dialog, 0);
        general.adjustSize();
        // Positions are final only after the layouts have run, which takes a shown dialog and one
        // round of events.
        dialog.show();
        QApplication::processEvents();
        const QStringList titles = {"Options", "Undo(After application restart)",
                                    "Graphics(After application restart)", "Default Save Format", "Page Up",
                                    "Color Editor"};
        // Direct children only, so that a group box nested inside another would not be counted.
        // The list is then compared with the titles in order.
        QList<QGroupBox*> groups = general.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(groups.size(), titles.size());
        int below = 0;
        for (int i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i]->title(), titles[i]);
            // Each group has to start no higher than the bottom of the one before, so the list's
            // order is also the order on the screen.
            EXPECT_GE(groups[i]->y(), below) << "in order, top-aligned";
            below = groups[i]->geometry().bottom();
        }
        EXPECT_LE(groups[0]->y(), 16) << "at the top";
        QList<QLabel*> labels = groups[1]->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        auto& field = child<QLineEdit>(*groups[1], "undoQueueSize");
        EXPECT_EQ(labels[0]->text(), "Maximum undos:");
        EXPECT_EQ(labels[1]->text(), "(2-30 recommended)");
        EXPECT_EQ(field.width(), 30);
        EXPECT_LT(labels[0]->geometry().right(), field.x());
        EXPECT_LT(field.geometry().right(), labels[1]->x());
        EXPECT_LE(labels[0]->x(), 16) << "at the left";
        EXPECT_EQ(child<QCheckBox>(*groups[2], "enableRotateCanvas").text(), "Enable Rotate Canvas");
        dialog.reject();
    });
}

TEST_F(PreferencesDialog, BrushPageMapsItsControls)
{
    // 5 is shown as bestCrossHair but comes back as 2 after OK, because the button stores its own
    // value, not the one it was loaded from.
    cursor() = 5;
    // The outline choice is spread over two flags: always without automatic selects alwaysOutline,
    // and noOutline clears both.
    flag(L"Automatically Display Brush Outline", true) = false;
    flag(L"Always Display Brush Outline", false) = true;
    // Two check boxes stand for three flags: brightness only, saturation only, or both together.
    // After OK exactly one of the three may be set.
    preferences().enableColorBrightnessSaturation() = false;
    preferences().enableColorBrightnessOnly() = true;
    showWith([&](TpQPreferencesDialog& dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "bestCrossHair").isChecked());
        EXPECT_TRUE(child<QRadioButton>(dialog, "alwaysOutline").isChecked());
        auto& luminance = child<QCheckBox>(dialog, "colorPuckLuminance");
        auto& saturation = child<QCheckBox>(dialog, "colorPuckSaturation");
        EXPECT_TRUE(luminance.isChecked());
        EXPECT_FALSE(saturation.isChecked());
        // Unchecking the last checked box turns the other one on, so the page can never end with
        // neither. Here that moves the setting from brightness only to saturation only.
        luminance.setChecked(false);
        EXPECT_TRUE(saturation.isChecked()) << "one of the two stays";
        child<QRadioButton>(dialog, "noOutline").setChecked(true);
        ok(dialog);
    });
    EXPECT_EQ(cursor(), 2);
    EXPECT_FALSE(flag(L"Automatically Display Brush Outline", true));
    EXPECT_FALSE(flag(L"Always Display Brush Outline", false));
    EXPECT_TRUE(preferences().enableColorSaturationOnly());
    EXPECT_FALSE(preferences().enableColorBrightnessOnly());
    EXPECT_FALSE(preferences().enableColorBrightnessSaturation());

    // The second dialog starts from the saturation only just stored and goes the other way, so the
    // rule is tested for both boxes.
    showWith([&](TpQPreferencesDialog& dialog) {
        auto& luminance = child<QCheckBox>(dialog, "colorPuckLuminance");
        luminance.setChecked(true);
        child<QCheckBox>(dialog, "colorPuckSaturation").setChecked(false);
        EXPECT_TRUE(luminance.isChecked());
        ok(dialog);
    });
    EXPECT_TRUE(preferences().enableColorBrightnessOnly());
    EXPECT_FALSE(preferences().enableColorSaturationOnly());
    EXPECT_FALSE(preferences().enableColorBrightnessSaturation());
}

// With the size taken from the window the side fields are disabled and not checked, so these tests
// begin with that option off.
class CanvasPage : public PreferencesDialog
{
protected:
    void SetUp() override
    {
        // An overriding SetUp() replaces the inherited one, so the base has to be called
        // explicitly, before the flag is written.
        PreferencesDialog::SetUp();
        flag(L"New Canvas Size From Window", true) = false;
    }
    // Holds references into the dialog's widgets, so it is valid only while that dialog exists.
    struct Fields
    {
        QLineEdit& width;
        QComboBox& widthUnit;
        QLineEdit& height;
        QComboBox& heightUnit;
        QLineEdit& resolution;
        QComboBox& resolutionUnit;
        QCheckBox& fromWindow;
    };
    static Fields fields(TpQPreferencesDialog& d)
    {
        // The members are filled by position. Width and height have the same types, so a swapped
        // pair would compile and test the wrong field.
        return {child<QLineEdit>(d, "width"),      child<QComboBox>(d, "widthUnit"),
                child<QLineEdit>(d, "height"),     child<QComboBox>(d, "heightUnit"),
                child<QLineEdit>(d, "resolution"), child<QComboBox>(d, "resolutionUnit"),
                child<QCheckBox>(d, "sizeFromWindow")};
    }
};

TEST_F(CanvasPage, UnitsConvertTheResolutionAndNotTheSides)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        Fields f = fields(dialog);
        EXPECT_EQ(f.resolution.text(), "100");
        // The enum values serve as combo box indexes. 100 pixels/inch / 2.54 gives 39.37
        // pixels/cm; going back, 39.37 * 2.54 = 99.9998 still has to read as 100.
        f.resolutionUnit.setCurrentIndex(TpUnits::kPixelsPerCm);
        EXPECT_EQ(f.resolution.text(), "39.37");
        f.resolutionUnit.setCurrentIndex(TpUnits::kPixelsPerInch);
        EXPECT_EQ(f.resolution.text(), "100");
        // Both sides share one unit, so changing the width's unit moves the height's too. The
        // numbers stay as they are: 1024 pixels become 1024 inches until a check refuses them.
        f.widthUnit.setCurrentIndex(TpUnits::kInch);
        EXPECT_EQ(f.heightUnit.currentIndex(), int(TpUnits::kInch));
        EXPECT_EQ(f.width.text(), "1024");
        EXPECT_EQ(f.height.text(), "1024");
        dialog.reject();
    });
}

TEST_F(CanvasPage, SizeFromTheWindowSetsTheSidesAside)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        dialog.tabs()->setCurrentIndex(2);
        Fields f = fields(dialog);
        f.fromWindow.setChecked(true);
        // The first two labels beside the width field are expected to be disabled together with
        // the fields.
        for (QWidget* w : std::initializer_list<QWidget*>{&f.width, &f.widthUnit, &f.height, &f.heightUnit,
                                                          f.width.parentWidget()->findChildren<QLabel*>()[0],
                                                          f.width.parentWidget()->findChildren<QLabel*>()[1]})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.resolution.isEnabled());
        // An empty width would normally be refused. As the sides are set aside, OK passes without
        // a message and the stored 1024 is left alone.
        f.width.clear();
        ok(dialog);
        EXPECT_TRUE(m_alerts->shown.empty());
    });
    EXPECT_FLOAT_EQ(number(L"New Canvas Width", 1024), 1024);
    EXPECT_TRUE(flag(L"New Canvas Size From Window", true));
}

TEST_F(CanvasPage, TheResolutionIsCheckedFirst)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        dialog.tabs()->setCurrentIndex(2);
        Fields f = fields(dialog);
        f.widthUnit.setCurrentIndex(TpUnits::kInch);
        // Two fields are wrong at once: the resolution is 0, and 0.1 inch would be 10 pixels at
        // 100 pixels/inch. A side in inches has no size in pixels until the resolution is valid,
        // so the width's message can come only with the second OK.
        f.width.setText("0.1");
        f.height.setText("5");
        f.resolution.setText("0");
        ok(dialog);
        EXPECT_EQ(m_alerts->shown, Strings{"Invalid Resolution | The default value was substituted."});
        EXPECT_EQ(f.resolution.text(), "100");
        ok(dialog);
        EXPECT_EQ(m_alerts->shown.at(1), "Invalid Width | A value between 0.16 inches and 300 inches is required. "
                                         "The nearest value was substituted.");
        EXPECT_EQ(f.width.text(), "0.16");
        // The height of 5 inches is 500 pixels and fits, so the third OK closes the dialog and the
        // count stays at two alerts.
        ok(dialog);
    });
    EXPECT_EQ(m_alerts->shown.size(), 2u);
    EXPECT_NEAR(number(L"New Canvas Width", 1024), 0.16f, 1e-6);
}

TEST_F(CanvasPage, ASideLeftBesideAnUnreadableResolutionWaitsForOk)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        Fields f = fields(dialog);
        f.widthUnit.setCurrentIndex(TpUnits::kCm);
        // Set without the signal, so the resolution itself is not checked yet. 5 cm cannot be
        // turned into pixels beside it, and the side is left as typed, not refused on a guess.
        f.resolution.setText("none");
        type(f.width, "5");
        EXPECT_TRUE(m_alerts->shown.empty());
        f.widthUnit.setCurrentIndex(TpUnits::kPixel);
        type(f.width, "10");
        EXPECT_EQ(m_alerts->shown.size(), 1u) << "pixels need no resolution";
        EXPECT_EQ(f.width.text(), "16");
        dialog.reject();
    });
}

// The two sides as the user leaves them and as OK finds them: the page keeps
// only a canvas File > New can make (30000 pixels a side, 67,108,864 in all),
// and the side being checked takes the substitute beside the other.
struct SidesCase
{
    const char* name;
    float width, height;
    const wchar_t* unit;
    float resolution;
    // What the user does before pressing OK, once or after each message.
    std::function<void(TpQPreferencesDialog&)> steps;
    // The expected messages in order, counting those raised during the steps as well as those from
    // OK.
    Strings alerts;
    // What the store holds at the end, in the unit named last; both sides are expected to be
    // stored with the same unit.
    float storedWidth, storedHeight;
    const char* storedUnit;
};

// googletest finds this overload by the argument's namespace, so it has to stay beside SidesCase.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const SidesCase& c, std::ostream* out)
{
    *out << c.name;
}

class CanvasSides : public CanvasPage, public testing::WithParamInterface<SidesCase>
{
};

TEST_P(CanvasSides, OnlyAPairANewCanvasCanHaveIsKept)
{
    const SidesCase& c = GetParam();
    // The values have to be stored before the dialog is built, as its fields are filled from them.
    number(L"New Canvas Width", 1024) = c.width;
    number(L"New Canvas Height", 1024) = c.height;
    unit(L"New Canvas Width Unit", L"pixel") = key(c.unit);
    unit(L"New Canvas Height Unit", L"pixel") = key(c.unit);
    number(L"New Canvas Resolution", 100) = c.resolution;
    showWith([&](TpQPreferencesDialog& dialog) {
        dialog.tabs()->setCurrentIndex(2);
        c.steps(dialog);
        // Each refused OK corrects one side, so a pair can take two messages and a third OK to
        // close. The limit keeps a message that returns forever from hanging the test; the
        // comparison of alerts then fails instead.
        for (int tries = 0; tries < 3 && dialog.isVisible(); ++tries)
            ok(dialog);
    });
    EXPECT_EQ(m_alerts->shown, c.alerts);
    EXPECT_NEAR(number(L"New Canvas Width", 1024), c.storedWidth, 1e-4);
    EXPECT_NEAR(number(L"New Canvas Height", 1024), c.storedHeight, 1e-4);
    EXPECT_EQ(TpQt::asQString(unit(L"New Canvas Width Unit", L"pixel")).toStdString(), c.storedUnit);
    EXPECT_EQ(TpQt::asQString(unit(L"New Canvas Height Unit", L"pixel")).toStdString(), c.storedUnit);
}

const char* const kNearest = " is required. The nearest value was substituted.";

// Builds an alert as the log records it: between("Width", "16 pixels and 3355 pixels") gives
// "Invalid Width | A value between 16 pixels and 3355 pixels is required. The nearest value was
// substituted."
std::string between(const char* kind, const char* range)
{
    return std::string("Invalid ") + kind + " | A value between " + range + kNearest;
}

// A free function, because the steps below are lambdas outside the fixture and cannot use its
// protected helpers.
QLineEdit& field(TpQPreferencesDialog& dialog, const char* name)
{
    return *dialog.findChild<QLineEdit*>(name);
}

// The width is checked before the height, so of two sides that are too large together it is the
// width that gives way: the stored pair of 20000 by 20000 becomes 3355 by 20000. Only when the
// height is impossible by itself does the width pass first and the height get cut.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CanvasSides,
    testing::Values(
        SidesCase{"a pair that fits is kept as typed", 1024, 1024, L"pixel", 100,
                  [](TpQPreferencesDialog& d) {
                      // 20000 * 3000 = 60,000,000 is below the area limit, so one OK is enough and
                      // no message appears.
                      field(d, "width").setText("20000");
                      field(d, "height").setText("3000");
                  },
                  {}, 20000, 3000, "pixel"},
        SidesCase{"sides left in turn: the second takes the range beside the first", 1024, 1024, L"pixel", 100,
                  [](TpQPreferencesDialog& d) {
                      // Leaving the width checks it beside the old height of 1024, which fits. The
                      // height then meets the new width and is cut to 3355 on leaving, before OK
                      // is pressed, so OK finds nothing more to refuse.
                      QLineEdit& width = field(d, "width");
                      width.setText("20000");
                      emit width.editingFinished();
                      QLineEdit& height = field(d, "height");
                      height.setText("20000");
                      emit height.editingFinished();
                      EXPECT_EQ(height.text(), "3355");
                  },
                  {between("Height", "16 pixels and 3355 pixels")}, 20000, 3355, "pixel"},
        SidesCase{"a pair stored before is refused on OK, the width first", 20000, 20000, L"pixel", 100,
                  [](TpQPreferencesDialog&) {}, {between("Width", "16 pixels and 3355 pixels")}, 3355, 20000,
                  "pixel"},
        SidesCase{"beside a side too long on its own, a side is checked alone", 1024, 1024, L"pixel", 100,
                  [](TpQPreferencesDialog& d) {
                      // 40000 is too long for any canvas and does not limit the width, so 20000
                      // passes. The height is then checked beside 20000 and gets 3355 directly,
                      // not 30000 first.
                      field(d, "width").setText("20000");
                      field(d, "height").setText("40000");
                  },
                  {between("Height", "16 pixels and 3355 pixels")}, 20000, 3355, "pixel"},
        SidesCase{"the unit changed after the sides", 8000, 8000, L"pixel", 100,
                  [](TpQPreferencesDialog& d) {
                      // The numbers stay, so 8000 pixels become 8000 inches. The first OK cuts the
                      // width to 300 inches, alone because the height is impossible too. Those are
                      // 30000 pixels, which leave 67,108,864 / 30000 = 2236 for the height, or
                      // 22.36 inches at the second OK. The third one closes.
                      d.findChild<QComboBox*>("widthUnit")->setCurrentIndex(TpUnits::kInch);
                  },
                  {between("Width", "0.16 inches and 300 inches"), between("Height", "0.16 inches and 22.36 inches")},
                  300, 22.36f, "inch"},
        SidesCase{"the resolution changed after the sides", 30, 30, L"inch", 100,
                  [](TpQPreferencesDialog& d) {
                      // At 1000 pixels/inch each side of 30 inches grows from 3000 to 30000
                      // pixels: possible alone, but not together. The width is cut to 2236 pixels,
                      // which are 2.236 inches, and the height keeps its 30.
                      QLineEdit& resolution = field(d, "resolution");
                      resolution.setText("1000");
                      emit resolution.editingFinished();
                  },
                  {between("Width", "0.016 inches and 2.236 inches")}, 2.236f, 30, "inch"}),
    [](const testing::TestParamInfo<SidesCase>& info) {
        // googletest accepts only letters, digits and underscores here, so every other character
        // becomes an underscore; the names have to remain distinct after that. The cast is needed
        // because isalnum() is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(CanvasPage, AWidthInAnotherUnitKeepsItsLength)
{
    // Only the width is stored in inches; the height stays in pixels. The page has a single unit
    // for both and shows the height's, so the width is converted: 10 inches * 100 pixels/inch =
    // 1000 pixels. This differs from a unit the user changes, where the numbers stay.
    number(L"New Canvas Width", 1024) = 10;
    unit(L"New Canvas Width Unit", L"pixel") = key(L"inch");
    number(L"New Canvas Height", 1024) = 500;
    showWith([&](TpQPreferencesDialog& dialog) {
        Fields f = fields(dialog);
        EXPECT_EQ(f.width.text(), "1000");
        EXPECT_EQ(f.widthUnit.currentIndex(), int(TpUnits::kPixel));
        EXPECT_EQ(f.height.text(), "500");
        ok(dialog);
    });
    EXPECT_TRUE(m_alerts->shown.empty());
    EXPECT_FLOAT_EQ(number(L"New Canvas Width", 1024), 1000);
    EXPECT_EQ(TpQt::asQString(unit(L"New Canvas Width Unit", L"pixel")), "pixel");
    EXPECT_FLOAT_EQ(number(L"New Canvas Height", 1024), 500);
}

TEST_F(CanvasPage, DecimalCommaReadsBackWhatItWrote)
{
    const std::string name = testLocales::decimalComma();
    // Not every system has such a locale installed, and without one there is no comma to test.
    if (name.empty())
        GTEST_SKIP() << "no decimal-comma locale";
    // Copied into a string at once, since a later setlocale() may overwrite the text its result
    // points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, name.c_str());
    // A default-constructed QLocale holds the current default, which keeps it for restoring. The C
    // library and Qt have separate locales, so both have to be switched.
    const QLocale qtBefore;
    // Cuts the name at the first dot to drop the encoding: "de_DE.UTF-8" becomes "de_DE".
    QLocale::setDefault(QLocale(QString::fromStdString(name).section('.', 0, 0)));
    number(L"New Canvas Resolution", 100) = 39.37f;
    unit(L"New Canvas Resolution Unit", L"pixels/inch") = key(L"pixels/cm");
    // At 39.37 pixels/cm the sides are about 492 and 285 pixels, well inside the range, so any
    // alert would mean that a comma was misread.
    number(L"New Canvas Width", 1024) = 12.5f;
    number(L"New Canvas Height", 1024) = 7.25f;
    unit(L"New Canvas Width Unit", L"pixel") = key(L"cm");
    unit(L"New Canvas Height Unit", L"pixel") = key(L"cm");
    showWith([&](TpQPreferencesDialog& dialog) {
        Fields f = fields(dialog);
        EXPECT_EQ(f.resolution.text(), "39,37");
        EXPECT_EQ(f.width.text(), "12,5");
        EXPECT_EQ(f.height.text(), "7,25");
        ok(dialog);
    });
    // Both locales are put back before the results are compared, so that later tests do not run
    // with a decimal comma.
    QLocale::setDefault(qtBefore);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(m_alerts->shown.empty());
    EXPECT_FLOAT_EQ(number(L"New Canvas Resolution", 100), 39.37f);
    EXPECT_FLOAT_EQ(number(L"New Canvas Width", 1024), 12.5f);
    EXPECT_FLOAT_EQ(number(L"New Canvas Height", 1024), 7.25f);
}

} // namespace
