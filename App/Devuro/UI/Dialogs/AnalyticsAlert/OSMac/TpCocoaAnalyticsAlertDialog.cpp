/*
 * Builds the opt-in alert and turns its buttons into calls on the controller. The controller is
 * borrowed for one modal run: doModal stores it, fills in the texts and blocks in exec until the
 * controller's exitModal calls done on this dialog. OK and No Thanks set the consent and then
 * report the click, Learn More only reports, and Escape and the close box go straight to
 * exitModal.
 */
#include "TpCocoaAnalyticsAlertDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpMacAnalyticsAlertController.h"
#include "TpQt.h"

namespace {

// Makes a button without a label, since setup fills in the localized texts. The object name is
// what findChild looks it up by.
QPushButton* button(const char* name, QWidget* parent)
{
    auto* pushButton = new QPushButton(parent);
    pushButton->setObjectName(name);
    return pushButton;
}

} // namespace

TpCocoaAnalyticsAlertDialog::TpCocoaAnalyticsAlertDialog()
    : m_analyticsCaption(new QLabel(this)), m_analyticsAlert(new QLabel(this)), m_ok(button("m_ok", this)),
      m_noThanks(button("m_noThanks", this)), m_learnMore(button("m_learnMore", this))
{
    setObjectName("m_window");
    setModal(true);
    m_analyticsCaption->setObjectName("m_analyticsCaption");
    m_analyticsAlert->setObjectName("m_analyticsAlert");
    // Plain text keeps Qt from reading a translation that contains angle brackets as markup.
    for (QLabel* label : {m_analyticsCaption, m_analyticsAlert})
        label->setTextFormat(Qt::PlainText);
    QFont caption = m_analyticsCaption->font();
    caption.setBold(true);
    m_analyticsCaption->setFont(caption);
    // The message is a whole paragraph: without wrapping it would be one very long line, and the
    // minimum width keeps the wrapped text from becoming a narrow column.
    m_analyticsAlert->setWordWrap(true);
    m_analyticsAlert->setMinimumWidth(420);
    QFont message = m_analyticsAlert->font();
    message.setPixelSize(15);
    m_analyticsAlert->setFont(message);
    // A link: flat, blue and underlined.
    m_learnMore->setFlat(true);
    m_learnMore->setCursor(Qt::PointingHandCursor);
    m_learnMore->setStyleSheet("QPushButton { color: #0000ff; text-decoration: underline; border: none; }");
    // Return answers OK, and setup also gives this button the focus.
    m_ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_learnMore);
    buttons->addStretch();
    buttons->addWidget(m_noThanks);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_analyticsCaption);
    layout->addWidget(m_analyticsAlert);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(m_noThanks, &QPushButton::clicked, this, [this] { onNoThanks(); });
    connect(m_learnMore, &QPushButton::clicked, this, [this] { onLearnMore(); });
}

TpCocoaAnalyticsAlertDialog::~TpCocoaAnalyticsAlertDialog() = default;

// The controller is set before exec, because every handler does nothing without one, and cleared
// afterwards so that a late signal reaches nobody.
void TpCocoaAnalyticsAlertDialog::doModal(TpMacAnalyticsAlertController* controller)
{
    m_controller = controller;
    setup();
    exec();
    m_controller = nullptr;
}

void TpCocoaAnalyticsAlertDialog::setup()
{
    setWindowTitle(TpQt::asQString(TpAnalyticsAlertController::analyticsCaption()));
    m_analyticsCaption->setText(TpQt::asQString(TpAnalyticsAlertController::analyticsCaption()));
    m_analyticsAlert->setText(TpQt::asQString(TpAnalyticsAlertController::analyticsAlert()));
    m_ok->setText(TpQt::asQString(TpAnalyticsAlertController::ok()));
    m_noThanks->setText(TpQt::asQString(TpAnalyticsAlertController::noThanks()));
    m_learnMore->setText(TpQt::asQString(TpAnalyticsAlertController::learnMore()));
    m_ok->setFocus();
}

void TpCocoaAnalyticsAlertDialog::onOk()
{
    if (!m_controller)
        return;
    // The consent comes first, since the click is sent only with the user's consent: reported
    // earlier, this very OK would be held back.
    m_controller->setAnalyticsApprove(true);
    m_controller->onOk();
}

void TpCocoaAnalyticsAlertDialog::onNoThanks()
{
    if (!m_controller)
        return;
    // The consent is withdrawn before the click is reported, so the report already runs with
    // analytics off.
    m_controller->setAnalyticsApprove(false);
    m_controller->onNoThanks();
}

void TpCocoaAnalyticsAlertDialog::onLearnMore()
{
    if (!m_controller)
        return;
    m_controller->onLearnMore();
}

// No answer: the consent stays as it was and nothing is reported.
void TpCocoaAnalyticsAlertDialog::reject()
{
    // The base class's reject is not called. exitModal ends the loop with the same code as an
    // answer, which does no harm because doModal ignores what exec returns.
    if (m_controller)
        m_controller->exitModal();
}

void TpCocoaAnalyticsAlertDialog::closeEvent(QCloseEvent* event)
{
    // The event is refused so that the close box takes the same path as Escape, through the
    // controller.
    event->ignore();
    reject();
}
