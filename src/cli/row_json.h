#pragma once
// ResultRow as JSON: every field by its name, texts in UTF-8, numbers as numbers.

#include "cli/json_writer.h"
#include "query/result_row.h"

namespace mocheng::cli {

// The row's fields, written into the object that `w` has open.
void writeRowFields(JsonWriter& w, const query::ResultRow& row);

} // namespace mocheng::cli
