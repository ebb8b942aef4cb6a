#include "query/result_table.h"

#include "base/text_rules.h"
#include "data/record.h"

#include <algorithm>
#include <array>

namespace mocheng::query {
namespace {

using base::isDigit;

bool allDigits(std::string_view s) {
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

bool isSlashDate(std::string_view s) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(s[i])) return false;
    return true;
}

int sign(long long d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

long long part(std::string_view s, std::size_t offset, std::size_t width) {
    return data::toNumber64(data::field(s, {offset, width}));
}

// Bottom-up merge sort: stable, within its two buffers whatever `before` answers.
template <class T, class Before> void mergeSort(std::vector<T>& a, std::vector<T>& buffer, Before before) {
    const std::size_t n = a.size();
    buffer.resize(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buffer[k++] = before(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid) buffer[k++] = a[i++];
            while (j < hi) buffer[k++] = a[j++];
        }
        a.swap(buffer);
    }
}

} // namespace

bool ResultTable::declareColumns(std::string_view spec) {
    const std::size_t oldColumns = columns_.size();
    std::size_t pos = 0;
    while (pos < spec.size()) {
        const std::size_t comma = spec.find(',', pos);
        if (comma == std::string_view::npos) return false;
        std::size_t end = spec.find(';', comma + 1);
        if (end == std::string_view::npos) end = spec.size();
        columns_.push_back(
            {std::string(spec.substr(pos, comma - pos)), data::toNumber(spec.substr(comma + 1, end - comma - 1))});
        pos = end + 1;
    }
    // Items appended before a new column get an empty cell for it, in the current default
    // colours.
    for (Item& item : items_) {
        item.ends.resize(columns_.size(), static_cast<std::uint32_t>(item.chars.size()));
        colourPerCell(item, oldColumns);
        item.textColours.resize(columns_.size(), defaultText_);
        item.backColours.resize(columns_.size(), defaultBack_);
    }
    cellScratch_.resize(columns_.size());
    for (Item& item : items_) item.keyed = false;
    forgetPairs();
    return true;
}

ResultTable::Item& ResultTable::nextSlot() {
    // The list takes slot size_: slots 0..size_-1 are the items, in the order of list_.
    if (size_ == items_.size()) items_.emplace_back();
    if (size_ == list_.size()) list_.push_back(0);
    list_[size_] = static_cast<std::uint32_t>(size_);
    Item& item = items_[size_];
    item.leadingColours = item.restColours = {defaultText_, defaultBack_};
    item.leading = 0;
    item.perCell = false;
    return item;
}

int ResultTable::appendRow(std::span<const std::string_view> texts, int rowIndex) {
    if (texts.size() != columns_.size()) return -1;
    Item& item = nextSlot();
    item.owned = true;
    item.heldColumn = -1;
    item.chars.clear();
    item.ends.resize(columns_.size());
    for (std::size_t c = 0; c < texts.size(); ++c) {
        item.chars.append(texts[c]);
        item.ends[c] = static_cast<std::uint32_t>(item.chars.size());
    }
    if (size_ > 0 && rowIndex <= at(size_ - 1).rowIndex) inRowOrder_ = false;
    item.rowIndex = rowIndex;
    item.keyed = false;
    return static_cast<int>(size_++);
}

int ResultTable::appendRowOf(int rowIndex) { return appendLinked(rowIndex, nullptr); }

int ResultTable::appendRowOf(int rowIndex, std::uint64_t pairKey) { return appendLinked(rowIndex, &pairKey); }

int ResultTable::appendLinked(int rowIndex, const std::uint64_t* pairKey) {
    if (!source_ || rowIndex < 0) return -1;
    Item& item = nextSlot();
    item.owned = false;
    item.heldColumn = -1;
    item.chars.clear();
    item.ends.clear();
    if (size_ > 0 && rowIndex <= at(size_ - 1).rowIndex) inRowOrder_ = false;
    item.rowIndex = rowIndex;
    item.keyed = pairKey != nullptr;
    if (pairKey) item.pairKey = *pairKey;
    return static_cast<int>(size_++);
}

