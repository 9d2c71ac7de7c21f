// Renders one mxbutton, or a sheet of every style and look, to a PNG file.
#include "ButtonSheet.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Printed after any error message and on --help; the first form renders one button, the second the
// full gallery.
const char kUsage[] =
    "usage: mxbutton-render --width W --height H [--look normal|hot|down] [--focus]\n"
    "                       [--active] [--default] [Name=Value ...] --out FILE.png\n"
    "       mxbutton-render --gallery FILE.png\n"
    "       mxbutton-render --help\n";

// Writes the optional message and the usage text to stderr and returns 2, the exit status for
// command-line errors, as opposed to 1 for a failed file write.
int usage(const QString& message) {
    QTextStream err(stderr);
    if (!message.isEmpty())
        err << "mxbutton-render: " << message << "\n";
    err << kUsage;
    return 2;
}

// --help anywhere answers before a window system is looked for.
bool helpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Help is answered before QApplication is built, so it works even where no display or platform
    // plugin is available.
    if (helpAsked(argc, argv)) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    // With neither a platform chosen nor an X display set, the offscreen platform lets rendering
    // run headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    int width = 0, height = 0;
    RenderLook look;
    QString out, gallery;
    QStringList assignments;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Consumes the following argument by advancing i; when none is left it returns an empty
        // string, so a trailing --width becomes 0 and is rejected below.
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--width")) {
            width = next().toInt();
        } else if (a == QLatin1String("--height")) {
            height = next().toInt();
        } else if (a == QLatin1String("--look")) {
            // Lower-cased, so HOT and Hot are accepted too.
            const QString v = next().toLower();
            if (v == QLatin1String("normal"))
                look.state = mx::ButtonState::Normal;
            else if (v == QLatin1String("hot"))
                look.state = mx::ButtonState::Hot;
            else if (v == QLatin1String("down"))
                look.state = mx::ButtonState::Down;
            else
                return usage(QStringLiteral("unknown look \"%1\"").arg(v));
        } else if (a == QLatin1String("--focus")) {
            look.focus = true;
        } else if (a == QLatin1String("--active")) {
            look.active = true;
        } else if (a == QLatin1String("--default")) {
            look.isDefault = true;
        } else if (a == QLatin1String("--out")) {
            out = next();
        } else if (a == QLatin1String("--gallery")) {
            gallery = next();
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else if (a.contains(QLatin1Char('='))) {
            assignments << a;
        } else {
            return usage(QStringLiteral("unexpected argument \"%1\"").arg(a));
        }
    }

    // A gallery request wins: width, height, look and assignments are ignored.
    if (!gallery.isEmpty()) {
        if (!renderGallery().save(gallery, "PNG")) {
            QTextStream(stderr) << "mxbutton-render: cannot write " << gallery << "\n";
            return 1;
        }
        return 0;
    }
    if (width <= 0 || height <= 0 || out.isEmpty())
        return usage(QStringLiteral("--width, --height and --out are required"));
    QString error;
    const QImage image = renderButton(width, height, assignments, look, &error);
    // A failed property write exits with status 2 and prints renderButton's error above the usage
    // text.
    if (image.isNull())
        return usage(error);
    if (!image.save(out, "PNG")) {
        QTextStream(stderr) << "mxbutton-render: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
