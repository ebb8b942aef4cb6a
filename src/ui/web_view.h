#pragma once
// The program's web area. It has one operation, navigate. Local pages show at once; pages of the web site are fetched only
// while the network is allowed, always with a timeout, and shown when they arrive.
// Anything that fails leaves an empty area, without a message. Links open in the
// system's web browser.

#include "update/net/network_services.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

namespace mocheng::ui {

class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void navigate(const QUrl& address);

    // The address of the last navigation, shown or not.
    const QUrl& address() const { return address_; }

    // Shows the offline note for `wanted`, the site's page that cannot be shown; `back`, a
    // local page, is offered as the way back.
    void showOfflineNote(const QUrl& wanted, const QUrl& back = {});
    bool showsOfflineNote() const { return showsNote_; }

    // The area keeps what it shows when a page of the site cannot be shown (the query
    // page's lower area keeps its announcement).
    void setKeepPageOnFailure(bool keep) { keepPageOnFailure_ = keep; }

    void setNetworkAllowed(bool allowed);
    bool networkAllowed() const { return networkAllowed_; }
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    void setDeadline(int milliseconds) { deadlineMs_ = milliseconds; } // the whole of a fetch

    // Test seam: what opens a clicked link (the system's web browser by default).
    void setLinkOpener(std::function<void(const QUrl&)> opener) { linkOpener_ = std::move(opener); }

    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;
    static constexpr int kDefaultDeadlineMs = 60000;

signals:
    // A navigation has ended: `shown` is false when the area was left empty.
    void navigated(const QUrl& address, bool shown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void showLocal(const QUrl& address);
    void fetchRemote(const QUrl& address);
    void finishFetch(const update::PageReply& page);
    void showPage(const QByteArray& page, const QByteArray& contentType, const QUrl& base);
    void showNothing();
    void remoteUnavailable(const QUrl& address);
    void cancelFetch();
    void openLink(const QUrl& link);

    QUrl address_;
    QUrl base_;
    bool networkAllowed_ = false;
    bool keepPageOnFailure_ = false;
    bool showsNote_ = false;
    QUrl noteFor_;
    int timeoutMs_ = kDefaultTimeoutMs;
    int deadlineMs_ = kDefaultDeadlineMs;
    const update::NetworkServices& network_;
    QPointer<QObject> fetch_; // the running fetch, a child of this view
    std::function<void(const QUrl&)> linkOpener_;
};

} // namespace mocheng::ui
