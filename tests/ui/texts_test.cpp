// Texts and addresses the windows build from versions, settings and directories.

#include "ui/html_text.h"
#include "ui/version_texts.h"
#include "ui/web_addresses.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

// Checks the helpers that turn versions, directories, settings and raw page bytes into texts and
// addresses, without showing a window. Version and HTML cases are tables of parameters that share
// one test body each, while the address tests build their input in place. The settings tests write
// an ini file into a temporary directory, close it, and load the addresses through a second
// QSettings object.
struct VersionCase {
    const char* programVersion;
    const char* dataVersion;
    const char* titleLine;
    const char* aboutTitle;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// output; otherwise it would dump the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.programVersion << "/" << c.dataVersion; }

class VersionTexts : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTexts, BuildTitlesFromBothVersions)
{
    const VersionCase& c = GetParam();
    const QString pv = QString::fromUtf8(c.programVersion);
    const QString dv = QString::fromUtf8(c.dataVersion);
    EXPECT_EQ(titleLineText(pv, dv), QString::fromUtf8(c.titleLine));
    EXPECT_EQ(aboutDialogTitle(pv, dv), QString::fromUtf8(c.aboutTitle));
}

// The program version gets a point after its first digit, so "331" reads 3.31. The data version is
// cut after four and six characters, so "20070323" reads 2007.03.23. Pieces that are too short
// stay empty but keep their points: "-1" gives "-1..", "4" gives "4." and an empty data version
// gives "..".
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionTexts,
    ::testing::Values(
        VersionCase{"331", "20070323", "陌程时刻表V3.31版(数据版本:2007.03.23)",
                    "关于陌程时刻表 ( 数据版本: 2007.03.23 软件版本:3.31 )"},
        VersionCase{"331", "20261218", "陌程时刻表V3.31版(数据版本:2026.12.18)",
                    "关于陌程时刻表 ( 数据版本: 2026.12.18 软件版本:3.31 )"},
        // A damaged data file can give any "%ld" text; the titles shorten, nothing breaks.
        VersionCase{"331", "-1", "陌程时刻表V3.31版(数据版本:-1..)", "关于陌程时刻表 ( 数据版本: -1.. 软件版本:3.31 )"},
        VersionCase{"4", "", "陌程时刻表V4.版(数据版本:..)", "关于陌程时刻表 ( 数据版本: .. 软件版本:4. )"}));

TEST(AnnouncementUrl, JoinsTheDirectoryAndThePageOnce)
{
    EXPECT_EQ(announcementUrl(QStringLiteral("/opt/mocheng")).toString(),
              QStringLiteral("file:///opt/mocheng/ggxs.htm"));
    // A root already ends with its separator.
    EXPECT_EQ(announcementUrl(QStringLiteral("/")).toString(), QStringLiteral("file:///ggxs.htm"));
    // Blanks and '#' in a directory name stay part of the path.
    const QUrl odd = announcementUrl(QStringLiteral("/tmp/my trains#2"));
    // An unescaped '#' would start a fragment and cut the path at "/tmp/my trains", so the path is
    // read back whole and the fragment checked as well.
    EXPECT_EQ(odd.toLocalFile(), QStringLiteral("/tmp/my trains#2/ggxs.htm"));
    EXPECT_FALSE(odd.hasFragment());
}

TEST(WebAddresses, ReadFromTheSettingsFileAndJoinPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mocheng.ini"));
    {
        // The inner scope matters: QSettings writes pending changes when it is destroyed, so the
        // file is complete before the second object opens it.
        QSettings s(path, QSettings::IniFormat);
        // The blanks around the address are deliberate; the joined page address below must not
        // contain them.
        s.setValue(QStringLiteral("Web/Site"), QStringLiteral(" http://trains.example/mc "));
        s.setValue(QStringLiteral("Web/Forum"), QStringLiteral("http://trains.example/bbs"));
        // Set as a rival to Web/Site: the expected page address shows that Web/Site wins when both
        // are present.
        s.setValue(QStringLiteral("Network/MainSite"), QStringLiteral("www.example.com"));
    }
    QSettings settings(path, QSettings::IniFormat);
    const WebAddresses web = WebAddresses::load(settings);
    EXPECT_EQ(web.forum, QStringLiteral("http://trains.example/bbs"));
    EXPECT_TRUE(web.home.isEmpty());
    EXPECT_EQ(web.sitePage(QStringLiteral("jpyd2.htm")).toString(),
              QStringLiteral("http://trains.example/mc/jpyd2.htm"));

    WebAddresses slash;
    // A site that already ends in a slash must not get a second one before the page name.
    slash.site = QStringLiteral("http://trains.example/mc/");
    EXPECT_EQ(slash.sitePage(QStringLiteral("yp.htm")).toString(), QStringLiteral("http://trains.example/mc/yp.htm"));
    // Without a site the result is an empty address, not a relative one made of the page name
    // alone.
    EXPECT_TRUE(WebAddresses().sitePage(QStringLiteral("yp.htm")).isEmpty());
}

