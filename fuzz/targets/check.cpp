/*
 * Sends failed expectations to one replaceable handler; the default prints the message and aborts,
 * and setting null brings it back.
 */
#include "targets.h"

#include <cstdio>
#include <cstdlib>

namespace mocheng::fuzz {
namespace {

void abortOnFailure(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

CheckHandler handler = abortOnFailure;

} // namespace

void setCheckHandler(CheckHandler h) { handler = h ? h : abortOnFailure; }

void check(bool ok, const char* what) {
    if (!ok) handler(what);
}

} // namespace mocheng::fuzz