void ResultTable::keepTexts(int item, std::span<const std::string_view> texts) {
    if (item < 0 || static_cast<std::size_t>(item) >= size_ || texts.size() != columns_.size()) return;
    Item& it = at(static_cast<std::size_t>(item));
    if (it.owned || it.heldColumn >= 0) {
        // The texts may be views of this item's own: build aside, then swap in.
        std::string chars;
        std::vector<std::uint32_t> ends(columns_.size());
        for (std::size_t c = 0; c < texts.size(); ++c) {
            chars.append(texts[c]);
            ends[c] = static_cast<std::uint32_t>(chars.size());
        }
        it.chars = std::move(chars);
        it.ends = std::move(ends);
        it.owned = true;
        it.heldColumn = -1;
    } else {
        it.chars.clear();
        it.ends.resize(columns_.size());
        for (std::size_t c = 0; c < texts.size(); ++c) {
            it.chars.append(texts[c]);
            it.ends[c] = static_cast<std::uint32_t>(it.chars.size());
        }
        it.owned = true;
    }
    rekey(it);
}

void ResultTable::keepTexts(int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= size_ || at(static_cast<std::size_t>(item)).owned) return;
    // One scratch per column: the views stay valid together.
    std::vector<std::string_view>& texts = heldTexts_;
    texts.resize(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) texts[c] = text(item, static_cast<int>(c));
    keepTexts(item, texts);
}

void ResultTable::keepText(int item, int column) {
    if (!valid(item, column)) return;
    Item& it = at(static_cast<std::size_t>(item));
    if (it.owned || it.heldColumn == column) return;
    if (it.heldColumn >= 0) { // a second text: the item keeps them all
        keepTexts(item);
        return;
    }
    it.chars.assign(text(item, column));
    it.heldColumn = column;
    if (column == 0) rekey(it);
}

void ResultTable::followRow(int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= size_ || !source_) return;
    Item& it = at(static_cast<std::size_t>(item));
    if ((!it.owned && it.heldColumn < 0) || it.rowIndex < 0) return;
    it.owned = false;
    it.heldColumn = -1;
    it.chars.clear();
    it.ends.clear();
    rekey(it);
}

bool ResultTable::ownsTexts(int item) const {
    return item >= 0 && static_cast<std::size_t>(item) < size_ && at(static_cast<std::size_t>(item)).owned;
}

void ResultTable::rekey(Item& it) {
    // An item the duplicate test has indexed keeps its place there while its first two
    // texts stay as they were.
    const auto slot = static_cast<std::size_t>(&it - items_.data());
    if (slot >= pairsIndexed_ || columns_.size() < 2) {
        it.keyed = false;
        return;
    }
    const std::uint64_t key = itemKey(it);
    if (key != it.pairKey) {
        it.pairKey = key;
        forgetPairs();
    }
}

int ResultTable::itemOfRow(int rowIndex) const {
    if (rowIndex < 0) return -1;
    if (inRowOrder_) {
        const auto end = list_.begin() + static_cast<std::ptrdiff_t>(size_);
        const auto found = std::lower_bound(list_.begin(), end, rowIndex,
                                            [&](std::uint32_t slot, int row) { return items_[slot].rowIndex < row; });
        return found != end && items_[*found].rowIndex == rowIndex ? static_cast<int>(found - list_.begin()) : -1;
    }
    for (std::size_t i = 0; i < size_; ++i)
        if (at(i).rowIndex == rowIndex) return static_cast<int>(i);
    return -1;
}

