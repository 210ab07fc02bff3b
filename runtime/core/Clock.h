#pragma once
#include <cstdint>

namespace rt {

// Local calendar time, as the player's device shows it.
struct LocalTime {
    int year = 1970;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;     // 0 = Sunday
};

// Every time source of the system goes through a Clock, so tests step time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started, as a 64-bit real.
    virtual double nowMs() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual double epochMs() const = 0;
    virtual LocalTime localTime() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double nowMs() const override;
    double epochMs() const override;
    LocalTime localTime() const override;

private:
    int64_t startNs_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double startEpochMs = 1'400'000'000'000.0) : epochStart_(startEpochMs) {}
    double nowMs() const override { return now_; }
    double epochMs() const override { return epochStart_ + now_; }
    LocalTime localTime() const override;
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }
    // The local time the clock reports at nowMs() == 0 (time zone UTC).
    void setLocalStart(const LocalTime& t);

private:
    double epochStart_;
    double now_ = 0;
};

// Local time of a moment given as milliseconds since the epoch (utc: no time zone applied).
LocalTime toLocalTime(double epochMs, bool utc);

}  // namespace rt
