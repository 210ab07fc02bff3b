/*
 * Lets GoogleTest print a text format by its set fields; it finds the function through the
 * namespace of TextFormat.
 */
#pragma once
#include <ostream>

#include "runtime/text/TextFormat.h"

namespace rt {

// Readable formats in test failures.
inline void PrintTo(const TextFormat& f, std::ostream* os) {
    *os << "{";
    if (f.font) *os << " font=" << *f.font;
    if (f.size) *os << " size=" << *f.size;
    // std::hex stays set on the stream, so decimal is restored for the numbers printed after it,
    // such as leading.
    if (f.color) *os << " color=" << std::hex << *f.color << std::dec;
    if (f.bold) *os << " bold=" << *f.bold;
    if (f.italic) *os << " italic=" << *f.italic;
    if (f.underline) *os << " underline=" << *f.underline;
    if (f.url) *os << " url=" << *f.url;
    if (f.align) *os << " align=" << textAlignName(*f.align);
    if (f.leading) *os << " leading=" << *f.leading;
    *os << " }";
}

}  // namespace rt
