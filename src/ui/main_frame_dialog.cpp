/*
 * Builds the program's frameless main window from bitmaps at fixed places, with a tab strip, a row
 * of page buttons, and one area shared by the query page and the web page. Tabs and page buttons
 * both end in showQueryPage or showWebPage, which decide what that area shows. As the window has
 * no system frame, it supplies its own minimise and close buttons and starts window moves itself.
 * The app object provides the web addresses and the online state, and the web page's browser
 * follows that state.
 */
#include "ui/main_frame_dialog.h"

#include "data/timetable_db.h"
#include "ui/about_dialog.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/bitmap_store.h"
#include "ui/fonts.h"
#include "ui/main_frame_ids.h"
#include "ui/query_page.h"
#include "ui/timetable_app.h"
#include "ui/version_texts.h"
#include "ui/web_page.h"
#include "ui/web_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <filesystem>

namespace mocheng::ui {

namespace {

QLabel* staticBitmap(int number, QPoint at, QWidget* parent)
{
    // Like the platform's static bitmap control, the label takes the bitmap's size.
    auto* label = new QLabel(parent);
    // The object name carries the bitmap's number, so the label can be found by it.
    label->setObjectName(QStringLiteral("bitmap%1").arg(number));
    const QPixmap pixmap = loadBitmap(number);
    label->setPixmap(pixmap);
    // A bitmap that fails to load leaves an empty label of size 0 by 0 rather than one of a
    // default size.
    label->setGeometry(QRect(at, pixmap.isNull() ? QSize(0, 0) : pixmap.size()));
    return label;
}

const char* const kTabStyle = R"(
QTabBar::tab {
    height: 19px; padding: 0px 16px; margin-right: 2px; margin-top: 1px;
    color: #1b3350; border: 1px solid #7d98bd; border-bottom: none;
    border-top-left-radius: 5px; border-top-right-radius: 5px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfdff3);
}
QTabBar::tab:selected {
    margin-top: 0px; color: #0a3a86; font-weight: bold;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffdf5, stop:1 #fdf0cf);
}
QTabBar::tab:hover:!selected {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffaf0, stop:1 #fbe2a8);
}
)";

} // namespace

// The order is binding: tabSelected and the click handler in buildTabStrip use these positions as
// numbers, 0 for the timetable up to 3 for leaving. Moving a text means changing both.
const std::array<QString, 4>& MainFrameDialog::tabTexts()
{
    static const std::array<QString, 4> texts = {QStringLiteral("列车时刻"), QStringLiteral("特价机票"),
                                                 QStringLiteral("关于"), QStringLiteral("退出")};
    return texts;
}

MainFrameDialog::MainFrameDialog(TimetableApp& app, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), app_(app), programVersion_(app.programVersion()),
      dataVersion_(
          QString::fromStdString(data::readDataVersion(std::filesystem::path(app.dataFile().toStdU16String())))),
      background_(loadBitmap(bitmaps::kBanner))
{
    setObjectName(QString::number(187));
    // Every child is placed by fixed coordinates, so the window must not be resized.
    setFixedSize(layout::kWindow.size());
    setWindowTitle(QStringLiteral("最准确、最好用的列车时刻表软件"));
    setWindowIcon(programIcon());

    // Later children lie above earlier ones, so the border bitmaps come first and the controls end
    // up on top. The tab strip must also be built before the browser is set up below, because it
    // creates webPage_.
    buildFrame();
    buildTabStrip();
    buildTitleLine();
    buildPageButtons();

    webPage_->browser().setTimeout(app_.webAddresses().timeoutMs);
    // The signal reports only later changes, so the present state is passed on once by hand.
    webPage_->browser().setNetworkAllowed(app_.isOnline());
    connect(&app_, &TimetableApp::onlineChanged, this,
            [this](bool online) { webPage_->browser().setNetworkAllowed(online); });
}

MainFrameDialog::~MainFrameDialog() = default;

void MainFrameDialog::buildFrame()
{
    staticBitmap(bitmaps::kBanner, layout::kBannerAt, this);
    staticBitmap(bitmaps::kLeftBorder, layout::kLeftBorderAt, this);
    staticBitmap(bitmaps::kRightBorder, layout::kRightBorderAt, this);
    staticBitmap(bitmaps::kBottomBorder, layout::kBottomBorderAt, this);
}

void MainFrameDialog::buildTitleLine()
{
    titleLine_ = new BitmapButton(this);
    titleLine_->setObjectName(QString::number(ids::kTitleLine));
    titleLine_->setGeometry(layout::kTitleLine);
    titleLine_->setTextColours(Qt::black, Qt::white, Qt::white);
    titleLine_->setAlignment(0);
    titleLine_->setFont(songtiFont(11));
    titleLine_->setDrawText(true).setEmbossDisabled(false).setBold(true).setFontSize(11).setFaceName(
        QStringLiteral("宋体"));
    titleLine_->setText(titleLineText(programVersion_, dataVersion_));
    titleLine_->setEnabled(false);
    // A disabled control lets clicks through to the window, so the title line drags it.
    titleLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainFrameDialog::buildPageButtons()
{
    for (const layout::PageButtonPlace& spec : layout::kPageButtons) {
        auto* button = new BitmapButton(this);
        button->setObjectName(QString::number(spec.id));
        button->setGeometry(spec.rect);
        button->setBitmaps(spec.normal, spec.pressed, spec.over);
        // Without focus on click, the keyboard stays with the page the user was working in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // spec refers to the entry in the layout table itself, not to a copy local to the loop, so
        // it is still valid when the click comes.
        connect(button, &QAbstractButton::clicked, this, [this, &spec] { pageButtonClicked(spec); });
    }

    auto* minimise = new BitmapButton(this);
    minimise->setObjectName(QString::number(ids::kMinimise));
    minimise->setText(QStringLiteral("_"));
    minimise->setGeometry(layout::kMinimise);
    minimise->setBitmaps(layout::kMinimiseBitmaps[0], layout::kMinimiseBitmaps[1], layout::kMinimiseBitmaps[2]);
    minimise->setFocusPolicy(Qt::NoFocus);
    connect(minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);

    auto* close = new BitmapButton(this);
    close->setObjectName(QString::number(ids::kClose));
    close->setText(QStringLiteral("X"));
    close->setGeometry(layout::kClose);
    close->setBitmaps(layout::kCloseBitmaps[0], layout::kCloseBitmaps[1], layout::kCloseBitmaps[2]);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);

    auto* unused = new QPushButton(this);
    unused->setObjectName(QString::number(ids::kUnusedHidden));
    unused->setGeometry(layout::kUnusedHidden);
    unused->hide();
}

