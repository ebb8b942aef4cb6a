#pragma once
// Fills one fixed-width record through the field declarations of data/record_layout.h, so
// that the writer and every reader share one set of offsets. A record starts as blanks.

#include "data/record_layout.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace mocheng::tools {

class RecordWriter {
public:
    explicit RecordWriter(data::Table table) : bytes_(static_cast<std::size_t>(data::recordSize(table)), ' ') {}

    // Left-aligned, blank-padded.
    RecordWriter& text(data::Field f, std::string_view s) {
        fits(f, s);
        bytes_.replace(f.offset, s.size(), s);
        return *this;
    }
    // Right-aligned, blank-padded on the left.
    RecordWriter& rightText(data::Field f, std::string_view s) {
        fits(f, s);
        bytes_.replace(f.offset + f.width - s.size(), s.size(), s);
        return *this;
    }
    // Zero-padded decimal digits filling the field.
    RecordWriter& number(data::Field f, long long v) {
        if (v < 0) throw std::logic_error("negative value for a digit field");
        std::string s = std::to_string(v);
        if (s.size() < f.width) s.insert(0, f.width - s.size(), '0');
        return text(f, s);
    }
    // An index, or the all-nines sentinel of the field when `v` is negative.
    RecordWriter& indexOrNone(data::Field f, long long v) {
        if (v >= 0) return number(f, v);
        return text(f, std::string(f.width, '9'));
    }

    const std::string& bytes() const { return bytes_; }

private:
    void fits(data::Field f, std::string_view s) const {
        if (s.size() > f.width || f.offset + f.width > bytes_.size())
            throw std::logic_error("value \"" + std::string(s) + "\" does not fit its field");
    }

    std::string bytes_;
};

} // namespace mocheng::tools
