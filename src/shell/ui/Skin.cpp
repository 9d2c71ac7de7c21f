#include "shell/ui/Skin.h"

#include "platform/AppDir.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

constexpr qint64 maxSkinBytes = 1024 * 1024;

bool isBlank(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

struct UrlReference {
    qsizetype end = -1; // just after the closing parenthesis; -1: not a reference
    QString target;
};

// Reads the rest of a url() reference from `from`, just after "url(": blanks, an optional
// quote, the target (up to a quote or a parenthesis), an optional quote, blanks and the
// closing parenthesis.
UrlReference readUrl(const QString& sheet, qsizetype from) {
    qsizetype i = from;
    const qsizetype n = sheet.size();
    while (i < n && isBlank(sheet[i]))
        ++i;
    if (i < n && isQuote(sheet[i]))
        ++i;
    const qsizetype start = i;
    while (i < n && !isQuote(sheet[i]) && sheet[i] != u')')
        ++i;
    const qsizetype length = i - start;
    if (i < n && isQuote(sheet[i]))
        ++i;
    while (i < n && isBlank(sheet[i]))
        ++i;
    if (length == 0 || i >= n || sheet[i] != u')')
        return {};
    return {i + 1, sheet.mid(start, length).trimmed()};
}

// Qt resolves a relative url() against the working directory; the skin's pictures lie beside
// the skin, so every relative target is made absolute against the skin's folder.
QString resolveUrls(const QString& sheet, const QDir& base) {
    const QString opening = QStringLiteral("url(");
    QString out;
    qsizetype last = 0;
    qsizetype at = sheet.indexOf(opening);
    while (at >= 0) {
        const UrlReference url = readUrl(sheet, at + opening.size());
        if (url.end < 0) {
            at = sheet.indexOf(opening, at + 1);
            continue;
        }
        QString target = url.target;
        if (!target.startsWith(u':') && QFileInfo(target).isRelative())
            target = base.absoluteFilePath(target);
        out += sheet.mid(last, at - last);
        out += QStringLiteral("url(\"%1\")").arg(target);
        last = url.end;
        at = sheet.indexOf(opening, last);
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
    const platform::Result<platform::FileBytes> read =
        platform::readRegularFile(path, maxSkinBytes);
    if (!read)
        return false;
    const QString sheet = QString::fromUtf8(read->bytes);
    if (sheet.trimmed().isEmpty() || sheet.contains(QChar::ReplacementCharacter) ||
        !looksWellFormed(sheet))
        return false;
    m_sheet = resolveUrls(sheet, QFileInfo(path).absoluteDir());
    return true;
}

bool Skin::apply(QWidget* window) const {
    if (!window || m_sheet.isEmpty())
        return false;
    // A style sheet takes the application's palette for whatever it leaves unstyled, which
    // under a dark desktop theme means dark fields and dark or light texts on the skin's light
    // surfaces; the skin's own palette fills those in first, and the skin's rules win over it.
    const QPalette palette = skinPalette();
    const QString base =
        QStringLiteral("QWidget { color: %1; }\n"
                       "QAbstractScrollArea, QAbstractItemView, QLineEdit, QTextEdit {"
                       " background: %2; color: %3; }\n")
            .arg(palette.color(QPalette::WindowText).name(), palette.color(QPalette::Base).name(),
                 palette.color(QPalette::Text).name());
    window->setStyleSheet(base + m_sheet);
    return true;
}

QPalette skinPalette() {
    const QColor ink(0x1f, 0x35, 0x50);
    const QColor face(0xee, 0xf4, 0xfb);
    QPalette palette(ink, face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf7, 0xfc));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, QColor(0xe3, 0xee, 0xfa));
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x1f, 0x66, 0xb3));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0x5a, 0x6b, 0x7d));
    palette.setColor(QPalette::Link, QColor(0x1a, 0x5f, 0xa8));
    palette.setColor(QPalette::LinkVisited, QColor(0x5b, 0x3f, 0x9e));
    // Greyed texts stay legible on the light surfaces (4.5:1 on white).
    const QColor greyed(0x5f, 0x6b, 0x78);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyed);
    return palette;
}

SkinLabel::SkinLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Texts come from files and servers (the status line, version numbers): whatever looks
    // like markup in them is shown as it is.
    setTextFormat(Qt::PlainText);
}

bool loadMainSkin(Skin& skin, QWidget* window) {
    return skin.load(platform::appPath(QStringLiteral("\\Main.skn"))) && skin.apply(window);
}
