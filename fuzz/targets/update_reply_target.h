#pragma once
// The update controller against replies from memory: every request the controller makes
// (connectivity, then 在线升级: mirror probe, announcement, updater address probes, updater
// and its signature; then the automatic check's announcement) is answered with the next
// reply of the input, parsed as an HTTP response (status line, headers, body); a missing
// reply is a refused connection. Needs a
// QCoreApplication; Qt Network, no display.

#include <string_view>

namespace mocheng::fuzz {

// Input: byte 0 chooses the edition marker (bits 0-1: 0 A, 1 C, else none) and the answers
// to the questions (bits 2 and 3: Yes when set), the rest is the replies, separated by
// "\n--\n".
void updateReplyTarget(std::string_view input);

} // namespace mocheng::fuzz
