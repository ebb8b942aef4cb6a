#pragma once
// The diagram renderer as a module of its own (mocheng_diagram.so), so that mocheng-cli
// loads Qt only for `diagram`. One C entry point; the request is made by the same build.

#include "diagram/diagram_geometry.h"

#include <string>
#include <string_view>

namespace mocheng::diagram {

// Raised whenever DiagramFileRequest changes, so a module of another build is refused.
inline constexpr int kModuleAbi = 1;
inline constexpr std::string_view kModuleFile = "mocheng_diagram.so";
inline constexpr const char* kModuleEntry = "mocheng_save_diagram";

struct DiagramFileRequest {
    int abi = kModuleAbi;
    const Diagram* diagram = nullptr;
    std::string_view path;        // UTF-8; .svg or .png
    std::string* error = nullptr; // why no file was written
};

// 0 when the file was written; otherwise `*error` says why.
using DiagramFileEntry = int (*)(const DiagramFileRequest*);

} // namespace mocheng::diagram
