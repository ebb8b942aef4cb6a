/*
 * Builds the query page and runs its start-up and shutdown. The constructor opens the data file,
 * creates the session over it, builds the controls, connects them to runCommand() and the list and
 * date handlers, and last starts the update. From then on a timer polls the update controller,
 * which opens the web area to the network once online and ends the polling when its check is
 * finished. Failed data loading does not stop any of this; the web area then shows the reason
 * instead of the announcement.
 */
#include "ui/query_page.h"

#include "data/validate.h"
#include "diagram/diagram_geometry.h"
#include "ui/controls/bitmap_store.h"
#include "ui/controls/result_list_view.h"
#include "ui/dialog_units.h"
#include "ui/export_location.h"
#include "ui/gb_text.h"
#include "ui/main_frame_ids.h"
#include "ui/message_box_prompter.h"
#include "ui/program_modules.h"
#include "ui/query_core.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"
#include "ui/timetable_app.h"
#include "ui/train_detail_dialog.h"
#include "ui/transfer_station_dialog.h"
#include "ui/web_addresses.h"
#include "ui/web_view.h"
#include "update/net/update_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>

#include <filesystem>

namespace mocheng::ui {

namespace {

std::chrono::year_month_day toYmd(const QDate& d)
{
    // Nothing is checked here: an invalid QDate has year, month and day 0 and gives a date whose
    // ok() is false.
    return std::chrono::year{d.year()} / std::chrono::month{static_cast<unsigned>(d.month())} /
           std::chrono::day{static_cast<unsigned>(d.day())};
}

// Goes through UTF-16, so Chinese path names do not depend on the narrow-character encoding.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

// The buttons whose click is their command.
constexpr int kCommandButtons[] = {
    page::kStationQuery,
    page::kReverseQuery,
    page::kTransferQuery,
    page::kTrainNumberQuery,
    page::kAllFares,
    page::kTrainWithStations,
    page::kStationTimetable,
    page::kExport,
    page::kPrint,
    page::kAbout,
    page::kOnlineUpdate,
    page::kAutomaticCheck,
    page::kTimetableExport,
    page::kSponsor,
    page::kForum,
    page::kJourneys,
};

constexpr int kFilterIds[] = {page::kOriginOnly,   page::kTerminalOnly, page::kOrdinary, page::kRunningOnly,
                              page::kExactNames,   page::kUp,           page::kDown,     page::kRemoveDuplicates,
                              page::kMultipleUnit, page::kHighSpeed};

} // namespace

QueryPage::QueryPage(TimetableApp& app, QWidget* parent, QueryPageOptions options)
    : QWidget(parent), app_(app), options_(std::move(options)), background_(loadBitmap(bitmaps::kQueryPageBackground))
{
    setObjectName(QString::number(102));
    resize(sizeHint());
    // A page inside the main window shows that window's icon; only a page of its own needs one.
    if (!parent) setWindowIcon(programIcon());

    // A prompter from the options is only borrowed and must outlive the page; otherwise the page
    // owns one. Either way it has to exist before the session and the update controller, which
    // both take a reference.
    if (options_.prompter) {
        prompter_ = options_.prompter;
    } else {
        ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    exportLocation_ = std::make_unique<ExportLocation>(options_.settingsFile, options_.documentsDir);
    dataVersion_ = QString::fromStdString(data::readDataVersion(toPath(app_.dataFile())));
    loadData();

    // Read once, so that the session and the date box cannot start with different days around
    // midnight.
    const QDate today = options_.travelDate.value_or(QDate::currentDate());
    session_ = std::make_unique<query::QuerySession>(db_, *prompter_, toYmd(today));

    buildControls();
    travelDate_->setDate(today);
    resultCount_->clear();

    for (int id : kCommandButtons) {
        // Buttons are found by object name, the control id in decimal; an id without a button is
        // skipped.
        if (auto* b = findChild<QAbstractButton*>(QString::number(id)))
            connect(b, &QAbstractButton::clicked, this, [this, id] { runCommand(id); });
    }
    for (int id : kFilterIds) {
        // Unlike the buttons, the boxes are not tested for null: buildControls() must have entered
        // each id of kFilterIds in filterBoxes_.
        QCheckBox* box = filterBoxes_.value(id);
        // clicked comes after the box has changed, so runCommand() reads the new state; unlike
        // toggled, it is not emitted when code calls setChecked().
        connect(box, &QAbstractButton::clicked, this, [this, id] { runCommand(id); });
    }
    connect(list_, &ResultListView::itemClicked, this, &QueryPage::listClicked);
    connect(list_, &ResultListView::itemDoubleClicked, this, &QueryPage::listDoubleClicked);
    // Connected only after the first setDate() above, which therefore does not set off a re-run.
    connect(travelDate_, &QDateEdit::dateChanged, this, &QueryPage::travelDateChanged);

    webArea_->setTimeout(app_.webAddresses().timeoutMs);
    // An advertising page that cannot be fetched leaves the announcement.
    webArea_->setKeepPageOnFailure(true);
    if (loadError_) {
        showDataNotice();
    } else {
        webArea_->navigate(announcementAddress());
    }

    // Keys reach the page before any of its controls acts on them.
    qApp->installEventFilter(this);
    startUpdate();
    departureBox_->setFocus();
}

QueryPage::~QueryPage()
{
    // Goes first, because deleting the children below can still send events, and eventFilter()
    // must not see them while the page is being taken apart.
    qApp->removeEventFilter(this);
    adTimer_.stop();
    // Nothing is fetched or started on the way out.
    if (update_) update_->shutDown();
    // The controls show the session's list and read the tables: they go before them.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QSize QueryPage::sizeHint() const { return dluRect(0, 0, 664, 406).size(); }

void QueryPage::showDataNotice()
{
    webArea_->setHtml(QStringLiteral("<p style='color:#c8102e'>数据文件无法使用，查询不到任何车次：%1</p>"
                                     "<p>请重新安装本程序，或把完整的kelu.dll放在程序所在的目录。</p>")
                          .arg(QString::fromStdString(loadError_.message).toHtmlEscaped()));
}

void QueryPage::loadData() { loadError_ = data::openDataFile(db_, toPath(app_.dataFile()), app_.checkData()); }

QString QueryPage::workingDir() const
{
    return options_.workingDir.isEmpty() ? QDir::currentPath() : options_.workingDir;
}

QUrl QueryPage::announcementAddress() const
{
    // Found as the program's other files are, never through the working directory.
    const QString dir = app_.resourceDirectory(QStringLiteral("ggxs.htm"));
    // When the search finds no directory with the page, the address is still formed, from the
    // program's own directory.
    return announcementUrl(dir.isEmpty() ? QString::fromStdU16String(app_.searchPath().programDir.u16string()) : dir);
}

void QueryPage::startUpdate()
{
    update::UpdateSettings settings = options_.updateSettings.value_or(update::readUserUpdateSettings());
    update::UpdateEnvironment environment =
        update::UpdateEnvironment::forThisProcess(app_.programVersion().toStdString(), dataVersion_.toStdString());
    if (!options_.workingDir.isEmpty()) environment.workingDir = options_.workingDir;
    if (!options_.updateCacheDir.isEmpty()) environment.cacheDir = options_.updateCacheDir;
    // programNetworkServices() is called here on the main thread, which sets the module directory
    // before startConnectivityCheck() below can cause a load from a worker.
    update_ = std::make_unique<update::UpdateController>(std::move(settings), std::move(environment), *prompter_,
                                                        programNetworkServices());

    // All signals are connected before the check starts, so none of its results is missed.
    connect(update_.get(), &update::UpdateController::newerReleaseAvailable, newRelease_, &QWidget::show);
    connect(update_.get(), &update::UpdateController::openUrlRequested, this, &QueryPage::openInBrowser);
    connect(update_.get(), &update::UpdateController::programEndRequested, this, &QueryPage::endProgram);
    connect(update_.get(), &update::UpdateController::updaterDownloadStarted, this, [this] {
        delete downloadProgress_;
        // The range 0 to 0 shows a busy indicator until showDownloadProgress() sets a real
        // maximum.
        downloadProgress_ =
            new QProgressDialog(QStringLiteral("正在下载升级程序..."), QStringLiteral("取消"), 0, 0, this);
        downloadProgress_->setWindowTitle(QStringLiteral("在线升级"));
        downloadProgress_->setWindowModality(Qt::WindowModal);
        downloadProgress_->setMinimumDuration(0);
        connect(downloadProgress_, &QProgressDialog::canceled, update_.get(),
                &update::UpdateController::cancelDownload);
        downloadProgress_->show();
    });
    connect(update_.get(), &update::UpdateController::updaterDownloadProgress, this, &QueryPage::showDownloadProgress);
    connect(update_.get(), &update::UpdateController::updaterDownloadFinished, this, [this] {
        // Deferred, in case the signal arrives while the dialog's own canceled signal is still
        // being delivered. Clearing the pointer at once makes later progress reports do nothing.
        if (downloadProgress_) downloadProgress_->deleteLater();
        downloadProgress_ = nullptr;
    });

    update_->removeLeftoverUpdater();
    update_->startConnectivityCheck();
    adTimer_.setInterval(page::kAdTimerPeriodMs);
    connect(&adTimer_, &QTimer::timeout, this, &QueryPage::onAdTimer);
    adTimer_.start();
}

void QueryPage::onAdTimer()
{
    // The two flags are independent. Online but not finished: the advert is loaded and the timer
    // runs on, so the next online tick loads it again. Finished but not online: the timer stops,
    // the web area stays without network and the application is not told.
    const update::UpdateController::TimerState state = update_->onTimer();
    if (state.online) {
        webArea_->setNetworkAllowed(true);
        const QString advert = app_.webAddresses().advert;
        if (!advert.isEmpty()) {
            webArea_->setUpdatesEnabled(false);
            webArea_->navigate(QUrl(advert));
            webArea_->setUpdatesEnabled(true);
        }
    }
    if (state.finished) {
        adTimer_.stop();
        if (state.online) app_.setOnline(true);
    }
}

// With a total of 5,000,000 bytes the maximum is 4882, and 2,500,000 received gives 2441. A total
// of 0 or less keeps the busy indicator.
void QueryPage::showDownloadProgress(qint64 received, qint64 total)
{
    if (!downloadProgress_) return;
    // Kilobytes keep the values inside the dialog's int range.
    downloadProgress_->setMaximum(total > 0 ? static_cast<int>(total / 1024) : 0);
    // Must stay the last use of downloadProgress_: on a modal dialog setValue() may process
    // events, and a cancel or the end of the download handled there can clear the pointer.
    downloadProgress_->setValue(static_cast<int>(received / 1024));
}

void QueryPage::showEvent(QShowEvent* event)
{
    // Happens at every showing, not just the first. The command is queued, so it runs after the
    // show event is over, and runCommand() drops it if another command is still running.
    QWidget::showEvent(event);
    // Posts the hidden button 1021's command once shown: the automatic check, which
    // does nothing while offline.
    QMetaObject::invokeMethod(
        this, [this] { runCommand(page::kAutomaticCheck); }, Qt::QueuedConnection);
}

void QueryPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (background_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.fillRect(rect(), QBrush(background_));
}

bool QueryPage::chooseTransferStation(query::TransferHandover& handover)
{
    // The dialog works on the caller's handover; when it is not accepted, transferQuery() clears
    // the station itself.
    TransferStationDialog dialog(db_, handover, this);
    return dialog.exec() == QDialog::Accepted;
}

void QueryPage::showTrainDetail(const query::TrainDetail& detail)
{
    TrainDetailDialog dialog(detail, this, diagram::trainClassOf(*session_, detail));
    dialog.exec();
}

void QueryPage::openInBrowser(const QUrl& url)
{
    // The sponsor and forum commands build their address with QUrl::fromUserInput(), which yields
    // an invalid URL for text it cannot interpret; such a click then does nothing.
    if (url.isValid() && !url.isEmpty()) QDesktopServices::openUrl(url);
}

// For a page without a parent, window() is the page itself, so that is what closes.
void QueryPage::endProgram()
{
    // The updater takes over: the main window closes and with it the program.
    if (QWidget* w = window()) w->close();
}

} // namespace mocheng::ui
