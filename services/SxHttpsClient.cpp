/*
 * Sends GET, form and multipart requests through a libcurl that is opened at run time. Each public
 * call first checks the address, then builds a Request, which sets up one easy handle, and perform
 * blocks until the body has been gathered in memory. The callbacks reach the growing body, the
 * size cap and the calling thread through the request's Transfer. Failures come back as text in
 * the response, and the table of library functions is shared by the whole process.
 */
#include "SxHttpsClient.h"

#include <curl/curl.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <type_traits>

namespace
{
    // libcurl is opened at the first request, not linked: loading it and its own libraries (TLS,
    // Kerberos, LDAP, SSH and more) took 8 to 10 ms at the start of every process, more than any
    // other library, and most processes (a render from the command line, a session that fetches
    // nothing) never send a request.
    struct Curl
    {
        decltype(&curl_global_init) globalInit = nullptr;
        decltype(&curl_easy_init) easyInit = nullptr;
        decltype(&curl_easy_setopt) easySetopt = nullptr;
        decltype(&curl_easy_perform) easyPerform = nullptr;
        decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
        decltype(&curl_easy_cleanup) easyCleanup = nullptr;
        decltype(&curl_easy_strerror) easyStrerror = nullptr;
        decltype(&curl_slist_append) slistAppend = nullptr;
        decltype(&curl_slist_free_all) slistFreeAll = nullptr;
        decltype(&curl_mime_init) mimeInit = nullptr;
        decltype(&curl_mime_addpart) mimeAddpart = nullptr;
        decltype(&curl_mime_name) mimeName = nullptr;
        decltype(&curl_mime_data) mimeData = nullptr;
        decltype(&curl_mime_filename) mimeFilename = nullptr;
        decltype(&curl_mime_type) mimeType = nullptr;
        decltype(&curl_mime_free) mimeFree = nullptr;
        juce::String missing; // why the library could not be used, empty when it can

        // The library and every function the client calls, found once for the process (the
        // library stays open to its end); the functions are null when one of them is missing.
        static const Curl& get()
        {
            // A function-local static is initialised once even when several threads arrive
            // together, so curl_global_init runs once as well. A failed load is remembered too and
            // is not tried again.
            static const Curl curl = open();
            return curl;
        }

