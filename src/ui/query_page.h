#pragma once
// The timetable query page (dialog 102), the first page of the main window's tabs.
// For now the page carries its size and background only.

#include <QPixmap>
#include <QWidget>

namespace mocheng::ui {

class TimetableApp;

class QueryPage : public QWidget {
    Q_OBJECT
public:
    explicit QueryPage(TimetableApp& app, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[maybe_unused]] TimetableApp& app_; // the online flag and shared records, for the controls
    QPixmap background_; // bitmap 181, tiled as the Windows design's pattern brush

    // QUERY PAGE CONTROLS GO HERE: the result list 1007, the date picker 1041, the
    // station combos, buttons, filter checkboxes, the result count and the lower web
    // area 1028, wired to the core's QuerySession.
};

} // namespace mocheng::ui
