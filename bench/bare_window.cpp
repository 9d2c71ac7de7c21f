// The yardstick for start-up and memory: a bare Qt Widgets window with a title and nothing
// else, started the same way the program is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare-qt-window"));
    window.resize(312, 96);
    window.show();
    return app.exec();
}
