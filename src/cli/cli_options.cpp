/*
 * Turns the command line's words into one CliOptions record in a single pass from left to right,
 * without opening data or printing. Small readers give nullopt or false for a value that does not
 * fit as a whole; parseCommandLine turns that into a message in ParseResult::error and returns at
 * once, so the first bad word decides the message. A stopped parse leaves the options half filled,
 * so error has to be looked at before options. Words that are no option are gathered in order: the
 * first becomes the command, the rest its arguments, and neither is checked here.
 */
#include "cli/cli_options.h"

#include "base/dates.h"
#include "text/terminal_text.h"

#include <charconv>

namespace mocheng::cli {

// Written by hand, not derived from the parser: a new option, limit or default has to be changed
// both here and in parseCommandLine.
const char* const kUsageText =
    "usage: mocheng-cli [options] COMMAND [ARGS]\n"
    "  --data PATH             data file (default: the first kelu.dll beside the executable,\n"
    "                          in $XDG_DATA_HOME/mocheng, then in each of $XDG_DATA_DIRS/mocheng)\n"
    "  --date YYYY-MM-DD       travel date (default: today)\n"
    "  --format table|json|csv output (default table)\n"
    "  --detail N              the stop list of listed row N (1-based)\n"
    "  --export                also write the export CSV file\n"
    "  --export-text           also write kelubcx.txt\n"
    "  --ics FILE --row N      also write listed row N as an iCalendar event\n"
    "  --check                 run the full data-file check before the command (exit 3 if damaged)\n"
    "  --origin-only --terminal-only --kind normal,emu,hsr --running-only --exact\n"
    "  --keep-duplicates --no-up --no-down\n"
    "commands:\n"
    "  query FROM TO           reverse FROM TO\n"
    "  train NUMBER [--from A --to B]\n"
    "  fares NUMBER [--from A] [--to B]\n"
    "  station NAME            transfer FROM TO [--via S]\n"
    "  suggest TEXT            info\n"
    "  journey FROM TO [--via S] [--after HH:MM] [--max-transfers N] [--min-transfer MIN]\n"
    "          [--city-transfer MIN] [--exact]\n"
    "  diagram NUMBER [--from A --to B] --output FILE.svg|.png\n"
    "  diagram --query FROM TO --output FILE.svg|.png\n"
    "  --version, --help\n";

// The parsed day is converted to year_month_day so that its year can be compared. Both end years
// are inside: 2099-12-31 passes, 2100-01-01 gives nullopt.
std::optional<std::chrono::year_month_day> parseTravelDate(const std::string& text) {
    const std::optional<base::Day> day = base::parseIsoDate(text);
    if (!day) return std::nullopt;
    const std::chrono::year_month_day date{*day};
    const int y = int(date.year());
    if (y < kFirstTravelYear || y > kLastTravelYear) return std::nullopt;
    return date;
}

// Checks the list without splitting it for the caller, which keeps the text as typed. Case matters
// and empty items are skipped: "emu,,hsr" and "emu," pass, "emu,HSR" fails at its second item.
bool validKinds(std::string_view kinds) {
    while (!kinds.empty()) {
        const std::size_t comma = kinds.find(',');
        // Without a comma left, `comma` is npos and substr takes all the rest as the last item.
        const std::string_view kind = kinds.substr(0, comma);
        if (!kind.empty() && kind != "normal" && kind != "emu" && kind != "hsr") return false;
        // The npos case must be told apart: npos + 1 wraps to 0, which would hand the same last
        // item back and loop for ever.
        kinds = comma == std::string_view::npos ? std::string_view{} : kinds.substr(comma + 1);
    }
    return true;
}

// A whole number from `lo` to `hi`; nullopt otherwise.
std::optional<int> wholeNumber(const std::string& text, int lo, int hi) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The stop position has to be the end of the text, so "12x" is refused although 12 was read.
    // Empty text and numbers too large for an int come back as an error code.
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// "HH:MM" from 00:00 to 23:59 as minutes.
std::optional<int> clockTime(const std::string& text) {
    // The fixed length and the colon's place require two characters on both sides: "9:05" is
    // refused, "09:05" gives 9 * 60 + 5 = 545, and "24:00" fails on the hour's range.
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const std::optional<int> h = wholeNumber(text.substr(0, 2), 0, 23), m = wholeNumber(text.substr(3), 0, 59);
    if (!h || !m) return std::nullopt;
    return *h * 60 + *m;
}

// A repeated option overwrites its earlier value, so the last one counts: `--format csv --format
// json` ends as Json.
ParseResult parseCommandLine(const std::vector<std::string>& words) {
    ParseResult r;
    CliOptions& o = r.options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Takes the word after the option as its value, whatever it looks like, even one with
        // leading dashes. On false the error is already set and the caller just returns r.
        auto value = [&](std::string& target) -> bool {
            if (i + 1 >= words.size()) {
                r.error = "option " + w + " needs a value";
                return false;
            }
            // Moving i keeps the loop from reading the value as a word of its own. `w` was bound
            // before the move and still names the option in later messages.
            target = words[++i];
            return true;
        };
        if (w == "--data") {
            if (!value(o.dataPath)) return r;
            // An empty path would mean "not given" in CliOptions and quietly fall back to the
            // search path.
            if (o.dataPath.empty()) {
                r.error = "--data takes a path";
                return r;
            }
        } else if (w == "--date") {
            if (!value(o.date)) return r;
            o.travelDate = parseTravelDate(o.date);
            if (!o.travelDate) {
                r.error = "--date takes a calendar date YYYY-MM-DD from " + std::to_string(kFirstTravelYear) +
                          "-01-01 to " + std::to_string(kLastTravelYear) + "-12-31, not " + text::quotedPrefix(o.date);
                return r;
            }
        } else if (w == "--format") {
            std::string f;
            if (!value(f)) return r;
            if (f == "table")
                o.format = Format::Table;
            else if (f == "json")
                o.format = Format::Json;
            else if (f == "csv")
                o.format = Format::Csv;
            else {
                r.error = "unknown format: " + text::quotedPrefix(f) + " (table, json, csv)";
                return r;
            }
        } else if (w == "--detail") {
            std::string n;
            if (!value(n)) return r;
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), o.detailRow);
            // Zero is refused because detailRow uses it for "none". There is no upper limit here,
            // as the length of the list is not known before the search has run.
            if (ec != std::errc() || p != n.data() + n.size() || o.detailRow < 1) {
                r.error = "--detail takes a row number from 1";
                return r;
            }
        } else if (w == "--row") {
            std::string n;
            if (!value(n)) return r;
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), o.icsRow);
            // As with --detail, 0 stands for "not given"; writeRideCalendar compares the number
            // with the list's length later.
            if (ec != std::errc() || p != n.data() + n.size() || o.icsRow < 1) {
                r.error = "--row takes a row number from 1";
                return r;
            }
        } else if (w == "--ics") {
            if (!value(o.icsPath)) return r;
            // The pairing test after the loop reads an empty icsPath as a missing --ics, so an
            // empty name cannot be let through.
            if (o.icsPath.empty()) {
                r.error = "--ics takes a file name";
                return r;
            }
        } else if (w == "--output") {
            // Stored unchecked: diagramSearch tests for an empty name and for the suffix.
            if (!value(o.outputPath)) return r;
        } else if (w == "--query") {
            o.diagramQuery = true;
        } else if (w == "--kind") {
            std::string k;
            if (!value(k)) return r;
            if (!validKinds(k)) {
                r.error = "--kind takes a comma list of normal, emu, hsr, not " + text::quotedPrefix(k);
                return r;
            }
            o.kinds = k;
        } else if (w == "--after") {
            std::string t;
            if (!value(t)) return r;
            // Assigns and tests in one step; the optional is empty exactly when the text was no
            // time.
            if (!(o.after = clockTime(t))) {
                r.error = "--after takes a time HH:MM, not " + text::quotedPrefix(t);
                return r;
            }
        } else if (w == "--max-transfers" || w == "--min-transfer" || w == "--city-transfer") {
            std::string n;
            if (!value(n)) return r;
            const bool count = w == "--max-transfers";
            // The three options share one reader; `target` is a reference, so the number lands
            // directly in the chosen field.
            std::optional<int>& target = count                   ? o.maxTransfers
                                         : w == "--min-transfer" ? o.minTransfer
                                                                 : o.cityTransfer;
            // `count` picks the limit here and the wording below, so the two have to change
            // together: 3 transfers, or 1440 minutes, which is 24 hours.
            if (!(target = wholeNumber(n, 0, count ? 3 : 1440))) {
                r.error = w + (count ? " takes a number from 0 to 3" : " takes minutes from 0 to 1440") + ", not " +
                          text::quotedPrefix(n);
                return r;
            }
        } else if (w == "--from") {
            if (!value(o.from)) return r;
            // The flag records that the option was given, even with an empty value. runTrain
            // searches with stations as soon as either hasFrom or hasTo is set.
            o.hasFrom = true;
        } else if (w == "--to") {
            if (!value(o.to)) return r;
            o.hasTo = true;
        } else if (w == "--via") {
            if (!value(o.via)) return r;
            o.hasVia = true;
        } else if (w == "--export")
            o.exportCsv = true;
        else if (w == "--export-text")
            o.exportText = true;
        else if (w == "--check")
            o.checkData = true;
        else if (w == "--origin-only")
            o.originOnly = true;
        else if (w == "--terminal-only")
            o.terminalOnly = true;
        else if (w == "--running-only")
            o.runningOnly = true;
        else if (w == "--exact")
            o.exact = true;
        else if (w == "--keep-duplicates")
            o.keepDuplicates = true;
        else if (w == "--no-up")
            o.noUp = true;
        else if (w == "--no-down")
            o.noDown = true;
        else if (w == "--help" || w == "-h") {
            // Not a failure: the bare words "help" and "version" travel in `error` to end the
            // parse, and the caller has to tell them from real messages. Returning here also skips
            // the checks after the loop, so no command is needed.
            r.error = "help";
            return r;
        } else if (w == "--version") {
            r.error = "version";
            return r;
        } else if (w.size() > 2 && w.rfind("--", 0) == 0) {
            // Reached by words of three or more characters starting with two dashes. A lone "--"
            // or a word like "-x" goes on to the positional words.
            r.error = "unknown option: " + text::quotedPrefix(w);
            return r;
        } else
            positional.push_back(w);
    }
    // True when just one of the two was given. It has to wait until the loop is done, since they
    // may come in either order.
    if (o.icsPath.empty() != (o.icsRow == 0)) {
        r.error = "--ics FILE and --row N go together";
        return r;
    }
    if (positional.empty()) {
        r.error = "no command given";
        return r;
    }
    o.command = positional.front();
    // The emptiness test above makes begin() + 1 valid; a command without arguments leaves args
    // empty.
    o.args.assign(positional.begin() + 1, positional.end());
    return r;
}

} // namespace mocheng::cli
