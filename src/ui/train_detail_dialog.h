#pragma once
// The train detail window (dialog 138): the stop list of a listed train as it runs for
// the travel date, its own journey in blue, and the trip's totals in the title. It only
// shows what the core computed; its print button is there, always disabled.

#include "query/result_table.h"
#include "ui/query_core.h"

#include <QDialog>

#include <string_view>

class QPushButton;

namespace mocheng::ui {

class DiagramView;
class ResultListView;

class TrainDetailDialog : public QDialog {
    Q_OBJECT
public:
    // `trainClass` (GB2312) colours the diagram's line.
    explicit TrainDetailDialog(const query::TrainDetail& detail, QWidget* parent = nullptr,
                               std::string_view trainClass = {});
    ~TrainDetailDialog() override;

    ResultListView& list() { return *list_; }
    DiagramView& diagramView() { return *diagram_; }
    const query::ResultTable& table() const { return table_; }

    static constexpr int kList = 1020;
    static constexpr int kPrintButton = 1016;
    static constexpr int kCloseButton = 1;
    static constexpr const char* kExportDiagramButton = "exportDiagram";

    // The list's background and text colours, 0x00BBGGRR.
    static constexpr query::Colour kListBackground = 0xfff7f7;

private:
    query::ResultTable table_;
    ResultListView* list_;
    DiagramView* diagram_;
};

} // namespace mocheng::ui
