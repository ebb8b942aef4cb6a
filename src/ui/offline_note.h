#pragma once
// The short local page shown where a page of the web site cannot be: it says that the page
// needs the site, and what the program still does without it.

#include <QString>
#include <QUrl>

namespace mocheng::ui {

// `wanted` is the site's page that could not be shown (may be empty when no site address
// is set); a web address is offered as a link for the system's browser. `back`, a local
// page, is offered as the way back to it (a link clicked there led here).
QString offlineNoteHtml(const QUrl& wanted, const QUrl& back = {});

} // namespace mocheng::ui
