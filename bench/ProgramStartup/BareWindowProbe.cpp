// The reference of the start-up benchmark: a bare Qt application with a shown
// main window, which says on the probe's pipe when its loop first turns and
// then quits.
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    const char* fd = std::getenv("IKZ_TEST_READY_FD");
    QTimer::singleShot(0, [fd] {
        if (fd)
            (void)!write(std::atoi(fd), "ready\n", 6);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
