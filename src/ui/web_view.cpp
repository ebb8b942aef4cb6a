/*
 * Shows local and remote HTML in a text browser. navigate() drops any running fetch and records
 * the address; a local file is then read at once, while a remote page arrives later through
 * finishFetch(). An attempt ends in a page, an empty area, the offline note or the old page kept,
 * and reports this with navigated(); a cancelled fetch reports nothing. base_ is the address of
 * the page on show, against which links and pictures are resolved. reply_ marks the current fetch,
 * and any other reply is ignored.
 */
#include "ui/web_view.h"

#include "ui/html_text.h"
#include "ui/offline_note.h"

#include <QDesktopServices>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextDocument>
#include <QTimer>

namespace mocheng::ui {

namespace {

bool isRemote(const QUrl& url) { return url.scheme() == u"http" || url.scheme() == u"https"; }

// Gives empty bytes for a file that does not open or exceeds 4 MiB; one of exactly that size is
// still read.
QByteArray readLocal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > WebView::kMaxPageBytes) return {};
    return file.readAll();
}

} // namespace

WebView::WebView(QWidget* parent)
    : QTextBrowser(parent), linkOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    // With both off, QTextBrowser follows no link itself and only emits anchorClicked, which
    // leaves the decision to openLink().
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::openLink);
}

WebView::~WebView() { cancelFetch(); }

void WebView::navigate(const QUrl& address)
{
    cancelFetch();
    address_ = address;
    if (address.isLocalFile())
        showLocal(address);
    else if (isRemote(address) && networkAllowed_)
        fetchRemote(address);
    else
        remoteUnavailable(address);
}

// With keepPageOnFailure_ the old page stays, yet the navigation is still reported as not shown.
void WebView::remoteUnavailable(const QUrl& address)
{
    if (keepPageOnFailure_) {
        emit navigated(address_, false);
        return;
    }
    showOfflineNote(address);
}

// address_ stays untouched, so after a clicked link it still names the page the user came from.
// base_ is cleared so that the note's links are not resolved against that page.
void WebView::showOfflineNote(const QUrl& wanted, const QUrl& back)
{
    cancelFetch();
    base_.clear();
    document()->setBaseUrl(QUrl());
    setHtml(offlineNoteHtml(wanted, back));
    showsNote_ = true;
    noteFor_ = wanted;
    emit navigated(address_, false);
}

void WebView::setNetworkAllowed(bool allowed)
{
    networkAllowed_ = allowed;
    if (!allowed) cancelFetch();
}

// A missing file empties the area even when keepPageOnFailure_ is set; that setting covers remote
// pages only.
void WebView::showLocal(const QUrl& address)
{
    const QString path = address.toLocalFile();
    if (!QFile::exists(path)) {
        showNothing();
        return;
    }
    showPage(readLocal(path), {}, address);
}

void WebView::fetchRemote(const QUrl& address)
{
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    // This timeout starts afresh whenever data moves, so alone it would not end a slow but steady
    // transfer.
    request.setTransferTimeout(timeoutMs_);
    request.setRawHeader("Accept", "*/*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    // Counts the bytes received, since the server may not announce a total. The abort ends in
    // finishFetch() as an error, so no cut-off page is shown.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxPageBytes) reply->abort();
    });
    // A page that trickles in is given up as one that stalls.
    QTimer::singleShot(deadlineMs_, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishFetch(reply); });
}

void WebView::finishFetch(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != reply_) return; // superseded by a later navigation
    reply_.clear();
    if (reply->error() != QNetworkReply::NoError) {
        remoteUnavailable(address_);
        return;
    }
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // reply->url() is the address after redirects, so relative links resolve against where the
    // page really came from.
    showPage(reply->readAll(), contentType, reply->url());
}

void WebView::showPage(const QByteArray& page, const QByteArray& contentType, const QUrl& base)
{
    // Set before setHtml, because loadResource() resolves the page's pictures against base_.
    base_ = base;
    document()->setBaseUrl(base);
    setHtml(decodeHtml(page, contentType));
    showsNote_ = false;
    emit navigated(address_, true);
}

void WebView::showNothing()
{
    base_.clear();
    clear();
    showsNote_ = false;
    emit navigated(address_, false);
}

void WebView::cancelFetch()
{
    if (QNetworkReply* reply = reply_.data()) {
        // abort() emits finished at once. With reply_ already cleared, finishFetch() takes the
        // reply as superseded and only schedules its deletion.
        reply_.clear();
        reply->abort();
    }
}

QVariant WebView::loadResource(int type, const QUrl& name)
{
    // Pictures of a local page come from beside it; the web site's are not fetched.
    const QUrl url = base_.resolved(name);
    if (url.isLocalFile()) {
        const QByteArray bytes = readLocal(url.toLocalFile());
        if (!bytes.isEmpty()) return bytes;
        return {};
    }
    if (isRemote(url)) return {};
    return QTextBrowser::loadResource(type, name);
}

void WebView::openLink(const QUrl& link)
{
    const QUrl url = base_.resolved(link);
    if (link.toString().startsWith(u'#')) {
        scrollToAnchor(link.fragment());
    } else if (url.isLocalFile()) {
        // Other local pages show here; local files of other kinds are never started.
        const QString path = url.toLocalFile();
        if (path.endsWith(u".htm", Qt::CaseInsensitive) || path.endsWith(u".html", Qt::CaseInsensitive)) navigate(url);
    } else if (isRemote(url) && !networkAllowed_ && !(showsNote_ && url == noteFor_)) {
        // Offline: say so first; the note's own link then goes to the browser, and a link
        // back leads to the page it came from.
        const QUrl from = address_;
        showOfflineNote(url, from.isLocalFile() ? from : QUrl());
    } else if ((isRemote(url) || url.scheme() == u"mailto") && linkOpener_) {
        linkOpener_(url);
    }
}

} // namespace mocheng::ui
