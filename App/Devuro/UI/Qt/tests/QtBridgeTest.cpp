/*
 * Checks the conversions between the application's own images and strings and their Qt
 * counterparts, the posted scale event, and the helpers that ask about focus and popups. The
 * conversion cases are lambdas in one table, run in turn under a trace of their name, and most of
 * the image cases compare pixels with a numbered picture in which a swap or shift would show. The
 * other tests use real widgets and so depend on application-wide state: the event queue, the focus
 * widget and the active popup. The focus and popup tests assert that state before the calls whose
 * effect they check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "RecordingResourceManager.h"
#include "TpQApplication.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQt.h"
#include "ilVQMemoryImg.h"

namespace {

// A w x h image of c channels whose every byte differs from its neighbours'.
qo::Reference<ilVQMemoryImg> numbered(int w, int h, int c)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, c), ilUChar, ilInterleaved));
    uint8_t* bytes = image->getData();
    // The step 7 is odd, so values repeat only after 256 bytes: a 5 x 3 image of 4 channels gets
    // 60 different ones, from 1, 8, 15 up to 414 - 256 = 158.
    for (int i = 0; i < w * h * c; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return image;
}

QImage asRgba(const QPixmap& pixmap)
{
    // QImage's == is false for images of different formats, and a pixmap may hold its pixels in
    // another one, so both sides of a comparison are brought to the format asQImage gives.
    return pixmap.toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

struct Case
{
    const char* name;
    // A failing ASSERT_ returns from this function alone, so the remaining cases of the table
    // still run.
    std::function<void()> check;
};

TEST(QtBridgeTest, ConversionsHandOverTheBytesAndRefuseBadInput)
{
    const std::vector<Case> cases = {
        {"a 3-channel image gives null Qt images",
         [] {
             qo::Reference<ilVQMemoryImg> rgb = numbered(5, 3, 3);
             EXPECT_TRUE(TpQt::asQImage(rgb.get()).isNull());
             EXPECT_TRUE(TpQt::asQIcon(rgb.get(), false).isNull());
         }},
        {"a null image gives null Qt images",
         [] {
             EXPECT_TRUE(TpQt::asQImage(nullptr).isNull());
             EXPECT_TRUE(TpQt::asQIcon(nullptr, true).isNull());
             EXPECT_TRUE(TpQt::asQPixmap(qo::Reference<ilVQMemoryImg>()).isNull());
             EXPECT_TRUE(TpQt::asQPixmap(nullptr, qoUI::WindowLayoutItemRep::kNormal).isNull());
         }},
        {"a 4-channel image keeps its size and bytes in format 18",
         [] {
             qo::Reference<ilVQMemoryImg> rgba = numbered(5, 3, 4);
             const QImage image = TpQt::asQImage(rgba.get());
             // Fatal on a wrong size, because the memcmp below reads 60 bytes from the image.
             ASSERT_EQ(image.size(), QSize(5, 3));
             EXPECT_EQ(int(image.format()), 18);
             EXPECT_EQ(int(TpQt::imageFormat()), 18);
             // Rows of 20 bytes without padding let a single memcmp cover the whole picture.
             EXPECT_EQ(image.bytesPerLine(), 5 * 4);
             EXPECT_EQ(std::memcmp(image.constBits(), rgba->getData(), 5 * 3 * 4), 0);
         }},
        {"a memory image's pixmap is upside down against its QImage",
         [] {
             qo::Reference<ilVQMemoryImg> rgba = numbered(5, 3, 4);
             // mirrored(false, true) swaps the rows and leaves the columns: row 0 of the pixmap is
             // row 2 of the image.
             EXPECT_EQ(asRgba(TpQt::asQPixmap(rgba)), TpQt::asQImage(rgba.get()).mirrored(false, true));
         }},
        {"a flipped icon is upside down against an unflipped one",
         [] {
             qo::Reference<ilVQMemoryImg> rgba = numbered(5, 3, 4);
             const QImage plain = asRgba(TpQt::asQIcon(rgba.get(), false).pixmap(QSize(5, 3)));
             const QImage flipped = asRgba(TpQt::asQIcon(rgba.get(), true).pixmap(QSize(5, 3)));
             ASSERT_EQ(plain.size(), QSize(5, 3));
             EXPECT_EQ(flipped, plain.mirrored(false, true));
             // Shows that the rows really differ; with equal rows the mirrored comparison would
             // hold even if the flag did nothing.
             EXPECT_NE(flipped, plain);
         }},
        {"a resource image comes in its bytes, a missing one as a null image",
         [] {
             RecordingResourceManager resources;
             qo::Reference<ilVQMemoryImg> rgba = numbered(5, 3, 4);
             resources.add("icon.png", rgba);
             const QImage loaded = TpQt::loadResourceIcon(qoString::IString(L"icon.png"));
             ASSERT_EQ(loaded.size(), QSize(5, 3));
             EXPECT_EQ(std::memcmp(loaded.constBits(), rgba->getData(), 5 * 3 * 4), 0);
             EXPECT_TRUE(TpQt::loadResourceIcon(qoString::IString(L"missing.png")).isNull());
         }},
        {"text outside ASCII and outside the BMP survives the round trip",
         [] {
             const qoString::IString text(L"Gr\u00fc\u00dfe \u753b \U0001F600!");
             const QString q = TpQt::asQString(text);
             // The literal is split after \x9f because a hex escape takes in all hex digits that
             // follow, and the letter e is one. The last character lies above U+FFFF, so it takes
             // two UTF-16 units in the QString.
             EXPECT_EQ(q, QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe7\x94\xbb \xf0\x9f\x98\x80!"));
             EXPECT_TRUE(TpQt::asIString(q) == text);
         }},
        {"a string without a UTF-8 form gives an empty QString",
         [] {
             // 0xD800 is half of a surrogate pair and has no UTF-8 encoding by itself. The valid
             // letters around it are dropped too: the result is empty, not "ab".
             const wchar_t lone[] = {L'a', wchar_t(0xD800), L'b', 0};
             EXPECT_TRUE(TpQt::asQString(qoString::IString(lone)).isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Counts the scale events each object receives, in the order they arrive.
class ScaleEventLog : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == TpQScaleFactorChangedEvent::type())
            order.push_back(watched->objectName().toStdString());
        // False passes the event on to the widget, so logging does not stop its delivery.
        return false;
    }
    std::vector<std::string> order;
};

TEST(QtBridgeTest, TheScaleEventReachesEveryObjectParentsFirst)
{
    EXPECT_EQ(TpQScaleFactorChangedEvent::type(), TpQScaleFactorChangedEvent::type());
    // Qt keeps the numbers below QEvent::User for its own events.
    EXPECT_GE(int(TpQScaleFactorChangedEvent::type()), int(QEvent::User));
    QWidget root;
    root.setObjectName("root");
    auto* first = new QWidget(&root);
    first->setObjectName("first");
    auto* grandchild = new QWidget(first);
    grandchild->setObjectName("grandchild");
    auto* second = new QWidget(&root);
    second->setObjectName("second");
    ScaleEventLog log;
    for (QWidget* w : {&root, first, grandchild, second})
        w->installEventFilter(&log);

    TpQScaleFactorChangedEvent::postEventTo(&root);
    EXPECT_TRUE(log.order.empty()) << "posted, not sent";
    QCoreApplication::sendPostedEvents();
    // Depth first: grandchild comes before second. Going level by level would give root, first,
    // second, grandchild.
    EXPECT_EQ(log.order, (std::vector<std::string>{"root", "first", "grandchild", "second"}));
}

// Has no Q_OBJECT, so its meta-object still names QDoubleSpinBox, while its C++ type is a
// different one.
class FocusSpinBox : public QDoubleSpinBox
{
};

TEST(QtBridgeTest, TextEditingFollowsTheFocusWidget)
{
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(TpQApplication::isFocusInTextEditing()) << "no focus widget";

    const struct
    {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        bool editing;
    } cases[] = {
        {"line edit", [](QWidget* p) { return new QLineEdit(p); }, true},
        {"floating-point spin box subclass", [](QWidget*) { return new FocusSpinBox(); }, true},
        {"push button", [](QWidget* p) { return new QPushButton(p); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QWidget* field = c.make(&window);
        // The spin box is made without a parent; from here on the window owns the field and
        // deletes it.
        field->setParent(&window);
        field->setFocusPolicy(Qt::StrongFocus);
        window.show();
        // setFocus() makes a field the application's focus widget only in the active window, so
        // showing and activating come first.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        // Without this, the push button's expected false could come from there being no focus at
        // all.
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(TpQApplication::isFocusInTextEditing(), c.editing);
    }
}

TEST(QtBridgeTest, OnlyAnEnabledPopupIsClosed)
{
    QMenu menu;
    menu.addAction("One");
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    menu.popup(QPoint(10, 10));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    TpQApplication::closeActivePopupWidget();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QWidget disabled(nullptr, Qt::Popup);
    disabled.resize(40, 40);
    disabled.show();
    // Disabled only after it is shown; the assertion below confirms that it is still the active
    // popup.
    disabled.setEnabled(false);
    ASSERT_EQ(QApplication::activePopupWidget(), &disabled);
    TpQApplication::closeActivePopupWidget();
    EXPECT_TRUE(disabled.isVisible());
    // The helper left it open, so the test closes it; otherwise the last call would find a popup.
    disabled.close();

    TpQApplication::closeActivePopupWidget(); // none open: nothing to do
}

} // namespace
