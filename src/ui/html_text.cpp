/*
 * Turns the raw bytes of a web page into text. A UTF-8 byte order mark decides first, then the
 * charset of the Content-Type value, then one named in the page's first 2048 bytes, and UTF-8 is
 * the fallback.
 */
#include "ui/html_text.h"

#include "text/gb2312.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace mocheng::ui {

namespace {

QByteArray charsetIn(const QByteArray& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 gives every byte one character, so the ASCII pattern can be searched before the
    // page's encoding is known.
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

bool isChineseCodePage(const QByteArray& charset)
{
    // The comparison is case-sensitive and relies on charsetIn having lowered the name.
    return charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "cp936" ||
           charset == "x-gbk" || charset == "euc-cn" || charset == "windows-936";
}

} // namespace

QByteArray declaredCharset(const QByteArray& page, const QByteArray& contentType)
{
    QByteArray charset = charsetIn(contentType);
    if (charset.isEmpty()) charset = charsetIn(page.left(2048));
    return charset;
}

QString decodeHtml(const QByteArray& page, const QByteArray& contentType)
{
    if (page.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(page.mid(3));
    const QByteArray charset = declaredCharset(page, contentType);
    if (isChineseCodePage(charset)) {
        const std::string utf8 =
            text::toUtf8(std::string_view(page.constData(), static_cast<std::size_t>(page.size())));
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        // A name Qt has no decoder for leaves the decoder invalid, and the page falls through to
        // UTF-8.
        if (decoder.isValid()) return decoder.decode(page);
    }
    return QString::fromUtf8(page);
}

} // namespace mocheng::ui
