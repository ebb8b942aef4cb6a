#pragma once
// Decoding of web pages for display. The program's own pages are in GB2312 (code page
// 936) or UTF-8; the charset comes from the HTTP header or the page's meta tag.

#include <QByteArray>
#include <QString>

namespace mocheng::ui {

// The charset named by a Content-Type value or by a <meta> tag near the page's start,
// lower case; empty when none is named.
QByteArray declaredCharset(const QByteArray& page, const QByteArray& contentType = {});

// The page as text: GB2312/GBK/GB18030 through the program's converter, everything else
// by Qt's HTML rules, UTF-8 when nothing is declared. Bad bytes become U+FFFD.
QString decodeHtml(const QByteArray& page, const QByteArray& contentType = {});

} // namespace mocheng::ui
