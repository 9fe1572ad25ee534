#include "TpMacGLView.h"

#include <dlfcn.h>

#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

TpMacGLView::TpMacGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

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
#if defined(__SANITIZE_ADDRESS__)
    // Mesa unloads its driver at exit while the driver's own blocks are still
    // held by it, which the leak checker then reports from an unknown module.
    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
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
    glOrtho(x, x + width, y, y + height, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
