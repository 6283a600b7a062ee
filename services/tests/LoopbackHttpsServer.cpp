#include "LoopbackHttpsServer.h"

#include "foundation/tests/UniqueTempFolder.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace servicetest
{
    namespace
    {
        // One deleter with two overloads serves both the key and the certificate pointers.
        struct KeyDeleter
        {
            void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
            void operator()(X509* cert) const { X509_free(cert); }
        };

        void addExtension(X509* cert, int nid, const char* value)
        {
            X509V3_CTX context;
            X509V3_set_ctx_nodb(&context);
            // The certificate is both issuer and subject, as it signs itself.
            X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            if (extension == nullptr)
                throw std::runtime_error("certificate extension");
            // X509_add_ext stores a copy, so the extension made here still has to be freed. The -1
            // appends it at the end.
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }

        // A self-signed certificate for the loopback address, valid for an hour.
        std::unique_ptr<X509, KeyDeleter> makeCertificate(EVP_PKEY* key)
        {
            std::unique_ptr<X509, KeyDeleter> cert(X509_new());
            // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
            X509_set_version(cert.get(), 2);
            ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), (long) juce::Random::getSystemRandom().nextInt(1 << 30));
            // Starting a minute in the past keeps the certificate valid when clocks or rounding
            // differ slightly.
            X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
            X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
            // The key must be in place before the subject key identifier is added below, because
            // "hash" is computed from it.
            X509_set_pubkey(cert.get(), key);
            X509_NAME* name = X509_get_subject_name(cert.get());
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                       -1, 0);
            X509_set_issuer_name(cert.get(), name);
            // Marked as an authority so that a client can load this same certificate as its
            // trusted root.
            addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
            addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
            addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
            addExtension(cert.get(), NID_subject_key_identifier, "hash");
            // Signing comes last because the signature covers the fields and extensions set above.
            // The result is the signature's length, with 0 for failure.
            if (X509_sign(cert.get(), key, EVP_sha256()) == 0)
                throw std::runtime_error("certificate signature");
            return cert;
        }

        void writePem(X509* cert, const juce::File& file)
        {
            BIO* out = BIO_new_file(file.getFullPathName().toRawUTF8(), "w");
            if (out == nullptr || PEM_write_bio_X509(out, cert) != 1)
                throw std::runtime_error("certificate file");
            BIO_free(out);
        }
    }

    std::string RecordedRequest::param(const std::string& name) const
    {
        // A missing parameter and one sent empty both come back as an empty string.
        const auto found = params.find(name);
        return found != params.end() ? found->second : std::string();
    }

    // Gives the first part of that name, or null. The pointer leads into this record, so the
    // record must outlive its use.
    const RecordedPart* RecordedRequest::part(const std::string& name) const
    {
        for (const auto& p : parts)
            if (p.name == name)
                return &p;
        return nullptr;
    }

    struct LoopbackHttpsServer::Impl
    {
        // Members are initialised in the order of their declaration: the certificate needs the
        // key, and the server needs both. Keep that order when adding fields.
        Impl()
            : folder(makeUniqueTempFolder("corvella-loopback")), key(EVP_EC_gen("P-256")),
              cert(makeCertificate(key.get())), server(cert.get(), key.get())
        {
            folder.createDirectory();
            writePem(cert.get(), folder.getChildFile("ca.pem"));
            // The pattern matches any path, so the choice of answer is left to serve.
            server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
            server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
            // Binding is separate from listening, so the port is known before the thread starts.
            port = server.bind_to_any_port("127.0.0.1");
            if (port <= 0)
                throw std::runtime_error("loopback port");
            thread = std::thread([this] { server.listen_after_bind(); });
            // Gives the thread up to about a second (500 waits of 2 ms) to begin serving, so that
            // a test's first request finds the server running.
            for (int i = 0; i < 500 && ! server.is_running(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }

        ~Impl()
        {
            {
                // The flag is set under the mutex and the waiters are woken before the server
                // stops. Otherwise the join could last as long as a scripted delay still being
                // waited out.
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            wake.notify_all();
            server.stop();
            thread.join();
            folder.deleteRecursively();
        }

        // An exact path wins, then the answer stored under the empty path, then a default one. A
        // copy is returned, so the lock is not held while the answer is sent.
        ScriptedAnswer scriptFor(const std::string& path)
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = answers.find(path);
            if (found == answers.end())
                found = answers.find({});
            return found != answers.end() ? found->second : ScriptedAnswer {};
        }

        void record(const httplib::Request& request)
        {
            RecordedRequest recorded { request.method, request.path, request.body, {}, {}, {} };
            recorded.params.insert(request.params.begin(), request.params.end());
            recorded.headers.insert(request.headers.begin(), request.headers.end());
            for (const auto& [name, file] : request.files)
                recorded.parts.push_back({ file.name, file.filename, file.content_type, file.content });
            // The record is built first; the lock covers only the append.
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(std::move(recorded));
        }

        void serve(const httplib::Request& request, httplib::Response& response)
        {
            // Logged before any delay, so a test can see a request that is still waiting for its
            // answer.
            record(request);
            const auto scripted = scriptFor(request.path);

            if (scripted.delayMs > 0)
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The wait releases the mutex, so other requests, new scripts and reads of the log
                // go on meanwhile. Shutdown ends it early.
                wake.wait_for(lock, std::chrono::milliseconds(scripted.delayMs), [this] { return stopping; });
            }

            response.status = scripted.status;
            if (! scripted.location.empty())
                response.set_header("Location", scripted.location);

            // A negative limit means the whole body is sent.
            if (scripted.sendOnlyBytes < 0)
            {
                response.set_content(scripted.body, "text/plain");
                return;
            }

            // The provider runs after serve has returned, so it captures its own copy of the body.
            const auto body = scripted.body;
            // The full size is announced but only this much is sent. With a body of 10 and a limit
            // of 4, the first call writes 4 bytes; the next starts at offset 4, returns false and
            // the connection breaks off. A limit beyond the body is reduced to its size.
            const auto cut = std::min(body.size(), (size_t) scripted.sendOnlyBytes);
            response.set_content_provider(body.size(), "text/plain",
                                          [body, cut](size_t offset, size_t, httplib::DataSink& sink)
                                          {
                                              if (offset < cut)
                                                  sink.write(body.data() + offset, cut - offset);
                                              return offset < cut;   // false drops the connection
                                          });
        }

        juce::File folder;
        std::unique_ptr<EVP_PKEY, KeyDeleter> key;
        std::unique_ptr<X509, KeyDeleter> cert;
        httplib::SSLServer server;
        int port = 0;
        std::thread thread;

        // Guards stopping, answers and log, which are used by the request handlers as well as by
        // the owner's thread.
        mutable std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        std::map<std::string, ScriptedAnswer> answers;
        std::vector<RecordedRequest> log;
    };

    LoopbackHttpsServer::LoopbackHttpsServer() : impl(std::make_unique<Impl>()) {}
    // Defined here because destroying the pointer needs the complete Impl.
    LoopbackHttpsServer::~LoopbackHttpsServer() = default;

    int LoopbackHttpsServer::getPort() const { return impl->port; }

    juce::String LoopbackHttpsServer::getBaseAddress() const
    {
        return "https://127.0.0.1:" + juce::String(impl->port);
    }

    juce::String LoopbackHttpsServer::addressOf(const std::string& path) const
    {
        return getBaseAddress() + juce::String(path);
    }

    // Written by the constructor and deleted with the server, so clients must read it while the
    // server lives.
    juce::File LoopbackHttpsServer::caFile() const { return impl->folder.getChildFile("ca.pem"); }

    void LoopbackHttpsServer::answer(const std::string& path, ScriptedAnswer scripted)
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        // Replaces an earlier script for the same path; requests that have already looked theirs
        // up keep the old one.
        impl->answers[path] = std::move(scripted);
    }

    std::vector<RecordedRequest> LoopbackHttpsServer::requests() const
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        // A copy made under the lock: later requests do not appear in it.
        return impl->log;
    }

    juce::String refusedAddress()
    {
        // A port the system handed out and that was closed again: nothing listens there.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets bind choose a free one; getsockname then reads back the
        // number chosen.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        // The port is held in network byte order and is converted before it is printed.
        return "https://127.0.0.1:" + juce::String(ntohs(address.sin_port));
    }
}
