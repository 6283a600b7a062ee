#include "SxHttpsClient.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

namespace
{
    void initialiseCurlOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    bool isHttpsAddress(const juce::String& url)
    {
        return url.startsWithIgnoreCase("https://");
    }

    // Every byte outside the unreserved set as %XX, UTF-8 underneath.
    juce::String percentEncoded(const juce::String& text)
    {
        char* escaped = curl_easy_escape(nullptr, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
        const auto result = juce::String::fromUTF8(escaped != nullptr ? escaped : "");
        curl_free(escaped);
        return result;
    }

    SxHttpResponse failure(const juce::String& why)
    {
        SxHttpResponse response;
        response.error = why;
        return response;
    }

    // Where the callbacks of one transfer write and what they watch.
    struct Transfer
    {
        juce::MemoryBlock* body = nullptr;
        std::size_t limit = 0;
        juce::Thread* caller = nullptr;
        bool tooLarge = false;
    };

    size_t receiveBody(char* data, size_t size, size_t count, void* userData)
    {
        auto& transfer = *static_cast<Transfer*>(userData);
        const size_t bytes = size * count;

        if (transfer.body->getSize() + bytes > transfer.limit)
        {
            transfer.tooLarge = true;
            return 0;   // anything other than bytes ends the transfer
        }

        transfer.body->append(data, bytes);
        return bytes;
    }

    int checkForExit(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto& transfer = *static_cast<Transfer*>(userData);
        return transfer.caller != nullptr && transfer.caller->threadShouldExit() ? 1 : 0;
    }

    struct CurlDeleter
    {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
        void operator()(curl_mime* mime) const { curl_mime_free(mime); }
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    template <typename T>
    using CurlPtr = std::unique_ptr<T, CurlDeleter>;

    // A file's bytes, read through a descriptor that refuses a symbolic link and anything but a
    // regular file, so the file checked is the file sent.
    bool readRegularFile(const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& bytes, juce::String& error)
    {
        const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
        {
            error = "cannot open " + file.getFileName() + " as a regular file";
            return false;
        }

        struct stat info {};
        bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);

        if (! ok)
            error = file.getFileName() + " is not a regular file";
        else if (info.st_size > maxBytes)
            error = file.getFileName() + " is too large to send";

        ok = ok && info.st_size <= maxBytes;
        bytes.setSize(ok ? (size_t) info.st_size : 0, true);
        size_t done = 0;

        while (ok && done < bytes.getSize())
        {
            const auto n = ::read(fd, static_cast<char*>(bytes.getData()) + done, bytes.getSize() - done);

            if (n <= 0)
            {
                ok = n == 0;   // a file that shrank while read is sent as far as it went
                bytes.setSize(done);
                if (! ok)
                    error = "cannot read " + file.getFileName();
                break;
            }

            done += (size_t) n;
        }

        ::close(fd);
        return ok;
    }

    class Request
    {
    public:
        Request(const SxHttpLimits& requestLimits, const juce::File& trusted, const juce::String& url)
            : limits(requestLimits), handle(curl_easy_init())
        {
            if (handle == nullptr)
                return;

            CURL* h = handle.get();
            curl_easy_setopt(h, CURLOPT_URL, url.toRawUTF8());
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(h, CURLOPT_MAXREDIRS, (long) limits.maxRedirects);
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
            if (trusted != juce::File())
                curl_easy_setopt(h, CURLOPT_CAINFO, trusted.getFullPathName().toRawUTF8());
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, (long) limits.connectTimeoutMs);
            curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, (long) limits.totalTimeoutMs);
            curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) limits.maxResponseBytes);
            // Worker threads: no signals for the resolver's time-out.
            curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
            // A name lookup that gets no answer would otherwise be waited out when the request
            // ends (the resolver's own 10 s), past the connect bound and past a cancel; the
            // lookup thread is left to finish on its own instead.
            curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
            curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

            transfer.body = &response.body;
            transfer.limit = limits.maxResponseBytes;
            transfer.caller = juce::Thread::getCurrentThread();
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receiveBody);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, checkForExit);
            curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

            // No "Expect: 100-continue" pause before larger bodies.
            headers.reset(curl_slist_append(nullptr, "Expect:"));
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        }

        CURL* get() const noexcept { return handle.get(); }

        void takeMime(curl_mime* form)
        {
            mime.reset(form);
            curl_easy_setopt(handle.get(), CURLOPT_MIMEPOST, form);
        }

        SxHttpResponse perform()
        {
            if (handle == nullptr)
                return failure("the network library could not start a request");

            const CURLcode code = curl_easy_perform(handle.get());
            long status = 0;
            curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
            response.status = (int) status;

            if (code != CURLE_OK)
                response.error = describe(code);

            return std::move(response);
        }

    private:
        juce::String describe(CURLcode code) const
        {
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return "the answer is larger than " + juce::String((juce::int64) limits.maxResponseBytes) + " bytes";
            if (code == CURLE_ABORTED_BY_CALLBACK)
                return "cancelled";
            if (code == CURLE_UNSUPPORTED_PROTOCOL)
                return "refused a redirect to an address that is not https";
            return errorText[0] != 0 ? juce::String(errorText) : juce::String(curl_easy_strerror(code));
        }

        const SxHttpLimits limits;
        CurlPtr<CURL> handle;
        CurlPtr<curl_mime> mime;
        CurlPtr<curl_slist> headers;
        Transfer transfer;
        SxHttpResponse response;
        char errorText[CURL_ERROR_SIZE] = {};
    };
}

