// The two plug-ins the charts load, called through their ABI and loaded by
// the engine under the names the charts use.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "voridedeze.h"
#include "voridedeze_plugin.h"

namespace {

class Plugin {
public:
    explicit Plugin(const char* file) {
        m_handle = dlopen((std::string(PLUGIN_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) return;
        auto entry = reinterpret_cast<FmlPluginEntry>(dlsym(m_handle, FML_PLUGIN_ENTRY_SYMBOL));
        m_table = entry ? entry() : nullptr;
    }
    ~Plugin() {
        if (m_handle) dlclose(m_handle);
    }
    const FmlPluginTable* table() const { return m_table; }

    // Calls function n on up to three series of equal length.
    std::vector<float> call(uint32_t n, std::vector<float> a, std::vector<float> b, std::vector<float> c) const {
        const int32_t bars = static_cast<int32_t>(a.size());
        std::vector<float> result(a.size(), FMLInvalidValue);
        FmlPluginCall call{bars, FMLInvalidValue, {a.data(), b.data(), c.data()}, result.data()};
        EXPECT_EQ(m_table->functions[n - 1](&call), 1);
        return result;
    }

private:
    void* m_handle = nullptr;
    const FmlPluginTable* m_table = nullptr;
};

// The bars where a pivot code series holds +1 or -1, as signed bar numbers
// (+i for a top, -i for a bottom; bar 0 never is a pivot).
std::vector<int> pivots(const std::vector<float>& codes) {
    std::vector<int> out;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 1.0f) out.push_back(static_cast<int>(i));
        if (codes[i] == -1.0f) out.push_back(-static_cast<int>(i));
    }
    return out;
}

// Highs and lows one unit around a path of mid prices.
void bandAround(const std::vector<float>& mid, std::vector<float>& highs, std::vector<float>& lows) {
    highs.clear();
    lows.clear();
    for (float m : mid) {
        highs.push_back(m + 0.5f);
        lows.push_back(m - 0.5f);
    }
}

TEST(StrokePlugin, LoadsAndOffersStrokesAndSegments) {
    Plugin cl("libcl.so");
    ASSERT_NE(cl.table(), nullptr);
    EXPECT_EQ(cl.table()->abi_version, FML_PLUGIN_ABI_VERSION);
    EXPECT_EQ(cl.table()->count, 2u);
}

TEST(StrokePlugin, StrokesAlternateAndSpanAtLeastFiveBars) {
    Plugin cl("libcl.so");
    struct Case {
        const char* name;
        std::vector<float> mid;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a clean zigzag", {5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2, 3}, {-4, 9, -14}},
        // The wiggle at bars 6-7 is too short to make a stroke of its own.
        {"a wiggle inside a rise", {5, 4, 3, 2, 1, 2, 3, 2.5f, 4, 5, 6, 5, 4, 3, 2, 3}, {-4, 10, -14}},
        // A second, lower bottom before the next top replaces the first.
        {"a lower bottom replaces", {5, 4, 3, 2, 3, 2.5f, 1, 2, 3, 4, 5, 6, 5}, {-6, 11}},
        {"a flat line has none", std::vector<float>(12, 3.0f), {}},
    };
    for (const Case& c : cases) {
        std::vector<float> highs, lows;
        bandAround(c.mid, highs, lows);
        EXPECT_EQ(pivots(cl.call(1, highs, lows, lows)), c.expected) << c.name;
    }
}

TEST(StrokePlugin, BarsWithoutValuesStayWithoutValuesAndAreSkipped) {
    Plugin cl("libcl.so");
    std::vector<float> highs, lows;
    bandAround({5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1}, highs, lows);
    highs.insert(highs.begin(), FMLInvalidValue);
    lows.insert(lows.begin(), FMLInvalidValue);
    const std::vector<float> codes = cl.call(1, highs, lows, lows);
    EXPECT_EQ(codes[0], FMLInvalidValue);
    EXPECT_EQ(pivots(codes), (std::vector<int>{-5, 10}));
}

TEST(StrokePlugin, SegmentsEndAtTheExtremeStrokeEnds) {
    Plugin cl("libcl.so");
    // Strokes: bottom 1 at 4, a rising staircase of tops and bottoms up to
    // the top 12 at 29, a lower bounce to 11 at 38, then a fall to 0 at 46.
    // The segment runs from the first bottom to the highest top and on to
    // the lowest bottom; the bounce is a stroke, not a segment.
    const std::vector<float> mid = {5, 4, 3, 2, 1,  2,  3,  4, 5, 6,  5, 4,  3, 2, 4, 6, 7, 8, 9, 8, 7, 6, 5, 6,  7,
                                    8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 4, 2, 0, 1, 2, 3};
    std::vector<float> highs, lows;
    bandAround(mid, highs, lows);
    const std::vector<int> strokes = pivots(cl.call(1, highs, lows, lows));
    EXPECT_EQ(strokes, (std::vector<int>{-4, 9, -13, 18, -22, 29, -34, 38, -46}));
    EXPECT_EQ(pivots(cl.call(2, highs, lows, lows)), (std::vector<int>{-4, 29, -46}));
}

TEST(TrendPlugin, TrendHugsACleanRiseAndFlattensInChop) {
    Plugin plugin("libformula-plugin.so");
    ASSERT_NE(plugin.table(), nullptr);
    std::vector<float> rise, chop;
    for (int i = 0; i < 60; ++i) {
        rise.push_back(10.0f + 0.1f * i);
        chop.push_back(i % 2 ? 10.5f : 9.5f);
    }
    std::vector<float> riseHigh, riseLow, chopHigh, chopLow;
    for (float v : rise) {
        riseHigh.push_back(v + 0.05f);
        riseLow.push_back(v - 0.05f);
    }
    for (float v : chop) {
        chopHigh.push_back(v + 0.05f);
        chopLow.push_back(v - 0.05f);
    }
    const std::vector<float> up = plugin.call(1, rise, riseHigh, riseLow);
    const std::vector<float> flat = plugin.call(1, chop, chopHigh, chopLow);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(up[i], FMLInvalidValue) << "warm-up bar " << i;
    // In a clean trend the line stays within a few ticks of the price...
    EXPECT_NEAR(up[59], rise[59], 0.5f);
    EXPECT_GT(up[59], up[40]);
    // ...in chop it barely moves from where it started.
    EXPECT_NEAR(flat[59], flat[20], 0.1f);
}

TEST(TrendPlugin, BandSignalMarksTheReturnInsideTheBands) {
    Plugin plugin("libformula-plugin.so");
    const std::vector<float> close = {10, 8, 9.5f, 10, 12.5f, 11, 10};
    const std::vector<float> upper(7, 12.0f), lower(7, 9.0f);
    const std::vector<float> signal = plugin.call(2, close, upper, lower);
    EXPECT_EQ(signal, (std::vector<float>{0, 0, 1, 0, 0, -1, 0}));
}

TEST(EnginePlugins, ChartsLoadThePluginsByTheirWindowsNames) {
    FmlVm* vm = fml_vm_create();
    const std::string dir = PLUGIN_DIR;
    EXPECT_EQ(fml_vm_load_ext_dll(vm, (dir + "/formula-plugin.dll").c_str(), 1), 1);
    EXPECT_EQ(fml_vm_load_ext_dll(vm, (dir + "/cl.dll").c_str(), 3), 1);
    fml_vm_release(vm);
}

}  // namespace