    private:
        static Curl open()
        {
            Curl curl;
            void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
            {
                const char* why = ::dlerror();
                curl.missing = "the network library could not be loaded ("
                               + juce::String(why != nullptr ? why : "libcurl.so.4") + ")";
                return curl;
            }
            bool found = true;
            // dlsym yields an untyped pointer, which is cast to the type of the member it fills.
            // One null result leaves found false for good, whatever follows.
            const auto take = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
                found = found && function != nullptr;
            };
            take(curl.globalInit, "curl_global_init");
            take(curl.easyInit, "curl_easy_init");
            take(curl.easySetopt, "curl_easy_setopt");
            take(curl.easyPerform, "curl_easy_perform");
            take(curl.easyGetinfo, "curl_easy_getinfo");
            take(curl.easyCleanup, "curl_easy_cleanup");
            take(curl.easyStrerror, "curl_easy_strerror");
            take(curl.slistAppend, "curl_slist_append");
            take(curl.slistFreeAll, "curl_slist_free_all");
            take(curl.mimeInit, "curl_mime_init");
            take(curl.mimeAddpart, "curl_mime_addpart");
            take(curl.mimeName, "curl_mime_name");
            take(curl.mimeData, "curl_mime_data");
            take(curl.mimeFilename, "curl_mime_filename");
            take(curl.mimeType, "curl_mime_type");
            take(curl.mimeFree, "curl_mime_free");
            if (! found)
            {
                Curl lacking;
                lacking.missing = "the network library lacks a function the client calls";
                return lacking;
            }
            curl.globalInit(CURL_GLOBAL_DEFAULT);
            return curl;
        }
    };

    bool isHttpsAddress(const juce::String& url)
    {
        return url.startsWithIgnoreCase("https://");
    }

    // Every byte outside the unreserved set (letters, digits and "-._~") as %XX, UTF-8
    // underneath: what libcurl's escape gives, without opening the library to encode a field.
    juce::String percentEncoded(const juce::String& text)
    {
        return juce::URL::addEscapeChars(text, true, false);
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
        // Null when the call does not run on a juce::Thread; such a request cannot be cancelled.
        juce::Thread* caller = nullptr;
        bool tooLarge = false;
    };

    size_t receiveBody(char* data, size_t size, size_t count, void* userData)
    {
        auto& transfer = *static_cast<Transfer*>(userData);
        const size_t bytes = size * count;

        // Counts what has really come in, which covers answers that declare no length. With a cap
        // of 1000, 900 bytes held and 200 arriving make 1100, so none of the 200 are kept. The
        // flag lets describe name the cause, as libcurl itself reports only a write error.
        if (transfer.body->getSize() + bytes > transfer.limit)
        {
            transfer.tooLarge = true;
            return 0;   // anything other than bytes ends the transfer
        }

        transfer.body->append(data, bytes);
        return bytes;
    }

    // libcurl calls this regularly during a transfer, also while no data moves; a non-zero result
    // ends the transfer with CURLE_ABORTED_BY_CALLBACK, which describe turns into "cancelled".
    int checkForExit(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto& transfer = *static_cast<Transfer*>(userData);
        return transfer.caller != nullptr && transfer.caller->threadShouldExit() ? 1 : 0;
    }

    // unique_ptr skips the deleter for a null pointer, so these functions are not called when the
    // library is missing and the table is empty.
    struct CurlDeleter
    {
        void operator()(CURL* handle) const { Curl::get().easyCleanup(handle); }
        void operator()(curl_mime* mime) const { Curl::get().mimeFree(mime); }
        void operator()(curl_slist* list) const { Curl::get().slistFreeAll(list); }
    };

    template <typename T>
    using CurlPtr = std::unique_ptr<T, CurlDeleter>;

    // A file's bytes, read through a descriptor that refuses a symbolic link and anything but a
    // regular file, so the file checked is the file sent.
    bool readRegularFile(const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& bytes, juce::String& error)
    {
        // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the fstat below then
        // turns it down. O_NOFOLLOW makes the open fail when the last part of the path is a
        // symbolic link.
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
        // The size seen by fstat fixes how much is read, so bytes added to the file later are not
        // sent. An empty file skips the loop and succeeds with an empty block.
        bytes.setSize(ok ? (size_t) info.st_size : 0, true);
        size_t done = 0;

        while (ok && done < bytes.getSize())
        {
            // One read may give less than asked for, so the loop continues from done. If 10 bytes
            // were expected and 6 came before the end, the block is cut to 6.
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

    // One request from set-up to answer. libcurl holds the addresses of transfer and errorText, so
    // the object has to stay where it was built, and perform is meant to be called once because it
    // moves the response out.
    class Request
    {
    public:
        Request(const SxHttpLimits& requestLimits, const juce::File& trusted, const juce::String& url)
            : limits(requestLimits), curl(Curl::get()), handle(curl.missing.isEmpty() ? curl.easyInit() : nullptr)
        {
            if (handle == nullptr)
                return;

            set(CURLOPT_URL, url.toRawUTF8());
            set(CURLOPT_PROTOCOLS_STR, "https");
            set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
            set(CURLOPT_FOLLOWLOCATION, 1L);
            set(CURLOPT_MAXREDIRS, (long) limits.maxRedirects);
            set(CURLOPT_SSL_VERIFYPEER, 1L);
            set(CURLOPT_SSL_VERIFYHOST, 2L);
            if (trusted != juce::File())
                set(CURLOPT_CAINFO, trusted.getFullPathName().toRawUTF8());
            set(CURLOPT_CONNECTTIMEOUT_MS, (long) limits.connectTimeoutMs);
            set(CURLOPT_TIMEOUT_MS, (long) limits.totalTimeoutMs);
            set(CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) limits.maxResponseBytes);
            // Worker threads: no signals for the resolver's time-out.
            set(CURLOPT_NOSIGNAL, 1L);
            // A name lookup that gets no answer would otherwise be waited out when the request
            // ends (the resolver's own 10 s), past the connect bound and past a cancel; the
            // lookup thread is left to finish on its own instead.
            set(CURLOPT_QUICK_EXIT, 1L);
            set(CURLOPT_ERRORBUFFER, errorText);

            // response.body is filled while perform runs. The current thread is noted here, so the
            // request has to be built on the thread that performs it for a cancel to reach it.
            transfer.body = &response.body;
            transfer.limit = limits.maxResponseBytes;
            transfer.caller = juce::Thread::getCurrentThread();
            set(CURLOPT_WRITEFUNCTION, receiveBody);
            set(CURLOPT_WRITEDATA, &transfer);
            set(CURLOPT_NOPROGRESS, 0L);
            set(CURLOPT_XFERINFOFUNCTION, checkForExit);
            set(CURLOPT_XFERINFODATA, &transfer);

            // No "Expect: 100-continue" pause before larger bodies.
            headers.reset(curl.slistAppend(nullptr, "Expect:"));
            set(CURLOPT_HTTPHEADER, headers.get());
        }

        CURL* get() const noexcept { return handle.get(); }
        const Curl& library() const noexcept { return curl; }

        // Calls through the function table, so it needs a handle: with the library missing,
        // easySetopt is null. That is why the public calls look at get() first.
        template <typename Value>
        void set(CURLoption option, Value value)
        {
            curl.easySetopt(handle.get(), option, value);
        }

        void takeMime(curl_mime* form)
        {
            mime.reset(form);
            set(CURLOPT_MIMEPOST, form);
        }

        SxHttpResponse perform()
        {
            if (handle == nullptr)
                return failure(curl.missing.isNotEmpty() ? curl.missing : "the network library could not start a request");

            const CURLcode code = curl.easyPerform(handle.get());
            // The status is read after a failure too. An answer cut off for its size may carry 200
            // along with an error, and arrived() is still false because of the error text.
            long status = 0;
            curl.easyGetinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
            response.status = (int) status;

            if (code != CURLE_OK)
                response.error = describe(code);

            return std::move(response);
        }

    private:
        juce::String describe(CURLcode code) const
        {
            // Tested first because a body stopped by receiveBody ends in a general write error,
            // whereas a declared length over the cap ends in CURLE_FILESIZE_EXCEEDED.
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return "the answer is larger than " + juce::String((juce::int64) limits.maxResponseBytes) + " bytes";
            if (code == CURLE_ABORTED_BY_CALLBACK)
                return "cancelled";
            if (code == CURLE_UNSUPPORTED_PROTOCOL)
                return "refused a redirect to an address that is not https";
            return errorText[0] != 0 ? juce::String(errorText) : juce::String(curl.easyStrerror(code));
        }

        const SxHttpLimits limits;
        const Curl& curl;
        CurlPtr<CURL> handle;
        // libcurl reads the form and the header list during the transfer without owning them, so
        // they are kept here until the request ends.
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
}

// Fields ("q", "a b&c") and ("n", "1") become "q=a%20b%26c&n=1"; the encoded "&" cannot be taken
// for a separator. No fields give an empty text.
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

    // An address ending in "list?a=1" with the field n = 2 ends in "list?a=1&n=2"; without a "?"
    // one is put in. With no fields the address is used as it stands.
    const auto address = query.empty() ? url : url + (url.containsChar('?') ? "&" : "?") + encodeFields(query);
    Request request(limits, extraTrustedCertificates, address);
    if (request.get() != nullptr)
        request.set(CURLOPT_HTTPGET, 1L);
    return request.perform();
}

