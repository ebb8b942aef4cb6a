#pragma once
// The core model of a result list: columns declared from one spec text, items, a text and
// a background colour per cell, and the typed sort of a header click. An item either owns
// its texts (the detail and transfer lists) or stands for a row of a bound RowTexts
// source whose texts are made when asked (the query page's list). The GUI's list view only
// displays it; the searches list their rows into it, and the view reads them back here.

#include "query/row_groups.h"
#include "query/sort_key.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mocheng::query {

// Platform colour value 0x00BBGGRR; -1 asks for the list's current default.
using Colour = std::int32_t;
inline constexpr Colour kDefaultColour = -1;
constexpr Colour rgb(int r, int g, int b) { return Colour(r | g << 8 | b << 16); }

// Where a row-backed table gets its texts: row `rowIndex`'s text of `column`. A text the
// row does not hold as shown is written into `scratch` and the view points there.
class RowTexts {
public:
    virtual std::string_view cellText(int rowIndex, int column, std::string& scratch) const = 0;
    // ResultTable::pairKey of row `rowIndex`'s text of column 0; by default that text
    // written and hashed, a source may work it out without writing it.
    virtual std::uint64_t pairKeyOf(int rowIndex) const;
    // The sort keys of the texts of `column` of rows rows[i] (-1: none), each into keys[i]
    // and made from the row without writing the text, such that compareKeys on it answers
    // as compareCells on the text; made[i] (all 0 on entry) set where the row gave one,
    // the sort reading the text of any other.
    virtual void cellKeys(std::span<const int> /*rows*/, int /*column*/, std::span<SortKey> /*keys*/,
                          std::span<std::uint8_t> /*made*/) const {}

protected:
    ~RowTexts() = default;
};

class ResultTable {
public:
    struct Column {
        std::string name;
        int width = 0; // pixels; 0 = a hidden column
    };

    // "name,width;name,width;..." (a final ";" is optional). Appends one column per pair;
    // false at a piece that has no ",", leaving the columns declared before it.
    bool declareColumns(std::string_view spec);

    // Appends an item with exactly columnCount() texts, coloured with the current
    // defaults. `rowIndex` is the item's link back to its ResultSet row (-1: none); it
    // travels with the item when the list is sorted. Returns the position, or -1 when
    // the number of texts is wrong.
    int appendRow(std::span<const std::string_view> texts, int rowIndex = -1);
    void deleteAllRows();

    // Row-backed items: `source` (outliving the table, or unbound with nullptr before it
    // goes) gives the texts of the items appended by appendRowOf. Nothing is copied.
    void bindRows(const RowTexts* source) { source_ = source; }
    // Appends an item for row `rowIndex` of the bound source, coloured with the current
    // defaults; -1 when no source is bound or rowIndex < 0.
    int appendRowOf(int rowIndex);
    // The same for a caller that has worked out the key of the item's column 0 already
    // (pairKey of that text, as the duplicate test asks for it), so that the test of the
    // rows listed after it does not work it out again.
    int appendRowOf(int rowIndex, std::uint64_t pairKey);
    // Turns an item into one owning these texts (exactly columnCount() of them): the row
    // behind it is about to change, and the list must go on showing what it listed.
    void keepTexts(int item, std::span<const std::string_view> texts);
    // The same with the texts the item shows now; nothing for an item owning its texts.
    void keepTexts(int item);
    // A row-backed item keeps the text it shows now in `column` alone, the one its row is
    // about to change, and reads the others from its row; nothing for an item that keeps
    // that text already or owns its texts.
    void keepText(int item, int column);
    // A row-backed item that keeps texts (or one) reads its row again (its row did not
    // change).
    void followRow(int item);
    bool ownsTexts(int item) const;
    // The item linked to row `rowIndex`, -1 when none (the first, if several are).
    int itemOfRow(int rowIndex) const;

    // -1 for either colour means the current default. Outside the list: ignored.
    void setCellColours(int item, int column, Colour text, Colour back);
    // The same for columns 0..columns-1 of one item (the colouring of a refreshed row).
    void setRowColours(int item, int columns, Colour text, Colour back);

