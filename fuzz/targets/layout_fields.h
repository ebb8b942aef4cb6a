#pragma once
// The fields that the damaged-file target damages, by the layout tables: every index
// field with the table it points into, and the text fields the readers interpret.

#include "data/record_layout.h"

#include <optional>
#include <span>

namespace mocheng::fuzz {

struct FieldSpec {
    data::Table table;
    data::Field field;
    std::optional<data::Table> target; // the table an index field points into
};

std::span<const FieldSpec> layoutFields();

} // namespace mocheng::fuzz
