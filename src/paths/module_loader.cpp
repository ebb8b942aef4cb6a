/*
 * Turns the executable's directory into the module directory, opens a library there and returns
 * the address of one symbol in it. A failure comes back as a null function with its reason in the
 * error text.
 */
#include "paths/module_loader.h"

#include <dlfcn.h>

namespace mocheng::paths {

std::filesystem::path moduleDirFor(const std::filesystem::path& programDir) {
    return (programDir / MOCHENG_MODULE_RELATIVE_DIR).lexically_normal();
}

ModuleEntry loadModuleEntry(const std::filesystem::path& dir, std::string_view file, const char* symbol) {
    const std::filesystem::path path = dir / file;
    // A relative name would make dlopen search LD_LIBRARY_PATH and the cache.
    if (!dir.is_absolute()) return {nullptr, "module " + std::string(file) + ": no module directory is known"};
    // RTLD_NOW makes an unresolved symbol fail here, not in a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return {nullptr, "cannot load the module " + std::string(file) + ": " + (why ? why : path.c_str())};
    }
    ::dlerror();
    void* function = ::dlsym(handle, symbol);
    if (!function) return {nullptr, "the module " + path.string() + " has no entry " + symbol};
    return {function, {}};
}

} // namespace mocheng::paths
