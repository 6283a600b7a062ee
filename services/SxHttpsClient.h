#pragma once
// The one client every online service of the program goes through. It speaks HTTPS only, keeps
// the certificate checks on, follows redirects only to https addresses, gives up after a bounded
// connect and total time, refuses answers larger than a cap, and stops early when the calling
// juce::Thread is asked to exit. Each call blocks its thread until the answer or the failure.
#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

struct SxHttpLimits
{
    int connectTimeoutMs = 4000;
    int totalTimeoutMs = 8000;
    std::size_t maxResponseBytes = 4 * 1024 * 1024;
    int maxRedirects = 5;
};

struct SxHttpField
{
    juce::String name, value;
};

// A file sent as one part of a multipart form. Only regular files are sent, never through a
// symbolic link.
struct SxHttpFilePart
{
    juce::String fieldName;
    juce::File file;
    juce::String mimeType;
    static constexpr std::int64_t maxBytes = 32 * 1024 * 1024;
};

struct SxHttpResponse
{
    // The HTTP status, 0 when no answer arrived.
    int status = 0;
    juce::MemoryBlock body;
    // Why the request failed, empty when an answer arrived whole.
    juce::String error;

    bool arrived() const noexcept { return error.isEmpty() && status != 0; }
    bool isSuccess() const noexcept { return arrived() && status >= 200 && status < 300; }
    juce::String getText() const { return body.toString(); }
};

class SxHttpsClient
{
public:
    // Certificates are checked against the system's roots, plus the given file's when set (the
    // tests' own throwaway authority).
    explicit SxHttpsClient(SxHttpLimits limits = {}, juce::File extraTrustedCertificates = {});

    // The parameters are URL-encoded into the query string, after any the address has.
    SxHttpResponse get(const juce::String& url, const std::vector<SxHttpField>& query) const;
    // An application/x-www-form-urlencoded body.
    SxHttpResponse postForm(const juce::String& url, const std::vector<SxHttpField>& fields) const;
    // A multipart/form-data body: the fields in order, then the file.
    SxHttpResponse postMultipart(const juce::String& url, const std::vector<SxHttpField>& fields,
                                 const SxHttpFilePart& file) const;

    // The fields as name=value pairs joined by "&", both sides percent-encoded.
    static juce::String encodeFields(const std::vector<SxHttpField>& fields);

    const SxHttpLimits& getLimits() const noexcept { return limits; }

private:
    SxHttpLimits limits;
    juce::File extraTrustedCertificates;
};