std::string_view ResultTable::itemText(const Item& item, std::size_t column, std::string& scratch) const {
    if (item.owned) {
        if (column >= item.ends.size()) return {};
        const std::uint32_t from = column == 0 ? 0 : item.ends[column - 1];
        return std::string_view(item.chars).substr(from, item.ends[column] - from);
    }
    if (static_cast<int>(column) == item.heldColumn) return item.chars;
    if (!source_) return {};
    return source_->cellText(item.rowIndex, static_cast<int>(column), scratch);
}


void ResultTable::deleteAllRows() {
    size_ = 0;
    inRowOrder_ = true;
    forgetPairs();
}

std::uint64_t RowTexts::pairKeyOf(int rowIndex) const {
    std::string scratch;
    return ResultTable::pairKey(cellText(rowIndex, 0, scratch));
}

std::uint64_t ResultTable::itemKey(const Item& item) const {
    if (item.owned || item.heldColumn == 0 || !source_) return pairKey(itemText(item, 0, pairScratch_[0]));
    return source_->pairKeyOf(item.rowIndex);
}

void ResultTable::forgetPairs() {
    pairIndex_.clear();
    pairsIndexed_ = 0;
}

void ResultTable::indexPairs() const {
    for (std::size_t i = pairsIndexed_; i < size_; ++i) {
        const Item& item = items_[i];
        if (!item.keyed) {
            item.pairKey = itemKey(item);
            item.keyed = true;
        }
        pairIndex_.add(item.pairKey, static_cast<int>(i));
    }
    pairsIndexed_ = size_;
}

bool ResultTable::valid(int item, int column) const {
    return item >= 0 && static_cast<std::size_t>(item) < size_ && column >= 0 && column < columnCount();
}

void ResultTable::colourPerCell(Item& it, std::size_t columns) {
    if (it.perCell) return;
    it.textColours.resize(columns);
    it.backColours.resize(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        const Item::ColourPair p = it.colours(c);
        it.textColours[c] = p.text;
        it.backColours[c] = p.back;
    }
    it.perCell = true;
}

void ResultTable::setCellColours(int item, int column, Colour text, Colour back) {
    if (!valid(item, column)) return;
    Item& it = at(static_cast<std::size_t>(item));
    colourPerCell(it, columns_.size());
    it.textColours[static_cast<std::size_t>(column)] = text == kDefaultColour ? defaultText_ : text;
    it.backColours[static_cast<std::size_t>(column)] = back == kDefaultColour ? defaultBack_ : back;
}

void ResultTable::setRowColours(int item, int columns, Colour text, Colour back) {
    if (item < 0 || static_cast<std::size_t>(item) >= size_) return;
    Item& it = at(static_cast<std::size_t>(item));
    const std::size_t n = std::min<std::size_t>(columns < 0 ? 0 : static_cast<std::size_t>(columns), columns_.size());
    const Item::ColourPair p{text == kDefaultColour ? defaultText_ : text, back == kDefaultColour ? defaultBack_ : back};
    // Columns n.. keep what they have: the two pairs hold it when the leading ones end by n.
    if (!it.perCell && it.leading <= n) {
        it.leadingColours = p;
        it.leading = static_cast<std::uint32_t>(n);
        return;
    }
    colourPerCell(it, columns_.size());
    std::fill_n(it.textColours.begin(), n, p.text);
    std::fill_n(it.backColours.begin(), n, p.back);
}

