/*
 * Builds the About box's widgets and runs them as a modal Qt dialog. The constructor lays out
 * empty widgets; doModal stores the borrowed controller, has setup copy its texts and consent into
 * them, then blocks in exec. The OK button, Escape and the close box all go through onOk to the
 * controller, whose exitModal calls done on this dialog and so ends exec. A change of the check
 * box goes to the controller by itself, apart from closing.
 */
#include "TpCocoaAboutBoxDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "TpMacAboutBoxController.h"
#include "TpModalResult.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QLabel* plainLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Without this QLabel guesses the format, and a product name with markup-like characters could
    // be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TpCocoaAboutBoxDialog::TpCocoaAboutBoxDialog()
    : m_banner(plainLabel("m_banner", this)), m_productId(plainLabel("m_productId", this)),
      m_detailVersion(plainLabel("m_detailVersion", this)), m_buildId(plainLabel("m_buildId", this)),
      m_copyright(new QPlainTextEdit(this)), m_analyticsApprove(new QCheckBox(this))
{
    setObjectName("m_window");
    setModal(true);
    m_copyright->setObjectName("m_copyright");
    m_copyright->setReadOnly(true);
    m_copyright->setMinimumSize(360, 100);
    m_analyticsApprove->setObjectName("m_analyticsApprove");
    auto* ok = new QPushButton(
        TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(L"OK"))), this);
    ok->setObjectName("m_ok");
    ok->setDefault(true);

    auto* version = new QHBoxLayout;
    version->addWidget(m_detailVersion);
    version->addWidget(m_buildId);
    version->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_analyticsApprove);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_banner, 0, Qt::AlignHCenter);
    layout->addWidget(m_productId);
    layout->addLayout(version);
    layout->addWidget(m_copyright);
    layout->addLayout(buttons);

    // A click does not end the dialog directly: the controller decides, and its exitModal comes
    // back here as done(1).
    connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(m_analyticsApprove, &QCheckBox::toggled, this, [this](bool on) { onAnalyticsApprove(on); });
}

TpCocoaAboutBoxDialog::~TpCocoaAboutBoxDialog() = default;

bool TpCocoaAboutBoxDialog::doModal(TpMacAboutBoxController* controller)
{
    // Has to come before setup, which reads every text through m_controller without a null check.
    m_controller = controller;
    setup();
    return TpModalResult::formA(exec());
}

void TpCocoaAboutBoxDialog::setup()
{
    setWindowTitle(TpQt::asQString(m_controller->title()));
    const QIcon icon = QApplication::windowIcon();
    // With no application icon the banner label stays empty.
    if (!icon.isNull())
        m_banner->setPixmap(icon.pixmap(64, 64));
    m_copyright->setPlainText(TpQt::asQString(m_controller->copyright()));
    m_productId->setText(TpQt::asQString(m_controller->productId()));
    m_detailVersion->setText(TpQt::asQString(m_controller->detailedVersion()));
    m_buildId->setText(TpQt::asQString(m_controller->buildId()));
    m_analyticsApprove->setText(TpQt::asQString(m_controller->analyticsNotification()));
    // Blocks toggled until setup returns. With consent stored as true and the box still unchecked,
    // setChecked(true) would otherwise reach setAnalyticsApprove as if the user had chosen it.
    const QSignalBlocker quiet(m_analyticsApprove);
    m_analyticsApprove->setChecked(m_controller->analyticsApprove());
}

void TpCocoaAboutBoxDialog::onOk()
{
    if (m_controller)
        m_controller->onOk();
}

void TpCocoaAboutBoxDialog::onAnalyticsApprove(bool approve)
{
    if (m_controller)
        m_controller->setAnalyticsApprove(approve);
}

void TpCocoaAboutBoxDialog::enableWindow(bool enable)
{
    if (!enable) {
        hide();
        return;
    }
    // Showing a window that is already visible does not bring it forward, hence raise and
    // activateWindow.
    show();
    raise();
    activateWindow();
}

// QDialog calls this for Escape; the override replaces the usual result of 0 with the path of OK.
void TpCocoaAboutBoxDialog::reject()
{
    onOk();
}

void TpCocoaAboutBoxDialog::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window itself; done, called through onOk, hides it and sets the
    // result.
    event->ignore();
    onOk();
}
