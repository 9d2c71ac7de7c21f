// The yardstick for start-up and memory: a bare Qt Widgets window with a title and nothing
// else, started the same way the program is.
//   bare-qt-window [TITLE]      (default title: bare-qt-window)
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QStringLiteral("bare-qt-window"));
    window.resize(312, 96);
    window.show();
    return app.exec();
}
