/*
 * Runs one command line from its words to its exit status. runCli parses the words, settles every
 * usage question it can before the data file is opened, opens the file and hands over to the
 * command. The handlers share a Context with the options, the streams, the environment and the
 * database. While a command runs, its streams are buffers; they are passed on only if the database
 * reports no damage afterwards. Commands that produce a list go through runListCommand, which sets
 * the filters, searches, writes any files and then prints in the chosen format.
 */
#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/diagram_command.h"
#include "cli/held_output.h"
#include "cli/ics_output.h"
#include "cli/journey_command.h"
#include "cli/list_output.h"
#include "cli/search_output.h"
#include "data/timetable_db.h"
#include "data/validate.h"
#include "paths/file_lookup.h"
#include "query/export_files.h"
#include "query/query_texts.h"
#include "query/station_suggest.h"
#include "query/train_detail.h"
#include "text/gb2312.h"
#include "text/terminal_text.h"

#include <charconv>
#include <iomanip>
#include <ostream>

namespace mocheng::cli {
namespace {

// All members but the database are references, so the parsed options, the streams and the
// environment must outlive the Context. The database is owned and is moved from one Context to the
// next in runCli.
struct Context {
    const CliOptions& options;
    std::ostream& out;
    std::ostream& err;
    const CliEnvironment& env;
    data::TimetableDb db;
};

int openData(Context& c) {
    const paths::SearchPath search{c.env.programDir, c.env.dataDirs};
    // Only the default file name is looked up in advance, so that the message can list the places
    // searched. A path given by the user skips this test, and a wrong one is reported by the
    // opening below.
    if (c.options.dataPath.empty() && !search.find(data::kDataFileName)) {
        c.err << "mocheng-cli: data file " << data::kDataFileName << " not found in " << search.describe() << "\n";
        return kBadData;
    }
    const std::filesystem::path path = search.fileOrDefault(c.options.dataPath, data::kDataFileName);
    if (data::LoadError e = data::openDataFile(c.db, path, c.options.checkData)) {
        c.err << "mocheng-cli: " << e.message << "\n";
        return kBadData;
    }
    return kOk;
}

// Puts a dot after the first character: a version stored as "123" would be shown as "1.23". The
// stored text must not be empty, since substr(1) would throw.
std::string shownProgramVersion() {
    const std::string_view v = data::kProgramVersion;
    return std::string(v.substr(0, 1)) + "." + std::string(v.substr(1));
}

// The JSON form carries the program version as stored, the plain form the dotted one. Both list
// the record counts in table order.
int commandInfo(Context& c) {
    if (c.options.format == Format::Json) {
        JsonWriter w(c.out, 2);
        w.beginObject();
        w.field("command", "info");
        w.field("programVersion", std::string(data::kProgramVersion));
        w.gbField("dataVersion", c.db.dataVersion());
        w.key("counts");
        w.beginObject();
        for (int t = 0; t < data::kTableCount; ++t) w.field(data::kTableName[t], c.db.recordCount(t));
        w.endObject();
        w.endObject();
        w.finish();
        return kOk;
    }
    c.out << "program version  " << shownProgramVersion() << "\n";
    c.out << "data version     " << text::toShownUtf8(c.db.dataVersion()) << "\n";
    for (int t = 0; t < data::kTableCount; ++t) {
        // setw applies to the next item only, so it is given for each column, whereas left and
        // right stay in force until changed.
        c.out << std::left << std::setw(22) << data::kTableName[t] << std::right << std::setw(8) << c.db.recordCount(t)
              << "\n";
    }
    return kOk;
}

// The filter options set the checkboxes before the search, as a user would.
bool applyFilters(query::QuerySession& s, const CliOptions& o, std::ostream& err) {
    using query::Filter;
    // Only options that were given touch a filter; the others keep the session's defaults. The
    // last three switch a filter off instead of on.
    if (o.originOnly) s.presetFilter(Filter::OriginOnly, true);
    if (o.terminalOnly) s.presetFilter(Filter::TerminalOnly, true);
    if (o.runningOnly) s.presetFilter(Filter::RunningOnly, true);
    if (o.exact) s.presetFilter(Filter::ExactNames, true);
    if (o.keepDuplicates) s.presetFilter(Filter::RemoveDuplicates, false);
    if (o.noUp) s.presetFilter(Filter::Up, false);
    if (o.noDown) s.presetFilter(Filter::Down, false);
    if (o.kinds) {
        std::string_view rest = *o.kinds;
        // Takes one piece per round from a list such as "emu,hsr". Without a further comma, find
        // returns npos and substr takes the whole rest. Empty pieces are skipped, so "emu,,hsr"
        // means the same.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view kind = rest.substr(0, comma);
            if (kind == "normal")
                s.presetFilter(Filter::Ordinary, true);
            else if (kind == "emu")
                s.presetFilter(Filter::MultipleUnit, true);
            else if (kind == "hsr")
                s.presetFilter(Filter::HighSpeed, true);
            else if (!kind.empty()) {
                err << "mocheng-cli: unknown train kind: " << kind << " (normal, emu, hsr)\n";
                // Filters set for earlier pieces stay set, which does no harm because the caller
                // gives up the session at once.
                return false;
            }
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
    }
    return true;
}

// Writes the export files asked for; false when one could not be written (its message,
// as the page would show it, says why).
bool writeExports(query::QuerySession& s, const CliOptions& o) {
    std::error_code ec;
    // With the error code, a current directory that cannot be read gives an empty path instead of
    // an exception.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    bool ok = true;
    // CSV first, then tabbed text. A failure of the first does not stop the second.
    for (const bool tabText : {false, true}) {
        if (!(tabText ? o.exportText : o.exportCsv)) continue;
        const auto r = tabText ? query::exportTabText(s, here) : query::exportCsv(s, here);
        if (!r.message.empty()) s.inform(r.message);
        // Only a missing file that comes with a message counts as a failure; one without a message
        // does not.
        if (!r.written && !r.message.empty()) ok = false;
    }
    return ok;
}

// The travel date: --date (checked when the command line was read) or today.
std::optional<std::chrono::year_month_day> travelDate(Context& c) {
    return c.options.travelDate ? *c.options.travelDate : c.env.today;
}

// The first option given that the command does not take; nullptr when there is none.
const char* optionNotTaken(const CliOptions& o) {
    // The tests run from the narrowest rule to the widest, and the first hit is the one reported,
    // so their order decides which option the user reads about.
    const bool diagram = o.command == "diagram";
    if (diagram) {
        // A picture of the list: the filters shape it; the list's own outputs do not apply.
        if (o.detailRow > 0) return "--detail";
        if (o.exportCsv) return "--export";
        if (o.exportText) return "--export-text";
        if (o.icsRow > 0) return "--ics";
        // With --query the diagram does not take its stations from --from and --to, so either of
        // them is refused.
        if (o.diagramQuery && (o.hasFrom || o.hasTo)) return o.hasFrom ? "--from" : "--to";
    } else {
        if (!o.outputPath.empty()) return "--output";
        if (o.diagramQuery) return "--query";
    }
    const bool journey = o.command == "journey";
    if (!journey) {
        if (o.after) return "--after";
        if (o.maxTransfers) return "--max-transfers";
        if (o.minTransfer) return "--min-transfer";
        if (o.cityTransfer) return "--city-transfer";
    }
    const bool list = diagram || findListCommand(o.command) != nullptr;
    // A journey takes its stations as the query does, --exact included.
    const bool filters = o.originOnly || o.terminalOnly || o.kinds || o.runningOnly || (o.exact && !journey) ||
                         o.keepDuplicates || o.noUp || o.noDown;
    if (!list) {
        if (o.detailRow > 0) return "--detail";
        if (o.exportCsv) return "--export";
        if (o.exportText) return "--export-text";
        if (o.icsRow > 0) return "--ics";
        // Several options fold into one flag above, so the message can only name the group.
        if (filters) return "a filter option";
    }
    if (o.command != "train" && o.command != "fares" && !diagram) {
        if (o.hasFrom) return "--from";
        if (o.hasTo) return "--to";
    }
    // This also refuses --via for a diagram, since its command name is neither transfer nor
    // journey.
    if (o.hasVia && o.command != "transfer" && !journey) return "--via";
    return nullptr;
}

// runCli has already tested the same limits before opening the data. Repeating the test here means
// a handler can rely on its arguments, such as args[0] in commandSuggest, without depending on its
// caller.
bool argumentCount(Context& c, const char* name, int minArgs, int maxArgs) {
    const int n = static_cast<int>(c.options.args.size());
    if (n >= minArgs && n <= maxArgs) return true;
    c.err << "mocheng-cli: " << name << " takes " << minArgs << (minArgs == maxArgs ? "" : " or more")
          << " argument(s)\n";
    return false;
}

// The detail window of listed row N instead of the list.
int runDetail(Context& c, const query::QuerySession& session, const base::RecordingPrompter& prompter,
              const OutputTarget& target) {
    // Rows are numbered from 1 for the user and from 0 for computeTrainDetail: with three rows,
    // --detail 3 asks for index 2 and --detail 4 is refused. The caller makes sure that the number
    // is above 0.
    const int n = c.options.detailRow;
    if (n > session.table().rowCount()) {
        c.err << "mocheng-cli: --detail " << n << ": the list has " << session.table().rowCount() << " row(s)\n";
        return kRefused;
    }
    const std::optional<query::TrainDetail> detail = query::computeTrainDetail(session, n - 1);
    if (!detail) {
        c.err << "mocheng-cli: --detail " << n << ": no result row behind this listed row\n";
        return kRefused;
    }
    printDetail(target, c.options.command, session, prompter, *detail);
    return kOk;
}

int commandSuggest(Context& c) {
    if (!argumentCount(c, "suggest", 1, 1)) return kUsage;
    const auto date = travelDate(c);
    if (!date) return kUsage;
    base::RecordingPrompter prompter;
    query::QuerySession session(c.db, prompter, *date);
    const OutputTarget target{c.out, c.err, c.options.format, c.env.stdoutIsTerminal};
    // The command line is UTF-8 while the search works on GB2312. A text that cannot be converted
    // gives an empty list with a message and the refused status, not a usage error.
    const std::optional<std::string> typed = text::fromUtf8(c.options.args[0]);
    if (!typed) {
        prompter.inform(query::queryTexts().stationNotGb);
        printSuggestions(target, "suggest", session, prompter, {});
        return kRefused;
    }
    // As the departure box would offer them.
    const query::SuggestionUpdate update = query::suggestStations(c.db, *typed, query::StationBox::Departure);
    // Names are printed only when the update says to replace the list; any other action prints an
    // empty one.
    printSuggestions(target, "suggest", session, prompter,
                     update.action == query::ListAction::Replace ? update.names : std::vector<std::string_view>{});
    return kOk;
}

// The order matters: arguments, date, filters and modules are settled first, then comes the
// search, then the damage test, and only after that are files written and results printed.
int runListCommand(Context& c, const ListCommand& command) {
    const CliOptions& o = c.options;
    if (!argumentCount(c, command.name, command.minArgs, command.maxArgs)) return kUsage;
    // A transfer without --via yields candidate stations instead of train rows, so options that
    // point at a row are refused here and the function returns before the row output below.
    const bool candidatesOnly = o.command == "transfer" && !o.hasVia;
    if (candidatesOnly && (o.detailRow > 0 || o.icsRow > 0)) {
        c.err << "mocheng-cli: " << (o.detailRow > 0 ? "--detail" : "--ics")
              << " needs a listed row; transfer lists rows with --via\n";
        return kUsage;
    }
    const auto date = travelDate(c);
    if (!date) return kUsage;
    // Declared before the session that receives it, so it is destroyed after it. No answers are
    // queued, so a question asked during the search is answered No.
    base::RecordingPrompter prompter;
    query::QuerySession session(c.db, prompter, *date);
    if (!applyFilters(session, o, c.err)) return kUsage;
    // The modules are loaded before anything is searched or written, so a missing one
    // leaves no half-done output.
    diagram::DiagramFileEntry saveDiagram = nullptr;
    ics::RideCalendarEntry writeCalendar = nullptr;
    // The assignment inside the condition is intended: the module is loaded only when needed, and
    // the pointer being set later selects the matching output step.
    if (o.command == "diagram" && !(saveDiagram = loadDiagramModule(c.env, c.err))) return kBadData;
    if (o.icsRow > 0 && !(writeCalendar = loadCalendarModule(c.env, c.err))) return kBadData;

    const std::optional<query::Outcome> outcome = command.run(session, o, c.err);
    if (!outcome) {
        c.err << "mocheng-cli: " << command.name << ": wrong arguments\n" << kUsageText;
        return kUsage;
    }
    // No file is written from a damaged block (runCli tells the reason).
    if (c.db.damage()) return kBadData;
    const bool exported = writeExports(session, o);

    const OutputTarget target{c.out, c.err, o.format, c.env.stdoutIsTerminal};
    // A failed export lowers the status but does not stop the printing; the calendar and the
    // detail view, however, are skipped once the status is not kOk.
    const int status = *outcome == query::Outcome::Refused || !exported ? kRefused : kOk;
    if (candidatesOnly) {
        printCandidates(target, command.name, session, prompter);
        return status;
    }
    if (saveDiagram) return drawDiagram(saveDiagram, o, session, prompter, c.err);
    if (writeCalendar && status == kOk) {
        // After a successful calendar the code goes on, so the list or the detail view is still
        // printed. A failure returns at once with its own status.
        if (const int rc = writeRideCalendar(writeCalendar, o, session, c.err); rc != kOk) return rc;
    }
    if (o.detailRow > 0 && status == kOk) return runDetail(c, session, prompter, target);

    switch (o.format) {
    case Format::Json: {
        JsonWriter w(c.out, 1);
        w.beginObject();
        writeJsonHead(w, command.name, session, prompter);
        w.field("count", session.table().rowCount());
        w.key("rows");
        writeListJson(w, session);
        w.endObject();
        w.finish();
        break;
    }
    case Format::Csv:
        // Messages go to the error stream so that the output holds nothing but the table and can
        // be piped into another program.
        printMessages(c.err, prompter);
        c.out << text::toUtf8(query::csvExportText(session.table()));
        break;
    case Format::Table:
        printMessages(c.err, prompter);
        if (session.table().rowCount() > 0) printTable(c.out, session.table(), c.env.stdoutIsTerminal);
        break;
    }
    return status;
}

} // namespace

int runCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, const CliEnvironment& env) {
    const ParseResult parsed = parseCommandLine(words);
    // "help" and "version" also arrive in the error field, though they are requests: they print to
    // the normal output and end with kOk.
    if (!parsed.error.empty()) {
        if (parsed.error == "help") {
            out << kUsageText;
            return kOk;
        }
        if (parsed.error == "version") {
            out << "mocheng-cli (陌程时刻表) " << shownProgramVersion() << "\n";
            return kOk;
        }
        err << "mocheng-cli: " << parsed.error << "\n" << kUsageText;
        return kUsage;
    }
    Context c{parsed.options, out, err, env, {}};
    const std::string& cmd = c.options.command;
    // A diagram is drawn from another command's search, which diagramSearch picks from the
    // options. It receives `err` for its messages, so nothing is added when it returns nothing.
    const ListCommand* list = cmd == "diagram" ? diagramSearch(c.options, err) : findListCommand(cmd);
    if (!list && cmd == "diagram") return kUsage;
    if (!list && cmd != "info" && cmd != "suggest" && cmd != "journey") {
        err << "mocheng-cli: unknown command: " << text::quotedPrefix(cmd) << "\n" << kUsageText;
        return kUsage;
    }
    if (const char* option = optionNotTaken(c.options)) {
        err << "mocheng-cli: " << cmd << " does not take " << option << "\n" << kUsageText;
        return kUsage;
    }
    // The number of arguments is a usage matter too, told before any data is opened.
    const int minArgs = list ? list->minArgs : cmd == "suggest" ? 1 : cmd == "journey" ? 2 : 0;
    const int maxArgs = list ? list->maxArgs : cmd == "suggest" ? 1 : cmd == "journey" ? 2 : 0;
    if (const int n = static_cast<int>(c.options.args.size()); n < minArgs || n > maxArgs) {
        err << "mocheng-cli: " << cmd << " takes " << minArgs;
        if (maxArgs != minArgs) err << " to " << maxArgs;
        err << (maxArgs == 1 ? " argument" : " arguments") << ", not " << n << "\n" << kUsageText;
        return kUsage;
    }
    if (int rc = openData(c); rc != kOk) return rc;
    // A sealed file's blocks are checked as they are first read, so what a command prints
    // is held back until it has run: a block that did not match shows only the reason.
    HeldStream heldOut, heldErr;
    // Moves the database over, leaving c.db empty of use: from here on, damage must be asked of
    // held.db.
    Context held{c.options, heldOut, heldErr, env, std::move(c.db)};
    // Gathers the commands' different returns into one status so that the damage test below runs
    // after each of them. The cast keeps the deduced return type the same in all branches.
    const int rc = [&] {
        if (cmd == "info") return commandInfo(held);
        if (cmd == "suggest") return commandSuggest(held);
        if (cmd == "journey") {
            const auto date = travelDate(held);
            if (!date) return static_cast<int>(kUsage);
            return runJourney(held.options, held.db, *date, held.out, held.err);
        }
        return runListCommand(held, *list);
    }();
    // Damage overrides whatever the command returned, and both buffers are dropped unprinted.
    if (const data::LoadError e = held.db.damage()) {
        err << "mocheng-cli: " << e.message << "\n";
        return kBadData;
    }
    // Messages are released before the results, so on a terminal they stand above the list.
    heldErr.writeTo(err);
    heldOut.writeTo(out);
    return rc;
}

} // namespace mocheng::cli
