#pragma once
// The newsletter sign-up request. It runs on the caller's thread: the holder is a juce::Thread
// only so that a caller that does start it can stop the request early.
#include "SxHttpsClient.h"

#include <juce_core/juce_core.h>

class SubmitEmailThread : public juce::Thread
{
public:
    SubmitEmailThread(const juce::String& email, const juce::String& message);
    ~SubmitEmailThread() override;

    // One GET of the sign-up endpoint with "email" and "message"; the answer is kept for
    // callers that judge it.
    void run() override;

    juce::String email;
    juce::String message;
    SxHttpResponse response;
};

// Signs the address up with the message "InApp Email Signup:" + the application's name, and
// returns once the request has completed or failed.
SxHttpResponse submitEmailSignup(const juce::String& email);
