#include "web/WebAddress.h"

#include <gtest/gtest.h>

namespace tandemix {
namespace {

TEST(WebAddressTest, HttpGoesInFrontOnlyWithoutColonAndDoubleBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"example.com/a.html", "http://example.com/a.html"},
        {"example.com", "http://example.com"},
        {"a\\b", "http://a\\b"},
        {"example.com:8080/a", "example.com:8080/a"},
        {"https://example.com", "https://example.com"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"x/\\\\y", "x/\\\\y"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CompleteAddress(typed), expected);
    }
}

TEST(WebAddressTest, OnlyHttpAndHttpsAreRequestedAndPort443MeansTls) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"http://example.com/a", "http://example.com/a"},
        {"https://example.com:8443/a", "https://example.com:8443/a"},
        {"http://example.com:443/a?b", "https://example.com:443/a?b"},
        {"HTTP://Example.com:443", "https://Example.com:443/"},
        {"https://example.com:80/", "https://example.com:80/"},
        {"http://example.com:8080/", "http://example.com:8080/"},
        {"http://example.com/a b?c d", "http://example.com/a%20b?c%20d"},
        {"http://example.com/\xC3\xA4", "http://example.com/%c3%a4"},
        {"ftp://example.com/", std::nullopt},
        {"file:///etc/hostname", std::nullopt},
        {"http://", std::nullopt},
        {"localhost:8080/a", std::nullopt},
        {"\\\\server\\share", std::nullopt},
        {"http://example.com:99999/", std::nullopt},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(RequestUrl(url), expected);
    }
}

TEST(WebAddressTest, PasswordInTheAddressIsShownAsStars) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://u:p@host/", "http://u:***@host/"},
        {"https://u:p@ss@host:8443/a?b@c", "https://u:***@host:8443/a?b@c"},
        {"u:p@host/page", "u:***@host/page"},
        {"http://u@host/", "http://u@host/"},
        {"http://u:@host/", "http://u:@host/"},
        {"http://host/a:b@c", "http://host/a:b@c"},
        {"http://host:8080/", "http://host:8080/"},
        // Forms that libcurl reads with a password in them, so they are sent with it.
        {"http:/u:p@host/", "http:/u:***@host/"},
        {"http:///u:p@host/", "http:///u:***@host/"},
        {"http:/\\u:p@host/", "http:/\\u:***@host/"},
        {"http://u:p a@host/", "http://u:***@host/"},
    };
    for (const auto& [address, shown] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(DisplayAddress(address), shown);
    }
}

}  // namespace
}  // namespace tandemix
