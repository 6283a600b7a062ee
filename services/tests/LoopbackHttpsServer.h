#pragma once
// An HTTPS server on 127.0.0.1 for the tests of the online services, on cpp-httplib. It makes a
// throwaway self-signed certificate for 127.0.0.1 when it starts (the client trusts it only
// through caFile()), records every request and answers from a script: a body and status, an
// optional delay, a redirect, or an answer cut short. It never reaches another host.
#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace servicetest
{
    struct RecordedPart
    {
        std::string name, fileName, contentType, content;
    };

    struct RecordedRequest
    {
        std::string method, path, body;
        std::multimap<std::string, std::string> params;
        std::multimap<std::string, std::string> headers;
        std::vector<RecordedPart> parts;

        // The first value of the parameter (query or form), or empty.
        std::string param(const std::string& name) const;
        const RecordedPart* part(const std::string& name) const;
    };

    struct ScriptedAnswer
    {
        int status = 200;
        std::string body = "ok";
        // Waits this long before answering (ends early when the server stops).
        int delayMs = 0;
        // With a value, the answer announces the whole body but sends only this many bytes.
        int sendOnlyBytes = -1;
        // A Location header (for a redirect status).
        std::string location;
    };

    inline ScriptedAnswer replyWith(int status, std::string body) { return { status, std::move(body), 0, -1, {} }; }
    inline ScriptedAnswer stalledFor(int delayMs) { return { 200, "late", delayMs, -1, {} }; }
    inline ScriptedAnswer cutShort(std::string body, int sendOnlyBytes) { return { 200, std::move(body), 0, sendOnlyBytes, {} }; }
    inline ScriptedAnswer redirectTo(std::string location) { return { 302, {}, 0, -1, std::move(location) }; }

    class LoopbackHttpsServer
    {
    public:
        LoopbackHttpsServer();
        ~LoopbackHttpsServer();

        int getPort() const;
        // "https://127.0.0.1:<port>".
        juce::String getBaseAddress() const;
        juce::String addressOf(const std::string& path) const;
        // The certificate, PEM, which is its own authority.
        juce::File caFile() const;

        // Answers requests to the path (any path when empty) this way from now on.
        void answer(const std::string& path, ScriptedAnswer scripted);
        std::vector<RecordedRequest> requests() const;

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;
    };

    // An https address on 127.0.0.1 where nobody listens.
    juce::String refusedAddress();
}
