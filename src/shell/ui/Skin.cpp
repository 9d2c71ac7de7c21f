#include "shell/ui/Skin.h"

#include "platform/AppDir.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

namespace {

constexpr qint64 maxSkinBytes = 1024 * 1024;

QString resolveUrls(const QString& sheet, const QDir& base) {
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*["']?([^"')]+)["']?\s*\))"));
    QString out;
    qsizetype last = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const auto match = it.next();
        out += sheet.mid(last, match.capturedStart() - last);
        QString target = match.captured(1).trimmed();
        if (!target.startsWith(u':') && QFileInfo(target).isRelative())
            target = base.absoluteFilePath(target);
        out += QStringLiteral("url(\"%1\")").arg(target);
        last = match.capturedEnd();
    }
    out += sheet.mid(last);
    return out;
}

} // namespace

bool Skin::looksWellFormed(const QString& sheet) {
    int braces = 0;
    int parens = 0;
    QChar quote;
    bool inComment = false;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet.at(i);
        const QChar next = i + 1 < sheet.size() ? sheet.at(i + 1) : QChar();
        if (inComment) {
            if (c == u'*' && next == u'/') {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'/' && next == u'*') {
            inComment = true;
            ++i;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++braces;
        } else if (c == u'}') {
            if (--braces < 0)
                return false;
        } else if (c == u'(') {
            ++parens;
        } else if (c == u')') {
            if (--parens < 0)
                return false;
        }
    }
    return braces == 0 && parens == 0 && quote.isNull() && !inComment;
}

bool Skin::load(const QString& path) {
    m_sheet.clear();
    const platform::FileBytes read = platform::readRegularFile(path, maxSkinBytes);
    if (!read.ok)
        return false;
    const QString sheet = QString::fromUtf8(read.bytes);
    if (sheet.trimmed().isEmpty() || sheet.contains(QChar::ReplacementCharacter) ||
        !looksWellFormed(sheet))
        return false;
    m_sheet = resolveUrls(sheet, QFileInfo(path).absoluteDir());
    return true;
}

bool Skin::apply(QWidget* window) const {
    if (!window || m_sheet.isEmpty())
        return false;
    window->setStyleSheet(m_sheet);
    return true;
}

SkinLabel::SkinLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Texts come from files and servers (the status line, version numbers): whatever looks
    // like markup in them is shown as it is.
    setTextFormat(Qt::PlainText);
}

bool loadMainSkin(Skin& skin, QWidget* window) {
    return skin.load(platform::appPath(QStringLiteral("\\Main.skn"))) && skin.apply(window);
}
