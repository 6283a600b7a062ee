/*
 * Sends a newsletter sign-up as one blocking GET; submitEmailSignup calls run directly, so the
 * response is complete when it is moved out.
 */
#include "SubmitEmailThread.h"

#include "SxOnlineServiceSettings.h"

namespace
{
    constexpr const char* newsletterPath = "/style/js/newsletterparams.php";
}

SubmitEmailThread::SubmitEmailThread(const juce::String& address, const juce::String& text)
    : juce::Thread("SubmitEmailThread"), email(address), message(text)
{
}

SubmitEmailThread::~SubmitEmailThread()
{
    // Waits without a time limit, because a started run still writes to response.
    stopThread(-1);
}

void SubmitEmailThread::run()
{
    response = makeServiceClient().get(makerServiceAddress(newsletterPath), { { "email", email }, { "message", message } });
}

SxHttpResponse submitEmailSignup(const juce::String& email)
{
    SubmitEmailThread request(email, "InApp Email Signup:" + getServiceAppName());
    request.run();
    return std::move(request.response);
}
