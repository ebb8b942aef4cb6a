#pragma once
// The timetable query page (dialog 102), the first page of the main window's tabs and the
// hub of the program: it loads the timetable data, turns every button, checkbox, key and
// date change into one action of the core's QuerySession and shows the session's result
// list. Its lower web area shows the local announcement page and, once online, the
// advertising page; the online update hangs off its timer and buttons.

#include "base/prompter.h"
#include "data/timetable_db.h"
#include "update/net/update_settings.h"

#include <QDate>
#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressDialog;

namespace mocheng::query {
class QuerySession;
struct TransferHandover;
struct TrainDetail;
enum class Input;
} // namespace mocheng::query

namespace mocheng::update {
class UpdateController;
}

namespace mocheng::ui {

class ExportLocation;
class JourneyDialog;
enum class PrintKind;
class ResultListView;
class StationCombo;
class TimetableApp;
class WebView;

// What the page takes from its surroundings; tests set them, the program leaves them.
struct QueryPageOptions {
    base::Prompter* prompter = nullptr;                   // null: message boxes captioned "提示"
    std::optional<QDate> travelDate;                      // null: today
    std::optional<update::UpdateSettings> updateSettings; // null: the user's settings file
    QString workingDir;                                   // empty: the current directory
    QString updateCacheDir;                               // empty: the user's cache directory
    QString settingsFile;                                 // empty: the user's mocheng.ini (the export folder)
    QString documentsDir;                                 // empty: the user's documents folder
    // The save dialog of 导出: the proposed path in, the chosen one out (empty: cancelled).
    // Null: Qt's save dialog.
    std::function<QString(const QString& proposedPath)> chooseExportPath;
    // Where printing's module is loaded from; empty: the program's module directory.
    std::filesystem::path moduleDir;
};

class QueryPage : public QWidget {
    Q_OBJECT
public:
    explicit QueryPage(TimetableApp& app, QWidget* parent = nullptr, QueryPageOptions options = {});
    ~QueryPage() override;

    QSize sizeHint() const override;

    // Runs the command of a control id, as a click on it (or its key) does.
    void runCommand(int id);

    query::QuerySession& session() { return *session_; }
    const data::TimetableDb& db() const { return db_; }
    // Why the data file could not be used; no error when it loaded.
    const data::LoadError& loadError() const { return loadError_; }
    ResultListView& resultList() { return *list_; }
    // Where this page's exports, pictures and calendar files are offered to be saved.
    ExportLocation& exportLocation() const { return *exportLocation_; }
    update::UpdateController& updateController() { return *update_; }
    bool adTimerActive() const { return adTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Seams: the modal windows and the ways out of the program.
    virtual bool chooseTransferStation(query::TransferHandover& handover);
    virtual void showTrainDetail(const query::TrainDetail& detail);
    virtual void showJourneys(JourneyDialog& dialog);
    virtual void openInBrowser(const QUrl& url);
    virtual void endProgram();

private:
    // Construction (query_page_controls.cpp).
    void buildControls();
    void buildSearchGroups();
    void buildFilterRow();
    void buildCommandButtons();
    void buildListAndWebArea();
    void buildHiddenControls();
    void setTabOrder();
    QCheckBox* addCheckBox(int id, const QString& text, const QRect& rect, bool checked);

    // Start-up and the update (query_page.cpp).
    void loadData();
    void showDataNotice();
    void startUpdate();
    void onAdTimer();
    void showDownloadProgress(qint64 received, qint64 total);
    QUrl announcementAddress() const;
    QString workingDir() const;

    // Commands (query_page_commands.cpp).
    void stationQuery();
    void reverseQuery();
    void trainNumberQuery();
    void trainWithStations();
    void allFares();
    void transferQuery();
    void journeys();
    void stationTimetable();
    void exportList(bool tabText);
    QString chooseExportPath(const QString& proposedPath, bool tabText);
    // Runs a print request through the print module (which it loads the first time);
    // whether pages were printed. A PDF without a path only checks that the module is there.
    bool print(PrintKind kind, const QString& pdfPath = {});
    void printList();
    void previewList();
    void printListToPdf();
    void listClicked(int item);
    void listDoubleClicked(int item);
    void travelDateChanged(const QDate& date);
    // The typed texts into the session; false (after the session's message) when one has
    // no GB2312 form.
    bool readInput(query::Input which);
    bool readStations();
    // Initials left in a station box when a search starts: the first station offered for
    // them becomes the box's text, as Enter takes it.
    void takeInitials(StationCombo& box);
    void syncInputsQuietly();
    void showResults();

    // Keys and Enter (query_page_keys.cpp).
    bool isPageKeyReceiver(const QObject* receiver) const;
    bool handleFunctionKey(int key);
    void handleEnter(const QObject* receiver);
    void enterInStationBox(StationCombo& box, int command);

    TimetableApp& app_;
    QueryPageOptions options_;
    QPixmap background_; // bitmap 181, tiled as a pattern brush

    data::TimetableDb db_;
    data::LoadError loadError_;
    QString dataVersion_;
    std::unique_ptr<base::Prompter> ownPrompter_;
    base::Prompter* prompter_ = nullptr;
    std::unique_ptr<query::QuerySession> session_;
    std::unique_ptr<update::UpdateController> update_;
    std::unique_ptr<ExportLocation> exportLocation_;
    QTimer adTimer_; // timer 100

    ResultListView* list_ = nullptr;
    QDateEdit* travelDate_ = nullptr;
    StationCombo* departureBox_ = nullptr;
    StationCombo* arrivalBox_ = nullptr;
    StationCombo* stationBox_ = nullptr;
    QLineEdit* trainNumberEdit_ = nullptr;
    QLabel* resultCount_ = nullptr;
    QLabel* newRelease_ = nullptr;
    WebView* webArea_ = nullptr;
    QProgressDialog* downloadProgress_ = nullptr;
    QHash<int, QCheckBox*> filterBoxes_;
    bool inCommand_ = false;
};

} // namespace mocheng::ui
