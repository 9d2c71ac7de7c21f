#include "update/ProgressBlockFormatter.h"

#include <QCoreApplication>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// received / fileSize × 100 rounded to the nearest whole number, halves to even, as the window
// has always worked it out in floating point. Integers give the same result away from exact
// halves up to 100 %; at a half and beyond 100 % (a server sending more than it announced) the
// floating-point rounding decides, so the text never changes.
qint64 roundedPercent(qint64 received, qint64 fileSize) {
    if (received <= fileSize) {
        const qint64 scaled = received * 100;
        const qint64 twiceRest = 2 * (scaled % fileSize);
        if (twiceRest != fileSize)
            return scaled / fileSize + (twiceRest > fileSize ? 1 : 0);
    }
    return qint64(std::nearbyint(double(received) / double(fileSize) * 100.0));
}

// The decimals of n / 1024 for n = 0..1023 (".5", ".9765625", none for 0): ten decimals at
// most, all exact, so the whole kilobytes and these give the shortest decimal form.
const std::vector<std::u16string>& kilobyteFractions() {
    static const std::vector<std::u16string> table = [] {
        std::vector<std::u16string> fractions(1024);
        for (qint64 rest = 1; rest < 1024; ++rest) {
            qint64 digits = rest * 9765625; // rest / 1024 with ten decimals
            int count = 10;
            while (digits % 10 == 0) {
                digits /= 10;
                --count;
            }
            std::u16string text(size_t(count) + 1, u'.');
            for (int i = count; i >= 1; --i, digits /= 10)
                text[size_t(i)] = char16_t(u'0' + digits % 10);
            fractions[size_t(rest)] = std::move(text);
        }
        return fractions;
    }();
    return table;
}

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

} // namespace

ProgressBlockFormatter::ProgressBlockFormatter()
    : m_progressLabel(QCoreApplication::translate("UpdateTexts", "下载进度： ").left(kMaxLabel)),
      m_sizeLabel(QCoreApplication::translate("UpdateTexts", "下载大小： ").left(kMaxLabel)),
      m_speedLabel(QCoreApplication::translate("UpdateTexts", "下载速度： ").left(kMaxLabel)) {}

const QString& ProgressBlockFormatter::format(int received, int fileSize, int speed) {
    if (speed == 0)
        speed = 10;
    m_length = 0;
    add(view(m_progressLabel));
    addNumber(fileSize > 0 ? roundedPercent(received, fileSize) : 0);
    add(u".0 %\r\n");
    add(view(m_sizeLabel));
    addKilobytes(received);
    add(u"\r\n");
    add(view(m_speedLabel));
    addKilobytes(speed);
    m_text.setUnicode(reinterpret_cast<const QChar*>(m_buffer), m_length);
    return m_text;
}

void ProgressBlockFormatter::add(std::u16string_view text) {
    std::copy(text.begin(), text.end(), m_buffer + m_length);
    m_length += qsizetype(text.size());
}

void ProgressBlockFormatter::addNumber(qint64 value) {
    char16_t digits[24];
    size_t first = std::size(digits);
    const bool negative = value < 0;
    quint64 rest = negative ? 0 - quint64(value) : quint64(value);
    do {
        digits[--first] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        digits[--first] = u'-';
    add({digits + first, std::size(digits) - size_t(first)});
}

void ProgressBlockFormatter::addKilobytes(qint64 bytes) {
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    const std::u16string& fraction = kilobyteFractions()[size_t(rest < 0 ? 0 : rest)];
    int wholeDigits = 1;
    for (qint64 left = whole < 0 ? -whole : whole; left >= 10; left /= 10)
        ++wholeDigits;
    const int fractionDigits = fraction.empty() ? 0 : int(fraction.size()) - 1;
    // More than 15 significant digits, or a negative count: the general formatter rounds.
    if (bytes < 0 || wholeDigits + fractionDigits > 15) {
        const QString text = QString::number(double(bytes) / 1024.0, 'g', 15);
        add(view(text));
        return;
    }
    addNumber(whole);
    add(fraction);
}
