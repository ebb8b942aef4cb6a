// The query page's command table: each button, checkbox, list click and date change is
// one action of the core's session, after which the page shows the session's list.

#include "ui/query_page.h"

#include "data/record.h"
#include "journey/journey_rows.h"
#include "paths/module_loader.h"
#include "query/query_texts.h"
#include "query/station_suggest.h"
#include "ui/controls/result_list_view.h"
#include "ui/export_location.h"
#include "ui/gb_text.h"
#include "ui/journey_dialog.h"
#include "ui/print/print_module.h"
#include "ui/program_modules.h"
#include "ui/query_core.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"
#include "ui/timetable_app.h"
#include "ui/web_addresses.h"
#include "ui/web_view.h"
#include "update/net/update_controller.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace mocheng::ui {

namespace {

std::chrono::year_month_day toYmd(const QDate& d)
{
    return std::chrono::year{d.year()} / std::chrono::month{static_cast<unsigned>(d.month())} /
           std::chrono::day{static_cast<unsigned>(d.day())};
}

// One command at a time; while a search fills the list it is not redrawn (a message box
// may show over it halfway): the list's redrawing is switched off meanwhile.
class CommandScope {
public:
    CommandScope(bool& running, QWidget& list, bool freezeList)
        : running_(running), list_(freezeList ? &list : nullptr), entered_(!running)
    {
        if (!entered_) return;
        running_ = true;
        if (list_) list_->setUpdatesEnabled(false);
    }
    ~CommandScope()
    {
        if (!entered_) return;
        if (list_) list_->setUpdatesEnabled(true);
        running_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& running_;
    QWidget* list_;
    bool entered_;
};

bool isSearchCommand(int id)
{
    switch (id) {
    case page::kStationQuery:
    case page::kReverseQuery:
    case page::kTrainNumberQuery:
    case page::kTrainWithStations:
    case page::kAllFares:
    case page::kTransferQuery:
    case page::kStationTimetable: return true;
    default: return false;
    }
}

// The filter a visible checkbox sets; the hidden ones (临客, 固定列车) have no command.
std::optional<query::Filter> filterOfCommand(int id)
{
    using query::Filter;
    switch (id) {
    case page::kOriginOnly: return Filter::OriginOnly;
    case page::kTerminalOnly: return Filter::TerminalOnly;
    case page::kOrdinary: return Filter::Ordinary;
    case page::kRunningOnly: return Filter::RunningOnly;
    case page::kExactNames: return Filter::ExactNames;
    case page::kUp: return Filter::Up;
    case page::kDown: return Filter::Down;
    case page::kRemoveDuplicates: return Filter::RemoveDuplicates;
    case page::kMultipleUnit: return Filter::MultipleUnit;
    case page::kHighSpeed: return Filter::HighSpeed;
    default: return std::nullopt;
    }
}

} // namespace

void QueryPage::runCommand(int id)
{
    // A command that opens a window (message, dialog) cannot start another meanwhile.
    CommandScope scope(inCommand_, *list_, isSearchCommand(id));
    if (!scope.entered()) return;
    switch (id) {
    case page::kStationQuery: stationQuery(); break;
    case page::kReverseQuery: reverseQuery(); break;
    case page::kTrainNumberQuery: trainNumberQuery(); break;
    case page::kTrainWithStations: trainWithStations(); break;
    case page::kAllFares: allFares(); break;
    case page::kTransferQuery: transferQuery(); break;
    case page::kJourneys: journeys(); break;
    case page::kStationTimetable: stationTimetable(); break;
    case page::kExport: exportList(false); break;
    case page::kTimetableExport: exportList(true); break;
    case page::kPrint: printList(); break;
    case page::kAbout: webArea_->navigate(announcementAddress()); break;
    case page::kOnlineUpdate: update_->versionCheck(); break;
    case page::kAutomaticCheck: update_->silentVersionCheck(); break;
    case page::kSponsor: openInBrowser(QUrl::fromUserInput(app_.webAddresses().home)); break;
    case page::kForum: openInBrowser(QUrl::fromUserInput(app_.webAddresses().forum)); break;
    default:
        // A visible filter checkbox: the list is rebuilt from the same rows. The hidden
        // ones (临客, 固定列车) and the one in the web area have no command.
        if (QCheckBox* box = filterBoxes_.value(id); box)
            if (const std::optional<query::Filter> filter = filterOfCommand(id))
                session_->setFilter(*filter, box->isChecked());
        break;
    }
    showResults();
}

bool QueryPage::readInput(query::Input which)
{
    QString text;
    switch (which) {
    case query::Input::Departure: text = departureBox_->currentText(); break;
    case query::Input::Arrival: text = arrivalBox_->currentText(); break;
    case query::Input::TrainNumber: text = trainNumberEdit_->text(); break;
    case query::Input::Station: text = stationBox_->currentText(); break;
    }
    return session_->setInput(which, text.toStdString());
}

bool QueryPage::readStations()
{
    takeInitials(*departureBox_);
    takeInitials(*arrivalBox_);
    return readInput(query::Input::Departure) && readInput(query::Input::Arrival);
}

void QueryPage::takeInitials(StationCombo& box)
{
    const std::optional<std::string> typed = toGb(box.currentText());
    if (!typed || !query::typedAsInitials(*typed)) return;
    const query::InitialsResolution r = query::resolveInitials(db_, *typed);
    // No station for the letters: the text stays, and the search answers it as typed.
    if (r.offered.empty()) return;
    box.closeDropDown();
    box.lineEdit()->setText(fromGb(r.taken()));
}

void QueryPage::syncInputsQuietly()
{
    auto sync = [this](const QString& text, query::Input which) {
        if (const std::optional<std::string> gb = toGb(text))
            session_->setInputText(which, std::string(data::trimLeft(data::trimRight(*gb))));
    };
    sync(departureBox_->currentText(), query::Input::Departure);
    sync(arrivalBox_->currentText(), query::Input::Arrival);
    sync(trainNumberEdit_->text(), query::Input::TrainNumber);
    sync(stationBox_->currentText(), query::Input::Station);
}

void QueryPage::showResults()
{
    // A block of a sealed file that did not match when first read: nothing read from the
    // file is shown any more, and the page says why as it does for a file refused at start.
    if (!loadError_) {
        if (data::LoadError damage = db_.damage()) {
            loadError_ = std::move(damage);
            showDataNotice();
        }
    }
    if (loadError_ && loadError_.kind == data::LoadError::Kind::Damaged) session_->clearList();
    list_->reload();
    resultCount_->setText(fromGb(session_->resultCount()));
}

void QueryPage::stationQuery()
{
    if (!readStations()) return;
    session_->runStationQuery();
}

void QueryPage::reverseQuery()
{
    if (!readStations()) return;
    // The two stations swap places on screen as in the search.
    const QString departure = fromGb(session_->input(query::Input::Departure));
    const QString arrival = fromGb(session_->input(query::Input::Arrival));
    departureBox_->lineEdit()->setText(arrival);
    arrivalBox_->lineEdit()->setText(departure);
    session_->runReverseQuery();
}

void QueryPage::trainNumberQuery()
{
    if (!readInput(query::Input::TrainNumber)) return;
    session_->runTrainNumberQuery();
}

void QueryPage::trainWithStations()
{
    if (!readInput(query::Input::TrainNumber) || !readStations()) return;
    session_->runTrainWithStations();
}

void QueryPage::allFares()
{
    if (!readInput(query::Input::TrainNumber) || !readStations()) return;
    const query::AllFaresResult result = query::showAllFares(*session_);
    if (result.arrivalBoxEmptied) arrivalBox_->lineEdit()->clear();
}

void QueryPage::transferQuery()
{
    if (!readStations()) return;
    if (session_->runTransferQuery() != query::Outcome::Ran) return;
    // The emptied list is drawn behind the dialog; the legs fill it without redrawing.
    showResults();
    list_->setUpdatesEnabled(true);
    query::TransferHandover handover = session_->transferOffer();
    if (!chooseTransferStation(handover)) handover.transferStation.clear();
    session_->chooseTransferStation(std::move(handover.transferStation));
    list_->setUpdatesEnabled(false);
    session_->runTransferLegs();
}

void QueryPage::journeys()
{
    if (!readStations()) return;
    const query::QueryTexts& t = query::queryTexts();
    const std::string& from = session_->input(query::Input::Departure);
    const std::string& to = session_->input(query::Input::Arrival);
    if (from.empty() || to.empty()) {
        prompter_->inform(t.stationsEmpty);
        return;
    }
    // The stations the two names stand for, as 查询 takes them (精确站名 included).
    const bool exact = session_->filter(query::Filter::ExactNames);
    const std::vector<int> fromStations = journey::stationsNamed(db_, from, exact);
    if (fromStations.empty()) {
        prompter_->inform(t.noDepartureStation);
        return;
    }
    const std::vector<int> toStations = journey::stationsNamed(db_, to, exact);
    if (toStations.empty()) {
        prompter_->inform(t.noArrivalStation);
        return;
    }
    const QString caption = fromGb(from) + QStringLiteral(" → ") + fromGb(to) + QStringLiteral("  ") +
                            travelDate_->date().toString(QStringLiteral("yyyy-MM-dd"));
    JourneyDialog dialog(db_, session_->date(), fromStations, toStations, caption, this);
    showJourneys(dialog);
}

void QueryPage::showJourneys(JourneyDialog& dialog) { dialog.exec(); }

void QueryPage::stationTimetable()
{
    takeInitials(*stationBox_);
    if (!readInput(query::Input::Station)) return;
    session_->runStationTimetable();
}

void QueryPage::exportList(bool tabText)
{
    const query::ResultTable& table = session_->table();
    if (table.rowCount() == 0) return; // an empty list exports nothing, without asking
    // The dialog proposes the file name the export has always had, in the folder used last.
    const std::string proposedName = tabText ? std::string(query::kTabExportFileName) : query::csvFileName(*session_);
    const QString chosen = chooseExportPath(exportLocation_->proposedPath(fromGb(proposedName)), tabText);
    if (chosen.isEmpty()) return;
    const QFileInfo file(chosen);
    const std::optional<std::string> name = toGb(file.fileName());
    if (!name) {
        prompter_->inform(text::gb("导出失败：文件名中有无法保存的字符，请换一个文件名。"));
        return;
    }
    const query::ExportResult result =
        query::writeExport(table, std::filesystem::path(file.absolutePath().toStdU16String()), *name,
                           tabText ? query::tabExportText(table) : query::csvExportText(table), !tabText);
    if (result.written) exportLocation_->remember(chosen);
    if (!result.message.empty()) prompter_->inform(result.message);
}

QString QueryPage::chooseExportPath(const QString& proposedPath, bool tabText)
{
    if (options_.chooseExportPath) return options_.chooseExportPath(proposedPath);
    return askSavePath(this, QStringLiteral("导出"), proposedPath,
                       tabText ? QStringLiteral("文本文件 (*.txt);;所有文件 (*)")
                               : QStringLiteral("CSV文件 (*.csv);;所有文件 (*)"));
}

bool QueryPage::print(PrintKind kind, const QString& pdfPath)
{
    // Printing (Qt Print Support) is a module, loaded the first time the list is printed.
    const std::filesystem::path dir = options_.moduleDir.empty() ? programModuleDir() : options_.moduleDir;
    const paths::ModuleEntry module = paths::loadModuleEntry(dir, kPrintModuleFile, kPrintModuleEntry);
    if (!module.function) {
        prompter_->inform(toGb(QStringLiteral("无法打印：") + QString::fromStdString(module.error)).value_or("?"));
        return false;
    }
    if (kind == PrintKind::Pdf && pdfPath.isEmpty()) return true; // the module is there
    PrintRequest request;
    request.kind = kind;
    request.table = &session_->table();
    request.parent = this;
    request.pdfPath = &pdfPath;
    reinterpret_cast<PrintEntry>(module.function)(&request);
    return request.pages > 0;
}

void QueryPage::printList()
{
    // An empty list prints nothing, as it exports nothing.
    if (session_->table().rowCount() == 0) return;
    print(PrintKind::Dialog);
}

void QueryPage::previewList()
{
    if (session_->table().rowCount() == 0) return;
    print(PrintKind::Preview);
}

void QueryPage::printListToPdf()
{
    // The module first: the user is not asked for a file that could not be written.
    if (session_->table().rowCount() == 0 || !print(PrintKind::Pdf)) return;
    const QString path = askSavePath(this, QStringLiteral("输出为PDF文件"),
                                     exportLocation_->proposedPath(QStringLiteral("陌程列车时刻表.pdf")),
                                     QStringLiteral("PDF文件 (*.pdf)"));
    if (!path.isEmpty() && print(PrintKind::Pdf, path)) exportLocation_->remember(path);
}

void QueryPage::listClicked(int item)
{
    if (session_->mode() != query::QueryMode::StationToStation || item < 0 ||
        item >= session_->table().rowCount())
        return;
    session_->clickRow(item);
    trainNumberEdit_->setText(fromGb(session_->input(query::Input::TrainNumber)));
}

void QueryPage::listDoubleClicked(int item)
{
    if (inCommand_) return;
    const std::optional<query::TrainDetail> detail = query::computeTrainDetail(*session_, item);
    // No matching row: nothing is shown rather than another train's stops.
    if (detail) showTrainDetail(*detail);
}

void QueryPage::travelDateChanged(const QDate& date)
{
    CommandScope scope(inCommand_, *list_, true);
    if (!scope.entered() || !date.isValid()) return;
    // The re-run reads the boxes as the query buttons do, initials taken as they take them.
    if (session_->mode() == query::QueryMode::StationToStation) {
        takeInitials(*departureBox_);
        takeInitials(*arrivalBox_);
    } else if (session_->mode() == query::QueryMode::TimetableArrivals) {
        takeInitials(*stationBox_);
    }
    syncInputsQuietly();
    session_->changeTravelDate(toYmd(date));
    showResults();
}

} // namespace mocheng::ui
