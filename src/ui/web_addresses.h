#pragma once
// Addresses of the program's web site. They are settings of the user's mocheng.ini:
// group [Web] (Site, Advert, Home, Forum, Sponsor); without Web/Site the pages lie on the
// main web site of the update settings (Network/MainSite). An address left empty means
// the page is not offered at all.

#include <QString>
#include <QUrl>

class QSettings;

namespace mocheng::ui {

struct WebAddresses {
    QString site;          // the site's address; the page buttons' page names are appended
    QString advert;        // advertising page of the query page's lower web area
    QString home;          // home page (about dialog, hidden 赞助 button)
    QString forum;         // forum page
    QString sponsor;       // sponsorship payment page
    int timeoutMs = 15000; // per request, as the update's Network/TimeoutSeconds

    static WebAddresses load(QSettings& settings);

    // The site's page `name` ("jpyd2.htm"); empty when no site is set.
    QUrl sitePage(const QString& name) const;
};

// The local announcement page ggxs.htm in `directory`.
QUrl announcementUrl(const QString& directory);

} // namespace mocheng::ui
