/*
 * Prepares and draws button captions. An ampersand marks the next character for underlining, and a
 * doubled one stands for a literal ampersand. Text is split at CR, LF and CRLF, then wrapped
 * greedily at spaces, with every width measured at the surface's fixed 96 dpi rather than the
 * screen's. measureCaption and drawCaption both wrap the same way through wrapCaption, so the
 * measured size matches the drawn lines.
 */
#include "button/ButtonText.h"

#include "button/ButtonDraw.h"

#include <QFontMetrics>
#include <QPainter>

namespace mx {

namespace {

// Metrics at the surface's resolution (96 dots per inch), whatever the screen says.
QFontMetrics metricsFor(const QFont& font) {
    // Built once on first call. Because metrics are taken against this image, text width does not
    // depend on the screen's resolution.
    static const QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(kSurfaceDotsPerMeter);
        image.setDotsPerMeterY(kSurfaceDotsPerMeter);
        return image;
    }();
    return QFontMetrics(font, &reference);
}

// Keeps only the underline marks inside [from, to), shifted to the slice; a mark at 7 in a slice
// from 5 becomes 2. Marks that fall on skipped spaces are lost.
CaptionLine slice(const CaptionLine& all, qsizetype from, qsizetype to) {
    CaptionLine line;
    line.text = all.text.mid(from, to - from);
    for (int u : all.underlined)
        if (u >= from && u < to)
            line.underlined << int(u - from);
    return line;
}

} // namespace

// "&File" gives "File" with mark 0, and "A&&&B" gives "A&B" with mark 2. The index recorded is the
// position in the output text.
CaptionLine resolvePrefixes(const QString& caption) {
    CaptionLine out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            out.text += caption[i];
            continue;
        }
        // A lone ampersand at the very end is dropped.
        if (i + 1 >= caption.size())
            break;
        if (caption[i + 1] != QLatin1Char('&'))
            out.underlined << int(out.text.size());
        out.text += caption[++i];
    }
    return out;
}

QFont captionFont(const QFont& font) {
    QFont f = font;
    QStringList families{font.family()};
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    // Adds the fallback family after the font's own, unless it is already the first family.
    if (families.first() != cjk)
        families << cjk;
    f.setFamilies(families);
    return f;
}

QList<CaptionLine> wrapCaption(const QString& caption, const QFont& font, int maxWidth) {
    const QFontMetrics fm = metricsFor(font);
    const CaptionLine all = resolvePrefixes(caption);
    const QString& t = all.text;
    QList<CaptionLine> lines;
    auto addLine = [&](qsizetype from, qsizetype to) {
        CaptionLine line = slice(all, from, to);
        line.width = fm.horizontalAdvance(line.text);
        lines << line;
    };
    qsizetype start = 0;
    // The <= lets empty text yield one empty line, and a trailing line break yields a final empty
    // line.
    while (start <= t.size()) {
        qsizetype hardEnd = start;
        while (hardEnd < t.size() && t[hardEnd] != QLatin1Char('\r') &&
               t[hardEnd] != QLatin1Char('\n'))
            ++hardEnd;
        // Fill lines from [start, hardEnd) greedily, breaking after blanks.
        qsizetype lineStart = start;
        while (true) {
            qsizetype fit = lineStart; // end of the last word that fits
            qsizetype pos = lineStart;
            bool overflow = false;
            while (pos < hardEnd) {
                qsizetype wordEnd = pos;
                while (wordEnd < hardEnd && t[wordEnd] != QLatin1Char(' '))
                    ++wordEnd;
                // Measured from the line start, so the spaces between earlier words count toward
                // the width.
                const int w = fm.horizontalAdvance(t.mid(lineStart, wordEnd - lineStart));
                // Breaks before the word that overflows, but only once at least one word is on the
                // line.
                if (w > maxWidth && fit > lineStart) {
                    overflow = true;
                    break;
                }
                fit = wordEnd;
                pos = wordEnd;
                while (pos < hardEnd && t[pos] == QLatin1Char(' '))
                    ++pos;
                // A word wider than maxWidth is put on its own line, and the wrap continues only
                // if text follows it.
                if (w > maxWidth) { // a single word wider than the line stays whole
                    overflow = pos < hardEnd;
                    break;
                }
            }
            // fit ends at the last word, so trailing spaces are not part of the line or its width.
            addLine(lineStart, fit);
            if (!overflow)
                break;
            lineStart = fit;
            // Leading spaces of the following line are skipped; if only spaces remain, no further
            // line is added.
            while (lineStart < hardEnd && t[lineStart] == QLatin1Char(' '))
                ++lineStart;
            if (lineStart >= hardEnd)
                break;
        }
        if (hardEnd >= t.size())
            break;
        start = hardEnd + 1;
        // A CR followed by LF counts as one break.
        if (t[hardEnd] == QLatin1Char('\r') && start < t.size() && t[start] == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

QSize measureCaption(const QString& caption, const QFont& font, int maxWidth) {
    // Without this check, empty text would measure as one line's height.
    if (caption.isEmpty())
        return {0, 0};
    const QList<CaptionLine> lines = wrapCaption(caption, font, maxWidth);
    int widest = 0;
    for (const CaptionLine& line : lines)
        widest = std::max(widest, line.width);
    // The height is the line count times the font height, with no extra leading, matching the
    // drawing step below.
    return {widest, int(lines.size()) * metricsFor(font).height()};
}

void drawCaption(QImage& surface, const QString& caption, const QFont& font, const Rect& box,
                 Color color, bool rightToLeft) {
    // An empty caption or a box with no area draws nothing.
    if (caption.isEmpty() || box.right <= box.left || box.bottom <= box.top)
        return;
    const QFontMetrics fm = metricsFor(font);
    const QList<CaptionLine> lines = wrapCaption(caption, font, box.width());
    QPainter p(&surface);
    p.setClipRect(QRect(box.left, box.top, box.width(), box.height()));
    p.setFont(font);
    p.setPen(QColor(toRgb(color)));
    p.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const int underlineHeight = std::max(1, fm.lineWidth());
    int y = box.top;
    for (const CaptionLine& line : lines) {
        // Lines stop once their top reaches the box bottom; a line that starts inside the box but
        // runs past it is clipped.
        if (y >= box.bottom)
            break;
        // Each line is centred; a line wider than the box gets a negative offset and is clipped on
        // both sides.
        const int x = box.left + (box.width() - line.width) / 2;
        const int baseline = y + fm.ascent();
        p.drawText(QPoint(x, baseline), line.text);
        for (int u : line.underlined) {
            // The underline spans the advance of the marked character, starting after the advance
            // of the text before it, measured from the line's left edge.
            const int from = x + fm.horizontalAdvance(line.text.left(u));
            const int to = from + fm.horizontalAdvance(line.text.at(u));
            // Placed at least one pixel below the baseline and at least one pixel thick.
            p.fillRect(
                QRect(from, baseline + std::max(1, fm.underlinePos()), to - from, underlineHeight),
                QColor(toRgb(color)));
        }
        y += fm.height();
    }
}

} // namespace mx