int ResultTable::compareCells(std::string_view a, std::string_view b) {
    if (allDigits(a)) return sign(data::toNumber64(a) - data::toNumber64(b));
    if (isSlashDate(a)) {
        if (int c = sign(part(a, 6, 4) - part(b, 6, 4))) return c;
        if (int c = sign(part(a, 3, 2) - part(b, 3, 2))) return c;
        return sign(part(a, 0, 2) - part(b, 0, 2));
    }
    // char_traits<char> compares as unsigned bytes: GB2312 code order.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

using SortKey = ResultTable::SortKey;

// The key's kind, size, prefix and text; its number and date are read only by a number or
// a date first, so a sort fills them only when its column holds one.
SortKey textKeyOf(std::string_view s) {
    SortKey k;
    k.kind = allDigits(s) ? SortKey::Kind::Number : isSlashDate(s) ? SortKey::Kind::Date : SortKey::Kind::Text;
    k.size = static_cast<std::uint32_t>(s.size());
    k.prefix = SortKey::prefixOf(s);
    k.text = s;
    if (s.size() == 5 && s[2] == ':') {
        const unsigned h0 = s[0] - '0', h1 = s[1] - '0', m0 = s[3] - '0', m1 = s[4] - '0';
        if (h0 < 10 && h1 < 10 && m0 < 6 && m1 < 10) {
            k.ranked = true;
            k.rank = (h0 * 10 + h1) * 60 + m0 * 10 + m1;
        }
    }
    return k;
}

void fillNumber(SortKey& k) { k.number = data::toNumber64(k.text); }

void fillDate(SortKey& k) {
    // A key made from a row's numbers may hold no text: a text of at most eight bytes is
    // then its prefix.
    char bytes[8];
    std::string_view s = k.text;
    if (s.size() != k.size) {
        for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>(k.prefix >> (56 - 8 * i));
        s = std::string_view(bytes, k.size);
    }
    // A part of at most four characters reads as -999..9999, of two as -9..99: packed,
    // the parts compare in turn as compareCells takes them.
    k.date = ((part(s, 6, 4) + 999) * 109 + part(s, 3, 2) + 9) * 109 + part(s, 0, 2) + 9;
}

// Inline in the merge below: it is most of a mixed column's sort.
[[gnu::always_inline]] inline int compare(const SortKey& a, const SortKey& b) {
    switch (a.kind) {
    case SortKey::Kind::Number: return sign(a.number - b.number);
    case SortKey::Kind::Date: return sign(a.date - b.date);
    case SortKey::Kind::Text: break;
    }
    // Zero padding puts a shorter text first where it is a prefix of the other, so
    // prefixes that differ decide as the whole texts would.
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    // Equal within eight bytes, and one text no longer than that: it is all in its prefix,
    // so it is the start of the other, and the shorter comes first.
    if (a.size <= 8 || b.size <= 8) return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

SortKey SortKey::ofText(std::string_view s) {
    SortKey k = textKeyOf(s);
    fillNumber(k);
    return k;
}

ResultTable::SortKey ResultTable::sortKeyOf(std::string_view s) {
    SortKey k = SortKey::ofText(s);
    fillDate(k);
    return k;
}

int ResultTable::compareKeys(const SortKey& a, const SortKey& b) { return compare(a, b); }

void ResultTable::sortBy(int column, bool ascending) {
    sortColumn_ = column;
    sortAscending_ = ascending;
    if (column < 0 || column >= columnCount() || size_ < 2) return;
    const auto c = static_cast<std::size_t>(column);
    // Each item's key once, side by side (so that the comparisons do not visit the items):
    // from its row where the row gives one, else read from its text. The texts go into one
    // buffer first, as views of it last only once it has stopped growing.
    keys_.resize(size_);
    keyChars_.clear();
    textKeys_.clear();
    bool numbers = false, dates = false, texts = false, longTexts = false, ranked = true;
    const auto note = [&](const SortKey& k) {
        numbers = numbers || k.kind == SortKey::Kind::Number;
        dates = dates || k.kind == SortKey::Kind::Date;
        texts = texts || k.kind == SortKey::Kind::Text;
        longTexts = longTexts || k.size > 8;
        ranked = ranked && k.ranked;
    };
    keyMade_.assign(size_, 0);
    if (source_) {
        keyRows_.resize(size_);
        for (std::size_t i = 0; i < size_; ++i) {
            const Item& item = at(i);
            keyRows_[i] = item.owned || item.heldColumn == column ? -1 : item.rowIndex;
        }
        source_->cellKeys(keyRows_, column, keys_, keyMade_);
    }
    std::string& cell = cellScratch_[c];
    for (std::size_t i = 0; i < size_; ++i) {
        if (keyMade_[i]) {
            note(keys_[i]);
            continue;
        }
        keyChars_.append(itemText(at(i), c, cell));
        textKeys_.push_back({i, keyChars_.size()});
    }
    std::size_t from = 0;
    for (const TextKey& t : textKeys_) {
        keys_[t.position] = textKeyOf(std::string_view(keyChars_).substr(from, t.end - from));
        note(keys_[t.position]);
        from = t.end;
    }
    // A key from a row comes with its number.
    if (numbers)
        for (const TextKey& t : textKeys_) fillNumber(keys_[t.position]);
    if (dates)
        for (SortKey& k : keys_) fillDate(k);
    if (ranked || (int(numbers) + int(dates) + int(texts) == 1 && !(texts && longTexts))) {
        // Ranks throughout, or one kind throughout (texts of at most eight bytes): the
        // comparison is then a total order of one packed value per key, and a stable sort
        // of those values gives the order the merge gives the keys.
        constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
        packed_.resize(size_);
        for (std::size_t i = 0; i < size_; ++i) {
            const SortKey& k = keys_[i];
            packed_[i].major = ranked    ? k.rank
                               : numbers ? static_cast<std::uint64_t>(k.number) ^ signBit
                               : dates   ? static_cast<std::uint64_t>(k.date) ^ signBit
                                         : k.prefix;
            packed_[i].minor = texts && !ranked ? k.size : 0;
            packed_[i].position = static_cast<std::uint32_t>(i);
        }
        radixSort(ascending);
        reorder([&](std::size_t i) { return packed_[i].position; });
        return;
    }
    // Bottom-up merge sort of positions: stable, and it stays inside its buffers even
    // though the typed comparison is not a consistent order across mixed columns.
    order_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) order_[i] = i;
    if (ascending)
        mergeSort(order_, scratch_, [&](std::size_t x, std::size_t y) { return compare(keys_[x], keys_[y]) < 0; });
    else
        mergeSort(order_, scratch_, [&](std::size_t x, std::size_t y) { return compare(keys_[y], keys_[x]) < 0; });
    reorder([&](std::size_t i) { return order_[i]; });
}

template <class From> void ResultTable::reorder(From from) {
    // Position i takes the item at position from(i); the items stay in their slots.
    bool moved = false;
    listScratch_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        const std::size_t f = from(i);
        listScratch_[i] = list_[f];
        moved = moved || f != i;
    }
    std::copy_n(listScratch_.begin(), size_, list_.begin());
    if (moved) inRowOrder_ = false;
}

