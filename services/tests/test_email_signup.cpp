// The newsletter sign-up request against the loopback server.
#include "ServiceTestSupport.h"

#include "SubmitEmailThread.h"

using servicetest::OnlineServicesTest;

namespace
{
    constexpr const char* signupPath = "/style/js/newsletterparams.php";
}

TEST_F(OnlineServicesTest, SignupSendsOneGetWithTheAddressAndTheMessage)
{
    // The empty address is a case of its own: the email parameter must still be sent, with an
    // empty value, and the request must not be dropped.
    for (const juce::String email : { "someone@example.org", "" })
    {
        // The server keeps the requests of both rounds, so each round looks for one more than
        // before and takes the last.
        const auto before = server.requests().size();
        const auto response = submitEmailSignup(email);
        EXPECT_TRUE(response.isSuccess()) << response.error;

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto& request = requests.back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, signupPath);
        ASSERT_EQ(request.params.count("email"), 1u);
        EXPECT_EQ(request.param("email"), email.toStdString());
        EXPECT_EQ(request.param("message"), std::string("InApp Email Signup:") + servicetest::testAppName);
    }
}

TEST_F(OnlineServicesTest, SignupReportsAFailedServerWithinTheTimeOut)
{
    server.answer(signupPath, servicetest::replyWith(500, "down"));
    const auto failed = submitEmailSignup("a@b.c");
    // An error page still hands its status to the caller, while isSuccess() is false.
    EXPECT_EQ(failed.status, 500);
    EXPECT_FALSE(failed.isSuccess());

    server.answer(signupPath, servicetest::stalledFor(20000));
    SxHttpResponse stalled;
    // The time limit is the total timeout plus 1500 ms of slack for a slow machine.
    const auto stalledMs = servicetest::millisecondsTaken([&] { stalled = submitEmailSignup("a@b.c"); });
    EXPECT_FALSE(stalled.isSuccess());
    EXPECT_LT(stalledMs, servicetest::testTotalTimeoutMs + 1500);

    getOnlineServiceSettings().makerHost = servicetest::refusedAddress();
    SxHttpResponse refused;
    const auto refusedMs = servicetest::millisecondsTaken([&] { refused = submitEmailSignup("a@b.c"); });
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_LT(refusedMs, servicetest::testTotalTimeoutMs + 1500);
}

TEST_F(OnlineServicesTest, SignupNeverFallsBackToPlainHttp)
{
    getOnlineServiceSettings().makerHost = server.getBaseAddress().replace("https://", "http://");
    EXPECT_FALSE(submitEmailSignup("a@b.c").isSuccess());
    // Back to https, or the second half would be refused for its address before the redirect was
    // met.
    getOnlineServiceSettings().makerHost = server.getBaseAddress();
    server.answer(signupPath, servicetest::redirectTo(server.getBaseAddress().replace("https://", "http://").toStdString()));
    EXPECT_FALSE(submitEmailSignup("a@b.c").isSuccess());
    // The one request is the https one that got the redirect. The plain address sent nothing, and
    // the redirect to http was not followed.
    EXPECT_EQ(server.requests().size(), 1u);
}
