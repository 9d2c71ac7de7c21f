#pragma once

#include <QString>

#include <string_view>

// Writes the update window's three progress lines (see UpdateTexts::progressBlock) into a
// fixed buffer. The window's handler runs for every 512 bytes received, so the text is put
// together from integers and a table of the 1024 possible fractions of a kilobyte instead of
// running a general number formatter and allocating for every piece.
class ProgressBlockFormatter {
public:
    // Takes the three labels in the interface's language once.
    ProgressBlockFormatter();

    // The block for one progress report; valid until the next call.
    const QString& format(int received, int fileSize, int speed);

private:
    void add(std::u16string_view text);
    void addNumber(qint64 value);
    void addKilobytes(qint64 bytes);

    // A label longer than this is cut, so that a translation can never overflow the buffer:
    // three labels, three numbers of at most 26 characters and the fixed ".0 %\r\n" and
    // line ends.
    static constexpr qsizetype kMaxLabel = 48;

    QString m_progressLabel;
    QString m_sizeLabel;
    QString m_speedLabel;
    char16_t m_buffer[3 * kMaxLabel + 3 * 26 + 16];
    qsizetype m_length = 0;
    QString m_text;
};
