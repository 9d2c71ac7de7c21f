/*
 * Makes Tahoma usable and sets it as the application's 12-pixel font, with fallback families for
 * the glyphs it lacks.
 */
#include "shell/ui/AppFont.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace {
const QString designFamily = QStringLiteral("Tahoma");
}

bool ensureDesignFont(const QString& fontFolder) {
    if (QFontDatabase::hasFamily(designFamily))
        return true;
    // A missing file fails quietly; only the family check after the loop decides the result.
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QDir(fontFolder).filePath(QLatin1String(file)));
    return QFontDatabase::hasFamily(designFamily);
}

void applyProgramFont(QApplication& app) {
    // Its result is ignored: without Tahoma, text falls through to the next family in the list.
    ensureDesignFont();
    QFont font(designFamily);
    font.setFamilies({designFamily, QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    app.setFont(font);
}
