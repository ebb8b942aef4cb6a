#pragma once
// The query page over the sample network, driven as a user drives it: keys to whatever
// has the keyboard (a drop-down that is open, else the focused control), Chinese typed
// as an input method commits it, message boxes answered by a recording Prompter, and
// modal windows handled from inside their own event loop.

#include "text/gb2312.h"
#include "ui/controls/result_list_view.h"
#include "ui/query_core.h"
#include "ui/query_page.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"
#include "ui/timetable_app.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mocheng::ui::testing {

inline std::string utf8(std::string_view gb) { return text::toUtf8(gb); }

// Keys go where the platform sends them: an open popup first, then the focused widget.
inline QWidget* keyboardReceiver()
{
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    return QApplication::focusWidget();
}

inline void pressKey(Qt::Key key)
{
    QWidget* target = keyboardReceiver();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

// ASCII typed key by key.
inline void typeKeys(const QString& text)
{
    for (QChar c : text) {
        QWidget* target = keyboardReceiver();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
    }
}

// Chinese typed as an input method commits it, into the focused box's edit field.
inline void commitText(QLineEdit& edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

// Calls `act` with the next modal window as soon as it shows, from inside its own event
// loop. Gives up after a few seconds so that a window that never opens cannot hang the
// run (the test then fails on what the window should have done).
inline void whenModalShows(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((!modal || !modal->isVisible()) && ++*ticks < 500) return;
        timer->stop();
        timer->deleteLater();
        if (modal && modal->isVisible()) act(modal);
    });
    timer->start();
}

// Sunday 20 December 2026: every sample train runs.
inline const QDate kTravelDate(2026, 12, 20);

class PageTest : public ::testing::Test {
protected:
    PageTest() : app(QStringLiteral(MOCHENG_SAMPLE_DATA)) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QueryPageOptions options;
        options.prompter = &prompter;
        options.travelDate = kTravelDate;
        options.updateSettings = update::UpdateSettings{}; // no web site: offline
        options.workingDir = dir.path();
        // The export folder is remembered here, never in the user's own settings.
        options.settingsFile = dir.filePath(QStringLiteral("mocheng.ini"));
        options.documentsDir = documentsDir();
        QDir().mkpath(documentsDir());
        // The save dialog of 导出: records what it proposes and answers exportAnswer
        // (null: the proposed path as it is, as a user pressing 保存 does).
        options.chooseExportPath = [this](const QString& proposed) {
            proposedExports.push_back(proposed);
            return exportAnswer.isNull() ? proposed : exportAnswer;
        };
        page = makePage(options);
        page->show();
        QApplication::setActiveWindow(page.get());
        QApplication::processEvents();
        ASSERT_FALSE(page->loadError()) << page->loadError().message;
    }

    virtual std::unique_ptr<QueryPage> makePage(QueryPageOptions options)
    {
        return std::make_unique<QueryPage>(app, nullptr, std::move(options));
    }

    template <typename W = QWidget>
    W* control(int id) const
    {
        return page->findChild<W*>(QString::number(id));
    }
    StationCombo& box(int id) const { return *control<StationCombo>(id); }
    QLineEdit& trainNumberEdit() const { return *control<QLineEdit>(page::kTrainNumberEdit); }

    void focus(int id) const
    {
        QWidget* w = control(id);
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    void click(int id) const
    {
        QWidget* w = control(id);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // The stations typed (the core's member texts follow the edit fields).
    void stations(const QString& from, const QString& to) const
    {
        box(page::kDepartureBox).lineEdit()->setText(from);
        box(page::kArrivalBox).lineEdit()->setText(to);
    }

    query::QuerySession& session() const { return page->session(); }
    int listed() const { return session().table().rowCount(); }
    // Column `c` of the list as shown, trimmed.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        const query::ResultTable& t = session().table();
        for (int i = 0; i < t.rowCount(); ++i)
            out.push_back(QString::fromStdString(utf8(t.text(i, c))).trimmed().toStdString());
        return out;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& m : prompter.messages) out.push_back(utf8(m.text));
        return out;
    }
    QString countLabel() const { return control<QLabel>(page::kResultCount)->text(); }
    QString documentsDir() const { return dir.filePath(QStringLiteral("文档")); }

    QTemporaryDir dir;
    TimetableApp app;
    base::RecordingPrompter prompter;
    std::unique_ptr<QueryPage> page;
    std::vector<QString> proposedExports;
    QString exportAnswer;
};

} // namespace mocheng::ui::testing
