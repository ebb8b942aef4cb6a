/*
 * Supplies the update messages as GB2312 strings made from UTF-8 literals. The fixed texts are
 * functions stamped out by one macro, while the message about a missing address is put together on
 * each call because it names a file.
 */
#include "update/update_texts.h"

#include "text/gb2312.h"

namespace mocheng::update::texts {

// The local static is converted on the first call and lives until the program ends, so callers may
// keep the reference. Before "::" only namespaces and types are looked up, so the variable text
// does not hide the namespace text.
#define MOCHENG_GB_TEXT(name, utf8)                                                                                    \
    const std::string& name() {                                                                                        \
        static const std::string text = text::gb(utf8);                                                                \
        return text;                                                                                                   \
    }

MOCHENG_GB_TEXT(connectionFailed, "网络连接失败!")
MOCHENG_GB_TEXT(alreadyNewest, "你的版本已是最新!")
MOCHENG_GB_TEXT(updaterUnreachable, "网络不畅，无法更新，点击“是”去网站下载最新!")
MOCHENG_GB_TEXT(updaterFailed, "升级程序下载失败或未通过真实性校验，未能升级，请去网站下载最新!")
MOCHENG_GB_TEXT(newVersionHeading, "已有新版本")
MOCHENG_GB_TEXT(dataVersionNotice,
                ",此数据版本自发布之日起执行，用户可即刻更新！数据版本只是一个标识，说明已经包含该日数据！")
MOCHENG_GB_TEXT(newestProgramLabel, "最新软件版本:")
MOCHENG_GB_TEXT(newestDataLabel, "最新数据版本:")
MOCHENG_GB_TEXT(askUpgradeOnline, ",是否现在升级！软件升级是通过下载一个rjxz.exe文件,运行该文件实现升级,"
                                  "有些杀毒软件会误认为是病毒,如果杀毒软件报警,请去网站下载!")
MOCHENG_GB_TEXT(askUpgradeEditionB, ",是否现在升级！因你使用的是“版本B”，是无法在线升级的，点击“是”去网站下载最新!")

#undef MOCHENG_GB_TEXT

std::string noUpdateAddress(std::string_view settingsFileUtf8) {
    // With a file name, a blank sets it off on both sides; without one the two halves join
    // directly and still read as a sentence.
    const std::optional<std::string> file = text::fromUtf8(settingsFileUtf8);
    return text::gb("未设置升级地址，无法在线升级。请在设置文件") + (file ? " " + *file + " " : std::string()) +
           text::gb("的[Network]一节中以MainSite=填写网站地址。查询、筛选、导出和打印不需要网络，照常可用。");
}

} // namespace mocheng::update::texts
