#include "targets.h"
#include "tools/table_dumper.h"

#include <exception>

namespace mocheng::fuzz {

void dumpTarget(std::string_view bytes) {
    data::TimetableDb db;
    if (db.loadBytes(bytes)) return;
    try {
        tools::dumpNetwork(db);
    } catch (const std::exception&) {
        // a refusal with its reason is an answer
    }
}

} // namespace mocheng::fuzz
