#pragma once

#include <QString>

#include <string_view>

// Writes the update window's three progress lines (see UpdateTexts::progressBlock) into a
// fixed buffer. The window's handler runs for every 512 bytes received, so the text is put
// together from integers and a table of the 1024 possible fractions of a kilobyte instead of
// running a general number formatter and allocating for every piece.
class ProgressBlockFormatter {
public:
    // The block for one progress report; valid until the next call.
    const QString& format(int received, int fileSize, int speed);

private:
    void add(std::u16string_view text);
    void addNumber(qint64 value);
    void addKilobytes(qint64 bytes);

    char16_t m_buffer[160];
    qsizetype m_length = 0;
    QString m_text;
};
