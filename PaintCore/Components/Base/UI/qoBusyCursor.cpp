#include "qoBusyCursor.h"

#include <QGuiApplication>

#include "qoMacResourceManager.h"

qoBusyCursor::qoBusyCursor()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Another installed manager (a test's) has no cursors to give.
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    const std::unique_ptr<QCursor> cursor =
        resources ? resources->loadCursor(QStringLiteral("waitCursor.png"), 7, 7) : nullptr;
    // Without the picture the platform's wait cursor stands in, so that every
    // push has its pop.
    QGuiApplication::setOverrideCursor(cursor ? *cursor : QCursor(Qt::WaitCursor));
    m_pushed = true;
}

qoBusyCursor::~qoBusyCursor()
{
    if (m_pushed)
        QGuiApplication::restoreOverrideCursor();
}
