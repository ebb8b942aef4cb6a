#pragma once
// An editable station box (departure 1005, arrival 1004, station timetable 1029, the
// transfer dialog's 1026). On every edit of its text it runs the core's suggestion update
// and does with its list what the update says; the drop-down that the update opens is a
// completer popup over the box's own entries, so that typing goes on in the box while it
// shows. Choosing an entry (mouse or arrow keys) puts it into the box; no update runs.

#include "data/timetable_db.h"
#include "query/station_suggest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>

#include <functional>
#include <string>

class QCompleter;

namespace mocheng::ui {

class StationCombo : public QComboBox {
    Q_OBJECT
public:
    StationCombo(const data::TimetableDb& db, query::StationBox box, QWidget* parent = nullptr);

    // Receives the box's member text (GB2312, trimmed) after every edit that has a GB2312
    // form; the page keeps its query input with it.
    void setMemberSink(std::function<void(const std::string&)> sink) { memberSink_ = std::move(sink); }

    QStringList entries() const;
    // The suggestion drop-down is open.
    bool dropDownVisible() const;
    void closeDropDown();
    // An entry of the list is selected: highlighted in the open drop-down, or chosen.
    bool entrySelected() const;
    // Enter: with entries and none selected, the first one becomes the box's text.
    // Returns whether it did.
    bool takeFirstEntryIfNoneSelected();
    // Enter in the box: the entry highlighted in its own open list, or else as above.
    void takeEntryForEnter();

    // Whether a key that reached `receiver` was typed into this box (its edit field, its
    // drop-down or its own list).
    bool ownsKeyReceiver(const QObject* receiver) const;

    // The suggestion update for the box's current text, as an edit runs it.
    void runSuggestionUpdate();

private:
    void replaceEntries(const QStringList& names);
    void openDropDown();
    // The completer's list, made and named on first use.
    QAbstractItemView* dropDownList();
    void chooseEntry(const QString& text);
    const QString& displayName(std::string_view gbName);

    const data::TimetableDb& db_;
    query::StationBox box_;
    QCompleter* dropDown_;
    bool listMade_ = false;
    std::function<void(const std::string&)> memberSink_;
    QHash<const char*, QString> names_; // UTF-8 of the names in the data store
};

} // namespace mocheng::ui
