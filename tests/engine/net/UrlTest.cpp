/*
 * Checks that web addresses are split into an origin and a request target or refused, and that the
 * form meant for logs leaves out the sensitive parts.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

using namespace engine::net;

TEST(Url, ParsesWebAddressesAndRefusesOthers) {
    struct Case {
        const char* address;
        bool ok;
        const char* origin;
        const char* target;
    };
    // Accepted addresses get a lower-case scheme and host and an explicit port, 80 or 443 by
    // default. The fragment is dropped, the path keeps its case, and a query without a path gets a
    // leading slash.
    const Case cases[] = {
        {"http://example.org", true, "http://example.org:80", "/"},
        {"HTTPS://Example.org/a/b?x=1#frag", true, "https://example.org:443", "/a/b?x=1"},
        {"http://127.0.0.1:8080?q", true, "http://127.0.0.1:8080", "/?q"},
        {"http://[::1]:9/p", true, "http://[::1]:9", "/p"},
        {"ftp://example.org/", false, "", ""},
        {"example.org/path", false, "", ""},
        {"http://:80/", false, "", ""},
        {"http://host:0/", false, "", ""},
        {"http://host:99999/", false, "", ""},
        {"http://host:/", false, "", ""},
        {"http://user:pw@host/", false, "", ""},
        {"http://host/a b", false, "", ""},
        {"http://host/a\r\nX: y", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto url = ParseUrl(c.address);
        ASSERT_EQ(url.has_value(), c.ok);
        // Refused addresses have nothing more to compare, and reading the empty optional would be
        // undefined.
        if (!url) continue;
        EXPECT_EQ(url->Origin(), c.origin);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(Url, LogFormHidesQueriesUserInfoAndSecretPaths) {
    EXPECT_EQ(RedactUrlForLog("https://h.org/api/ping?token=abc"), "https://h.org/api/ping?...");
    EXPECT_EQ(RedactUrlForLog("https://u:pw@h.org/x"), "https://h.org/x");
    // The flag hides the whole path; without it only the query and the user info are removed.
    EXPECT_EQ(RedactUrlForLog("https://hooks.h.org/T1/B2/C3", true), "https://hooks.h.org/...");
    EXPECT_EQ(RedactUrlForLog("/data/file.txt"), "/data/file.txt");
}
