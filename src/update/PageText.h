#pragma once

#include <QByteArray>
#include <QString>

// Decodes a fetched web page by the character set it declares in a meta tag ("charset=gbk",
// "charset=UTF-8"). A page that declares none, or one this program cannot decode, is read as
// UTF-8 when it is valid UTF-8 and as GBK otherwise.
QString decodePage(const QByteArray& body);

// The character set a page declares in its head, lower-cased; empty when it declares none.
QByteArray declaredCharset(const QByteArray& body);