TEST(WebAddresses, PagesLieOnTheUpdatesMainSiteUnlessASiteIsSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mocheng.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Network/MainSite"), QStringLiteral("www.example.com:8080"));
        s.setValue(QStringLiteral("Network/TimeoutSeconds"), 4);
    }
    QSettings settings(path, QSettings::IniFormat);
    const WebAddresses web = WebAddresses::load(settings);
    EXPECT_EQ(web.sitePage(QStringLiteral("wap.htm")).toString(),
              QStringLiteral("http://www.example.com:8080/wap.htm"));
    // The setting is in seconds and the field in milliseconds, so 4 becomes 4000.
    EXPECT_EQ(web.timeoutMs, 4000);

    // This file is never written. QSettings treats a missing ini file as one without keys.
    QSettings none(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
    EXPECT_TRUE(WebAddresses::load(none).sitePage(QStringLiteral("wap.htm")).isEmpty()) << "no site: offline";
}

// An empty contentType stands for a page that came without a header. The expected text keeps its
// tags, because decoding changes only the character set and does not strip markup.
struct HtmlCase {
    const char* name;
    QByteArray page;
    QByteArray contentType;
    const char* expected; // UTF-8
};

void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }

class HtmlDecoding : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlDecoding, UsesTheDeclaredCharset)
{
    const HtmlCase& c = GetParam();
    EXPECT_EQ(decodeHtml(c.page, c.contentType), QString::fromUtf8(c.expected));
}

// "北京西" in GB2312: B1B1 BEA9 CEF7.
const QByteArray kGbName("\xB1\xB1\xBE\xA9\xCE\xF7");

// The GB bytes are not valid UTF-8, so those cases fail if the declaration is overlooked.
// Undeclared bytes that are valid UTF-8 are read as such, and a byte order mark is dropped from
// the text. In the last case B1 is the first half of a two-byte character with nothing after it,
// so it becomes U+FFFD, which is EF BF BD in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlDecoding,
    ::testing::Values(
        HtmlCase{"MetaGb2312",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + kGbName,
                 {},
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">北京西"},
        HtmlCase{"HeaderGbk", "<p>" + kGbName, "text/html; charset=GBK", "<p>北京西"},
        HtmlCase{"Html5MetaQuoted", "<meta charset='gb18030'>" + kGbName, {}, "<meta charset='gb18030'>北京西"},
        HtmlCase{"Utf8Undeclared", QByteArray("<p>\xE5\x8C\x97\xE4\xBA\xAC"), {}, "<p>北京"},
        HtmlCase{"Utf8Bom", QByteArray("\xEF\xBB\xBF<p>\xE5\x8C\x97"), {}, "<p>北"},
        HtmlCase{"BadGbBytesBecomeReplacement",
                 QByteArray("<meta charset=gb2312>\xB1"),
                 {},
                 "<meta charset=gb2312>\xEF\xBF\xBD"}),
    [](const ::testing::TestParamInfo<HtmlCase>& info) { return std::string(info.param.name); });

TEST(HtmlDecoding, HeaderCharsetWinsOverTheMetaTag)
{
    const QByteArray page = "<meta charset=gb2312><p>\xE5\x8C\x97";
    // The charset name comes back in lower case, although the header spells it "UTF-8".
    EXPECT_EQ(declaredCharset(page, "text/html; charset=UTF-8"), QByteArray("utf-8"));
    EXPECT_EQ(decodeHtml(page, "text/html; charset=UTF-8"), QString::fromUtf8("<meta charset=gb2312><p>北"));
}

} // namespace
} // namespace mocheng::ui
