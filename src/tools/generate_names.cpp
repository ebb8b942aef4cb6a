// Place names for the generated network: characters common in Chinese place names, each
// with the first letter of its pinyin, so that the initials index works as it does on the
// real network. Names ending in 东, 南, 西 or 北 are made only for city groups.

#include "text/gb2312.h"
#include "tools/generate_parts.h"

#include <algorithm>
#include <stdexcept>

namespace mocheng::tools::generator {
namespace {

// Builds place names by joining characters from fixed tables. The constructor converts the tables
// once from UTF-8 to GB2312, and from then on names are put together from the converted copies.
// Fresh names are drawn at random and checked against a sorted list of those already handed out,
// while directional names are derived from a base without drawing or recording anything. The draws
// are indexes into the tables, so reordering or adding entries changes the names that a given seed
// produces.
struct Entry {
    const char* utf8;
    char initial;
};

// First characters of a name.
constexpr Entry kFirst[] = {
    {"安", 'A'}, {"宝", 'B'}, {"保", 'B'}, {"本", 'B'}, {"滨", 'B'}, {"沧", 'C'}, {"昌", 'C'}, {"常", 'C'}, {"长", 'C'},
    {"成", 'C'}, {"承", 'C'}, {"赤", 'C'}, {"崇", 'C'}, {"楚", 'C'}, {"大", 'D'}, {"丹", 'D'}, {"德", 'D'}, {"定", 'D'},
    {"敦", 'D'}, {"峨", 'E'}, {"恩", 'E'}, {"凤", 'F'}, {"福", 'F'}, {"抚", 'F'}, {"阜", 'F'}, {"富", 'F'}, {"赣", 'G'},
    {"高", 'G'}, {"广", 'G'}, {"贵", 'G'}, {"桂", 'G'}, {"海", 'H'}, {"汉", 'H'}, {"合", 'H'}, {"和", 'H'}, {"鹤", 'H'},
    {"衡", 'H'}, {"洪", 'H'}, {"华", 'H'}, {"怀", 'H'}, {"淮", 'H'}, {"黄", 'H'}, {"惠", 'H'}, {"吉", 'J'}, {"济", 'J'},
    {"佳", 'J'}, {"嘉", 'J'}, {"建", 'J'}, {"江", 'J'}, {"金", 'J'}, {"锦", 'J'}, {"晋", 'J'}, {"荆", 'J'}, {"靖", 'J'},
    {"九", 'J'}, {"开", 'K'}, {"凯", 'K'}, {"库", 'K'}, {"昆", 'K'}, {"兰", 'L'}, {"乐", 'L'}, {"丽", 'L'}, {"利", 'L'},
    {"连", 'L'}, {"临", 'L'}, {"灵", 'L'}, {"龙", 'L'}, {"隆", 'L'}, {"鲁", 'L'}, {"洛", 'L'}, {"麻", 'M'}, {"满", 'M'},
    {"茂", 'M'}, {"梅", 'M'}, {"蒙", 'M'}, {"绵", 'M'}, {"明", 'M'}, {"牡", 'M'}, {"宁", 'N'}, {"盘", 'P'}, {"平", 'P'},
    {"莆", 'P'}, {"普", 'P'}, {"齐", 'Q'}, {"祁", 'Q'}, {"启", 'Q'}, {"清", 'Q'}, {"庆", 'Q'}, {"曲", 'Q'}, {"泉", 'Q'},
    {"饶", 'R'}, {"仁", 'R'}, {"日", 'R'}, {"荣", 'R'}, {"瑞", 'R'}, {"三", 'S'}, {"沙", 'S'}, {"山", 'S'}, {"商", 'S'},
    {"韶", 'S'}, {"绍", 'S'}, {"神", 'S'}, {"沈", 'S'}, {"胜", 'S'}, {"石", 'S'}, {"寿", 'S'}, {"双", 'S'}, {"顺", 'S'},
    {"松", 'S'}, {"遂", 'S'}, {"太", 'T'}, {"泰", 'T'}, {"汤", 'T'}, {"桃", 'T'}, {"天", 'T'}, {"通", 'T'}, {"铜", 'T'},
    {"万", 'W'}, {"威", 'W'}, {"潍", 'W'}, {"文", 'W'}, {"乌", 'W'}, {"吴", 'W'}, {"武", 'W'}, {"厦", 'X'}, {"仙", 'X'},
    {"咸", 'X'}, {"湘", 'X'}, {"襄", 'X'}, {"孝", 'X'}, {"新", 'X'}, {"信", 'X'}, {"兴", 'X'}, {"徐", 'X'}, {"许", 'X'},
    {"宣", 'X'}, {"雅", 'Y'}, {"延", 'Y'}, {"盐", 'Y'}, {"阳", 'Y'}, {"杨", 'Y'}, {"宜", 'Y'}, {"义", 'Y'}, {"银", 'Y'},
    {"英", 'Y'}, {"永", 'Y'}, {"榆", 'Y'}, {"玉", 'Y'}, {"元", 'Y'}, {"岳", 'Y'}, {"云", 'Y'}, {"枣", 'Z'}, {"湛", 'Z'},
    {"漳", 'Z'}, {"章", 'Z'}, {"昭", 'Z'}, {"肇", 'Z'}, {"郑", 'Z'}, {"芝", 'Z'}, {"中", 'Z'}, {"周", 'Z'}, {"珠", 'Z'},
    {"株", 'Z'}, {"资", 'Z'}, {"淄", 'Z'}, {"遵", 'Z'},
};

// Later characters; none of them is a direction, so no name looks like a city group by chance.
constexpr Entry kSecond[] = {
    {"安", 'A'}, {"坝", 'B'}, {"白", 'B'}, {"堡", 'B'}, {"滨", 'B'}, {"昌", 'C'}, {"城", 'C'}, {"川", 'C'}, {"春", 'C'},
    {"村", 'C'}, {"店", 'D'}, {"德", 'D'}, {"定", 'D'}, {"都", 'D'}, {"峰", 'F'}, {"丰", 'F'}, {"冈", 'G'}, {"港", 'G'},
    {"岗", 'G'}, {"沟", 'G'}, {"关", 'G'}, {"海", 'H'}, {"河", 'H'}, {"湖", 'H'}, {"华", 'H'}, {"化", 'H'}, {"淮", 'H'},
    {"江", 'J'}, {"集", 'J'}, {"家", 'J'}, {"界", 'J'}, {"津", 'J'}, {"井", 'J'}, {"口", 'K'}, {"康", 'K'}, {"兰", 'L'},
    {"岭", 'L'}, {"林", 'L'}, {"陵", 'L'}, {"龙", 'L'}, {"隆", 'L'}, {"梁", 'L'}, {"门", 'M'}, {"宁", 'N'}, {"平", 'P'},
    {"坪", 'P'}, {"浦", 'P'}, {"桥", 'Q'}, {"泉", 'Q'}, {"清", 'Q'}, {"庆", 'Q'}, {"山", 'S'}, {"沙", 'S'}, {"水", 'S'},
    {"台", 'T'}, {"滩", 'T'}, {"塘", 'T'}, {"田", 'T'}, {"亭", 'T'}, {"屯", 'T'}, {"湾", 'W'}, {"旺", 'W'}, {"溪", 'X'},
    {"峡", 'X'}, {"乡", 'X'}, {"兴", 'X'}, {"阳", 'Y'}, {"源", 'Y'}, {"原", 'Y'}, {"营", 'Y'}, {"邑", 'Y'}, {"州", 'Z'},
    {"庄", 'Z'}, {"镇", 'Z'}, {"寨", 'Z'}, {"柱", 'Z'}, {"治", 'Z'},
};

// The position is the direction number, 0 to 3. City naming passes these numbers and gives 1 and 2
// to the high-speed stations, so the order must stay.
constexpr Entry kDirection[] = {{"东", 'D'}, {"南", 'N'}, {"西", 'X'}, {"北", 'B'}};

// City placement cuts the plane into five strips by x and four bands by y and uses strip * 4 +
// band as the index, so each run of four entries is one strip. A city at x 1500, y 800 gets 2 * 4
// + 1 = 9, 云高. The highest index is 4 * 4 + 3 = 19, the last entry here.
constexpr const char* kProvinces[] = {
    "北方", "河川", "山前", "江左", "江右", "湖东", "湖西", "岭南", "海滨", "云高",
    "川中", "陇上", "塞北", "关中", "中原", "淮上", "浙闽", "桂林", "黔中", "辽海",
};

// Throws unless the text converts to exactly two bytes, that is, one character; a bad table entry
// therefore stops the construction of NameMaker.
std::string gbOf(const char* utf8) {
    const auto gb = text::fromUtf8(utf8);
    if (!gb || gb->size() != 2) throw std::logic_error(std::string("no two-byte GB2312 form: ") + utf8);
    return *gb;
}

// The target is `auto&` because its element type, Syllable, is private to NameMaker and can't be
// named here. N comes from the array, so a table can grow without a count to update.
template <std::size_t N>
void fill(const Entry (&from)[N], auto& into) {
    for (const Entry& e : from) into.push_back({gbOf(e.utf8), e.initial});
}

} // namespace

NameMaker::NameMaker() {
    fill(kFirst, first_);
    fill(kSecond, second_);
    fill(kDirection, direction_);
    // The reader keeps this cell as it is written (UTF-8); it never reaches the data file.
    for (const char* p : kProvinces) provinces_.push_back(p);
}

// Draws until a candidate passes every test; a rejected one is dropped whole and all its
// characters are drawn again. There is no limit on tries, so the tables must offer far more
// combinations than the network needs.
PlaceName NameMaker::fresh(Random& rnd, bool threeCharacters) {
    for (;;) {
        const Syllable& a = first_[std::size_t(rnd.between(0, int(first_.size()) - 1))];
        const Syllable& b = second_[std::size_t(rnd.between(0, int(second_.size()) - 1))];
        // The braces make a string of the two letters, as in "AP" for 安平; parentheses would choose
        // the constructor that takes a count and a character.
        PlaceName n{a.gb + b.gb, std::string{a.initial, b.initial}};
        if (threeCharacters) {
            const Syllable& c = second_[std::size_t(rnd.between(0, int(second_.size()) - 1))];
            // Neighbouring characters must differ, but the first and third may be equal.
            if (c.gb == b.gb) continue;
            n.name += c.gb;
            n.initials += c.initial;
        }
        if (a.gb == b.gb) continue;
        // The same search finds a duplicate and, if there is none, the place where inserting keeps
        // the list sorted for the next search.
        const auto at = std::lower_bound(used_.begin(), used_.end(), n.name);
        if (at != used_.end() && *at == n.name) continue;
        used_.insert(at, n.name);
        return n;
    }
}

// 长沙 with "CS" and direction 1 gives 长沙南 with "CSN". The direction is not range-checked, and the
// same arguments give the same name again.
PlaceName NameMaker::directional(const PlaceName& base, int direction) const {
    const Syllable& d = direction_[std::size_t(direction)];
    return {base.name + d.gb, base.initials + d.initial};
}

} // namespace mocheng::tools::generator
