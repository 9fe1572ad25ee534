#pragma once

#include <memory>

#include <QCursor>

#include "qoUICocoaToolkitImpl.h"
#include "qoUIToolkitCursorImpl.h"

class QWidget;

namespace qoUI {

class Cursor;

// The system cursor of a toolkit cursor's kind (0 to 5), or null.
std::unique_ptr<QCursor> mapCursorKind(const Cursor* cursor);

// The Qt back end's cursor implementation, owned by its toolkit cursor: a
// system shape, a resource image or the cursor's own image.  Qt cursors
// belong to widgets, so setting one sets it on the pane view being served.
class CocoaCursor : public ToolkitCursorImpl, public CocoaToolkitImpl
{
public:
    explicit CocoaCursor(Cursor& cursor);
    ~CocoaCursor() override;

    // Also fills in the toolkit cursor's size, in points, while it is unknown.
    bool loadImpl() override;
    // On the current pane view; nothing without one.
    void setImpl() override;
    // The current pane view goes back to its default cursor.
    void popImpl() override;
    // The QCursor, or null before a load that made one.
    void* getNSObject() const override { return m_qcursor.get(); }

    // The pane view whose events are being served, which cursors are set on;
    // the pane view sets it.
    static void setCurrentView(QWidget* view);
    static QWidget* currentView();

private:
    Cursor& m_cursor;
    std::unique_ptr<QCursor> m_qcursor;
};

} // namespace qoUI