void ResultTable::radixSort(bool ascending) {
    std::vector<Packed>& a = packed_;
    std::vector<Packed>& buffer = packedScratch_;
    buffer.resize(a.size());
    std::uint64_t majorDiff = 0, low = a[0].major, high = a[0].major;
    std::uint32_t minorDiff = 0;
    for (const Packed& p : a) {
        majorDiff |= p.major ^ a[0].major;
        minorDiff |= p.minor ^ a[0].minor;
        low = std::min(low, p.major);
        high = std::max(high, p.major);
    }
    // Values of a narrow range (times, distances, whole fares) take one counting pass over
    // a counter per value, from the lowest (or, descending, the highest) up. Stable: equal
    // values keep their order.
    if (minorDiff == 0 && high - low < std::max<std::uint64_t>(256, 2 * a.size())) {
        const auto slot = [&](const Packed& p) { return ascending ? p.major - low : high - p.major; };
        counts_.assign(high - low + 2, 0);
        for (const Packed& p : a) ++counts_[slot(p) + 1];
        for (std::size_t d = 1; d < counts_.size(); ++d) counts_[d] += counts_[d - 1];
        for (const Packed& p : a) buffer[counts_[slot(p)]++] = p;
        a.swap(buffer);
        return;
    }
    // Else least significant digit first, one counting pass per byte that differs between
    // the values (the constant bytes of "HH:MM" cost nothing); complemented digits order
    // descending. Every pass is stable, so equal values keep their order.
    const unsigned flip = ascending ? 0u : 0xFFu;
    auto pass = [&](auto digitOf) {
        std::array<std::size_t, 257> count{};
        for (const Packed& p : a) ++count[(digitOf(p) ^ flip) + 1];
        for (std::size_t d = 0; d < 256; ++d) count[d + 1] += count[d];
        for (const Packed& p : a) buffer[count[digitOf(p) ^ flip]++] = p;
        a.swap(buffer);
    };
    for (unsigned shift = 0; shift < 32; shift += 8)
        if ((minorDiff >> shift & 0xFFu) != 0) pass([shift](const Packed& p) { return p.minor >> shift & 0xFFu; });
    for (unsigned shift = 0; shift < 64; shift += 8)
        if ((majorDiff >> shift & 0xFFu) != 0)
            pass([shift](const Packed& p) { return static_cast<unsigned>(p.major >> shift & 0xFFu); });
}

