/*
 * Builds the note as one HTML string from a fixed text and up to two links, chosen by the kinds of
 * the two addresses.
 */
#include "ui/offline_note.h"

namespace mocheng::ui {

QString offlineNoteHtml(const QUrl& wanted, const QUrl& back)
{
    // An empty address or one of another scheme, such as file, gets no browser link.
    const bool web = wanted.isValid() && (wanted.scheme() == u"http" || wanted.scheme() == u"https");
    QString html = QStringLiteral(
        "<div style='margin:12px'>"
        "<h3 style='color:#0a3a86'>这一页需要连接网站</h3>"
        "<p>此处的内容来自陌程时刻表的网站，现在无法显示：没有设置网站地址，或者网络不通。</p>"
        "<p><b>离线照常可用：</b>站站查询、反向、中转、车次查询、所有票价、车站所有车次查询，"
        "结果的筛选、排序、导出和打印，双击车次查看经停站。时刻和票价都在本机的数据文件里，不需要网络。</p>");
    if (back.isLocalFile())
        html +=
            QStringLiteral("<p><a href='%1'>返回上一页</a></p>").arg(back.toString(QUrl::FullyEncoded).toHtmlEscaped());
    else
        html += QStringLiteral("<p>点击上方的“时刻查询”或“列车时刻”页即可回到查询页。</p>");
    if (web) {
        const QString address = wanted.toString(QUrl::FullyEncoded).toHtmlEscaped();
        // One arg call fills both places in a single pass; chained calls could take a percent code
        // inside the address for a place marker.
        html += QStringLiteral("<p>如果网络可用，也可以在浏览器中打开：<a href='%1'>%2</a></p>")
                    .arg(address, wanted.toDisplayString().toHtmlEscaped());
    }
    html += QStringLiteral("</div>");
    return html;
}

} // namespace mocheng::ui
