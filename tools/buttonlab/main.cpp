// buttonlab: try the styled button by hand.
//   buttonlab                   shows the lab window
//   buttonlab --grab FILE.png   renders it to a picture and exits
#include "ButtonLab.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ButtonLab lab;
    lab.show();
    const QStringList args = app.arguments();
    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    if (grab > 0 && grab + 1 < args.size()) {
        QTimer::singleShot(0, [&] {
            lab.grab().save(args[grab + 1]);
            app.quit();
        });
    }
    return app.exec();
}