SxHttpsClient::SxHttpsClient(SxHttpLimits requestLimits, juce::File trusted)
    : limits(requestLimits), extraTrustedCertificates(std::move(trusted))
{
    initialiseCurlOnce();
}

juce::String SxHttpsClient::encodeFields(const std::vector<SxHttpField>& fields)
{
    juce::StringArray pairs;

    for (const auto& field : fields)
        pairs.add(percentEncoded(field.name) + "=" + percentEncoded(field.value));

    return pairs.joinIntoString("&");
}

SxHttpResponse SxHttpsClient::get(const juce::String& url, const std::vector<SxHttpField>& query) const
{
    if (! isHttpsAddress(url))
        return failure("only https addresses are fetched");

    const auto address = query.empty() ? url : url + (url.containsChar('?') ? "&" : "?") + encodeFields(query);
    Request request(limits, extraTrustedCertificates, address);
    curl_easy_setopt(request.get(), CURLOPT_HTTPGET, 1L);
    return request.perform();
}

SxHttpResponse SxHttpsClient::postForm(const juce::String& url, const std::vector<SxHttpField>& fields) const
{
    if (! isHttpsAddress(url))
        return failure("only https addresses are fetched");

    Request request(limits, extraTrustedCertificates, url);
    curl_easy_setopt(request.get(), CURLOPT_COPYPOSTFIELDS, encodeFields(fields).toRawUTF8());
    return request.perform();
}

SxHttpResponse SxHttpsClient::postMultipart(const juce::String& url, const std::vector<SxHttpField>& fields,
                                            const SxHttpFilePart& file) const
{
    if (! isHttpsAddress(url))
        return failure("only https addresses are fetched");

    juce::MemoryBlock bytes;
    juce::String error;

    if (! readRegularFile(file.file, SxHttpFilePart::maxBytes, bytes, error))
        return failure(error);

    Request request(limits, extraTrustedCertificates, url);

    if (request.get() == nullptr)
        return request.perform();

    curl_mime* form = curl_mime_init(request.get());
    request.takeMime(form);

    for (const auto& field : fields)
    {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, field.name.toRawUTF8());
        curl_mime_data(part, field.value.toRawUTF8(), field.value.getNumBytesAsUTF8());
    }

    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, file.fieldName.toRawUTF8());
    curl_mime_data(part, static_cast<const char*>(bytes.getData()), bytes.getSize());
    curl_mime_filename(part, file.file.getFileName().toRawUTF8());
    curl_mime_type(part, file.mimeType.toRawUTF8());
    return request.perform();
}
