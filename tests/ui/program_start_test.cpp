// The desktop program's command line, and where it finds its data file and pages.

#include "base/prompter.h"
#include "data/record.h"
#include "data/record_layout.h"
#include "data/seal.h"
#include "data/timetable_db.h"
#include "text/gb2312.h"
#include "ui/program_options.h"
#include "ui/query_page.h"
#include "ui/query_page_ids.h"
#include "ui/timetable_app.h"
#include "ui/web_view.h"
#include "update/net/update_settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace mocheng::ui {
namespace {

// One command line and what parsing it should give. In a row with an error text only that text is
// compared, so its other expected values are fillers.
struct OptionsCase {
    const char* name;
    QStringList arguments;
    QString dataFile;
    bool quitAfterStart;
    bool help;
    bool version;
    QString error;
    // Last and with a default, so that rows which do not ask for the check can leave it out.
    bool check = false;
};

class ProgramOptionsParse : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ProgramOptionsParse, ReadsTheCommandLine)
{
    const OptionsCase& c = GetParam();
    const ProgramOptions o = parseProgramOptions(c.arguments);
    EXPECT_EQ(o.error, c.error);
    // A refused command line is judged by its message alone; nothing is promised here about the
    // other options after an error.
    if (!c.error.isEmpty()) return;
    EXPECT_EQ(o.dataFile, c.dataFile);
    EXPECT_EQ(o.quitAfterStart, c.quitAfterStart);
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.checkData, c.check);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// The joined form keeps the blank in "/srv/my trains/kelu.dll", and "--data=" with nothing behind
// it gives the same error as "--data" at the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptionsParse,
    ::testing::Values(
        OptionsCase{"Nothing", {}, {}, false, false, false, {}},
        OptionsCase{"DataFile", {"--data", "/srv/kelu.dll"}, "/srv/kelu.dll", false, false, false, {}},
        OptionsCase{
            "DataFileJoined", {"--data=/srv/my trains/kelu.dll"}, "/srv/my trains/kelu.dll", false, false, false, {}},
        OptionsCase{"QuitAfterStart", {"--quit-after-start", "--data", "k.dll"}, "k.dll", true, false, false, {}},
        OptionsCase{"Check", {"--check", "--data", "k.dll"}, "k.dll", false, false, false, {}, true},
        OptionsCase{"HelpAndVersion", {"-h", "--version"}, {}, false, true, true, {}},
        OptionsCase{"DataWithoutValue", {"--data"}, {}, false, false, false, "option --data needs a value"},
        OptionsCase{"EmptyJoinedData", {"--data="}, {}, false, false, false, "option --data needs a value"},
        OptionsCase{"UnknownOption", {"--dat", "x"}, {}, false, false, false, "unknown option: --dat"},
        OptionsCase{"StrayWord", {"kelu.dll"}, {}, false, false, false, "unexpected argument: kelu.dll"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramVersion, NamesTheProductAndTheVersionHelp2manReads)
{
    EXPECT_EQ(programVersionText(), QStringLiteral("mocheng (陌程时刻表) 3.31"));
    EXPECT_TRUE(programUsageText().startsWith(QStringLiteral("usage: mocheng ")));
}

// Goes through UTF-16, so that Chinese characters in a path do not depend on the narrow encoding
// of the system.
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// The file is flushed and closed when f goes out of scope, so callers can open it at once. A
// failed ASSERT leaves only this function, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Installed: nothing beside the executable, the data file and the page in a system data
// directory, and another page in the working directory that must not be shown.
TEST(ProgramFiles, ComeFromTheSearchPathNeverFromTheWorkingDirectory)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dirs(root.path());
    for (const char* d : {"bin", "share/mocheng", "work"}) ASSERT_TRUE(dirs.mkpath(QString::fromLatin1(d)));
    const QString share = root.filePath(QStringLiteral("share/mocheng"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOCHENG_SAMPLE_DATA), share + QStringLiteral("/kelu.dll")));
    writeFile(share + QStringLiteral("/ggxs.htm"), "<p>installed</p>");
    writeFile(root.filePath(QStringLiteral("work/ggxs.htm")), "<p>stray</p>");
    writeFile(root.filePath(QStringLiteral("work/theme2.ini")), "[x]\n");

    const QString oldCwd = QDir::currentPath();
    // The working directory belongs to the whole process. It is changed before the app exists, so
    // that a relative lookup while app or page is built would hit the stray files, and it is set
    // back before the checks.
    QDir::setCurrent(root.filePath(QStringLiteral("work")));
    // The empty bin directory stands for the executable's own place and share for the system data
    // directory. The working directory is in neither.
    TimetableApp app({}, paths::SearchPath{fsPath(root.filePath(QStringLiteral("bin"))), {fsPath(share)}});
    base::RecordingPrompter prompter;
    QueryPageOptions options;
    // The page gets a plain pointer, so the prompter is declared before the page and outlives it.
    options.prompter = &prompter;
    options.updateSettings = update::UpdateSettings{};
    auto page = std::make_unique<QueryPage>(app, nullptr, options);
    QDir::setCurrent(oldCwd);

    EXPECT_EQ(app.dataFile(), share + QStringLiteral("/kelu.dll"));
    EXPECT_FALSE(page->loadError()) << page->loadError().message;
    // The page's controls carry their numeric ids as object names, which is how the tests find
    // them.
    auto* web = page->findChild<WebView*>(QString::number(page::kWebArea));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->address(), QUrl::fromLocalFile(share + QStringLiteral("/ggxs.htm")));
    EXPECT_TRUE(web->toPlainText().contains(QStringLiteral("installed")));
    // theme2.ini lies only in the working directory, so an empty answer shows that this directory
    // was not searched.
    EXPECT_TRUE(app.resourceDirectory(QStringLiteral("theme2.ini")).isEmpty());
}