    // Records column and direction, then sorts all items with compareCells.
    void sortBy(int column, bool ascending);
    void setSortEnabled(bool on) { sortEnabled_ = on; }
    bool sortEnabled() const { return sortEnabled_; }
    // A click on a header: ascending for a new column, the other direction for the same
    // one; ignored while sorting is disabled. Returns whether it sorted.
    bool clickHeader(int column);
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }

    // The typed comparison, decided by the first text alone: all digits (or empty) ->
    // integer values; dd/dd/dddd -> year, month, day; otherwise GB2312 byte order, which
    // puts the common (level-1) Chinese characters in pinyin order.
    static int compareCells(std::string_view first, std::string_view second);

    // compareCells with what it reads of a text worked out once, for the sort: for every
    // two texts, compareKeys(sortKeyOf(a), sortKeyOf(b)) == compareCells(a, b). A key
    // read from a text holds a view of it.
    using SortKey = query::SortKey;
    static SortKey sortKeyOf(std::string_view text);
    static int compareKeys(const SortKey& first, const SortKey& second);

    int rowCount() const { return static_cast<int>(size_); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const std::vector<Column>& columns() const { return columns_; }
    // Empty, default colours and -1 for an item or column outside the list. A text of a
    // row-backed item stays valid until the next text() of the same column, or until the
    // list or the row changes; an owned text until the list changes.
    std::string_view text(int item, int column) const;
    Colour textColour(int item, int column) const;
    Colour backColour(int item, int column) const;
    int rowIndexOf(int item) const;

    // Whether an item has exactly these texts in columns 0 and 1 (the duplicate-train test).
    bool hasItemShowing(std::string_view column0, std::string_view column1) const;
    // The same test for texts the caller does not write: the items whose column 0 has the
    // key `key` (pairKey of the texts looked for) are put to `match`, by their row or, for
    // an item that owns its texts, by those.
    class PairMatch {
    public:
        virtual bool row(int rowIndex) const = 0;
        virtual bool texts(std::string_view column0, std::string_view column1) const = 0;

    protected:
        ~PairMatch() = default;
    };
    bool hasItemMatching(std::uint64_t key, const PairMatch& match) const;
    // The key of the duplicate test: of column 0's text alone, so that texts written from
    // a row's views (trainNumberKey) key alike; column 1 is compared.
    static std::uint64_t pairKey(std::string_view column0) { return textKey(column0); }

    // The system's window-text and window colours; cells keep the colours they have.
    void setDefaultColours(Colour text, Colour back);
    Colour defaultTextColour() const { return defaultText_; }
    Colour defaultBackColour() const { return defaultBack_; }

    // Redrawing is switched off while a search fills the list.
    void setRedraw(bool on) { redraw_ = on; }
    bool redrawEnabled() const { return redraw_; }

private:
    struct Item {
        // Owned texts one after another; text c ends at ends[c]. One buffer per item keeps
        // an append to one copy into storage the slot already has. Empty for an item
        // whose texts come from the source, but for the one text of column heldColumn
        // that such an item may keep in `chars`.
        bool owned = true;
        int heldColumn = -1;
        // Of text 0, for the duplicate test; worked out when it first asks.
        mutable std::uint64_t pairKey = 0;
        mutable bool keyed = false;
        std::string chars;
        std::vector<std::uint32_t> ends;
        // Colours: columns 0..leading-1 in the leading pair, the others in the rest pair,
        // until a cell is coloured alone; then one per cell in the two vectors.
        struct ColourPair {
            Colour text, back;
        };
        ColourPair leadingColours{}, restColours{};
        std::uint32_t leading = 0;
        bool perCell = false;
        std::vector<Colour> textColours;
        std::vector<Colour> backColours;
        int rowIndex = -1;
        ColourPair colours(std::size_t column) const {
            if (perCell) return {textColours[column], backColours[column]};
            return column < leading ? leadingColours : restColours;
        }
    };
    static void colourPerCell(Item& item, std::size_t columns);
    bool valid(int item, int column) const;
    std::string_view itemText(const Item& item, std::size_t column, std::string& scratch) const;
    std::uint64_t itemKey(const Item& item) const;
    Item& nextSlot();
    int appendLinked(int rowIndex, const std::uint64_t* pairKey);
    void indexPairs() const;
    void rekey(Item& item);
    void forgetPairs();

    std::vector<Column> columns_;
    // Slots 0..size_-1 hold the items, in the order they were appended; slots above are
    // kept to reuse their strings. list_[position] is the slot of the item shown there,
    // so that a sort moves slot numbers, not items.
    std::vector<Item> items_;
    std::vector<std::uint32_t> list_, listScratch_;
    std::size_t size_ = 0;
    Item& at(std::size_t position) { return items_[list_[position]]; }
    const Item& at(std::size_t position) const { return items_[list_[position]]; }
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool sortEnabled_ = true;
    bool redraw_ = true;
    Colour defaultText_ = rgb(0, 0, 0);
    Colour defaultBack_ = rgb(255, 255, 255);
    const RowTexts* source_ = nullptr;
    // One scratch per column for the texts text() makes, so that views of different
    // columns of one item can be held together.
    mutable std::vector<std::string> cellScratch_;
    // Whether the items are in increasing row order (as listed, before a sort).
    bool inRowOrder_ = true;
    std::vector<std::size_t> order_, scratch_; // sort buffers, kept between sorts
    std::vector<SortKey> keys_;
    // The positions whose keys are read from their texts, each with the end of its text
    // in keyChars_.
    struct TextKey {
        std::size_t position, end;
    };
    std::vector<TextKey> textKeys_;
    std::vector<int> keyRows_; // the row of each position, -1 where the item holds the text
    std::vector<std::uint8_t> keyMade_;
    std::vector<std::string_view> heldTexts_;
    struct Packed {
        std::uint64_t major;
        std::uint32_t minor;
        std::uint32_t position;
    };
    std::vector<Packed> packed_, packedScratch_;
    // The sorted order: position i shows the item shown at from(i) before.
    template <class From> void reorder(From from);
    // Sorts packed_ (with packedScratch_ and counts_): stable, by major, then minor.
    void radixSort(bool ascending);
    std::vector<std::uint32_t> counts_;
    std::string keyChars_; // texts of the sorted column that live in no row
    // Slots 0..pairsIndexed_-1 by pairKey, for the duplicate test of every new row; the
    // items listed since are added when it next asks.
    mutable RowGroups pairIndex_;
    mutable std::size_t pairsIndexed_ = 0;
    mutable std::string pairScratch_[2];
};

} // namespace mocheng::query