SxHttpResponse SxHttpsClient::postForm(const juce::String& url, const std::vector<SxHttpField>& fields) const
{
    if (! isHttpsAddress(url))
        return failure("only https addresses are fetched");

    Request request(limits, extraTrustedCertificates, url);
    // This option makes libcurl copy the text during the call, so the temporary string may go
    // right after; it also turns the request into a POST.
    if (request.get() != nullptr)
        request.set(CURLOPT_COPYPOSTFIELDS, encodeFields(fields).toRawUTF8());
    return request.perform();
}

SxHttpResponse SxHttpsClient::postMultipart(const juce::String& url, const std::vector<SxHttpField>& fields,
                                            const SxHttpFilePart& file) const
{
    if (! isHttpsAddress(url))
        return failure("only https addresses are fetched");

    juce::MemoryBlock bytes;
    juce::String error;

    // The file is read before the request is built, so one that cannot be sent fails without any
    // network traffic.
    if (! readRegularFile(file.file, SxHttpFilePart::maxBytes, bytes, error))
        return failure(error);

    Request request(limits, extraTrustedCertificates, url);

    if (request.get() == nullptr)
        return request.perform();

    const Curl& curl = request.library();
    curl_mime* form = curl.mimeInit(request.get());
    request.takeMime(form);

    for (const auto& field : fields)
    {
        curl_mimepart* part = curl.mimeAddpart(form);
        curl.mimeName(part, field.name.toRawUTF8());
        curl.mimeData(part, field.value.toRawUTF8(), field.value.getNumBytesAsUTF8());
    }

    curl_mimepart* part = curl.mimeAddpart(form);
    curl.mimeName(part, file.fieldName.toRawUTF8());
    // The length goes along with the pointer, so zero bytes inside the file do not cut it short.
    // The server is given the bare file name, not the path.
    curl.mimeData(part, static_cast<const char*>(bytes.getData()), bytes.getSize());
    curl.mimeFilename(part, file.file.getFileName().toRawUTF8());
    curl.mimeType(part, file.mimeType.toRawUTF8());
    return request.perform();
}
