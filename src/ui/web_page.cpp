/*
 * Lays out two web views at fixed places, both owned by the page. It loads nothing itself: callers
 * navigate through browser().
 */
#include "ui/web_page.h"

#include "ui/dialog_units.h"
#include "ui/main_frame_ids.h"
#include "ui/web_view.h"

namespace mocheng::ui {

WebPage::WebPage(QWidget* parent) : QWidget(parent), browser_(new WebView(this)), unusedBrowser_(new WebView(this))
{
    setObjectName(QString::number(188));
    resize(dluRect(0, 0, 696, 422).size());
    browser_->setObjectName(QString::number(ids::kBrowser));
    browser_->setGeometry(dluRect(0, 0, 663, 408));
    unusedBrowser_->setObjectName(QString::number(ids::kHiddenBrowser));
    // This strip lies within the browser's area (373 + 18 is below 408), so it has to stay hidden.
    unusedBrowser_->setGeometry(dluRect(0, 373, 584, 18));
    unusedBrowser_->hide();
}

} // namespace mocheng::ui
