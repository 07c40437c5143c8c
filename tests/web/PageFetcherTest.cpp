#include "web/PageFetcher.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/WebFetching.h"

namespace tandemix {
namespace {

using testing::Endpoint;
using testing::LoopbackServer;
using testing::ReadWholeFile;
using testing::TempDir;

class PageFetcherTest : public testing::WebTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Ready()) << "the loopback server did not start";
        root_.Write("target.txt", "target page");
    }

    // The fetched file's bytes, or std::nullopt when the fetch says "ERROR".
    std::optional<std::string> Fetch(std::string_view address) {
        const FetchResult result = FetchPageToFile(address, temporary_, settings_, prompt_);
        lastStatus_ = result.httpStatus;
        if (result.path == kFetchFailed) {
            EXPECT_FALSE(std::filesystem::exists(temporary_)) << "a failed fetch leaves a file";
            return std::nullopt;
        }
        EXPECT_EQ(result.path, temporary_);
        return ReadWholeFile(result.path);
    }
    std::optional<std::string> FetchPath(std::string_view path) { return Fetch(server_.Url(path)); }

    TempDir work_;
    LoopbackServer server_{root_.Path(), {Endpoint{}}};
    std::string temporary_ = work_.Path() + "/~tandemixurl1";
    int lastStatus_ = 0;
};

TEST_F(PageFetcherTest, RequestAsksForAnyTypeFreshFromTheServer) {
    EXPECT_EQ(FetchPath("/echo?a=1"),
              "path=/echo?a=1\naccept=*/*\npragma=no-cache\ncache-control=no-cache\n"
              "user-agent=Tandemix\n");
}

struct AnswerCase {
    const char* name;
    Redirects redirects;
    std::string path;
    std::optional<std::string> expected;  // std::nullopt: "ERROR"
    int status;                           // of the answer kept
};

TEST_F(PageFetcherTest, EveryStatusDeliversItsBodyAndRedirectsAreFollowedOnlyWhenAsked) {
    const std::string moved = "/respond?status=302&body=moved&location=";
    const std::vector<AnswerCase> cases = {
        {"followed", Redirects::Follow, moved + "/files/target.txt", "target page", 200},
        {"kept", Redirects::Keep, moved + "/files/target.txt", "moved", 302},
        {"kept without body", Redirects::Keep, "/respond?status=302&location=/files/target.txt",
         std::nullopt, 302},
        {"to a local file", Redirects::Follow, moved + "file://" + root_.Path() + "/target.txt",
         std::nullopt, 302},
        {"loop followed", Redirects::Follow, "/loop", std::nullopt, 302},
        {"loop kept", Redirects::Keep, "/loop", "round and round", 302},
        {"not found", Redirects::Keep, "/respond?status=404&body=not here", "not here", 404},
        {"server error", Redirects::Keep, "/respond?status=500&body=broken", "broken", 500},
        {"empty", Redirects::Keep, "/respond?status=200", std::nullopt, 200},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.redirects = c.redirects;
        EXPECT_EQ(FetchPath(c.path), c.expected);
        EXPECT_EQ(lastStatus_, c.status);
    }
    EXPECT_TRUE(prompt_.asked.empty());
}

TEST_F(PageFetcherTest, BytesZeroAreDroppedAndEveryOtherByteKept) {
    std::string everyByte;
    std::string expected;
    for (int value = 0; value < 256; ++value) {
        everyByte += static_cast<char>(value);
        if (value != 0) {
            expected += static_cast<char>(value);
        }
    }
    root_.Write("bytes.bin", everyByte + std::string(3, '\0') + everyByte);
    EXPECT_EQ(FetchPath("/files/bytes.bin"), expected + expected);
}

struct AuthCase {
    const char* name;
    const char* path;
    std::optional<Credentials> answer;
    std::optional<std::string> expected;
    const char* refusingPath;  // the page the prompt is asked for
    int status;                // of the last answer
};

