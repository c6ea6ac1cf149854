/*
 * Draws unique, repeatable security names: a two-character brand chosen by one hash, followed by a
 * trade word, with the pinyin initials built from the same table entries. company picks one of the
 * three words of an industry, and withWord hashes seed, salt and an attempt counter until the name
 * is not yet in used_. Equal seed and salt therefore give the same name as long as the same names
 * were taken before, in the same order.
 */
#include "NameGenerator.h"

#include "Random.h"

namespace vadizada {
namespace {

// One brand character as UTF-8 text with its pinyin initial.
struct Char {
    const char* text;
    char initial;
};

const Char kBrandChars[] = {
    {"华", 'H'}, {"中", 'Z'}, {"天", 'T'}, {"金", 'J'}, {"国", 'G'}, {"新", 'X'}, {"东", 'D'}, {"南", 'N'},
    {"海", 'H'}, {"恒", 'H'}, {"鸿", 'H'}, {"泰", 'T'}, {"瑞", 'R'}, {"安", 'A'}, {"永", 'Y'}, {"宏", 'H'},
    {"长", 'C'}, {"光", 'G'}, {"盛", 'S'}, {"通", 'T'}, {"信", 'X'}, {"达", 'D'}, {"明", 'M'}, {"丰", 'F'},
    {"宝", 'B'}, {"嘉", 'J'}, {"凯", 'K'}, {"联", 'L'}, {"兴", 'X'}, {"远", 'Y'}, {"方", 'F'}, {"正", 'Z'},
    {"博", 'B'}, {"创", 'C'}, {"科", 'K'}, {"德", 'D'}, {"和", 'H'}, {"星", 'X'}, {"银", 'Y'}, {"汇", 'H'},
    {"佳", 'J'}, {"美", 'M'}, {"成", 'C'}, {"力", 'L'}, {"宇", 'Y'}, {"晨", 'C'}, {"锦", 'J'}, {"航", 'H'},
    {"浩", 'H'}, {"亿", 'Y'}, {"振", 'Z'}, {"福", 'F'}, {"昌", 'C'}, {"润", 'R'}, {"立", 'L'}, {"源", 'Y'},
    {"众", 'Z'}, {"精", 'J'}, {"云", 'Y'}, {"北", 'B'}, {"西", 'X'}, {"京", 'J'}, {"江", 'J'}, {"山", 'S'},
};
constexpr int kBrandCount = sizeof(kBrandChars) / sizeof(kBrandChars[0]);

struct Word {
    const char* text;
    const char* initials;
};

// Three trade words per industry, in the industry order of UniverseBuilder.
const Word kWords[30][3] = {
    {{"银行", "YH"}, {"农商", "NS"}, {"银行", "YH"}},
    {{"证券", "ZQ"}, {"保险", "BX"}, {"信托", "XT"}},
    {{"食品", "SP"}, {"酒业", "JY"}, {"乳业", "RY"}},
    {{"药业", "YY"}, {"医药", "YY"}, {"生物", "SW"}},
    {{"电子", "DZ"}, {"微电", "WD"}, {"光电", "GD"}},
    {{"软件", "RJ"}, {"信息", "XX"}, {"科技", "KJ"}},
    {{"通信", "TX"}, {"网络", "WL"}, {"通讯", "TX"}},
    {{"传媒", "CM"}, {"文化", "WH"}, {"影视", "YS"}},
    {{"电气", "DQ"}, {"新能", "XN"}, {"电源", "DY"}},
    {{"汽车", "QC"}, {"汽配", "QP"}, {"车业", "CY"}},
    {{"机械", "JX"}, {"重工", "ZG"}, {"精机", "JJ"}},
    {{"航天", "HT"}, {"防务", "FW"}, {"航空", "HK"}},
    {{"化工", "HG"}, {"新材", "XC"}, {"化学", "HX"}},
    {{"钢铁", "GT"}, {"特钢", "TG"}, {"钢构", "GG"}},
    {{"矿业", "KY"}, {"铝业", "LY"}, {"有色", "YS"}},
    {{"煤业", "MY"}, {"能源", "NY"}, {"焦煤", "JM"}},
    {{"石化", "SH"}, {"油服", "YF"}, {"石油", "SY"}},
    {{"建材", "JC"}, {"水泥", "SN"}, {"玻璃", "BL"}},
    {{"建设", "JS"}, {"建工", "JG"}, {"装饰", "ZS"}},
    {{"地产", "DC"}, {"置业", "ZY"}, {"发展", "FZ"}},
    {{"电力", "DL"}, {"水务", "SW"}, {"燃气", "RQ"}},
    {{"物流", "WL"}, {"航运", "HY"}, {"高速", "GS"}},
    {{"电器", "DQ"}, {"家电", "JD"}, {"厨电", "CD"}},
    {{"服饰", "FS"}, {"纺织", "FZ"}, {"鞋业", "XY"}},
    {{"家居", "JJ"}, {"纸业", "ZY"}, {"包装", "BZ"}},
    {{"商业", "SY"}, {"百货", "BH"}, {"商贸", "SM"}},
    {{"旅游", "LY"}, {"酒店", "JD"}, {"教育", "JY"}},
    {{"农业", "NY"}, {"牧业", "MY"}, {"种业", "ZY"}},
    {{"日化", "RH"}, {"美妆", "MZ"}, {"护理", "HL"}},
    {{"环保", "HB"}, {"环境", "HJ"}, {"节能", "JN"}},
};

}  // namespace

// The low bits of h pick the first character and the bits from 16 up pick the second; the two can
// coincide.
NameGenerator::Name NameGenerator::brand(uint64_t h) const {
    const Char& a = kBrandChars[h % kBrandCount];
    const Char& b = kBrandChars[(h >> 16) % kBrandCount];
    Name n;
    n.name = std::string(a.text) + b.text;
    n.pinyin = std::string(1, a.initial) + b.initial;
    return n;
}

NameGenerator::Name NameGenerator::withWord(const char* word, const char* wordInitials, uint64_t salt) {
    for (uint64_t attempt = 0;; ++attempt) {
        Name n = brand(hashOf(seed_, salt, attempt, 0x4E414D45));
        // Each table character is three UTF-8 bytes, so a six-byte brand with equal halves is one
        // character doubled.
        if (n.name.size() == 6 && n.name.substr(0, 3) == n.name.substr(3, 3)) continue;  // no "华华"
        n.name += word;
        n.pinyin += wordInitials;
        // A taken name makes insert fail, and the loop tries the next attempt; reserved real names
        // are avoided the same way.
        if (used_.insert(n.name).second) return n;
    }
}

NameGenerator::Name NameGenerator::company(int industry, uint64_t salt) {
    // Any industry number wraps into 0..29: -1 becomes 29 and 31 becomes 1.
    const int ind = ((industry % 30) + 30) % 30;
    // The word depends only on seed and salt, so the retries in withWord keep the same trade word.
    const Word& w = kWords[ind][hashOf(seed_, salt, 0x574F5244) % 3];
    return withWord(w.text, w.initials, salt);
}

}  // namespace vadizada
