#pragma once
// The update's own message texts, as GB2312 bytes (converted once from the UTF-8 below).

#include <string>
#include <string_view>

namespace mocheng::update::texts {

const std::string& connectionFailed();   // "网络连接失败!"
const std::string& alreadyNewest();      // "你的版本已是最新!"
const std::string& updaterUnreachable(); // "网络不畅，无法更新，点击“是”去网站下载最新!"
const std::string& updaterFailed();      // "升级程序下载失败或未通过真实性校验，..."
// "未设置升级地址，无法在线升级。请在设置文件" + settingsFile + "的[Network]一节..."; a
// file name without a GB2312 form is left out.
std::string noUpdateAddress(std::string_view settingsFileUtf8);
const std::string& newVersionHeading();  // "已有新版本"
const std::string& dataVersionNotice();  // ",此数据版本自发布之日起执行，..."
const std::string& newestProgramLabel(); // "最新软件版本:"
const std::string& newestDataLabel();    // "最新数据版本:"
const std::string& askUpgradeOnline();   // ",是否现在升级！软件升级是通过下载一个rjxz.exe文件,..."
const std::string& askUpgradeEditionB(); // ",是否现在升级！因你使用的是“版本B”，..."

} // namespace mocheng::update::texts
