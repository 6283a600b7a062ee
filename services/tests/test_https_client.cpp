// The one HTTPS client against the tests' loopback server: what it sends, how it reads the
// answer, and every way it refuses or gives up within its bounds.
#include "LoopbackHttpsServer.h"

#include "SxHttpsClient.h"

#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using servicetest::LoopbackHttpsServer;

namespace
{
    // Short bounds, so the tests of a dead or stalled server end within a second or two.
    SxHttpLimits shortLimits()
    {
        SxHttpLimits limits;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1500;
        // 65536 bytes; the oversized answer further down is built as this limit plus one.
        limits.maxResponseBytes = 64 * 1024;
        return limits;
    }

    struct HttpsClientTest : ::testing::Test
    {
        // Trusts the loopback server's own certificate authority. Without that second argument the
        // handshake with this server fails, as the untrusted certificate test shows.
        SxHttpsClient client() const { return SxHttpsClient(shortLimits(), server.caFile()); }

        // Milliseconds the call took.
        template <typename Call>
        static juce::int64 timed(Call&& call)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            call();
            return (juce::int64) (juce::Time::getMillisecondCounterHiRes() - start);
        }

        LoopbackHttpsServer server;
    };
}

TEST_F(HttpsClientTest, GetSendsItsParametersEncodedAndReadsTheAnswer)
{
    server.answer("/q", servicetest::replyWith(200, "answer text"));
    // The values hold the characters that break a careless query: "+" would be read back as a
    // space, "&" would start a new parameter and "=" would end a name. The accented one goes
    // through fromUTF8 because its bytes are UTF-8 and not plain ASCII.
    const std::vector<SxHttpField> query { { "email", "a.b+c@example.org" },
                                           { "message", "InApp Email Signup:Corvella & more = yes" },
                                           { "empty", "" },
                                           { "accents", juce::String::fromUTF8("na\xc3\xafve caf\xc3\xa9") } };
    const auto response = client().get(server.addressOf("/q"), query);

    EXPECT_TRUE(response.isSuccess()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.getText(), "answer text");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/q");
    EXPECT_TRUE(requests[0].body.empty());
    for (const auto& field : query)
        EXPECT_EQ(requests[0].param(field.name.toStdString()), field.value.toStdString()) << field.name;
}

TEST_F(HttpsClientTest, OnlyTwoHundredsCountAsSuccessButEveryAnswerIsRead)
{
    struct Case
    {
        int status;
        bool success;
    };
    // 299 is the upper edge of success. For 404, 500 and 503 arrived() is still true and the body
    // readable, so arrived() alone does not tell a caller that the request worked.
    for (const auto c : { Case { 200, true }, Case { 201, true }, Case { 299, true }, Case { 404, false },
                          Case { 500, false }, Case { 503, false } })
    {
        // The body repeats the status, so an answer left from the previous round would be noticed.
        server.answer("/status", servicetest::replyWith(c.status, "body " + std::to_string(c.status)));
        const auto response = client().get(server.addressOf("/status"), {});
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.isSuccess(), c.success) << c.status;
        EXPECT_TRUE(response.arrived()) << response.error;
        EXPECT_EQ(response.getText(), "body " + juce::String(c.status));
    }
}

TEST_F(HttpsClientTest, FormPostSendsTheFieldsAsTheBody)
{
    // No answer is set for this path, so the test leans on the server's default reply being a
    // success.
    const auto response = client().postForm(server.addressOf("/form"), { { "name", "x y&z" }, { "n", "1" } });
    EXPECT_TRUE(response.isSuccess()) << response.error;

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].param("name"), "x y&z");
    EXPECT_EQ(requests[0].param("n"), "1");
    const auto type = requests[0].headers.find("Content-Type");
    ASSERT_NE(type, requests[0].headers.end());
    EXPECT_EQ(type->second, "application/x-www-form-urlencoded");
}

TEST_F(HttpsClientTest, MultipartUploadSendsTheFieldsAndTheFile)
{
    const auto folder = makeUniqueTempFolder("corvella-upload");
    ASSERT_TRUE(folder.createDirectory());
    const auto dump = folder.getChildFile("app.dmp");
    // The explicit length keeps the zero byte after "binary", where a plain C string would end. It
    // counts 29 characters and the literal's closing zero, so the file ends in a zero byte too.
    // The line starting with "--" resembles a multipart delimiter and must arrive as content.
    std::string content("binary\0dump\r\n--not-a-boundary", 30);
    ASSERT_TRUE(dump.replaceWithData(content.data(), content.size()));

    const auto response = client().postMultipart(server.addressOf("/up"), { { "message", "Corvella" }, { "filename", "app.dmp" } },
                                                 { "crashdump", dump, "text/plain" });
    EXPECT_TRUE(response.isSuccess()) << response.error;

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].parts.size(), 3u);
    EXPECT_EQ(requests[0].part("message")->content, "Corvella");
    EXPECT_EQ(requests[0].part("filename")->content, "app.dmp");
    const auto* file = requests[0].part("crashdump");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "app.dmp");
    EXPECT_EQ(file->contentType, "text/plain");
    // Compares as std::string, length included, so a body cut at the zero byte fails.
    EXPECT_EQ(file->content, content);
    folder.deleteRecursively();
}

