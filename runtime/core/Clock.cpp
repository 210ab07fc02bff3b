/*
 * Reads the system's clocks as milliseconds and breaks wall time into calendar fields. Elapsed
 * time counts from a steady reading taken at construction, so changing the machine's date does not
 * disturb it. Both clocks build local time through toLocalTime(); the manual one asks for UTC, so
 * its result does not depend on the machine's time zone.
 */
#include "runtime/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace rt {

namespace {
int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

double SystemClock::nowMs() const { return static_cast<double>(steadyNs() - startNs_) / 1e6; }

double SystemClock::epochMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

LocalTime SystemClock::localTime() const { return toLocalTime(epochMs(), false); }

LocalTime ManualClock::localTime() const { return toLocalTime(epochMs(), true); }

void ManualClock::setLocalStart(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // timegm reads the fields as UTC, matching localTime(). The weekday passed in is ignored.
    epochStart_ = static_cast<double>(timegm(&tm)) * 1000.0 + t.millisecond;
}

LocalTime toLocalTime(double epochMs, bool utc) {
    // Rounding down keeps milliseconds non-negative before 1970: -1 gives second -1 and
    // millisecond 999.
    double secs = std::floor(epochMs / 1000.0);
    std::time_t tt = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (utc)
        gmtime_r(&tt, &tm);
    else
        localtime_r(&tt, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(epochMs - secs * 1000.0);
    t.weekday = tm.tm_wday;
    return t;
}

}  // namespace rt