// A file whose links are broken but whose header is sound opens as it is; with --check the
// page refuses it as it refuses any file it cannot use.
TEST(ProgramCheck, RefusesADamagedFileOnlyWhenAsked)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile sample(QStringLiteral(MOCHENG_SAMPLE_DATA));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray all = sample.readAll();
    // The seal comes off first, so that the damage has to be found through the links between
    // records and not through the block check. The string is a copy that can be changed.
    std::string image(data::withoutSeal(std::string_view(all.constData(), static_cast<std::size_t>(all.size()))));
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(image));
    // The record is a view into the image held by db, so the distance between the two pointers is
    // the record's offset. That offset is equally valid in the test's own string.
    const auto at = static_cast<std::size_t>(db.readRecord(data::Table::Stops, 0).data() - db.image().data());
    // Five characters replace five, so every later record stays in its place.
    image.replace(at + data::StopsLayout::trainIndex.offset, 5, "99998");
    const QString file = root.filePath(QStringLiteral("kelu.dll"));
    writeFile(file, QByteArray(image.data(), static_cast<qsizetype>(image.size())));

    for (const bool check : {false, true}) {
        TimetableApp app(file);
        // Set before the page is built, because the page's load error is read straight after its
        // construction.
        app.setCheckData(check);
        base::RecordingPrompter prompter;
        QueryPageOptions options;
        options.prompter = &prompter;
        options.updateSettings = update::UpdateSettings{};
        auto page = std::make_unique<QueryPage>(app, nullptr, options);
        EXPECT_EQ(page->loadError().kind, check ? data::LoadError::Kind::Damaged : data::LoadError::Kind::None);
        if (check) {
            // rfind with position 0 matches only at the start, so this tests the beginning of the
            // message and leaves the record number open.
            EXPECT_EQ(page->loadError().message.rfind("the data file is damaged: TrainRoutes record ", 0), 0u)
                << page->loadError().message;
        }
    }
}

// A sealed file is checked block by block as the page reads it: a damaged block found by a
// search empties the list and shows the same notice as a file refused at start.
TEST(ProgramCheck, ADamagedBlockFoundByASearchShowsTheDataNotice)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile sample(QStringLiteral(MOCHENG_SAMPLE_DATA));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray all = sample.readAll();
    std::string image(all.constData(), static_cast<std::size_t>(all.size()));
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(image));
    // The test rests on this: without a seal the changed digit would be just another distance, and
    // nothing would notice it.
    ASSERT_EQ(db.sealState(), data::SealState::Intact);
    // A digit of the first stop's distance: every link stays intact.
    const auto at = static_cast<std::size_t>(db.readRecord(data::Table::Stops, 0).data() - db.image().data());
    // The new digit must differ from the old one: a '9' becomes '8', anything else becomes '9'.
    image[at + data::StopsLayout::km.offset] = image[at + data::StopsLayout::km.offset] == '9' ? '8' : '9';
    QString station;
    // Looks for the station whose first stop is record 0, the record just altered, so that its
    // timetable has to read the damaged block. The padding is taken off the stored name to get the
    // text a user would type.
    for (int i = 0; i < db.recordCount(data::Table::Stations) && station.isEmpty(); ++i) {
        const auto r = db.readRecord(data::Table::Stations, i);
        if (data::numberField(r, data::StationsLayout::firstStop) == 0)
            station = QString::fromStdString(text::toUtf8(
                data::withoutFullWidthBlank(data::trimRight(data::field(r, data::StationsLayout::stationName)))));
    }
    ASSERT_FALSE(station.isEmpty());
    const QString file = root.filePath(QStringLiteral("kelu.dll"));
    writeFile(file, QByteArray(image.data(), static_cast<qsizetype>(image.size())));

    TimetableApp app(file);
    base::RecordingPrompter prompter;
    QueryPageOptions options;
    options.prompter = &prompter;
    options.updateSettings = update::UpdateSettings{};
    auto page = std::make_unique<QueryPage>(app, nullptr, options);
    // Opening succeeds although the file is already damaged, because the altered block has not
    // been checked yet.
    ASSERT_FALSE(page->loadError()) << page->loadError().message;
    page->findChild<QComboBox*>(QString::number(page::kStationBox))->lineEdit()->setText(station);
    page->runCommand(page::kStationTimetable);
    // The load error is asked for again: a search can set it on a page that opened without one.
    EXPECT_EQ(page->loadError().kind, data::LoadError::Kind::Damaged);
    EXPECT_EQ(page->loadError().message.rfind("the data file is damaged: table ", 0), 0u) << page->loadError().message;
    auto* web = page->findChild<WebView*>(QString::number(page::kWebArea));
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->toPlainText().contains(QStringLiteral("数据文件无法使用"))) << web->toPlainText().toStdString();
    auto* list = page->findChild<QAbstractItemView*>(QString::number(page::kResultList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 0);
}

} // namespace
} // namespace mocheng::ui
