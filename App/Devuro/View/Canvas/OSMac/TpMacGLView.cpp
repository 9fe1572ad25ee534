/*
 * Sets up the OpenGL side of the canvas widget: a default 2.1 compatibility format with shared
 * contexts, and a projection in which one unit is one pixel.
 */
#include "TpMacGLView.h"

#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

TpMacGLView::TpMacGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

// Must run before the QApplication is constructed, since Qt reads the sharing attribute while
// starting up.
void TpMacGLView::setUpSharedContexts()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(0);
    format.setSwapInterval(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void TpMacGLView::deatchGLContext()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->doneCurrent();
}

void TpMacGLView::setGLViewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Using the viewport's own offset keeps window coordinates: with x 10 and width 100, the left
    // edge is 10 and the right 110.
    glOrtho(x, x + width, y, y + height, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
