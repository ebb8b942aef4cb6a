/*
 * Turns the user's ini file into the two origins, the time limits and the public key that an
 * update works with, and derives the update URLs from those origins. Addresses, times and the key
 * each pass their own check before they enter the struct. An address that is missing or unusable
 * becomes an empty QUrl, and the URL getters hand that emptiness on instead of building half an
 * address.
 */
#include "update/net/update_settings.h"

#include <QSettings>

namespace mocheng::update {
namespace {

constexpr int kUpdateServerPort = 8081;
constexpr auto kBuiltInPublicKey = "vHvGZhfrAfRNZxnZBJ3K98SW6lRPCYJhIErfC38IqOI=";

QUrl withPath(const QUrl& origin, const QString& path) {
    // setPath on an empty URL would give one holding just "/down/", which no longer counts as
    // empty and would pass for an address.
    if (origin.isEmpty()) return {};
    QUrl url = origin;
    url.setPath(path);
    return url;
}

QByteArray decodeKey(const QString& base64) {
    // By default Qt skips characters outside the base64 alphabet, so a mistyped key could still
    // decode to some bytes; aborting makes it fail instead.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A key that is set but unusable must not fall back to anything: no updater passes.
    if (!decoded || decoded.decoded.size() != 32) return {};
    return decoded.decoded;
}

// A number of seconds in (0, max]; anything else keeps the default.
void readSeconds(const QSettings& settings, const char* key, double max, std::chrono::milliseconds& out) {
    bool ok = false;
    const double seconds = settings.value(QLatin1String(key)).toDouble(&ok);
    // 2.5 becomes 2500 ms. A NaN fails the comparisons, so the cast only sees finite numbers up to
    // max.
    if (ok && seconds > 0 && seconds <= max) out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

} // namespace

QUrl UpdateSettings::siteRoot() const { return withPath(mainSite, "/"); }
QUrl UpdateSettings::mainUpdateDirectory() const { return withPath(mainSite, "/down/"); }
QUrl UpdateSettings::secondaryUpdateDirectory() const { return withPath(updateServer, "/down/"); }
QUrl UpdateSettings::secondaryProbe() const { return withPath(updateServer, "/down/version_a.exe"); }
QUrl UpdateSettings::downloadPage() const { return withPath(mainSite, "/download_z.html"); }

QUrl originFromHost(const QString& host, int defaultPort) {
    QString text = host.trimmed();
    if (text.isEmpty()) return {};
    // This has to precede the parsing: QUrl would otherwise read "example.com:8080" as a scheme
    // "example.com" followed by a path.
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("http://"));
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return {};
    if (url.port() == -1 && defaultPort > 0) url.setPort(defaultPort);
    // Only the origin counts: every path of the update is fixed.
    return QUrl(url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
}

UpdateSettings readUpdateSettings(const QSettings& settings) {
    UpdateSettings s;
    s.mainSite = originFromHost(settings.value("Network/MainSite").toString(), -1);
    s.updateServer = originFromHost(settings.value("Network/UpdateServer").toString(), kUpdateServerPort);
    readSeconds(settings, "Network/TimeoutSeconds", 600, s.timeout);
    readSeconds(settings, "Network/DeadlineSeconds", 86400, s.deadline);
    // contains() decides, not the value: an entry that is present but blank decodes to zero bytes,
    // fails the length check and leaves the key empty.
    s.publicKey = settings.contains("Update/PublicKey") ? decodeKey(settings.value("Update/PublicKey").toString())
                                                        : builtInPublicKey();
    return s;
}

QString userSettingsPath() {
    // The names must match those in readUserUpdateSettings, or the path given here is not the file
    // that is read.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "mocheng", "mocheng").fileName();
}

UpdateSettings readUserUpdateSettings() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, "mocheng", "mocheng");
    return readUpdateSettings(settings);
}

QByteArray builtInPublicKey() { return QByteArray::fromBase64(kBuiltInPublicKey); }

} // namespace mocheng::update
