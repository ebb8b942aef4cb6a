#pragma once
// The main window (dialog 187): a window without the system's caption that draws its own
// banner and frame, with the title line, six page buttons for the web site's pages,
// minimise and close, and the tab strip whose pages are the query page and the web page.

#include "ui/main_frame_layout.h"

#include <QDialog>
#include <QPixmap>
#include <QUrl>

#include <array>

class QLabel;
class QTabBar;

namespace mocheng::ui {

class BitmapButton;
class QueryPage;
class TimetableApp;
class WebPage;

class MainFrameDialog : public QDialog {
    Q_OBJECT
public:
    explicit MainFrameDialog(TimetableApp& app, QWidget* parent = nullptr);
    ~MainFrameDialog() override;

    const QString& dataVersion() const { return dataVersion_; }
    const QString& programVersion() const { return programVersion_; }

    QueryPage& queryPage() { return *queryPage_; }
    WebPage& webPage() { return *webPage_; }
    QTabBar& tabBar() { return *tabBar_; }

    // Tab texts, in order.
    static const std::array<QString, 4>& tabTexts();

    // The mouse may drag the window only this close to its top edge.
    static constexpr int kDragZoneHeight = 26;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Seams for the platform's window move and the about dialog; tests override them.
    virtual void startWindowMove();
    virtual void openAboutDialog();

private:
    void buildFrame();
    void buildTitleLine();
    void buildPageButtons();
    void buildTabStrip();
    void pageButtonClicked(const layout::PageButtonPlace& spec);
    void tabSelected(int index);
    void showQueryPage();
    void showWebPage(bool hideQueryPage);

    TimetableApp& app_;
    QString programVersion_;
    QString dataVersion_;
    QPixmap background_; // bitmap 204, tiled as a pattern brush
    QueryPage* queryPage_ = nullptr;
    WebPage* webPage_ = nullptr;
    QWidget* tabArea_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    BitmapButton* titleLine_ = nullptr;
};

} // namespace mocheng::ui