void MainFrameDialog::buildTabStrip()
{
    tabArea_ = new QWidget(this);
    tabArea_->setObjectName(QString::number(ids::kTabStrip));
    tabArea_->setGeometry(layout::kTabStrip);

    tabBar_ = new QTabBar(tabArea_);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->setStyleSheet(QString::fromLatin1(kTabStyle));
    tabBar_->setFont(songtiFont(9));
    for (const QString& text : tabTexts()) tabBar_->addTab(text);
    // The width is asked for only after style, font and texts are set, since all of them change
    // the size hint.
    tabBar_->setGeometry(0, 0, tabBar_->sizeHint().width(), layout::kTabHeight);

    const QRect pageRect(0, layout::kTabHeight, tabArea_->width(), tabArea_->height());
    queryPage_ = new QueryPage(app_, tabArea_);
    queryPage_->setGeometry(pageRect);
    webPage_ = new WebPage(tabArea_);
    webPage_->setGeometry(pageRect);
    // The pages share one rectangle; the window starts with the query page.
    queryPage_->show();
    webPage_->hide();

    // Connected only now because adding the first tab already emits currentChanged, which would
    // reach tabSelected before the pages exist.
    connect(tabBar_, &QTabBar::currentChanged, this, &MainFrameDialog::tabSelected);
    // currentChanged is silent when the current tab is clicked again, so this signal fills in. It
    // comes before the tab changes, so a first click does not pass the test and the dialog opens
    // only once, through tabSelected.
    connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicking 关于 again while it is selected opens the about dialog again.
        if (index == 2 && tabBar_->currentIndex() == 2) QTimer::singleShot(0, this, &MainFrameDialog::openAboutDialog);
    });
}

// An entry without a page name stands for the query page; the others name a page of the site,
// which the browser is sent to.
void MainFrameDialog::pageButtonClicked(const layout::PageButtonPlace& spec)
{
    if (!spec.page) {
        showQueryPage();
        return;
    }
    // Offline the web area says that the page needs the site, rather than nothing happening.
    webPage_->browser().navigate(app_.webAddresses().sitePage(QString::fromLatin1(spec.page)));
    // Only the hotels button hides the query page. After the others it stays shown underneath,
    // covered by the raised web page.
    showWebPage(spec.id == ids::kHotelsButton);
}

void MainFrameDialog::tabSelected(int index)
{
    switch (index) {
    case 0: showQueryPage(); break;
    case 1:
    case 2:
        // The web page shows what it last showed; before its first page, the site's own.
        if (webPage_->browser().address().isEmpty() && !webPage_->browser().showsOfflineNote())
            webPage_->browser().navigate(app_.webAddresses().sitePage(QString()));
        showWebPage(true);
        // No other control leads to the about dialog; the 关于 tab is the way there.
        if (index == 2) QTimer::singleShot(0, this, &MainFrameDialog::openAboutDialog);
        break;
    case 3: close(); break;
    default: break;
    }
}

// No raise is needed here, as hiding the web page uncovers the query page.
void MainFrameDialog::showQueryPage()
{
    queryPage_->show();
    webPage_->hide();
}

void MainFrameDialog::showWebPage(bool hideQueryPage)
{
    webPage_->show();
    webPage_->raise();
    if (hideQueryPage) queryPage_->hide();
}

void MainFrameDialog::paintEvent(QPaintEvent*)
{
    if (background_.isNull()) return;
    QPainter painter(this);
    // A pixmap brush repeats its picture, so the banner is tiled over whatever the children leave
    // free.
    painter.fillRect(rect(), QBrush(background_));
}

void MainFrameDialog::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no child has taken arrive here. Labels pass theirs on, so the banner
    // bitmap can be dragged too; y counts from the window's top, and below the zone the press gets
    // the usual treatment.
    if (event->button() == Qt::LeftButton && event->position().y() < kDragZoneHeight) {
        startWindowMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void MainFrameDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would end the dialog, and with it the program; it is not a way out here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainFrameDialog::startWindowMove()
{
    // The window system carries out the move from here on. The handle is null until the native
    // window has been created, and then nothing happens.
    if (QWindow* handle = windowHandle()) handle->startSystemMove();
}

// Reached only through zero timers tied to this window, so a pending call is dropped if the window
// is destroyed first.
void MainFrameDialog::openAboutDialog()
{
    AboutDialog dialog(programVersion_, dataVersion_, app_.webAddresses(),
                       app_.resourceDirectory(QStringLiteral("theme2.ini")), this);
    dialog.exec();
}

} // namespace mocheng::ui
