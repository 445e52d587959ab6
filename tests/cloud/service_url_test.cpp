// The service's base URL: launch option over environment over setting over the default, and
// only http and https addresses.
#include "cloud/VXServiceURL.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

TEST(VXServiceURL, AcceptsOnlyHttpAndHttpsAddresses)
{
    struct Case {
        const char *address;
        bool accepted;
        const char *normalized;
    };
    const Case cases[] = {
        {"https://api.example.com/v1", true, "https://api.example.com/v1"},
        {"http://127.0.0.1:8080/v1/", true, "http://127.0.0.1:8080/v1"},
        {"  HTTPS://Example.com/v1  ", true, "HTTPS://Example.com/v1"},
        {"ftp://example.com/v1", false, ""},
        {"file:///etc/passwd", false, ""},
        {"example.com/v1", false, ""},
        {"http://", false, ""},
        {"https://example.com/v1?x=1", false, ""},
        {"https://example.com/v1#top", false, ""},
        {"https://user:secret@example.com/v1", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        QString normalized;
        EXPECT_EQ(VXServiceURL::accept(c.address, &normalized), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(normalized, c.normalized);
        }
    }
}

TEST(VXServiceURL, FirstUsableSourceWins)
{
    EXPECT_EQ(VXServiceURL::baseURL(), VXServiceURL::defaultURL());
    EXPECT_TRUE(VXServiceURL::defaultURL().startsWith("https://"));
    EXPECT_TRUE(VXServiceURL::defaultURL().endsWith("/v1"));

    QSettings().setValue(VXServiceURL::kSettingsKey, "http://setting.example/v1/");
    EXPECT_EQ(VXServiceURL::baseURL(), "http://setting.example/v1");

    qputenv(VXServiceURL::kEnvironmentVariable, "gopher://env.example/v1");
    EXPECT_EQ(VXServiceURL::baseURL(), "http://setting.example/v1"); // rejected, next source
    qputenv(VXServiceURL::kEnvironmentVariable, "https://env.example/v1");
    EXPECT_EQ(VXServiceURL::baseURL(), "https://env.example/v1");

    EXPECT_TRUE(VXServiceURL::configure({"vexlo", "--service-url=http://option.example:9/v1"}));
    EXPECT_EQ(VXServiceURL::baseURL(), "http://option.example:9/v1");

    // A bad option is reported and leaves the address in force.
    QString error;
    EXPECT_FALSE(VXServiceURL::configure({"vexlo", "--service-url", "javascript:alert(1)"}, &error));
    EXPECT_TRUE(error.contains("javascript:alert(1)"));
    EXPECT_EQ(VXServiceURL::baseURL(), "http://option.example:9/v1");
    EXPECT_FALSE(VXServiceURL::configure({"vexlo", "--service-url"}, &error));

    VXServiceURL::resetForTesting();
    qunsetenv(VXServiceURL::kEnvironmentVariable);
    QSettings().setValue(VXServiceURL::kSettingsKey, "not a url");
    EXPECT_EQ(VXServiceURL::baseURL(), VXServiceURL::defaultURL());
}

} // namespace