TEST_F(PageFetcherTest, RefusedPageAsksOnceAndKeepsWhatTheSecondRequestBrings) {
    const Credentials right{"tandem", "s3cret"};
    const Credentials wrong{"tandem", "guess"};
    const std::vector<AuthCase> cases = {
        {"basic answered", "/basic", right, "welcome basic", "/basic", 200},
        {"basic answered wrongly", "/basic", wrong, "wrong credentials", "/basic", 401},
        {"basic cancelled", "/basic", std::nullopt, std::nullopt, "/basic", 401},
        {"digest answered", "/digest", right, "welcome digest", "/digest", 200},
        {"digest answered wrongly", "/digest", wrong, "wrong credentials", "/digest", 401},
        {"digest cancelled", "/digest", std::nullopt, std::nullopt, "/digest", 401},
        {"behind a redirect", "/respond?status=302&location=/digest", right, "welcome digest",
         "/digest", 200},
    };
    settings_.redirects = Redirects::Follow;
    for (const AuthCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompt_.asked.clear();
        prompt_.answer = c.answer;
        EXPECT_EQ(FetchPath(c.path), c.expected);
        EXPECT_EQ(lastStatus_, c.status);
        ASSERT_EQ(prompt_.asked.size(), 1u);
        EXPECT_EQ(prompt_.asked[0].first, server_.Url(c.refusingPath));
        EXPECT_EQ(prompt_.asked[0].second, AuthRequester::Server);
    }
}

// The password typed into an address is used, but never shown.
TEST_F(PageFetcherTest, PasswordInTheAddressIsSentAndNotShownToThePrompt) {
    const std::string port = std::to_string(server_.Port());
    EXPECT_EQ(Fetch("http://tandem:s3cret@127.0.0.1:" + port + "/basic"), "welcome basic");
    EXPECT_TRUE(prompt_.asked.empty());
    EXPECT_EQ(Fetch("http://tandem:guess@127.0.0.1:" + port + "/basic"), std::nullopt);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].first.find("guess"), std::string::npos) << prompt_.asked[0].first;
}

// The environment's proxy sees the URL the fetcher made of the typed address.
TEST_F(PageFetcherTest, ProxyGetsTheCompletedAddressAndIsAskedForCredentialsOnce) {
    environment_.UseProxy(server_.Url(""));
    prompt_.answer = Credentials{"tandem", "s3cret"};
    EXPECT_EQ(Fetch("pages.example/proxy-auth"), "via proxy http://pages.example/proxy-auth");
    prompt_.answer.reset();
    EXPECT_EQ(Fetch("http://pages.example/proxy-auth"), std::nullopt);
    ASSERT_EQ(prompt_.asked.size(), 2u);
    EXPECT_EQ(prompt_.asked[0].second, AuthRequester::Proxy);
}

struct DownloadCase {
    const char* name;
    std::string path;
    DownloadStatus status;
    std::optional<std::string> expected;  // std::nullopt: "ERROR"
};

// Only a transfer that ended as its answer announced is a page; a part of one is not.
TEST_F(PageFetcherTest, IncompleteTransfersAndBodiesOverTheCapAreFailedFetches) {
    settings_.bodyCap = 65536;
    settings_.idleTimeout = std::chrono::seconds(1);
    const std::vector<DownloadCase> cases = {
        {"complete", "/files/target.txt", DownloadStatus::Complete, "target page"},
        {"exactly the cap", "/sized?n=65536", DownloadStatus::Complete, std::string(65536, 'x')},
        {"hangs up early", "/partial", DownloadStatus::Interrupted, std::nullopt},
        {"chunks cut off", "/raw/chunks-cut-off", DownloadStatus::Interrupted, std::nullopt},
        {"malformed chunk", "/raw/bad-chunk-later", DownloadStatus::Interrupted, std::nullopt},
        {"stalls in the body", "/partial?stall=30", DownloadStatus::Interrupted, std::nullopt},
        {"stalls in an unannounced body", "/partial?stall=30&announce=no",
         DownloadStatus::Interrupted, std::nullopt},
        {"stalls before answering", "/stall-headers", DownloadStatus::Interrupted, std::nullopt},
        {"over the cap, announced", "/sized?n=65537", DownloadStatus::Refused, std::nullopt},
        {"over the cap, unannounced", "/sized?n=65537&announce=no", DownloadStatus::Refused,
         std::nullopt},
        {"endless", "/sized", DownloadStatus::Refused, std::nullopt},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const testing::Downloaded downloaded =
            testing::DownloadToText(server_.Url(c.path), settings_, prompt_);
        EXPECT_EQ(downloaded.result.status, c.status);
        EXPECT_EQ(FetchPath(c.path), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  2 * settings_.idleTimeout + std::chrono::seconds(3));
    }
}

