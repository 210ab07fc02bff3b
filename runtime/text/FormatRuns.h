#pragma once
#include <cstddef>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

// The formats of a text's characters as runs: each run gives one format to the characters from
// the end of the run before it up to its own end. Neighbouring runs never hold the same format,
// so a text written in one format is one run however long it grows, and the memory a text's
// formats take follows the number of format changes, not the number of characters.
class FormatRuns {
public:
    struct Run {
        size_t end = 0;  // one past the run's last character
        TextFormat format;
    };

    // The number of characters covered.
    size_t size() const { return runs_.empty() ? 0 : runs_.back().end; }
    bool empty() const { return runs_.empty(); }
    // The format of character i (i < size()).
    const TextFormat& operator[](size_t i) const { return runs_[runAt(i)].format; }

    const std::vector<Run>& runs() const { return runs_; }
    // The run holding character i (i < size()).
    size_t runAt(size_t i) const;
    // The first character of run r.
    size_t runStart(size_t r) const { return r == 0 ? 0 : runs_[r - 1].end; }

    void append(size_t count, const TextFormat& format);
    void append(const FormatRuns& other);
    // Gives `count` new characters at `at` (cut to the end) the format.
    void insert(size_t at, size_t count, const TextFormat& format);
    // Drops characters [begin, end), cut to the text.
    void erase(size_t begin, size_t end);
    // Sets the fields `format` sets on characters [begin, end), cut to the text.
    void merge(size_t begin, size_t end, const TextFormat& format);
    // The fields that are the same on every character of [begin, end) (begin < end <= size()).
    TextFormat common(size_t begin, size_t end) const;

private:
    // Starts a run at character `at` and returns its index (runs_.size() at the end of the text).
    size_t splitAt(size_t at);
    // Joins neighbours with the same format among runs [first, last].
    void joinEqual(size_t first, size_t last);
    void shiftEnds(size_t fromRun, ptrdiff_t by);

    std::vector<Run> runs_;
};

}  // namespace rt
