#pragma once

#include <QOpenGLWidget>

// The base of every canvas-like view: an OpenGL widget that shares its
// context's textures with the others (the program sets the default surface
// format and context sharing before the Qt application exists; see
// setUpSharedContexts).  Main thread only.
class TpMacGLView : public QOpenGLWidget
{
public:
    explicit TpMacGLView(QWidget* parent = nullptr);

    // Compatibility profile 2.1 without depth, swap interval 0, and shared
    // contexts; called before the QApplication is made.
    static void setUpSharedContexts();

    void attachGLContext() { makeCurrent(); }
    static void deatchGLContext();
    // The viewport and an orthographic projection over it, y up; the
    // model-view matrix reset.
    static void setGLViewport(int x, int y, int width, int height);
};
