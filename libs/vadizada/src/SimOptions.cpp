/*
 * Parses the simulated exchange's server url into SimOptions. The query after '?' is split on '&',
 * each value is percent- and plus-decoded, and every known key is checked against its own range.
 * Results go into a local copy and reach out only when the whole url is accepted, so a bad value
 * leaves out untouched.
 */
#include "SimOptions.h"

#include <cctype>
#include <cstdlib>

#include "ChinaTime.h"

namespace vadizada {
namespace {

// "a%20b+c" becomes "a b c"; a '%' not followed by two hex digits is kept as it is.
std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else if (s[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Rejects an empty text, more than 19 characters, trailing characters such as "20x", and values
// outside lo..hi.
bool toInt(const std::string& v, long long lo, long long hi, long long& out) {
    if (v.empty() || v.size() > 19) return false;
    char* end = nullptr;
    const long long x = std::strtoll(v.c_str(), &end, 10);
    if (*end || x < lo || x > hi) return false;
    out = x;
    return true;
}

}  // namespace

bool SimOptions::parse(const std::string& url, SimOptions& out) {
    SimOptions o;
    if (!url.empty()) {
        if (url.rfind("sim://", 0) != 0) return false;
        const size_t q = url.find('?');
        std::string query = q == std::string::npos ? "" : url.substr(q + 1);
        size_t pos = 0;
        // The loop ends after the last item; empty items, as in "a=1&&b=2", are skipped.
        while (pos <= query.size() && !query.empty()) {
            size_t amp = query.find('&', pos);
            if (amp == std::string::npos) amp = query.size();
            const std::string item = query.substr(pos, amp - pos);
            pos = amp + 1;
            if (item.empty()) {
                if (amp >= query.size()) break;
                continue;
            }
            const size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            // A key without '=' gets an empty value, which fails every numeric key and clock, and
            // sets an empty data directory.
            const std::string value = eq == std::string::npos ? "" : decode(item.substr(eq + 1));
            long long n = 0;
            if (key == "seed") {
                // The seed must be a non-negative value that fits an int64.
                if (!toInt(value, 0, INT64_MAX, n)) return false;
                o.seed = static_cast<uint64_t>(n);
            } else if (key == "clock") {
                if (value == "real") o.clock = ClockMode::Real;
                else if (value == "demo") o.clock = ClockMode::Demo;
                else if (value == "manual") o.clock = ClockMode::Manual;
                else return false;
            } else if (key == "start") {
                if (!parseChinaTime(value.c_str(), o.start) || o.start <= 0) return false;
            } else if (key == "speed") {
                char* end = nullptr;
                const double s = std::strtod(value.c_str(), &end);
                // !(s > 0) also rejects NaN; any trailing text after the number fails.
                if (value.empty() || *end || !(s > 0) || s > 10000) return false;
                o.speed = s;
            } else if (key == "stocks") {
                if (!toInt(value, 20, 20000, n)) return false;
                o.stocks = static_cast<int>(n);
            } else if (key == "interval") {
                if (!toInt(value, 10, 60000, n)) return false;
                o.intervalMs = static_cast<int>(n);
            } else if (key == "data") {
                o.dataDir = value;
            }
            // Unknown keys fall through to here and are ignored.
            if (amp >= query.size()) break;
        }
    }
    out = o;
    return true;
}

}  // namespace vadizada
