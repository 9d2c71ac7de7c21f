// Draws the program's pictures from code, so every build produces the same files:
//   <out>/imgs/    pictures that live in the application folder (banners, status pictures)
//   <out>/design/  pictures built into the windows (large buttons, menu items, status strip),
//                  each also as NAME@2x.png at twice the size for screens of twice the density
//   <out>/icons/   the program's icon in the usual sizes of an icon theme (<N>x<N>/orvalin.png)
#include "Drawings.h"
#include "GifWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

namespace {

const int appIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool saveImage(const QImage& image, const QString& path) {
    if (path.endsWith(QStringLiteral(".gif")))
        return writeGif(image, path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool jpeg = path.endsWith(QStringLiteral(".jpg"));
    if (!image.save(&file, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1))
        return false;
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: orvalin-artwork OUTPUT_DIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out + QStringLiteral("/imgs"));
    QDir().mkpath(out + QStringLiteral("/design"));

    const struct {
        const char* path;
        QImage (*draw)();
    } pictures[] = {
        {"imgs/ad.gif", drawAdBanner},
        {"imgs/love.gif", drawLoveBanner},
        {"imgs/state_safe.jpg", drawStateSafe},
        {"imgs/state_danger.jpg", drawStateDanger},
        {"design/button_protect.png", drawButtonProtect},
        {"design/button_keywords.png", drawButtonKeywords},
        {"design/button_update.png", drawButtonUpdate},
        {"design/menu_notice.png", drawMenuNotice},
        {"design/menu_update.png", drawMenuUpdate},
        {"design/menu_complaint.png", drawMenuComplaint},
        {"design/menu_password.png", drawMenuPassword},
        {"design/menu_repair.png", drawMenuRepair},
        {"design/status_strip.png", drawStatusStrip},
        {"design/notification.png", drawNotification},
        {"design/about.png", drawAbout},
    };
    int failures = 0;
    for (const auto& picture : pictures) {
        const QString path = out + QLatin1Char('/') + QLatin1String(picture.path);
        setDrawingScale(1);
        if (!saveImage(picture.draw(), path)) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            ++failures;
        }
        if (!path.contains(QStringLiteral("/design/")))
            continue;
        setDrawingScale(2);
        QString large = path;
        large.insert(large.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (!saveImage(picture.draw(), large)) {
            QTextStream(stderr) << "cannot write " << large << "\n";
            ++failures;
        }
    }
    setDrawingScale(1);
    for (const int size : appIconSizes) {
        const QString folder = out + QStringLiteral("/icons/%1x%1").arg(size);
        QDir().mkpath(folder);
        if (!saveImage(drawAppIcon(size), folder + QStringLiteral("/orvalin.png"))) {
            QTextStream(stderr) << "cannot write the " << size << " pixel icon\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
