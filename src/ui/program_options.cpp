/*
 * Reads the command line into ProgramOptions and supplies the help and version texts. Parsing has
 * no side effects: it only sets flags or an error text, and acting on them is left to the caller.
 * The first error ends the parse, and what was read before it stays set.
 */
#include "ui/program_options.h"

#include "data/timetable_db.h"

namespace mocheng::ui {

ProgramOptions parseProgramOptions(const QStringList& arguments)
{
    ProgramOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A flag does not end the loop, so --help followed by an unknown option still yields an
        // error.
        if (a == u"--help" || a == u"-h") {
            o.help = true;
        } else if (a == u"--version") {
            o.version = true;
        } else if (a == u"--check") {
            o.checkData = true;
        } else if (a == u"--quit-after-start") {
            o.quitAfterStart = true;
        } else if (a == u"--data") {
            // The value is the next argument whatever it looks like: --data --check names a file
            // called --check. A missing or empty value is an error, because an empty dataFile
            // stands for the default search.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                o.error = QStringLiteral("option --data needs a value");
                return o;
            }
            // Steps over the value, which the next round would otherwise report as an unexpected
            // argument. When --data is repeated, the last one wins.
            o.dataFile = arguments[++i];
        } else if (a.startsWith(u"--data=")) {
            // Skips the 7 characters of --data= itself.
            o.dataFile = a.mid(7);
            if (o.dataFile.isEmpty()) {
                o.error = QStringLiteral("option --data needs a value");
                return o;
            }
        } else {
            o.error =
                (a.startsWith(u'-') ? QStringLiteral("unknown option: ") : QStringLiteral("unexpected argument: ")) + a;
            return o;
        }
    }
    return o;
}

QString programUsageText()
{
    // Written by hand, so a new option must be added both here and in parseProgramOptions.
    return QStringLiteral("usage: mocheng [--data PATH] [--check] [--quit-after-start] [--version] [--help]\n"
                          "The desktop timetable and fare guide of the Chinese passenger railway.\n"
                          "\n"
                          "  --data PATH          data file (default: the first kelu.dll beside the executable,\n"
                          "                       in $XDG_DATA_HOME/mocheng, then in each of $XDG_DATA_DIRS/mocheng)\n"
                          "  --check              check every link and value of the data file at start; a damaged\n"
                          "                       file is refused with its first problem, as an unusable one\n"
                          "  --quit-after-start   close the main window as soon as it runs and print the files\n"
                          "                       found; exit status 3 when the data file cannot be used\n"
                          "  --version            print the program version and exit\n"
                          "  --help               print this help and exit\n"
                          "\n"
                          "The announcement page and the theme are looked for in the same places, never in the\n"
                          "working directory. Qt's own options such as -platform offscreen are accepted too.\n");
}

QString programVersionText()
{
    const std::string_view v = data::kProgramVersion;
    // The length is passed along because a string_view need not end in a null character.
    const QString digits = QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
    // The version is kept as bare digits and the point goes after the first: 331 reads 3.31.
    return QStringLiteral("mocheng (陌程时刻表) ") + digits.left(1) + u'.' + digits.mid(1);
}

} // namespace mocheng::ui
