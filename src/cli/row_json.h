#pragma once
// ResultRow as JSON: every field by its name, texts in UTF-8, numbers as numbers.

#include "query/result_row.h"

#include <nlohmann/json.hpp>

namespace mocheng::cli {

nlohmann::ordered_json rowToJson(const query::ResultRow& row);

} // namespace mocheng::cli
