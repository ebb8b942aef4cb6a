#include "ui/web_view.h"

#include "ui/html_text.h"
#include "ui/offline_note.h"
#include "ui/program_modules.h"

#include <QDesktopServices>
#include <QFile>
#include <QTextDocument>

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
    : QTextBrowser(parent), network_(programNetworkServices()), linkOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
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
    update::PageFetchOptions options;
    options.timeoutMs = timeoutMs_;
    options.deadlineMs = deadlineMs_;
    options.maxBytes = kMaxPageBytes;
    // A later navigation deletes the fetch, so only the current one ends here.
    fetch_ = network_.fetchPage(address, options, this, [this](const update::PageReply& page) { finishFetch(page); });
    if (!fetch_) remoteUnavailable(address_);
}

void WebView::finishFetch(const update::PageReply& page)
{
    fetch_.clear();
    if (!page.ok) {
        remoteUnavailable(address_);
        return;
    }
    showPage(page.body, page.contentType, page.url);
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
    if (QObject* fetch = fetch_.data()) {
        fetch_.clear();
        delete fetch;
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
