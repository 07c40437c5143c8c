#include "run/WebComparison.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "base/Messages.h"
#include "support/LoopbackServer.h"
#include "support/RecordingSinks.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/WebFetching.h"
#include "web/PageFetcher.h"
#include "web/WebAddress.h"

namespace tandemix {
namespace {

using testing::Endpoint;
using testing::LoopbackServer;
using testing::ProxyEnvironment;
using testing::ReadWholeFile;
using testing::RecordingPrompt;
using testing::TempDir;

class RecordingQuestion final : public CertificateQuestion {
public:
    bool AcceptInvalidCertificate(const CertificateProblem& problem) override {
        asked.push_back(CertificateQuestionText(problem));
        return answer;
    }
    bool answer = false;
    std::vector<std::string> asked;
};

class ThrowingPrompt final : public CredentialsPrompt {
public:
    std::optional<Credentials> Ask(std::string_view, AuthRequester) override {
        throw std::runtime_error("the prompt broke");
    }
};

class WebComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificates_.Ready()) << "openssl could not make the test certificates";
        ASSERT_TRUE(server_.Ready()) << "the loopback server did not start";
        root_.Write("a.html", "<p>one</p>\n<p>two</p>\n");
        root_.Write("b.html", "<p>one</p>\n<p>2</p>\n");
    }

    CompareOutcome Run(const std::string& input1, const std::string& input2,
                       CredentialsPrompt& prompt) {
        CompareRequest request;
        request.input1 = input1;
        request.input2 = input2;
        request.followRedirects = true;
        const RunContext context{output_.Path(), CodePage::None, messages_, log_};
        FetchSettings settings = testing::QuickSettings();
        settings.caBundlePath = certificates_.CaBundle();
        return RunWebCompareCommand(request, context, &launcher_, settings,
                                    FetchQuestions{prompt, question_});
    }
    CompareOutcome Run(const std::string& input1, const std::string& input2) {
        return Run(input1, input2, prompt_);
    }
    bool TemporaryFilesGone() const {
        return !std::filesystem::exists(output_.Path() + "/~tandemixurl1") &&
               !std::filesystem::exists(output_.Path() + "/~tandemixurl2");
    }

    ProxyEnvironment environment_;
    TempDir root_;
    TempDir output_;
    testing::TestCertificates certificates_{root_.Path()};
    // Plain, then TLS with a valid, an expired and a stranger's certificate.
    LoopbackServer server_{root_.Path(),
                           {Endpoint{},
                            {0, certificates_.Identity(testing::Certificate::Trusted)},
                            {0, certificates_.Identity(testing::Certificate::Expired)},
                            {0, certificates_.Identity(testing::Certificate::UnknownIssuer)}}};
    static constexpr std::size_t kTrusted = 1;
    static constexpr std::size_t kExpired = 2;
    static constexpr std::size_t kStranger = 3;
    RecordingQuestion question_;
    testing::RecordingMessageSink messages_;
    testing::RecordingDebugLog log_;
    testing::RecordingLauncher launcher_;
    RecordingPrompt prompt_;
};

TEST_F(WebComparisonTest, PagesAreFetchedSecondFirstComparedUnderTheirAddressesAndRemoved) {
    const std::string address1 =
        server_.Url("/respond?status=302&location=/files/a.html&body=moved");
    const std::string address2 = server_.Url("/files/b.html");
    const CompareOutcome outcome = Run(address1, address2, prompt_);

    ASSERT_TRUE(outcome.run.written) << ::testing::PrintToString(messages_.messages);
    EXPECT_EQ(outcome.run.differenceCount, 1);
    ASSERT_EQ(launcher_.attempts.size(), 1u);
    EXPECT_EQ(launcher_.attempts[0].second, outcome.containerPath);
    const std::string top = ReadWholeFile(output_.Path() + "/~tandemixtop.htm");
    EXPECT_NE(top.find("127.0.0.1:" + std::to_string(server_.Port()) + "/files/b.html"),
              std::string::npos);
    EXPECT_NE(top.find("/respond?status=302&amp;location="), std::string::npos);
    EXPECT_TRUE(TemporaryFilesGone());

    const std::optional<std::string> log =
        testing::DownloadToText(server_.Url("/log"), testing::QuickSettings(), prompt_).page;
    EXPECT_EQ(log,
              "/files/b.html\n/respond?status=302&location=/files/a.html&body=moved\n"
              "/files/a.html\n");
}

