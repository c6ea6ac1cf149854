// Replays the fuzz target on seeded inputs: random bytes, and inputs encoded
// from well-formed statements so that the success paths run too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

int voridedezeFuzzOne(const uint8_t *data, size_t size);

namespace {

// Mirrors the target's reader: builds an input holding well-formed
// statements "X := F(data, n)" and outputs over clean data.
class Encoder {
public:
    explicit Encoder(std::mt19937 &rng) : rng_(rng) {}

    std::vector<uint8_t> wellFormed()
    {
        bytes_.clear();
        const bool longSeries = rng_() % 4 == 0;  // 512 .. 1020 bars: the lane paths
        const int bars = longSeries ? 4 * (128 + static_cast<int>(rng_() % 128)) : 1 + static_cast<int>(rng_() % 23);
        put(static_cast<uint8_t>(longSeries ? 0x80 : bars));  // shape
        if (longSeries)
            put(static_cast<uint8_t>(bars / 4));
        put(static_cast<uint8_t>(rng_() % 5));  // host mode
        put(3);  // parameter Z = 0
        std::vector<uint8_t> ops;
        int opCount = 0;
        const int statements = 1 + static_cast<int>(rng_() % 6);
        for (int s = 0; s < statements && opCount < 58; ++s) {
            // data name, number, two-argument function, store, [output], end
            op(ops, opCount, 1, pickOf(kData));
            op(ops, opCount, 2, 7);  // a number read as byte - 20 + byte / 256
            ops.push_back(static_cast<uint8_t>(20 + 1 + rng_() % 6));
            ops.push_back(0);
            op(ops, opCount, 5, pickOf(kFunctions));
            op(ops, opCount, 0, pickOf(kTargets));
            if (rng_() % 2 != 0) {
                ops.push_back(FML_OUTPUT);
                ops.push_back(0);
                ops.push_back(2);  // style 0
                ops.push_back(0);  // output type 0
                ops.push_back(0);  // name index 0
                ops.push_back(0);  // no attributes
                ++opCount;
            }
            op(ops, opCount, 4, 0);
        }
        put(static_cast<uint8_t>(opCount));
        bytes_.insert(bytes_.end(), ops.begin(), ops.end());
        for (int s = 0; s < 5; ++s) {
            put(1);  // clean series
            for (int i = 0; i < bars; ++i)
                put(static_cast<uint8_t>(rng_()));
        }
        return bytes_;
    }

private:
    static constexpr uint8_t FML_OUTPUT = 6;
    // Indexes into the target's name table.
    static constexpr uint8_t kData[] = {87, 88, 89, 90, 91};
    static constexpr uint8_t kFunctions[] = {32, 33, 37, 38, 41, 46, 47, 48, 49, 52, 60, 0, 2, 13};
    static constexpr uint8_t kTargets[] = {95, 96};

    template <size_t N>
    uint8_t pickOf(const uint8_t (&table)[N]) { return table[rng_() % N]; }
    void put(uint8_t b) { bytes_.push_back(b); }
    void op(std::vector<uint8_t> &ops, int &count, uint8_t code, uint8_t payload)
    {
        ops.push_back(code);
        ops.push_back(1);
        ops.push_back(2);
        ops.push_back(payload);
        ++count;
    }

    std::mt19937 &rng_;
    std::vector<uint8_t> bytes_;
};

}  // namespace

TEST(FuzzReplay, SeededInputsRunClean)
{
    std::mt19937 rng(20240517u);
    int ran = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> input(rng() % 400);
        for (uint8_t &b : input)
            b = static_cast<uint8_t>(rng());
        ran += voridedezeFuzzOne(input.data(), input.size());
    }
    Encoder encoder(rng);
    int wellFormedRan = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::vector<uint8_t> input = encoder.wellFormed();
        wellFormedRan += voridedezeFuzzOne(input.data(), input.size());
    }
    EXPECT_GT(ran, 0);
    // Well-formed programs over clean data all run.
    EXPECT_EQ(wellFormedRan, 1000);
}

// Inputs the fuzzer once found faults with, kept as files.
TEST(FuzzReplay, RegressionInputsRunClean)
{
    int replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(VORIDEDEZE_FUZZ_REGRESSIONS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        voridedezeFuzzOne(input.data(), input.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
