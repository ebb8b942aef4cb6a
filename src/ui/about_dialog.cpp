/*
 * Builds a dialog of fixed size with read-only usage notes above a row holding the home address
 * and four buttons. The address label and three of the buttons all end in open(), which passes web
 * pages on to a replaceable opener; the fourth button accepts the dialog. The skin is loaded once,
 * in the constructor, and each paint reads the theme's bitmap and margins from it.
 */
#include "ui/about_dialog.h"

#include "ui/controls/bitmap_store.h"
#include "ui/controls/gradient_button.h"
#include "ui/controls/skin_frame.h"
#include "ui/version_texts.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mocheng::ui {

namespace {

// Entries after the first start with their own line breaks, so they are joined without a
// separator. Two breaks leave a blank line before a new point; a single one carries on the point
// above.
const char16_t* const kUsageLines[] = {
    u"使用说明:",
    u"\r\n\r\n1.查询后可再次筛选。如选中始发车按钮，便只显示始发车次!",
    u"\r\n\r\n2.站名输入可用站名拼音首字母:如上海(SH)，杭州东(HZD)!",
    u"\r\n\r\n3.双击当前车次，可显示该车的所有停靠站信息!",
    u"\r\n\r\n4.快捷键：F2发站  F3到站  F4站站查询  F5反向查询  F6车次  F7车次查询  F8车",
    u"\r\n  次、发到查询",
    u"\r\n\r\n5.单击标题可进行升（降）序排列:如单击'硬座',可按硬座票价升（降）序排列!",
    u"\r\n\r\n6.红色为始发列车,蓝色为中转列车!",
    u"\r\n\r\n7.只输入发站，可查询该站所有出发列车!",
    u"\r\n\r\n8.只输入到站，可查询该站所有到达列车!",
    u"\r\n\r\n9.查询某站所有列车，只需查询该站所有出发列车+该站所有终到列车即可!",
    u"\r\n\r\n陌程时刻表独有的特色：",
    u"\r\n\r\n1.是首款能对经过特价线路的列车票价进行正确处理的时刻表软件！",
    u"\r\n  此类票价涉及到几百趟列车。",
    u"\r\n\r\n2.票价完全根据实际列车编组显示,如某次只有硬座、软座，则显示硬座、软座票价，",
    u"\r\n  硬卧、软卧则不会显示。",
    u"\r\n\r\n3.除正常开行的列车外,同时将包括临时列车的时刻！",
    u"\r\n\r\n4.票价将随着上浮、下调作及时调整！特别是春运，票价会有所上浮、下浮，我们的",
    u"\r\n  时刻表将会及时调整！",
    u"\r\n\r\n5.数据更新较为及时,将随铁路运行图的调整及时更新！",
    u"\r\n\r\n陌程时刻表的目标：做最专业的铁路时刻表!",
    u"\r\n力争成为同类软件中票价计算最准确的，数据更新最及时的时刻表软件。",
};

GradientButton* makeButton(const QString& text, int id, QWidget* parent)
{
    auto* button = new GradientButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setFixedSize(75, 24);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

QString AboutDialog::usageText()
{
    QString text;
    for (const char16_t* line : kUsageLines) text += QString::fromUtf16(line);
    return text;
}

AboutDialog::AboutDialog(const QString& programVersion, const QString& dataVersion, const WebAddresses& web,
                         const QString& themeDir, QWidget* parent)
    : QDialog(parent), web_(web), skin_(new SkinFrame(this)), usage_(new QPlainTextEdit(this)),
      homeAddress_(new QLabel(this)), linkOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QString::number(100));
    setWindowIcon(programIcon());

    usage_->setObjectName(QString::number(kUsageEdit));
    usage_->setReadOnly(true);
    usage_->setFixedSize(470, 330);
    // usageText() keeps CR LF for its callers; only the copy shown here has plain line feeds.
    usage_->setPlainText(usageText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    homeAddress_->setObjectName(QString::number(kHomeAddress));
    homeAddress_->setText(web_.home);
    homeAddress_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter().
    homeAddress_->installEventFilter(this);

    auto* home = makeButton(QStringLiteral("主页"), kHomeButton, this);
    auto* forum = makeButton(QStringLiteral("论坛"), kForumButton, this);
    auto* sponsor = makeButton(QStringLiteral("赞助"), kSponsorButton, this);
    auto* close = makeButton(QStringLiteral("关闭"), kCloseButton, this);
    connect(home, &QPushButton::clicked, this, [this] { open(web_.home); });
    connect(forum, &QPushButton::clicked, this, [this] { open(web_.forum); });
    connect(sponsor, &QPushButton::clicked, this, [this] { open(web_.sponsor); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(homeAddress_, 1);
    buttons->addWidget(home);
    buttons->addWidget(forum);
    buttons->addWidget(sponsor);
    buttons->addSpacing(12);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(usage_);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint and cannot be resized by hand. The notes' 470 plus
    // a margin of 12 on each side make the layout at least 494 wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Without a theme the dialog keeps the platform's frame.
    if (!themeDir.isEmpty() && skin_->loadTheme(QStringLiteral("theme2.ini"), themeDir)) skin_->attach(this);
    setWindowTitle(aboutDialogTitle(programVersion, dataVersion));
    close->setFocus();
}

// fromUserInput() gives a bare host name the http scheme, so such an address still opens. Other
// schemes, such as a local file's, are dropped silently, as are an empty address and an empty
// opener, which would throw if called.
void AboutDialog::open(const QString& address)
{
    if (address.isEmpty() || !linkOpener_) return;
    const QUrl url = QUrl::fromUserInput(address);
    if (url.scheme() == u"http" || url.scheme() == u"https") linkOpener_(url);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == homeAddress_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true ends the event here; everything else goes on to QDialog.
        open(web_.home);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::paintEvent(QPaintEvent*)
{
    // The theme's dialog bitmap, where it has one, is the client area's background.
    if (!skin_->isLoaded() || skin_->theme().dialogBitmap.isNull()) return;
    QPainter painter(this);
    const QRect client = rect().marginsRemoved(skin_->theme().clientMargins());
    // Tiling starts at the client area's corner instead of the widget's. With margins of 4 left
    // and 30 top, the bitmap's first pixel lands at (4, 30), and a small bitmap repeats from
    // there.
    painter.setBrushOrigin(client.topLeft());
    painter.fillRect(client, QBrush(QPixmap::fromImage(skin_->theme().dialogBitmap)));
}

} // namespace mocheng::ui
