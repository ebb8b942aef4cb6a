// WebView: local pages, pages of the web site only while the network is allowed (against
// servers on 127.0.0.1 started here), the offline note where one cannot be shown, the
// timeout, and where links go.

#include "ui/web_view.h"

#include "local_http_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

// Answers every request with `response`, or never answers when it is empty.
class TinyHttpServer : public QObject {
public:
    // Listening without a port number lets the system pick a free one, so tests cannot collide.
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    explicit TinyHttpServer(QByteArray response) : response_(std::move(response))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                // The request is not parsed: the first bytes to arrive trigger the whole answer.
                // The socket is also the context object, so the handler ends with it.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (response_.isEmpty()) return;
                    socket->write(response_);
                    // Closes only after the bytes already queued by write() have gone out.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // The path must start with a slash, because it follows the port directly.
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path)));
    }
    // Counted on connecting, before a request is read, so even a connection that gets no answer
    // shows up.
    int connections = 0;

private:
    QTcpServer server_;
    QByteArray response_;
};

QByteArray httpResponse(const QByteArray& body, const QByteArray& contentType)
{
    // The length counts bytes, not characters: "<p>ad</p>" gives 9. The body is appended
    // unchanged, so GB2312 bytes reach the view as they are.
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(WebViewLocal, ShowsTheShippedAnnouncement)
{
    WebView view;
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)));
    // Nothing is waited for: a local page has finished by the time navigate() returns. The
    // signal's second argument tells whether the page could be shown.
    ASSERT_EQ(navigated.count(), 1);
    EXPECT_TRUE(navigated[0][1].toBool());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("欢迎使用陌程时刻表")));
}

TEST(WebViewLocal, MissingPageLeavesAnEmptyArea)
{
    QTemporaryDir dir;
    WebView view;
    // A page is loaded first, so that the empty text at the end proves the old one was cleared.
    // The spy is attached afterwards and sees only the failing navigation.
    view.navigate(QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)));
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("ggxs.htm"))));
    ASSERT_EQ(navigated.count(), 1);
    EXPECT_FALSE(navigated[0][1].toBool());
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

TEST(WebViewLocal, Gb2312PageIsDecoded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head>"
            "<body>\xB1\xB1\xBE\xA9\xCE\xF7</body></html>");
    // Closing flushes the file; the view would otherwise read a page still sitting in the buffer.
    f.close();
    WebView view;
    view.navigate(QUrl::fromLocalFile(path));
    EXPECT_EQ(view.toPlainText().trimmed(), QStringLiteral("北京西"));
}

TEST(WebViewRemote, NothingIsFetchedWhileTheNetworkIsNotAllowed)
{
    TinyHttpServer server(httpResponse("<p>ad</p>", "text/html"));
    WebView view;
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(server.url("/ad.htm"));
    ASSERT_EQ(navigated.count(), 1) << "ends at once";
    EXPECT_FALSE(navigated[0][1].toBool());
    // Gives a stray connection the chance to reach the server; without it the count would be zero
    // in any case.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(view.showsOfflineNote());
}

TEST(WebViewRemote, APageOfTheSiteThatCannotBeShownSaysSoAndWhatWorksOffline)
{
    // The network is never allowed here, so all three addresses end in the note. Only the http
    // address may come with a link for the browser.
    const struct {
        const char* name;
        QUrl address;
        bool offersBrowser;
    } cases[] = {
        {"offline", QUrl(QStringLiteral("http://trains.example/jpyd2.htm")), true},
        {"no site address", QUrl(), false},
        {"not a web address", QUrl(QStringLiteral("ftp://trains.example/x")), false},
    };
    for (const auto& c : cases) {
        WebView view;
        view.navigate(c.address);
        const QString text = view.toPlainText();
        EXPECT_TRUE(view.showsOfflineNote()) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("这一页需要连接网站"))) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("站站查询"))) << c.name << ": what still works";
        EXPECT_EQ(view.toHtml().contains(QStringLiteral("href=\"http://trains.example/jpyd2.htm\"")), c.offersBrowser)
            << c.name;
    }
}

TEST(WebViewRemote, ShowsAFetchedPageInItsCharset)
{
    // The page itself names no charset, so the bytes C9CF BAA3 can become 上海 only through the
    // header.
    TinyHttpServer server(httpResponse("<p>\xC9\xCF\xBA\xA3</p>", "text/html; charset=gb2312"));
    WebView view;
    view.setNetworkAllowed(true);
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(server.url("/ad.htm"));
    // wait() runs the event loop, which also lets the server in this same thread answer. It
    // returns as soon as the signal arrives.
    ASSERT_TRUE(navigated.wait(10000));
    EXPECT_TRUE(navigated[0][1].toBool());
    EXPECT_EQ(view.toPlainText().trimmed(), QStringLiteral("上海"));
}

