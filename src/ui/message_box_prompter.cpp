/*
 * Shows GB2312 texts as modal message boxes with Chinese button labels; each call blocks until the
 * user has answered.
 */
#include "ui/message_box_prompter.h"

#include "ui/gb_text.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace mocheng::ui {

QString MessageBoxPrompter::caption() { return QStringLiteral("提示"); }

void MessageBoxPrompter::inform(std::string_view text)
{
    // fromGb converts the text here, so callers pass it just as the data holds it.
    QMessageBox box(QMessageBox::Information, caption(), fromGb(text), QMessageBox::Ok, parent_);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool MessageBoxPrompter::askYesNo(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, caption(), fromGb(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    // Anything but the Yes button counts as a no.
    return box.exec() == QMessageBox::Yes;
}

} // namespace mocheng::ui
