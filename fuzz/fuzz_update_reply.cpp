#include "targets/update_reply_target.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // One application for the whole run; Qt Network needs its event loop.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mocheng::fuzz::updateReplyTarget({reinterpret_cast<const char*>(data), size});
    return 0;
}
