#include "ui/web_addresses.h"

#include "update/net/update_settings.h"

#include <QDir>
#include <QSettings>

namespace mocheng::ui {

WebAddresses WebAddresses::load(QSettings& settings)
{
    WebAddresses a;
    auto text = [&settings](const char* key) { return settings.value(QLatin1String(key)).toString().trimmed(); };
    a.site = text("Web/Site");
    a.advert = text("Web/Advert");
    a.home = text("Web/Home");
    a.forum = text("Web/Forum");
    a.sponsor = text("Web/Sponsor");
    const update::UpdateSettings network = update::readUpdateSettings(settings);
    if (a.site.isEmpty()) a.site = network.siteRoot().toString();
    a.timeoutMs = static_cast<int>(network.timeout.count());
    return a;
}

QUrl WebAddresses::sitePage(const QString& name) const
{
    if (site.isEmpty()) return {};
    QUrl base(site.endsWith(u'/') ? site : site + u'/');
    if (!base.isValid()) return {};
    return base.resolved(QUrl(name));
}

QUrl announcementUrl(const QString& directory)
{
    // A drive or file-system root already ends with its separator; the page follows it
    // directly. Building the URL from the local path also escapes blanks and '#'.
    return QUrl::fromLocalFile(QDir(directory).filePath(QStringLiteral("ggxs.htm")));
}

} // namespace mocheng::ui
