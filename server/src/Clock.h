#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace backoffice {

// Time source of the back office. Dates and times of day are China time
// (UTC+8), whatever the host's time zone; tests drive a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970 (UTC).
    virtual int64_t now() const = 0;

    // "yyyy-MM-dd" of now() in China time.
    std::string today() const { return formatDate(now()); }
    static std::string formatDate(int64_t seconds);
    // "yyyy-MM-dd HH:mm:ss" in China time.
    static std::string formatDateTime(int64_t seconds);
    // True for a well-formed "yyyy-MM-dd" naming a real calendar day.
    static bool isValidDate(const std::string& text);
    // True for a well-formed "yyyy-MM-dd HH:mm:ss".
    static bool isValidDateTime(const std::string& text);
};

class SystemClock : public Clock {
public:
    int64_t now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t start) : now_(start) {}
    int64_t now() const override { return now_.load(); }
    void set(int64_t seconds) { now_.store(seconds); }
    void advance(int64_t seconds) { now_.fetch_add(seconds); }

private:
    std::atomic<int64_t> now_;
};

}  // namespace backoffice
