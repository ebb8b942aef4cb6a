// mocheng-screenshots: grabs the program's windows offscreen into PNG files.
//   mocheng-screenshots <output dir>
// Run from the directory that holds kelu.dll, ggxs.htm and the theme (the build's bin/).
// The main window shows 北京 -> 上海 on the sample network; the printed page is the first
// page of that list printed to PDF, turned into a picture with pdftoppm when it is
// installed; the timetable graph is that list's; the train detail is T109 from 济南 to
// 南京; the transfer dialog offers the stations between 北京 and 杭州.

#include "journey/journey_rows.h"
#include "text/gb2312.h"
#include "ui/about_dialog.h"
#include "ui/controls/result_list_view.h"
#include "ui/controls/skin_frame.h"
#include "ui/diagram_view.h"
#include "ui/journey_dialog.h"
#include "ui/main_frame_dialog.h"
#include "ui/main_frame_ids.h"
#include "ui/print/print_actions.h"
#include "ui/query_core.h"
#include "ui/query_page.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"
#include "ui/timetable_app.h"
#include "ui/train_detail_dialog.h"
#include "ui/transfer_station_dialog.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

using namespace mocheng::ui;

// A grab ignores the window's outline; cut it out so the picture shows what the screen does.
QImage withMask(QWidget& window)
{
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion mask = window.mask();
    if (mask.isEmpty()) return image;
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setClipRegion(mask);
    p.drawImage(0, 0, image);
    return out;
}

// A dialog's grab has no frame; draw a plain title bar above it so the picture reads as
// a window.
QImage withTitleBar(QWidget& dialog)
{
    const QImage body = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    constexpr int kBar = 26;
    QImage out(body.width() + 2, body.height() + kBar + 1, QImage::Format_ARGB32);
    out.fill(QColor(0x5d, 0x7f, 0xb0));
    QPainter p(&out);
    QLinearGradient bar(0, 0, 0, kBar);
    bar.setColorAt(0, QColor(0x7f, 0xa3, 0xd6));
    bar.setColorAt(1, QColor(0x4a, 0x6f, 0xa8));
    p.fillRect(QRect(0, 0, out.width(), kBar), bar);
    p.drawImage(1, kBar, body);
    p.drawPixmap(6, 5, dialog.windowIcon().pixmap(16, 16));
    p.setPen(Qt::white);
    QFont font = dialog.font();
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(28, 0, out.width() - 34, kBar), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    return out;
}

bool save(const QImage& image, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path)) return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

void setBox(QueryPage& page, int id, const QString& text)
{
    page.findChild<StationCombo*>(QString::number(id))->lineEdit()->setText(text);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mocheng-screenshots <output dir>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    installChineseTranslations(application);
    TimetableApp::applyDialogLook(application);
    TimetableApp app;

    MainFrameDialog mainWindow(app);
    mainWindow.show();
    QApplication::processEvents();
    QueryPage& page = mainWindow.queryPage();
    page.findChild<QDateEdit*>(QString::number(page::kTravelDate))->setDate(QDate(2026, 12, 20));
    setBox(page, page::kDepartureBox, QStringLiteral("北京"));
    setBox(page, page::kArrivalBox, QStringLiteral("上海"));
    page.runCommand(page::kStationQuery);
    page.resultList().selectRow(2);
    QApplication::processEvents();
    bool ok = save(withMask(mainWindow), out, "main_window.png");

    const QString pdf = out.filePath(QStringLiteral("printed_page.pdf"));
    ok = printToPdf(page.session().table(), pdf) > 0 && ok;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty()) {
        ok = QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                          out.filePath(QStringLiteral("printed_page"))}) == 0 &&
             ok;
    }
    QFile::remove(pdf);

    {
        DiagramWindow graph(mocheng::diagram::listDiagram(page.session()), &mainWindow);
        graph.show();
        QApplication::processEvents();
        ok = save(graph.view().grab().toImage(), out, "list_diagram.png") && ok;
    }

    // T109 boarded at 济南 for 南京: that stretch of its stops is blue.
    setBox(page, page::kDepartureBox, QStringLiteral("济南"));
    setBox(page, page::kArrivalBox, QStringLiteral("南京"));
    page.runCommand(page::kStationQuery);
    if (const auto detail = mocheng::query::computeTrainDetail(page.session(), 0)) {
        TrainDetailDialog dialog(*detail, &mainWindow, mocheng::diagram::trainClassOf(page.session(), *detail));
        dialog.show();
        QApplication::processEvents();
        ok = save(withTitleBar(dialog), out, "train_detail.png") && ok;
    } else {
        ok = false;
    }

    mocheng::query::QuerySession& session = page.session();
    session.setInput(mocheng::query::Input::Departure, "北京");
    session.setInput(mocheng::query::Input::Arrival, "杭州");
    if (session.runTransferQuery() == mocheng::query::Outcome::Ran) {
        mocheng::query::TransferHandover handover = session.transferOffer();
        TransferStationDialog dialog(page.db(), handover, &mainWindow);
        dialog.list().selectRow(1);
        dialog.stationBox().lineEdit()->setText(QStringLiteral("上海虹桥"));
        dialog.show();
        QApplication::processEvents();
        ok = save(withTitleBar(dialog), out, "transfer_dialog.png") && ok;
    } else {
        ok = false;
    }

    // 换乘方案 天津 -> 杭州 with its first two journeys opened.
    {
        const auto from = mocheng::journey::stationsNamed(page.db(), mocheng::text::gb("天津"), false);
        const auto to = mocheng::journey::stationsNamed(page.db(), mocheng::text::gb("杭州"), false);
        JourneyDialog dialog(page.db(), session.date(), from, to, QStringLiteral("天津 → 杭州  2026-12-20"),
                             &mainWindow);
        for (int i = 0; i < 2 && i < dialog.tree().topLevelItemCount(); ++i)
            dialog.tree().topLevelItem(i)->setExpanded(true);
        dialog.tree().setCurrentItem(dialog.tree().topLevelItem(0)->child(0));
        dialog.resize(760, 420);
        dialog.show();
        QApplication::processEvents();
        ok = dialog.tree().topLevelItemCount() > 0 && save(withTitleBar(dialog), out, "journeys.png") && ok;
    }

    // Offline (no site address in the settings): a page button shows why there is no page,
    // and 在线升级 says that no update address is set.
    if (auto* button = mainWindow.findChild<QAbstractButton*>(QString::number(mocheng::ui::ids::kAirTicketsButton))) {
        button->click();
        QApplication::processEvents();
        ok = save(withMask(mainWindow), out, "offline_page.png") && ok;
        mainWindow.findChild<QAbstractButton*>(QString::number(mocheng::ui::ids::kQueryPageButton))->click();
    } else {
        ok = false;
    }
    bool boxSaved = false;
    QTimer::singleShot(300, &mainWindow, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxSaved = save(withTitleBar(*box), out, "no_update_address.png");
            box->close();
        }
    });
    page.runCommand(page::kOnlineUpdate);
    ok = boxSaved && ok;

    AboutDialog about(app.programVersion(), mainWindow.dataVersion(), app.webAddresses(),
                      app.resourceDirectory(QStringLiteral("theme2.ini")));
    about.show();
    QApplication::processEvents();
    ok = save(withMask(about), out, "about_dialog.png") && ok;
    return ok ? 0 : 1;
}
