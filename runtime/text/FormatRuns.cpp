/*
 * Keeps the formats of a text as a list of runs while characters are appended, inserted, dropped
 * or restyled. Insert, erase and merge take the same course: splitAt cuts runs so that the change
 * begins on a run border, whole runs are changed, and joinEqual closes up neighbours that have
 * become equal. A run stores its end but not its start, so shiftEnds has to move the ends behind a
 * change in length.
 */
#include "runtime/text/FormatRuns.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

// Equal formats, where a size or leading that is not a number matches another that is not:
// such runs still join instead of staying one run per change.
bool sameFormat(const TextFormat& a, const TextFormat& b) {
    return a.font == b.font && sameNumber(a.size, b.size) && a.color == b.color && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.url == b.url && a.align == b.align &&
           sameNumber(a.leading, b.leading);
}
}  // namespace

// Finds the first run whose end lies past i: with ends 3 and 7, character 2 is in run 0 and
// character 3 in run 1. From size() on the result is runs_.size().
size_t FormatRuns::runAt(size_t i) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), i, [](size_t at, const Run& r) { return at < r.end; });
    return static_cast<size_t>(it - runs_.begin());
}

void FormatRuns::append(size_t count, const TextFormat& format) {
    if (count == 0) return;
    if (!runs_.empty() && sameFormat(runs_.back().format, format)) runs_.back().end += count;
    else runs_.push_back({size() + count, format});
}

void FormatRuns::append(const FormatRuns& other) {
    size_t start = 0;
    for (const Run& r : other.runs_) {
        append(r.end - start, r.format);
        start = r.end;
    }
}

void FormatRuns::insert(size_t at, size_t count, const TextFormat& format) {
    if (count == 0) return;
    if (at >= size()) return append(count, format);
    const size_t k = splitAt(at);
    // The new run goes in empty, ending where it starts; the shift then gives it its length and
    // moves the runs behind it.
    runs_.insert(runs_.begin() + static_cast<ptrdiff_t>(k), Run{at, format});
    shiftEnds(k, static_cast<ptrdiff_t>(count));
    // Runs k - 1 and k + 1 may be two halves of one cut run, so a format equal to theirs makes all
    // three one again.
    joinEqual(k > 0 ? k - 1 : 0, k + 1);
}

void FormatRuns::erase(size_t begin, size_t end) {
    end = std::min(end, size());
    if (begin >= end) return;
    const size_t kb = splitAt(begin);
    // Cutting at begin first matters: that cut may move later indexes, while this one lies behind
    // kb and leaves it valid.
    const size_t ke = splitAt(end);
    runs_.erase(runs_.begin() + static_cast<ptrdiff_t>(kb), runs_.begin() + static_cast<ptrdiff_t>(ke));
    // Erasing [2, 5) from ends 3, 7, 9 cuts them to 2, 3, 5, 7, 9, drops the runs ending at 3 and
    // 5, and shifts the rest to 2, 4, 6.
    shiftEnds(kb, -static_cast<ptrdiff_t>(end - begin));
    if (kb > 0) joinEqual(kb - 1, kb);
}

void FormatRuns::merge(size_t begin, size_t end, const TextFormat& format) {
    end = std::min(end, size());
    if (begin >= end) return;
    const size_t kb = splitAt(begin);
    const size_t ke = splitAt(end);
    for (size_t k = kb; k < ke; ++k) runs_[k].format.merge(format);
    joinEqual(kb > 0 ? kb - 1 : 0, ke);
}

TextFormat FormatRuns::common(size_t begin, size_t end) const {
    size_t k = runAt(begin);
    TextFormat f = runs_[k].format;
    for (++k; k < runs_.size() && runStart(k) < end; ++k) f.intersect(runs_[k].format);
    return f;
}

size_t FormatRuns::splitAt(size_t at) {
    if (at >= size()) return runs_.size();
    const size_t k = runAt(at);
    if (runStart(k) == at) return k;
    // The new run is the front half; the old one keeps its end and becomes the back half, at k +
    // 1.
    runs_.insert(runs_.begin() + static_cast<ptrdiff_t>(k), Run{at, runs_[k].format});
    return k + 1;
}

void FormatRuns::joinEqual(size_t first, size_t last) {
    if (runs_.empty()) return;
    last = std::min(last, runs_.size() - 1);
    if (first >= last) return;
    // Compacts in place: kept is the last run that stays, and later runs either lend it their end
    // or move up behind it.
    size_t kept = first;
    for (size_t k = first + 1; k <= last; ++k) {
        if (sameFormat(runs_[kept].format, runs_[k].format)) {
            runs_[kept].end = runs_[k].end;
        } else if (++kept != k) {
            runs_[kept] = std::move(runs_[k]);
        }
    }
    runs_.erase(runs_.begin() + static_cast<ptrdiff_t>(kept + 1), runs_.begin() + static_cast<ptrdiff_t>(last + 1));
}

void FormatRuns::shiftEnds(size_t fromRun, ptrdiff_t by) {
    for (size_t k = fromRun; k < runs_.size(); ++k) runs_[k].end = static_cast<size_t>(static_cast<ptrdiff_t>(runs_[k].end) + by);
}

}  // namespace rt