// A file called "ERROR" where the command runs must not stand in for a failed page.
TEST_F(WebComparisonTest, PageThatCannotBeFetchedIsAMissingInput) {
    const TempDir workingFolder;
    workingFolder.Write("ERROR", "not a web page");
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder.Path());
    const CompareOutcome outcome =
        Run(server_.Url("/files/a.html"), server_.Url("/respond?status=404"), prompt_);
    std::filesystem::current_path(previous);

    EXPECT_FALSE(outcome.run.written);
    EXPECT_EQ(messages_.messages, std::vector<std::string>{messages::InputMissing(
                                      2, DisplayAddress(server_.Url("/respond?status=404")),
                                      messages::kPageNotFetched)});
    EXPECT_TRUE(launcher_.attempts.empty());
    EXPECT_TRUE(TemporaryFilesGone());
}

TEST_F(WebComparisonTest, TemporaryFilesAreRemovedWhenAnExceptionLeavesTheCommand) {
    ThrowingPrompt prompt;
    EXPECT_THROW(Run(server_.Url("/basic"), server_.Url("/files/b.html"), prompt),
                 std::runtime_error);
    EXPECT_TRUE(TemporaryFilesGone());
}

TEST_F(WebComparisonTest, ErrorPagesAreComparedAndTheirStatusesReported) {
    const CompareOutcome notFound =
        Run(server_.Url("/respond?status=404&body=gone"), server_.Url("/files/b.html"));
    EXPECT_TRUE(notFound.run.written) << ::testing::PrintToString(messages_.messages);
    EXPECT_EQ(notFound.pageStatus, (std::array<int, 2>{404, 200}));

    prompt_.answer = Credentials{"tandem", "wrong"};
    const CompareOutcome refusedAgain = Run(server_.Url("/files/a.html"), server_.Url("/basic"));
    EXPECT_TRUE(refusedAgain.run.written);
    EXPECT_EQ(refusedAgain.pageStatus, (std::array<int, 2>{200, 401}));
    EXPECT_TRUE(messages_.messages.empty());
}

// The password typed into an address is used for the fetch but not written into the report.
TEST_F(WebComparisonTest, PasswordInAnAddressIsMaskedInTheNamesRow) {
    const std::string port = std::to_string(server_.Port());
    const CompareOutcome outcome =
        Run("http://tandem:s3cret@127.0.0.1:" + port + "/basic", server_.Url("/files/b.html"));
    ASSERT_TRUE(outcome.run.written) << ::testing::PrintToString(messages_.messages);
    EXPECT_EQ(outcome.pageStatus[0], 200);
    const std::string top = ReadWholeFile(output_.Path() + "/~tandemixtop.htm");
    EXPECT_NE(top.find("http://tandem:***@127.0.0.1:" + port + "/basic"), std::string::npos);
    EXPECT_EQ(top.find("s3cret"), std::string::npos);
}

struct QuestionCase {
    const char* name;
    std::size_t endpoint1;
    std::size_t endpoint2;
    bool answer;
    std::size_t asked;
    std::string_view missing;  // the first line for a page not fetched; empty when both were
};

// The question comes once per comparison, for the first page that needs it; its answer
// holds for the other page too.
TEST_F(WebComparisonTest, CertificateQuestionIsAskedOncePerComparison) {
    const std::string expired =
        "Das Zertifikat von 127.0.0.1 ist ung\xC3\xBCltig (abgelaufen). Trotzdem laden?";
    const QuestionCase cases[] = {
        {"both expired, yes", kExpired, kExpired, true, 1, ""},
        {"both expired, no", kExpired, kExpired, false, 1, messages::kInput1Missing},
        {"page 1 expired, yes", kExpired, kTrusted, true, 1, ""},
        {"page 2 expired, no", kTrusted, kExpired, false, 1, messages::kInput2Missing},
        {"unknown issuer", kStranger, kTrusted, true, 0, messages::kInput1Missing},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        question_.answer = c.answer;
        question_.asked.clear();
        messages_.messages.clear();
        const CompareOutcome outcome = Run(server_.Url("/files/a.html", c.endpoint1),
                                           server_.Url("/files/b.html", c.endpoint2));
        EXPECT_EQ(question_.asked, std::vector<std::string>(c.asked, expired));
        // The page's address follows on a line of its own.
        ASSERT_EQ(messages_.messages.size(), c.missing.empty() ? 0U : 1U);
        if (!c.missing.empty()) {
            EXPECT_TRUE(messages_.messages[0].starts_with(std::string(c.missing) + "\n"))
                << messages_.messages[0];
        }
        EXPECT_EQ(outcome.run.written, c.missing.empty());
        EXPECT_TRUE(TemporaryFilesGone());
    }
}

}  // namespace
}  // namespace tandemix
