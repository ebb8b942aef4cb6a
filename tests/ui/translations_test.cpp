// Qt's own texts read Chinese whatever the locale: the tests run under LANG=C.UTF-8 and
// the program's start (installChineseTranslations) alone makes them Chinese.

#include "ui/translations.h"

#include "page_fixture.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace mocheng::ui {
namespace {

// Builds Qt's own dialogs, menus and calendars and compares the texts they show with the Chinese
// ones, then opens the calendar of the query page's travel date. Small helper functions each make
// a short-lived widget and return one text from it. The case table holds them as callables, and a
// single parameterized test calls them. The translations must be installed on the application
// before these tests run.
TEST(Translations, TheUsersLocaleIsNotChinese)
{
    // Guards the cases below: they prove nothing under a Chinese locale.
    EXPECT_NE(QLocale::system().language(), QLocale::Chinese) << qPrintable(QLocale::system().name());
    // LANG is looked at separately because variables such as LC_ALL can override it for the system
    // locale. An unset LANG passes too.
    EXPECT_FALSE(qEnvironmentVariable("LANG").startsWith(QLatin1String("zh")));
}

// The text is a callable, not a QString, because GoogleTest builds the parameter table in
// InitGoogleTest, before main creates the QApplication that widgets need.
struct QtText {
    const char* name;
    std::function<QString()> shown; // the text as a Qt widget shows it
    const char* expected;
};

void PrintTo(const QtText& t, std::ostream* os) { *os << t.name; }

class QtOwnTexts : public ::testing::TestWithParam<QtText> {};

TEST_P(QtOwnTexts, AreChinese) { EXPECT_EQ(GetParam().shown().toStdString(), GetParam().expected); }

QString messageBoxButton(QMessageBox::StandardButton which)
{
    // Only the four buttons added here may be asked for; button() returns null for one the box
    // does not have.
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Save);
    return box.button(which)->text();
}

QString lineEditMenuItem(int index)
{
    QLineEdit edit(QStringLiteral("北京"));
    // The caller owns this menu. Being declared after the line edit, it is destroyed first.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    // Separators are skipped, so the index counts real entries: 0 is undo and 3 is copy. An index
    // past the end yields an empty string, which fails the comparison instead of crashing.
    return texts.value(index);
}

QString fileDialogLabel(const char* objectName)
{
    QFileDialog dialog;
    // A native dialog belongs to the platform and has no Qt labels or buttons to search, so Qt's
    // own version is forced.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(objectName));
    // The placeholder makes a renamed label show up as a readable mismatch, not as a null access.
    return label ? label->text() : QStringLiteral("<no label>");
}

QString fileDialogAcceptButton()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons) return QStringLiteral("<no buttons>");
    // Falls back to the first button, or fails on null, only when the box has no standard Save
    // button.
    return buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)->text()
                                                   : buttons->buttons().value(0)->text();
}

QString printDialogTitle()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    return dialog.windowTitle();
}

QString printPreviewAction(int index)
{
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer);
    QStringList texts;
    // Actions without text are left out, so index 0 is the first one that carries a text.
    for (QAction* a : dialog.findChildren<QAction*>())
        if (!a->text().isEmpty()) texts << a->text();
    return texts.value(index);
}

QString calendarMonthName()
{
    QDateEdit edit(QDate(2026, 12, 20));
    // calendarWidget() returns null unless the popup is switched on first.
    edit.setCalendarPopup(true);
    return edit.calendarWidget()->locale().standaloneMonthName(12);
}

QString calendarDayName()
{
    QDateEdit edit(QDate(2026, 12, 20));
    edit.setCalendarPopup(true);
    // Day 1 is Monday in QLocale, whatever the date in the editor, hence 周一.
    return edit.calendarWidget()->locale().dayName(1, QLocale::ShortFormat);
}

// The expected strings keep the "&" of the access key and, in menu entries, the tab before the
// shortcut.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtOwnTexts,
    ::testing::Values(QtText{"MessageBoxYes", [] { return messageBoxButton(QMessageBox::Yes); }, "是(&Y)"},
                      QtText{"MessageBoxNo", [] { return messageBoxButton(QMessageBox::No); }, "否(&N)"},
                      QtText{"MessageBoxCancel", [] { return messageBoxButton(QMessageBox::Cancel); }, "取消"},
                      QtText{"MessageBoxSave", [] { return messageBoxButton(QMessageBox::Save); }, "保存"},
                      QtText{"LineEditUndo", [] { return lineEditMenuItem(0); }, "撤消(&U)\tCtrl+Z"},
                      QtText{"LineEditCopy", [] { return lineEditMenuItem(3); }, "复制(&C)\tCtrl+C"},
                      QtText{"FileDialogFileName", [] { return fileDialogLabel("fileNameLabel"); }, "文件名称(&N)："},
                      QtText{"FileDialogLookIn", [] { return fileDialogLabel("lookInLabel"); }, "查找范围："},
                      QtText{"FileDialogSave", [] { return fileDialogAcceptButton(); }, "保存(&S)"},
                      QtText{"PrintDialogTitle", [] { return printDialogTitle(); }, "打印"},
                      QtText{"PrintPreviewNextPage", [] { return printPreviewAction(0); }, "下一页"},
                      QtText{"CalendarMonth", [] { return calendarMonthName(); }, "十二月"},
                      QtText{"CalendarDay", [] { return calendarDayName(); }, "周一"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here testing is mocheng::ui::testing, the page fixture's namespace; GoogleTest's own needs the
// leading colons.
class TranslatedPage : public testing::PageTest {};

TEST_F(TranslatedPage, TravelDateCalendarStartsOnMondayInChinese)
{
    auto* date = control<QDateEdit>(page::kTravelDate);
    ASSERT_NE(date, nullptr);
    // The calendar as it drops down from the box's arrow: the page sets it up on first use.
    QStyleOptionComboBox option;
    // A date edit with a popup is drawn as a combo box, so a hand-made combo option lets the style
    // tell where its arrow lies.
    option.initFrom(date);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
    ASSERT_TRUE(arrow.isValid());
    // A real click takes the same route as a user's, so the set-up on first use runs before the
    // calendar is examined.
    QTest::mouseClick(date, Qt::LeftButton, {}, arrow.center());
    QCalendarWidget* calendar = date->calendarWidget();
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    // Hides the popup window around the calendar, since an open popup would go on taking mouse and
    // key input from later tests.
    calendar->window()->hide();
}

} // namespace
} // namespace mocheng::ui