TEST(WebViewRemote, StalledServerEndsInTheNoteOrTheOldPageAfterTheTimeout)
{
    for (const bool keep : {false, true}) {
        // With an empty response the server accepts and then stays silent, so only the 300 ms
        // timeout can end the fetch.
        TinyHttpServer server({});
        WebView view;
        view.setNetworkAllowed(true);
        view.setKeepPageOnFailure(keep);
        view.setTimeout(300);
        view.setHtml(QStringLiteral("<p>old</p>"));
        QSignalSpy navigated(&view, &WebView::navigated);
        view.navigate(server.url("/ad.htm"));
        ASSERT_TRUE(navigated.wait(10000));
        EXPECT_FALSE(navigated[0][1].toBool());
        // The two outcomes exclude each other: the note replaces the page when keep is false, and
        // "old" stays without a note when it is true.
        EXPECT_EQ(view.showsOfflineNote(), !keep);
        EXPECT_EQ(view.toPlainText().trimmed() == QStringLiteral("old"), keep);
    }
}

TEST(WebViewRemote, APageThatTricklesInIsGivenUpAtTheDeadline)
{
    // A byte a second for ten minutes: never idle long enough for the timeout.
    update::test::LocalHttpServer server;
    server.setRoute(QStringLiteral("/ad.htm"),
                    {200, QByteArray(600, 'x'), update::test::LocalHttpServer::Mode::Trickle});
    WebView view;
    view.setNetworkAllowed(true);
    // The idle timeout of 5 s is longer than the one-second gap between bytes and must not fire.
    // The deadline of 1.5 s counts the whole fetch and ends it after a byte or two.
    view.setTimeout(5000);
    view.setDeadline(1500);
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(server.url(QStringLiteral("/ad.htm")));
    // 30 s is well past the deadline but far short of the 600 s the full body would take, so a
    // wait that runs out means the deadline was ignored.
    ASSERT_TRUE(navigated.wait(30000)) << "the fetch ran past its deadline";
    EXPECT_FALSE(navigated[0][1].toBool());
    EXPECT_TRUE(view.showsOfflineNote());
}

TEST(WebViewRemote, ALaterNavigationSupersedesAPendingFetch)
{
    TinyHttpServer stalled({});
    WebView view;
    view.setNetworkAllowed(true);
    view.navigate(stalled.url("/slow.htm"));
    // Attached after the first navigation, so a late signal from the abandoned fetch would raise
    // the count above one.
    QSignalSpy navigated(&view, &WebView::navigated);
    view.navigate(QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)));
    QCoreApplication::processEvents();
    ASSERT_EQ(navigated.count(), 1);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("陌程时刻表")));
}

TEST(WebViewLinks, WebLinksGoToTheBrowserLocalProgramsNever)
{
    WebView view;
    view.setNetworkAllowed(true);
    view.navigate(QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)));
    QList<QUrl> opened;
    // Takes the place of the system browser and records the addresses. The list must outlive the
    // clicks, as it is captured by reference.
    view.setLinkOpener([&](const QUrl& url) { opened << url; });
    // Emitting the signal directly imitates a click without needing the link's position on the
    // page.
    emit view.anchorClicked(QUrl(QStringLiteral("http://trains.example/news.htm")));
    emit view.anchorClicked(QUrl(QStringLiteral("rjxz.exe")));
    emit view.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    // Of the three links only the http one gets through; the program file and the script are not
    // handed on.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://trains.example/news.htm")));
    EXPECT_EQ(view.address(), QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)))
        << "a local file that is no page is not shown either";
}

TEST(WebViewLinks, OfflineAWebLinkFirstSaysSoThenTheNotesLinkGoesToTheBrowser)
{
    WebView view;
    view.navigate(QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT)));
    QList<QUrl> opened;
    view.setLinkOpener([&](const QUrl& url) { opened << url; });
    const QUrl link(QStringLiteral("http://trains.example/news.htm"));
    emit view.anchorClicked(link);
    // The network was not allowed on this view, so the first click shows the note and leaves the
    // browser alone. The same address clicked again, now from the note, is passed on.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(view.showsOfflineNote());
    emit view.anchorClicked(link); // the note's own link
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], link);

    const QUrl announcement = QUrl::fromLocalFile(QStringLiteral(MOCHENG_ANNOUNCEMENT));
    // The encoded form is compared because that is how the address stands in the href, for
    // instance when the path contains blanks.
    EXPECT_TRUE(view.toHtml().contains(announcement.toString(QUrl::FullyEncoded))) << "a way back";
    // The way back is a local page, so it opens in the view itself and replaces the note.
    emit view.anchorClicked(announcement);
    EXPECT_FALSE(view.showsOfflineNote());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("陌程时刻表")));
}

} // namespace
} // namespace mocheng::ui
