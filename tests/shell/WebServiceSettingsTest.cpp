/*
 * Checks the addresses and user names that the web service settings take from a settings store. It
 * covers the defaults of an empty store, the changes made by stored HTTPS, product range and host
 * values, and a base-address override that replaces the address of every language.
 */
#include "shell/WebServiceSettings.h"

#include "shell/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(WebServiceSettingsTest, DefaultsAndStoredValues)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));

    // A store in a fresh temporary folder holds no keys, so read falls back to every default.
    WebServiceSettings s = WebServiceSettings::read(store);
    EXPECT_EQ(s.protocol(10), u"https://www.kavro.com/");
    EXPECT_EQ(s.protocol(61), u"https://www.kavro.com.cn/");
    EXPECT_EQ(s.xQartoUser(), u"DiruvQBZY"); // range 0 is the European one
    EXPECT_EQ(s.deliveryGuestAccount(QStringLiteral("ENGB")), u"DiruvENGB");

    store.WriteBool(QStringLiteral("forcehttps"), false);
    store.WriteInteger(QStringLiteral("ProductRange"), 7);
    store.WriteString(QStringLiteral("WebSiteHost"), QStringLiteral("mirror.example"));
    s = WebServiceSettings::read(store);
    // With forcehttps false the scheme drops to http, and the stored host replaces the language's
    // default host.
    EXPECT_EQ(s.protocol(10), u"http://mirror.example/");
    EXPECT_EQ(s.xQartoUser(), u"DiruvQAZX");

    // The base-address override wins for every language and always ends with "/".
    store.WriteString(QStringLiteral("ServiceBaseAddress"),
                      QStringLiteral("http://127.0.0.1:8080"));
    s = WebServiceSettings::read(store);
    EXPECT_EQ(s.protocol(61), u"http://127.0.0.1:8080/");
}
} // namespace
