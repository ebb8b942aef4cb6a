#pragma once
// A refusal of the sources: "file:line: reason", fit to print as it is.

#include "text/terminal_text.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace mocheng::tools {

// Where a source value was read; empty for a network made in code or dumped from a file.
struct SourcePlace {
    std::string file;
    int line = 0;
};

class SourceError : public std::runtime_error {
public:
    // The text is printed as it is, so any control character in it (from a file name or a
    // name echoed by the reason) is escaped here.
    SourceError(const SourcePlace& at, const std::string& reason) : std::runtime_error(format(at, reason)) {}
    explicit SourceError(const std::string& reason) : std::runtime_error(text::escapeControlsUtf8(reason)) {}

    // "file:line: reason", as the error's text.
    static std::string format(const SourcePlace& at, const std::string& reason) {
        if (at.file.empty()) return text::escapeControlsUtf8(reason);
        if (at.line <= 0) return text::escapeControlsUtf8(at.file + ": " + reason);
        return text::escapeControlsUtf8(at.file + ":" + std::to_string(at.line) + ": " + reason);
    }
};

// A source value (an id, a key, a code) named in a reason: its start only, escaped.
inline std::string shownValue(std::string_view value) { return text::cutPrefix(value); }

} // namespace mocheng::tools
