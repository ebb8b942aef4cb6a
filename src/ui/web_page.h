#pragma once
// The main window's web page (dialog 188): one web area filling the page, the page of
// the tabs 特价机票 and 关于 and of the page buttons.

#include <QWidget>

namespace mocheng::ui {

class WebView;

class WebPage : public QWidget {
    Q_OBJECT
public:
    explicit WebPage(QWidget* parent = nullptr);

    WebView& browser() { return *browser_; }

private:
    WebView* browser_;
    WebView* unusedBrowser_; // 1028: created with the page, never shown
};

} // namespace mocheng::ui
