/*
 * Converts the query page's UTF-8 wording to GB2312 once, on first use, and hands every caller the
 * same read-only set. Only the message for unknown initials is assembled per call, around two
 * fixed halves.
 */
#include "query/query_texts.h"

#include "text/gb2312.h"

namespace mocheng::query {
namespace {

QueryTexts makeTexts() {
    using text::gb;
    QueryTexts t;
    t.noDepartureStation = gb("无此发站！");
    t.noArrivalStation = gb("无此到站！");
    t.stationsEmpty = gb("发站或到站信息为空，请输入要查询的发站或到站");
    t.trainNumberEmpty = gb("车次信息为空，请输入要查询的车次");
    t.stationNotGb = gb("站名含有无法识别的字符，请重新输入");
    t.trainNumberNotGb = gb("车次含有无法识别的字符，请重新输入");
    t.stationTooShort = gb("站名太短，请输入至少两个汉字的站名或站名拼音首字母");

    t.runsFrom = gb("开行");
    t.notDaily = gb("非每日开行");
    t.everyOtherDayOff = gb("隔日开，今日停");
    t.everyOtherDayOn = gb("隔日开，今日开");
    t.weekly = gb("周");
    t.suspendedToday = gb("今日停运");
    t.timetableChange = gb("调图");
    t.weekdays = {gb("六"), gb("日"), gb("一"), gb("二"), gb("三"), gb("四"), gb("五")};

    t.plainClasses = {gb("直达"), gb("特快"), gb("普快"), gb("普客"), gb("快速")};
    const std::string prefix = gb("新空");
    // Both arrays share one index, so a class and its prefixed form stay paired: index 1 gives 特快
    // and 新空特快.
    for (std::size_t i = 0; i < t.plainClasses.size(); ++i) t.airConClasses[i] = prefix + t.plainClasses[i];
    t.suburban = gb("市郊列车");
    t.intercity = gb("城际高速");
    t.multipleUnit = gb("动车组");
    t.highSpeed = gb("高速动车");

    t.fullWidthBlank = gb("　");
    // Column order matters: QuerySession::clickRow reads column 0 as the train number. The
    // literals join into one string, so each piece but the last must end with ";".
    t.queryColumns = gb("车  次,46;始发-终到,88;列车等级,66;发    站,70;发时,44;到    站,70;到时,44;"
                        "里程,44;历时,44;硬座,42;软座,42;二等,42;一等,42;硬卧上/中/下,110;"
                        "软卧上/下,80;备注,100;排序,0;全车次,0");
    return t;
}

} // namespace

const QueryTexts& queryTexts() {
    static const QueryTexts texts = makeTexts();
    return texts;
}

std::string noStationForInitials(std::string_view letters) {
    static const std::string before = text::gb("没有拼音首字母为"), after = text::gb("的车站");
    std::string out = before;
    // Only a to z change, whatever the locale: "bjx" is shown as "BJX".
    for (char c : letters) out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return out + after;
}

} // namespace mocheng::query