// Each limit gives up a fetch that the others let go on, and not before it is reached:
// silence the idle timeout, 8 bytes a second (never idle) the low-speed limit, a steady
// trickle the total time.
TEST_F(PageFetcherTest, StalledSlowAndLongTransfersAreGivenUpByTheirLimitsNotBefore) {
    using namespace std::chrono_literals;
    const auto givenUpAfter = [this](std::string_view path) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(FetchPath(path), std::nullopt) << path;
        return std::chrono::steady_clock::now() - start;
    };
    settings_.idleTimeout = 1500ms;
    auto waited = givenUpAfter("/stall-headers");
    EXPECT_GE(waited, 1500ms);
    EXPECT_LT(waited, 4s);

    settings_.idleTimeout = 30s;
    settings_.lowSpeedBytes = 1024;
    settings_.lowSpeedTime = 2s;
    EXPECT_LT(givenUpAfter("/drip?every=0.125"), 6s);

    settings_.lowSpeedBytes = 1;
    settings_.lowSpeedTime = 1s;
    settings_.totalTimeout = 1500ms;
    waited = givenUpAfter("/drip?every=0.01");
    EXPECT_GE(waited, 1500ms);
    EXPECT_LT(waited, 4s);
}

// The peak memory of a child process that fetches one page, in KiB; -1 when the page was not
// stored. A child of its own measures the fetch alone, not what the tests before it used.
long PeakKibOfFetch(const std::string& url, const FetchSettings& settings,
                    const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        CancellingPrompt prompt;
        const FetchResult result = FetchPageToFile(url, path, settings, prompt);
        ::_exit(result.path == path ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// A page is written as it arrives: a large one, or a small answer that inflates to a large
// one, costs no more memory than a small page.
TEST_F(PageFetcherTest, LargePagesAreFetchedInBoundedMemory) {
    constexpr long kSlackKib = 16 * 1024;
    const long small = PeakKibOfFetch(server_.Url("/files/target.txt"), settings_, temporary_);
    ASSERT_GT(small, 0);
    for (const char* path : {"/sized?n=100663296", "/gzip-bomb?mib=96"}) {
        SCOPED_TRACE(path);
        const long large = PeakKibOfFetch(server_.Url(path), settings_, temporary_);
        const auto size = std::filesystem::file_size(temporary_);
        std::cout << path << ": " << size / 1024 << " KiB fetched, peak " << large
                  << " KiB against " << small << " KiB for a small page\n";
        EXPECT_GT(large, 0);
        EXPECT_LT(large, small + kSlackKib);
        std::filesystem::remove(temporary_);
    }
}

TEST_F(PageFetcherTest, MalformedAnswersGiveErrorOrTheBodyWithoutHanging) {
    settings_.redirects = Redirects::Follow;
    for (const char* path :
         {"/raw/not-http", "/raw/bad-length", "/raw/negative-length", "/raw/huge-length",
          "/raw/two-lengths", "/raw/no-colon", "/raw/bad-status", "/raw/status-only",
          "/raw/bare-newlines", "/raw/nul-in-header", "/raw/bad-chunks", "/raw/huge-chunk",
          "/raw/long-header", "/raw/redirect-without-location", "/raw/redirect-to-nowhere",
          "/endless-headers"}) {
        SCOPED_TRACE(path);
        const std::optional<std::string> content = FetchPath(path);
        if (content) {
            EXPECT_NE(std::string_view("body").find(*content), std::string_view::npos);
        }
    }
}

TEST_F(PageFetcherTest, TemporaryFileIsCreatedAnewOrNotAtAll) {
    work_.Write("~tandemixurl1", "an older and much longer page");
    EXPECT_EQ(FetchPath("/files/target.txt"), "target page");

    // A stale file must not pass for the page when the fetch fails.
    EXPECT_EQ(FetchPath("/respond?status=200"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(temporary_));

    temporary_ = work_.Path() + "/missing/~tandemixurl1";
    EXPECT_EQ(FetchPath("/files/target.txt"), std::nullopt);
}

}  // namespace
}  // namespace tandemix
