#pragma once
// 换乘方案: the journeys with changes between the query page's two stations on its travel
// date. Each journey opens to its legs and the waits between them; a double click on a
// leg opens that train's detail window.

#include "journey/journey_planner.h"
#include "journey/journey_rows.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace mocheng::query {
struct TrainDetail;
}

namespace mocheng::ui {

class JourneyDialog : public QDialog {
    Q_OBJECT
public:
    // `from` and `to` are the stations the page's two boxes stand for.
    JourneyDialog(const data::TimetableDb& db, std::chrono::year_month_day date, std::vector<int> from,
                  std::vector<int> to, const QString& caption, QWidget* parent = nullptr);
    ~JourneyDialog() override;

    QTreeWidget& tree() { return *tree_; }
    const std::vector<journey::Journey>& journeys() const { return journeys_; }
    // Searches again with the options as set.
    void search();

    static constexpr const char* kTree = "journeys";
    static constexpr const char* kMaxTransfers = "maxTransfers";
    static constexpr const char* kMinTransfer = "minTransfer";
    static constexpr const char* kCityTransfer = "cityTransfer";
    static constexpr const char* kAfter = "after";
    static constexpr int kJourneyRole = Qt::UserRole;
    static constexpr int kLegRole = Qt::UserRole + 1; // -1 on a journey's and a change's line

protected:
    // Seam: the train detail window of a leg.
    virtual void showTrainDetail(const query::TrainDetail& detail, std::string_view trainClass);

private:
    void openItem(QTreeWidgetItem* item);

    journey::DayNetwork net_;
    std::vector<int> from_, to_;
    std::vector<journey::Journey> journeys_;
    std::vector<journey::JourneyRows> rows_;
    QTreeWidget* tree_;
    QLabel* summary_;
    QSpinBox* maxTransfers_;
    QSpinBox* minTransfer_;
    QSpinBox* cityTransfer_;
    QTimeEdit* after_;
};

} // namespace mocheng::ui
