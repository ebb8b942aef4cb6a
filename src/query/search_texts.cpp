/*
 * Builds the search texts in GB2312 when searchTexts is first called and hands out the same
 * constant object from then on, so references to it stay valid while the program runs.
 */
#include "query/search_texts.h"

#include "text/gb2312.h"

namespace mocheng::query {
namespace {

SearchTexts makeTexts() {
    using text::gb;
    SearchTexts t;
    t.stationEmpty = gb("车站信息为空，请输入要查询的车站");
    t.trainNumberMalformed = gb("车次信息输入有误，请核对后重新输入要查询的车次");
    t.noSuchTrain = gb("无此车次，请核对后重新输入要查询的车次");
    t.directions = {gb("东"), gb("南"), gb("西"), gb("北")};
    // The window knows four days; longer runs go on in the same style.
    t.dayLabels = {gb("当天"),   gb("第二天"), gb("第三天"), gb("第四天"), gb("第五天"),
                   gb("第六天"), gb("第七天"), gb("第八天"), gb("第九天"), gb("第十天")};
    t.titleTrain = gb("车次:");
    t.titleDuration = gb("历时");
    t.titleSpeed = gb("时速");
    t.titleDistance = gb("全程");
    // fillDetailTable passes its eight cells in this column order, so the two must change
    // together.
    t.detailColumns = gb("车次,38;站序,38;车站,66;里程,40;到时,40;发时,40;天数,48;时速,40");
    t.transferColumns = gb("车站,60;总里程,50;里程1,50;里程2,50;中转到达,60;中转出发,60");
    return t;
}

} // namespace

const SearchTexts& searchTexts() {
    static const SearchTexts texts = makeTexts();
    return texts;
}

} // namespace mocheng::query
