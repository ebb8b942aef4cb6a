#include "ui/station_combo.h"

#include "ui/gb_text.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace mocheng::ui {

StationCombo::StationCombo(const data::TimetableDb& db, query::StationBox box, QWidget* parent)
    : QComboBox(parent), db_(db), box_(box), dropDown_(new QCompleter(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setMaxVisibleItems(12);
    // No inline completion: the list offers names by their initials, not by prefix.
    setCompleter(nullptr);

    dropDown_->setModel(model());
    dropDown_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    dropDown_->setMaxVisibleItems(12);
    dropDown_->setWidget(lineEdit());
    // The completer's list is made when it first drops down (dropDownList()).
    // Moving through the list with the arrow keys puts the entry into the box, as a
    // combo box list does.
    connect(dropDown_, qOverload<const QString&>(&QCompleter::highlighted), this,
            [this](const QString& text) { chooseEntry(text); });
    connect(dropDown_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) { chooseEntry(text); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &StationCombo::runSuggestionUpdate);
}

QStringList StationCombo::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out.push_back(itemText(i));
    return out;
}

bool StationCombo::dropDownVisible() const
{
    return (listMade_ && dropDown_->popup()->isVisible()) || view()->isVisible();
}

void StationCombo::closeDropDown()
{
    if (listMade_) dropDown_->popup()->hide();
    if (view()->isVisible()) hidePopup();
}

bool StationCombo::entrySelected() const
{
    // The drop-down keeps a current row before any is chosen; a chosen one is selected.
    if (listMade_ && dropDown_->popup()->isVisible()) return dropDown_->popup()->selectionModel()->hasSelection();
    if (view()->isVisible()) return view()->currentIndex().isValid();
    return currentIndex() >= 0;
}

bool StationCombo::takeFirstEntryIfNoneSelected()
{
    if (entrySelected() || count() == 0) return false;
    chooseEntry(itemText(0));
    return true;
}

void StationCombo::takeEntryForEnter()
{
    if (view()->isVisible() && view()->currentIndex().isValid()) {
        chooseEntry(view()->currentIndex().data().toString());
        return;
    }
    takeFirstEntryIfNoneSelected();
}

bool StationCombo::ownsKeyReceiver(const QObject* receiver) const
{
    for (const QObject* o = receiver; o; o = o->parent()) {
        if (o == this || (listMade_ && o == dropDown_->popup())) return true;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) {
            // The box's own list lives in a window of its own.
            return o == view()->window();
        }
    }
    return false;
}

void StationCombo::runSuggestionUpdate()
{
    const std::optional<std::string> typed = toGb(lineEdit()->text());
    // A character with no GB2312 form cannot begin a station's initials; the query that
    // uses the text says so.
    if (!typed) return;
    const query::SuggestionUpdate u = query::suggestStations(db_, *typed, box_);
    if (memberSink_) memberSink_(u.trimmedText);

    switch (u.action) {
    case query::ListAction::Keep: return;
    case query::ListAction::Clear: replaceEntries({}); return;
    case query::ListAction::ClearAndClose:
        replaceEntries({});
        closeDropDown();
        return;
    case query::ListAction::Replace: break;
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(u.names.size()));
    for (std::string_view name : u.names) names.push_back(displayName(name));
    replaceEntries(names);
    if (!u.openDropDown) return;
    if (u.putTextBack) {
        QLineEdit* edit = lineEdit();
        edit->setText(fromGb(u.trimmedText));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        edit->deselect();
    }
    openDropDown();
}

void StationCombo::replaceEntries(const QStringList& names)
{
    // Filling an empty combo box makes its first entry current and puts it into the edit
    // field; the typed text, the caret and the selection stay as they were.
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = static_cast<int>(edit->selectedText().size());
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(names);
        setCurrentIndex(-1);
    }
    edit->setText(text);
    if (selStart >= 0 && selLength > 0) {
        edit->setSelection(selStart, selLength);
    } else {
        edit->setCursorPosition(cursor);
    }
}

void StationCombo::openDropDown()
{
    if (count() == 0) return;
    // The drop-down hangs below the whole box, at least as wide as the box.
    QLineEdit* edit = lineEdit();
    const QRect below(edit->mapFrom(this, QPoint(0, 0)), QSize(std::max(width(), 96), height()));
    dropDownList()->setCurrentIndex({});
    dropDown_->complete(below);
}

QAbstractItemView* StationCombo::dropDownList()
{
    QAbstractItemView* list = dropDown_->popup();
    if (!listMade_) {
        list->setObjectName(QStringLiteral("dropDown"));
        listMade_ = true;
    }
    return list;
}

void StationCombo::chooseEntry(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly);
    {
        const QSignalBlocker blocker(this);
        if (index >= 0) setCurrentIndex(index);
    }
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(static_cast<int>(text.size()));
}

const QString& StationCombo::displayName(std::string_view gbName)
{
    auto it = names_.find(gbName.data());
    if (it == names_.end()) it = names_.insert(gbName.data(), fromGb(gbName));
    return *it;
}

} // namespace mocheng::ui
