/*
 * Draws the minute bars of one past day inside its daily bar, seeded by the security and day index
 * so the same day always gives the same minutes. A random walk pinned at both ends gives N + 1
 * price points, with y[0] the open and y[N] the close; minute m runs from y[m] to y[m + 1]. The
 * points are squeezed into [low, high] and rounded to the tick. Volume is then split by per-minute
 * weights into lots, and the amounts are scaled so their total equals the day's amount.
 */
#include "IntradayBridge.h"

#include <algorithm>
#include <cmath>

#include "Random.h"
#include "TradingCalendar.h"

namespace vadizada {

void IntradayBridge::build(const Security& s, const DayBar& day, int dayIndex, std::vector<MinuteBar>& out) {
    constexpr int N = TradingCalendar::kSessionMinutes;
    out.assign(N, MinuteBar{});
    const double tick = s.tick;
    auto roundTick = [tick](double v) { return std::round(v / tick) * tick; };
    const uint64_t h = hashOf(s.seed, 0x42524447, static_cast<uint64_t>(dayIndex));
    double w[N + 1];
    w[0] = 0;
    for (int k = 1; k <= N; ++k) w[k] = w[k - 1] + normalOf(hashOf(h, static_cast<uint64_t>(k)));
    const double open = day.open, close = day.close, high = day.high, low = day.low;
    double y[N + 1];
    for (int k = 0; k <= N; ++k) {
        // Subtracting the straight line to w[N] pins the walk to zero at both ends. Its swings,
        // scaled by a twelfth of the high–low range, ride on the straight line from open to close.
        const double b = w[k] - w[N] * k / N;
        y[k] = open + (close - open) * k / N + b * (high - low) / 12.0;
    }
    y[0] = open;
    y[N] = close;
    const double top = std::max(open, close), bottom = std::min(open, close);
    double ymax = top, ymin = bottom;
    // kmax and kmin stay -1 when no inner point leaves the range between the open and the close.
    int kmax = -1, kmin = -1;
    for (int k = 1; k < N; ++k) {
        if (y[k] > ymax) ymax = y[k], kmax = k;
        if (y[k] < ymin) ymin = y[k], kmin = k;
    }
    for (int k = 1; k < N; ++k) {
        // Points above max(open, close) are stretched linearly so the highest one lands exactly on
        // high, and points below the range are stretched the same way toward low. Example: top 10,
        // high 10.5 and ymax 11 map a point at 10.6 to 10 + 0.6 × 0.5 / 1 = 10.3.
        if (y[k] > top) y[k] = ymax > top ? top + (y[k] - top) * (high - top) / (ymax - top) : top;
        else if (y[k] < bottom) y[k] = ymin < bottom ? bottom - (bottom - y[k]) * (bottom - low) / (bottom - ymin) : bottom;
    }
    // Make sure the day's extremes are traded somewhere inside the day.
    if (high > top && kmax < 0) y[1 + static_cast<int>((h >> 8) % (N - 1))] = high;
    if (low < bottom && kmin < 0) y[1 + static_cast<int>((h >> 24) % (N - 1))] = low;
    // Rounding to the tick can move a point outside [low, high], so the clamp comes after the
    // rounding. The ends are then reset to the exact open and close.
    for (int k = 0; k <= N; ++k) y[k] = std::clamp(roundTick(y[k]), low, high);
    y[0] = open;
    y[N] = close;

    double weight[N], total = 0;
    for (int m = 0; m < N; ++m) {
        // u is a U-shaped profile, with N = 240 about 2.4 at the first minute, 1.9 at the last and
        // near 1 at midday. It is multiplied by log-normal noise and by a factor that grows with
        // the minute's price move relative to the day's range.
        const double u = 1.0 + 1.4 * std::exp(-m / 15.0) + 0.9 * std::exp(-(N - 1 - m) / 15.0);
        weight[m] = u * std::exp(0.4 * normalOf(hashOf(h, 0x564F4C, static_cast<uint64_t>(m)))) *
                    (1.0 + 30.0 * std::fabs(y[m + 1] - y[m]) / std::max(1e-9, high - low + tick));
        total += weight[m];
    }
    // Volumes are rounded to lots of 10 for bonds and 100 otherwise.
    const double lot = s.info.type == QUOTE_SECURITY_BOND ? 10.0 : 100.0;
    int64_t left = day.vol;
    double sumRaw = 0;
    for (int m = 0; m < N; ++m) {
        MinuteBar& b = out[static_cast<size_t>(m)];
        b.open = static_cast<float>(y[m]);
        b.close = static_cast<float>(y[m + 1]);
        b.high = static_cast<float>(std::max(y[m], y[m + 1]));
        b.low = static_cast<float>(std::min(y[m], y[m + 1]));
        // Each minute takes its weighted share rounded to a lot, capped by what is left; the last
        // minute takes the remainder, so minute volumes add up exactly to day.vol.
        int64_t v = m == N - 1 ? left : static_cast<int64_t>(std::round(day.vol * weight[m] / total / lot) * lot);
        v = std::clamp<int64_t>(v, 0, left);
        left -= v;
        b.vol = v;
        // The raw amount prices the volume at the minute's midpoint. The scale below makes the
        // amounts total day.sum, and when no volume was placed every amount becomes zero.
        b.sum = v * (y[m] + y[m + 1]) / 2.0;
        sumRaw += b.sum;
    }
    const double scale = sumRaw > 0 ? day.sum / sumRaw : 0.0;
    for (auto& b : out) b.sum *= scale;
}

}  // namespace vadizada
