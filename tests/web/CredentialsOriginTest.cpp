#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"
#include "support/WebFetching.h"
#include "web/PageFetcher.h"

namespace tandemix {
namespace {

using testing::Endpoint;
using testing::LoopbackServer;

// Two servers, so that two origins keep separate logs of the Authorization headers they saw:
// the named one over http and https, and another one over http.
class CredentialsOriginTest : public testing::WebTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificates_.Ready()) << "openssl could not make the test certificates";
        ASSERT_TRUE(named_.Ready() && other_.Ready()) << "the loopback servers did not start";
        settings_.caBundlePath = certificates_.CaBundle();
        settings_.redirects = Redirects::Follow;
        prompt_.answer = Credentials{"tandem", "s3cret"};
    }

    // What reached a server as "path Authorization" lines, after a first line of its own.
    std::string AuthLog(const LoopbackServer& server) {
        CancellingPrompt nobody;
        return testing::DownloadToText(server.Url("/auth-log"), settings_, nobody)
            .page.value_or("no log");
    }

    testing::TestCertificates certificates_{root_.Path()};
    LoopbackServer named_{root_.Path(),
                          {Endpoint{}, {0, certificates_.Identity(testing::Certificate::Trusted)}}};
    LoopbackServer other_{root_.Path(), {Endpoint{}}};
};

struct OriginCase {
    const char* name;
    std::string address;
    std::optional<std::string> page;  // std::nullopt: the fetch fails
    std::size_t asked;                // how often the prompt was asked
    FetchFailureKind failure;
};

// Credentials, given to the prompt or typed into the address, go to the scheme, host and port
// named; a login that another origin asks for after a redirect is refused, not answered.
TEST_F(CredentialsOriginTest, CredentialsReachOnlyTheNamedOrigin) {
    const std::string toOther = "/respond?status=302&location=" + other_.Url("/basic");
    const std::string port = std::to_string(named_.Port());
    constexpr FetchFailureKind kElsewhere = FetchFailureKind::LoginElsewhere;
    const OriginCase cases[] = {
        {"redirect to another port", named_.Url(toOther), std::nullopt, 0, kElsewhere},
        {"https redirected to http", named_.Url(toOther, 1), std::nullopt, 0, kElsewhere},
        {"credentials in the address", "http://tandem:s3cret@127.0.0.1:" + port + toOther,
         std::nullopt, 0, kElsewhere},
        {"login named, then redirected", named_.Url("/basic?location=" + other_.Url("/basic")),
         std::nullopt, 1, kElsewhere},
        {"redirect within the origin", named_.Url("/respond?status=302&location=/basic"),
         "welcome basic", 1, FetchFailureKind::None},
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompt_.asked.clear();
        const testing::Downloaded downloaded =
            testing::DownloadToText(c.address, settings_, prompt_);
        EXPECT_EQ(downloaded.page, c.page);
        EXPECT_EQ(prompt_.asked.size(), c.asked);
        EXPECT_EQ(downloaded.result.failure.kind, c.failure);
        EXPECT_EQ(AuthLog(other_), "auth-log\n");
    }
    EXPECT_NE(AuthLog(named_), "auth-log\n") << "the named origin never saw the credentials";
}

}  // namespace
}  // namespace tandemix
