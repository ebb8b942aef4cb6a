#include "query/result_table.h"

#include "base/text_rules.h"
#include "data/record.h"

#include <algorithm>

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

} // namespace

bool ResultTable::declareColumns(std::string_view spec) {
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
    // Items appended before a new column get an empty cell for it.
    for (Item& item : items_) {
        item.ends.resize(columns_.size(), static_cast<std::uint32_t>(item.chars.size()));
        item.textColours.resize(columns_.size(), defaultText_);
        item.backColours.resize(columns_.size(), defaultBack_);
    }
    indexPairs();
    return true;
}

int ResultTable::appendRow(std::span<const std::string_view> texts, int rowIndex) {
    if (texts.size() != columns_.size()) return -1;
    if (size_ == items_.size()) items_.emplace_back();
    Item& item = items_[size_];
    item.chars.clear();
    item.ends.resize(columns_.size());
    for (std::size_t c = 0; c < texts.size(); ++c) {
        item.chars.append(texts[c]);
        item.ends[c] = static_cast<std::uint32_t>(item.chars.size());
    }
    item.textColours.assign(columns_.size(), defaultText_);
    item.backColours.assign(columns_.size(), defaultBack_);
    item.rowIndex = rowIndex;
    if (columns_.size() >= 2) pairIndex_.add(pairKey(item.text(0), item.text(1)), static_cast<int>(size_));
    return static_cast<int>(size_++);
}

void ResultTable::deleteAllRows() {
    size_ = 0;
    pairIndex_.clear();
}

std::uint64_t ResultTable::pairKey(std::string_view column0, std::string_view column1) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : column0) h = (h ^ c) * 0x100000001b3ull;
    h = (h ^ 0xFF) * 0x100000001b3ull;
    for (unsigned char c : column1) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

void ResultTable::indexPairs() {
    pairIndex_.clear();
    if (columns_.size() < 2) return;
    for (std::size_t i = 0; i < size_; ++i)
        pairIndex_.add(pairKey(items_[i].text(0), items_[i].text(1)), static_cast<int>(i));
}

bool ResultTable::valid(int item, int column) const {
    return item >= 0 && static_cast<std::size_t>(item) < size_ && column >= 0 && column < columnCount();
}

void ResultTable::setCellColours(int item, int column, Colour text, Colour back) {
    if (!valid(item, column)) return;
    Item& it = items_[static_cast<std::size_t>(item)];
    it.textColours[static_cast<std::size_t>(column)] = text == kDefaultColour ? defaultText_ : text;
    it.backColours[static_cast<std::size_t>(column)] = back == kDefaultColour ? defaultBack_ : back;
}

void ResultTable::setRowColours(int item, int columns, Colour text, Colour back) {
    if (item < 0 || static_cast<std::size_t>(item) >= size_) return;
    Item& it = items_[static_cast<std::size_t>(item)];
    const std::size_t n = std::min<std::size_t>(columns < 0 ? 0 : static_cast<std::size_t>(columns), columns_.size());
    std::fill_n(it.textColours.begin(), n, text == kDefaultColour ? defaultText_ : text);
    std::fill_n(it.backColours.begin(), n, back == kDefaultColour ? defaultBack_ : back);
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

void ResultTable::sortBy(int column, bool ascending) {
    sortColumn_ = column;
    sortAscending_ = ascending;
    if (column < 0 || column >= columnCount() || size_ < 2) return;
    const auto c = static_cast<std::size_t>(column);
    // The column's texts side by side, so that the comparisons do not visit the items.
    keys_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) keys_[i] = items_[i].text(c);
    auto before = [&](std::size_t x, std::size_t y) {
        return (ascending ? compareCells(keys_[x], keys_[y]) : compareCells(keys_[y], keys_[x])) < 0;
    };
    // Bottom-up merge sort of positions: stable, and it stays inside its buffers even
    // though the typed comparison is not a consistent order across mixed columns.
    order_.resize(size_);
    scratch_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) order_[i] = i;
    for (std::size_t width = 1; width < size_; width *= 2) {
        for (std::size_t lo = 0; lo < size_; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, size_);
            const std::size_t hi = std::min(lo + 2 * width, size_);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) scratch_[k++] = before(order_[j], order_[i]) ? order_[j++] : order_[i++];
            while (i < mid) scratch_[k++] = order_[i++];
            while (j < hi) scratch_[k++] = order_[j++];
        }
        order_.swap(scratch_);
    }
    // Position i takes the item at order_[i]: the permutation is applied in place, cycle
    // by cycle, moving items (their vectors) rather than copying or reallocating them.
    constexpr std::size_t placed = ~std::size_t{0};
    for (std::size_t start = 0; start < size_; ++start) {
        if (order_[start] == placed || order_[start] == start) continue;
        Item held = std::move(items_[start]);
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order_[to];
            order_[to] = placed;
            if (from == start) {
                items_[to] = std::move(held);
                break;
            }
            items_[to] = std::move(items_[from]);
            to = from;
        }
    }
    indexPairs();
}

bool ResultTable::clickHeader(int column) {
    if (!sortEnabled_) return false;
    const bool ascending = column != sortColumn_ ? true : !sortAscending_;
    sortBy(column, ascending);
    return true;
}

std::string_view ResultTable::text(int item, int column) const {
    if (!valid(item, column)) return {};
    return items_[static_cast<std::size_t>(item)].text(static_cast<std::size_t>(column));
}

Colour ResultTable::textColour(int item, int column) const {
    if (!valid(item, column)) return defaultText_;
    return items_[static_cast<std::size_t>(item)].textColours[static_cast<std::size_t>(column)];
}

Colour ResultTable::backColour(int item, int column) const {
    if (!valid(item, column)) return defaultBack_;
    return items_[static_cast<std::size_t>(item)].backColours[static_cast<std::size_t>(column)];
}

int ResultTable::rowIndexOf(int item) const {
    if (item < 0 || static_cast<std::size_t>(item) >= size_) return -1;
    return items_[static_cast<std::size_t>(item)].rowIndex;
}

bool ResultTable::hasItemStartingWith(std::string_view column0, std::string_view column1) const {
    if (columns_.size() < 2) return false;
    for (const int i : pairIndex_.find(pairKey(column0, column1))) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        if (item.text(0) == column0 && item.text(1) == column1) return true;
    }
    return false;
}

void ResultTable::setDefaultColours(Colour text, Colour back) {
    defaultText_ = text;
    defaultBack_ = back;
}

} // namespace mocheng::query
