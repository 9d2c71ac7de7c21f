/*
 * Loads built-in pictures and the program icon from the Qt resource tree.
 */
#include "shell/ui/Artwork.h"

#include <QFileInfo>
#include <QGuiApplication>

QPixmap artworkPicture(const QString& name, qreal ratio) {
    // A ratio of zero or below means the application's ratio, or 1 when there is no application
    // object.
    if (ratio <= 0)
        ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString path = QStringLiteral(":/artwork/") + name;
    if (ratio > 1) {
        QString large = path;
        large.insert(large.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        QPixmap picture(large);
        if (!picture.isNull()) {
            // Marked as density 2 so it draws at half its pixel size, whatever the ratio above 1
            // is.
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    return QPixmap(path);
}

QIcon programIcon() {
    QIcon icon;
    // Only the sizes present in the resources are added.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/artwork/icons/%1x%1/orvalin.png").arg(size);
        if (QFileInfo::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}