TEST_F(HttpsClientTest, MultipartUploadSendsNothingButRegularFiles)
{
    const auto folder = makeUniqueTempFolder("corvella-upload");
    ASSERT_TRUE(folder.createDirectory());
    const auto target = folder.getChildFile("secret.txt");
    ASSERT_TRUE(target.replaceWithText("private"));
    const auto link = folder.getChildFile("link.dmp");
    ASSERT_EQ(::symlink(target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const auto pipe = folder.getChildFile("pipe.dmp");
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto subfolder = folder.getChildFile("sub.dmp");
    ASSERT_TRUE(subfolder.createDirectory());

    // A link to a readable file, a pipe with no writer, a folder and a name that does not exist.
    // Each must come back as an error instead of blocking on the pipe or sending the link's
    // target.
    for (const auto& file : { link, pipe, subfolder, folder.getChildFile("missing.dmp") })
    {
        const auto response = client().postMultipart(server.addressOf("/up"), {}, { "crashdump", file, "text/plain" });
        EXPECT_FALSE(response.isSuccess()) << file.getFileName();
        EXPECT_TRUE(response.error.isNotEmpty()) << file.getFileName();
    }
    // The refusal comes before anything is sent, not after a request without its file.
    EXPECT_TRUE(server.requests().empty());
    folder.deleteRecursively();
}

TEST_F(HttpsClientTest, RefusesPlainHttpAndRedirectsAwayFromHttps)
{
    const auto plain = server.getBaseAddress().replace("https://", "http://") + "/q";
    // Both calls are made while the list is built, before the loop body runs.
    for (const auto& response : { client().get(plain, {}), client().postForm(plain, {}) })
    {
        EXPECT_FALSE(response.isSuccess());
        // Status 0 means that no answer was received.
        EXPECT_EQ(response.status, 0);
    }
    EXPECT_TRUE(server.requests().empty());

    server.answer("/to-http", servicetest::redirectTo(plain.toStdString()));
    const auto redirected = client().get(server.addressOf("/to-http"), {});
    EXPECT_FALSE(redirected.isSuccess());
    EXPECT_TRUE(redirected.error.isNotEmpty());
    // Counts the request that met the redirect; the two plain calls above and the redirect's
    // target add none.
    EXPECT_EQ(server.requests().size(), 1u);

    server.answer("/to-https", servicetest::redirectTo(server.addressOf("/final").toStdString()));
    server.answer("/final", servicetest::replyWith(200, "landed"));
    // A redirect from https to https is followed, and the response is that of the final address.
    const auto followed = client().get(server.addressOf("/to-https"), {});
    EXPECT_TRUE(followed.isSuccess()) << followed.error;
    EXPECT_EQ(followed.getText(), "landed");
}

TEST_F(HttpsClientTest, AnUntrustedCertificateIsRefused)
{
    const auto response = SxHttpsClient(shortLimits()).get(server.addressOf("/q"), {});
    EXPECT_FALSE(response.isSuccess());
    EXPECT_TRUE(response.error.isNotEmpty());
    // The certificate is checked during the handshake, before any HTTP goes out, so the server has
    // no request to record.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsClientTest, DeadStalledCutAndOversizedAnswersFailWithinTheBounds)
{
    server.answer("/stall", servicetest::stalledFor(20000));
    server.answer("/cut", servicetest::cutShort(std::string(5000, 'x'), 10));
    // One byte past the limit, 65537, the smallest body that must be refused.
    server.answer("/huge", servicetest::replyWith(200, std::string(shortLimits().maxResponseBytes + 1, 'x')));

    for (const auto& address : { servicetest::refusedAddress() + "/q", server.addressOf("/stall"),
                                 server.addressOf("/cut"), server.addressOf("/huge") })
    {
        SxHttpResponse response;
        const auto ms = timed([&] { response = client().get(address, {}); });
        EXPECT_FALSE(response.isSuccess()) << address;
        EXPECT_TRUE(response.error.isNotEmpty()) << address;
        // 1500 ms of total timeout and 1500 ms of slack, so 3000 ms for each address.
        EXPECT_LT(ms, shortLimits().totalTimeoutMs + 1500) << address;
    }
}

TEST_F(HttpsClientTest, AskingTheCallingThreadToExitCancelsTheRequest)
{
    // Runs the request on a thread that can be told to stop. The thread is not handed to get(), so
    // the client has to find the exit request through the calling thread itself. The response is
    // read after the thread has ended, which keeps the two threads from touching it at once.
    struct FetchThread : juce::Thread
    {
        FetchThread(const SxHttpsClient& c, juce::String a) : juce::Thread("fetch"), client(c), address(std::move(a)) {}
        void run() override { response = client.get(address, {}); }
        SxHttpsClient client;
        juce::String address;
        SxHttpResponse response;
    };

    server.answer("/stall", servicetest::stalledFor(20000));
    auto limits = shortLimits();
    // Raised from 1500 ms, so that the request cannot time out by itself before the cancel and
    // report another error than "cancelled".
    limits.totalTimeoutMs = 20000;
    FetchThread thread(SxHttpsClient(limits, server.caFile()), server.addressOf("/stall"));
    thread.startThread();
    // Bounded wait until the request is with the server.
    for (int i = 0; i < 400 && server.requests().empty(); ++i)
        juce::Thread::sleep(5);

    const auto ms = timed([&] { thread.signalThreadShouldExit(); EXPECT_TRUE(thread.waitForThreadToExit(5000)); });
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(thread.response.error, "cancelled");
}

namespace
{
    // How the child that met the silent name server fared, as its exit code.
    enum SilentNameServerOutcome
    {
        withinTheBounds = 0,
        requestOutlastedItsBound = 1,
        cancelWasWaitedOut = 2,
        noNetworkOfItsOwn = 77,
    };

    bool writeText(const char* path, const std::string& text)
    {
        // Opened without O_CREAT, since the files under /proc exist already. The text goes out in
        // a single write, as the kernel takes a user or group map in one write and refuses a
        // second.
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == (ssize_t) text.size();
        if (fd >= 0)
            ::close(fd);
        return written;
    }

    // Gives this process a network of its own with only loopback, and a name server on it that
    // takes every query and never answers: a machine whose network is gone.
    bool enterNetworkWithSilentNameServer(const juce::File& resolverSettings)
    {
        // Read before unshare: inside a new user namespace without a map these calls return the
        // overflow id and not the user's own.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // A new network and mount namespace need administrator rights. Root has them; another user
        // gets them by creating a user namespace in the same call.
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0)
            return false;
        if (uid != 0
            && ! (writeText("/proc/self/setgroups", "deny") && writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                  && writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
            return false;
        // The name server in the settings file, for this process's view of the files only.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(resolverSettings.getFullPathName().toRawUTF8(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
            return false;

        // Serves only as a handle for the interface calls. In a new network namespace the loopback
        // interface exists but is down.
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq loopback {};
        std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
        const bool up = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &loopback) == 0
                        && (loopback.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
        if (control >= 0)
            ::close(control);

        // Bound and never read: every query waits in its queue.
        const int silent = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // The port of DNS, where the resolver sends its queries. The address must be the one
        // written to the settings file by the test below.
        address.sin_port = htons(53);
        ::inet_pton(AF_INET, "127.0.0.53", &address.sin_addr);
        return up && silent >= 0 && ::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }

    juce::int64 millisecondsSince(double start)
    {
        return (juce::int64) (juce::Time::getMillisecondCounterHiRes() - start);
    }

    // The child's side: a request to a name the silent server is asked about ends within its
    // connect bound, and a request whose thread is asked to stop ends at once.
    SilentNameServerOutcome requestsAgainstTheSilentNameServer(const juce::File& resolverSettings)
    {
        // Comes before the first request, so that the resolver of this process reads only the
        // replaced settings.
        if (! enterNetworkWithSilentNameServer(resolverSettings))
            return noNetworkOfItsOwn;
        const juce::String address { "https://services.corvella.test/news_inapp/desktop.newslist" };

        SxHttpLimits limits;
        limits.connectTimeoutMs = 500;
        limits.totalTimeoutMs = 1500;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The limit is 500 + 1000 = 1500 ms, well below the 5 s the resolver waits before it asks
        // again. A success counts as a failure as well, since no answer can come in this network.
        if (SxHttpsClient(limits).get(address, {}).isSuccess() || millisecondsSince(start) > limits.connectTimeoutMs + 1000)
            return requestOutlastedItsBound;

        struct FetchThread : juce::Thread
        {
            explicit FetchThread(juce::String a) : juce::Thread("fetch"), address(std::move(a)) {}
            void run() override
            {
                SxHttpLimits patient;
                // A minute for both bounds, so within this test only the cancel can end the
                // request.
                patient.connectTimeoutMs = patient.totalTimeoutMs = 60000;
                SxHttpsClient(patient).get(address, {});
            }
            juce::String address;
        } fetch(address);
        fetch.startThread();
        // Gives the thread time to get into the name lookup; a cancel before that would not meet
        // the hanging step.
        juce::Thread::sleep(300);
        const auto cancelled = juce::Time::getMillisecondCounterHiRes();
        fetch.signalThreadShouldExit();
        // The wait of 3 s keeps the child from hanging, while the verdict needs the thread to end
        // in under 1 s.
        const bool ended = fetch.waitForThreadToExit(3000) && millisecondsSince(cancelled) < 1000;
        return ended ? withinTheBounds : cancelWasWaitedOut;
    }
}

// Without a network the name lookup is the step that hangs: the resolver asks, waits 5 s,
// asks again. Neither a request nor its cancel may wait for it.
TEST(HttpsClientWithoutNetwork, ANameServerThatNeverAnswersCostsNoMoreThanTheConnectBound)
{
    const juce::TemporaryFile resolverSettings("resolv.conf");
    // The last argument keeps the plain line feed; by default JUCE writes "\r\n".
    ASSERT_TRUE(resolverSettings.getFile().replaceWithText("nameserver 127.0.0.53\n", false, false, "\n"));
    // The namespaces are entered in a child so that the test process keeps its own network and
    // files. The kernel also lets only a single-threaded process create a user namespace, and
    // after fork the child has just this thread.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Leaves through _exit, which runs no destructors and flushes no inherited output: the child
    // neither deletes the parent's settings file nor goes on as a second test runner.
    if (child == 0)
        ::_exit(requestsAgainstTheSilentNameServer(resolverSettings.getFile()));

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only when the child ended by itself, so this stands before
    // WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended with signal " << WTERMSIG(status);
    const int outcome = WEXITSTATUS(status);
    if (outcome == noNetworkOfItsOwn)
        GTEST_SKIP() << "this user may not make a network namespace";
    EXPECT_EQ(outcome, withinTheBounds) << (outcome == requestOutlastedItsBound ? "the request waited for the lookup"
                                            : "the cancelled request waited for the lookup");
}

// The fields go out as libcurl's escape gives them: letters, digits and "-._~" as they are,
// every other byte of their UTF-8 as %XX in capitals.
TEST(HttpsClientFields, EveryByteOutsideTheUnreservedSetIsPercentEncoded)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> fields; // UTF-8
        const char* encoded;
    };
    // No fields give an empty text, while one empty field still gives its "=". A space becomes
    // "%20" and not "+", and the euro sign, three bytes in UTF-8, becomes three escapes.
    const Case cases[] = {
        { {}, "" },
        { { { "", "" } }, "=" },
        { { { "az AZ 09", "-._~" } }, "az%20AZ%2009=-._~" },
        { { { "email", "a.b+c@example.org" }, { "n", "1" } }, "email=a.b%2Bc%40example.org&n=1" },
        { { { "q", "x&y=z?#/%" } }, "q=x%26y%3Dz%3F%23%2F%25" },
        { { { "caf\xc3\xa9", "\xe2\x82\xac" } }, "caf%C3%A9=%E2%82%AC" },
    };
    for (const Case& c : cases)
    {
        std::vector<SxHttpField> fields;
        for (const auto& [name, value] : c.fields)
            fields.push_back({ juce::String::fromUTF8(name), juce::String::fromUTF8(value) });
        EXPECT_EQ(SxHttpsClient::encodeFields(fields), juce::String(c.encoded));
    }
}

namespace
{
    bool processMapsLibcurl()
    {
        // Linux lists each library mapped into the process in this file, so a library loaded at
        // run time shows up as well.
        return juce::File("/proc/self/maps").loadFileAsString().contains("libcurl");
    }
}

// A process that may send a request, such as the program or a command-line render, does not
// load the network library and its libraries at start-up, only when it first sends one.
TEST_F(HttpsClientTest, TheNetworkLibraryIsLoadedByTheFirstRequestOnly)
{
    // Run alone, as the test runner runs each test, the process has sent nothing before.
    if (processMapsLibcurl() && ::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "an earlier test of this process may have sent a request";
    const SxHttpsClient sender = client();
    // Neither making a client nor encoding fields may load the library, so both come before the
    // first check.
    SxHttpsClient::encodeFields({ { "name", "value" } });
    EXPECT_FALSE(processMapsLibcurl());

    server.answer("/q", servicetest::replyWith(200, "answer"));
    EXPECT_TRUE(sender.get(server.addressOf("/q"), {}).isSuccess());
    EXPECT_TRUE(processMapsLibcurl());
}
