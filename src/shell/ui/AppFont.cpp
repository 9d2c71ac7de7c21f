#include "shell/ui/AppFont.h"

#include <QApplication>
#include <QFont>

void applyProgramFont(QApplication& app) {
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    app.setFont(font);
}