bool ResultTable::clickHeader(int column) {
    if (!sortEnabled_) return false;
    const bool ascending = column != sortColumn_ ? true : !sortAscending_;
    sortBy(column, ascending);
    return true;
}

std::string_view ResultTable::text(int item, int column) const {
    if (!valid(item, column)) return {};
    const auto c = static_cast<std::size_t>(column);
    return itemText(at(static_cast<std::size_t>(item)), c, cellScratch_[c]);
}

Colour ResultTable::textColour(int item, int column) const {
    if (!valid(item, column)) return defaultText_;
    return at(static_cast<std::size_t>(item)).colours(static_cast<std::size_t>(column)).text;
}

Colour ResultTable::backColour(int item, int column) const {
    if (!valid(item, column)) return defaultBack_;
    return at(static_cast<std::size_t>(item)).colours(static_cast<std::size_t>(column)).back;
}

int ResultTable::rowIndexOf(int item) const {
    if (item < 0 || static_cast<std::size_t>(item) >= size_) return -1;
    return at(static_cast<std::size_t>(item)).rowIndex;
}

bool ResultTable::hasItemMatching(std::uint64_t key, const PairMatch& match) const {
    if (columns_.size() < 2) return false;
    indexPairs();
    for (const int i : pairIndex_.find(key)) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        const bool fromRow = !item.owned && source_ && item.heldColumn != 0 && item.heldColumn != 1;
        if (fromRow ? match.row(item.rowIndex)
                    : match.texts(itemText(item, 0, pairScratch_[0]), itemText(item, 1, pairScratch_[1])))
            return true;
    }
    return false;
}

bool ResultTable::hasItemShowing(std::string_view column0, std::string_view column1) const {
    struct Texts final : PairMatch {
        const ResultTable& table;
        std::string_view column0, column1;
        Texts(const ResultTable& t, std::string_view c0, std::string_view c1) : table(t), column0(c0), column1(c1) {}
        bool row(int rowIndex) const override {
            // Scratches of their own: the texts looked for may be views of text()'s.
            return table.source_->cellText(rowIndex, 0, table.pairScratch_[0]) == column0 &&
                   table.source_->cellText(rowIndex, 1, table.pairScratch_[1]) == column1;
        }
        bool texts(std::string_view c0, std::string_view c1) const override { return c0 == column0 && c1 == column1; }
    };
    return hasItemMatching(pairKey(column0), Texts(*this, column0, column1));
}

void ResultTable::setDefaultColours(Colour text, Colour back) {
    defaultText_ = text;
    defaultBack_ = back;
}

} // namespace mocheng::query
