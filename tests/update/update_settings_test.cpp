/*
 * Checks how host names and the settings file turn into the addresses, key and time limits used
 * for updating. originFromHost() is tested directly with a table. The other tests write values to
 * a temporary ini file, read it back through readUpdateSettings() and compare the result,
 * including the fallback for unusable values.
 */
#include "update/net/update_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace mocheng::update {
namespace {

TEST(OriginFromHost, AcceptsHostsAsUsersWriteThem) {
    const struct {
        const char* host;
        int defaultPort;
        const char* expected; // "" = unusable
    } cases[] = {
        {"www.example.com", -1, "http://www.example.com"},
        {"  www.example.com  ", -1, "http://www.example.com"},
        {"www.example.com", 8081, "http://www.example.com:8081"},
        {"www.example.com:9000", 8081, "http://www.example.com:9000"},
        {"https://example.com/some/path?q=1", -1, "https://example.com"},
        {"127.0.0.1:5000", -1, "http://127.0.0.1:5000"},
        {"", -1, ""},
        {"ftp://example.com", -1, ""},
        {"file:///etc", -1, ""},
        {"http://", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(originFromHost(c.host, c.defaultPort).toString().toStdString(), c.expected) << c.host;
}

class ReadSettings : public ::testing::Test {
protected:
    // Fills the file, then reads it through a second QSettings. The inner scope ends first so that
    // the written values are on disk. The file lasts for the whole test, so a later call still
    // sees keys set by an earlier one.
    UpdateSettings read(const std::function<void(QSettings&)>& fill) {
        const QString path = dir_.filePath("mocheng.ini");
        {
            QSettings s(path, QSettings::IniFormat);
            fill(s);
        }
        const QSettings s(path, QSettings::IniFormat);
        return readUpdateSettings(s);
    }
    QTemporaryDir dir_;
};

TEST_F(ReadSettings, NoAddressMeansOfflineWithTheBuiltInKey) {
    const UpdateSettings s = read([](QSettings&) {});
    EXPECT_TRUE(s.offline());
    EXPECT_TRUE(s.siteRoot().isEmpty());
    EXPECT_TRUE(s.secondaryProbe().isEmpty());
    EXPECT_EQ(s.publicKey, builtInPublicKey());
    EXPECT_EQ(s.publicKey.size(), 32);
}

TEST_F(ReadSettings, AddressesGiveTheFixedPaths) {
    const UpdateSettings s = read([](QSettings& q) {
        q.setValue("Network/MainSite", "www.example.com");
        q.setValue("Network/UpdateServer", "update.example.com");
        q.setValue("Network/TimeoutSeconds", "2.5");
    });
    EXPECT_FALSE(s.offline());
    EXPECT_EQ(s.siteRoot().toString(), "http://www.example.com/");
    EXPECT_EQ(s.mainUpdateDirectory().toString(), "http://www.example.com/down/");
    EXPECT_EQ(s.downloadPage().toString(), "http://www.example.com/download_z.html");
    // Without a port in the setting the update server gets 8081, whereas the main site above keeps
    // the scheme's default.
    EXPECT_EQ(s.secondaryUpdateDirectory().toString(), "http://update.example.com:8081/down/");
    EXPECT_EQ(s.secondaryProbe().toString(), "http://update.example.com:8081/down/version_a.exe");
    EXPECT_EQ(s.timeout.count(), 2500);
}

TEST_F(ReadSettings, PublicKeySettingReplacesTheBuiltInOneAndABadOneRefusesAll) {
    const QByteArray key(32, '\x07');
    EXPECT_EQ(
        read([&](QSettings& q) { q.setValue("Update/PublicKey", QString::fromLatin1(key.toBase64())); }).publicKey,
        key);
    // Neither bad value falls back to the built-in key: text that is not base64 and AAAA, which
    // decodes to 3 bytes instead of 32, both leave the key empty.
    EXPECT_TRUE(read([](QSettings& q) { q.setValue("Update/PublicKey", "not base64!"); }).publicKey.isEmpty());
    EXPECT_TRUE(read([](QSettings& q) { q.setValue("Update/PublicKey", "AAAA"); }).publicKey.isEmpty());
}

TEST_F(ReadSettings, UnusableTimeoutKeepsTheDefault) {
    // Zero, negative and non-numeric values are refused, and so is 100000, which is a number but
    // too large; 15000 ms remains.
    for (const char* t : {"0", "-3", "abc", "100000"})
        EXPECT_EQ(read([&](QSettings& q) { q.setValue("Network/TimeoutSeconds", t); }).timeout.count(), 15000) << t;
}

TEST_F(ReadSettings, DeadlineIsReadInSecondsWithADefaultForUnusableValues) {
    const struct {
        const char* value; // nullptr: not set
        long long ms;
    } cases[] = {{nullptr, 300000}, {"90", 90000},    {"0.5", 500},   {"0", 300000},
                 {"-1", 300000},    {"soon", 300000}, {"1e9", 300000}};
    for (const auto& c : cases) {
        const UpdateSettings s = read([&](QSettings& q) {
            // Fractions count, so 0.5 becomes 500 ms, while 1e9 is over the limit and gives the
            // default of 300000 ms.
            if (c.value) q.setValue("Network/DeadlineSeconds", c.value);
        });
        EXPECT_EQ(s.deadline.count(), c.ms) << (c.value ? c.value : "(unset)");
    }
}

} // namespace
} // namespace mocheng::update
