/*
 * Runs HTTP requests and posted tasks on worker threads and hands their results to whichever
 * thread calls PumpCompletions, so callbacks do not run on a worker. Send and Post queue a job, a
 * worker takes it and performs it, and the result joins a list of completions. A watchdog thread
 * stops transfers that were aborted or ran out of time. One mutex guards the shared queues, while
 * each job has its own for the pointer to its running client. Shutdown stops transfers, joins the
 * threads and drops results not yet delivered.
 */
#include "engine/net/HttpClient.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <httplib.h>

#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace engine::net {
namespace {

using SteadyClock = std::chrono::steady_clock;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Accepts the characters HTTP allows in a method or header name. Spaces, colons, line breaks and
// the empty string fail.
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (std::isalnum(c)) continue;
        if (std::string_view("!#$%&'*+-.^_`|~").find(char(c)) == std::string_view::npos) return false;
    }
    return true;
}

// A CR or LF inside a value would end the header line early, so control characters other than tab
// are refused. An empty value passes, as do bytes from 0x80 up.
bool IsHeaderValue(std::string_view s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
    return true;
}

}  // namespace

const char* ToString(RequestState state) {
    switch (state) {
        case RequestState::Finished: return "finished";
        case RequestState::Error: return "error";
        case RequestState::Aborted: return "aborted";
        case RequestState::ConnectTimedOut: return "connect timed out";
        case RequestState::TimedOut: return "timed out";
    }
    return "?";
}

// The well-known names count as secret even when the caller did not set the flag. Whole names are
// compared, so "Set-Cookie" does not match "Cookie".
bool IsSecretHeader(const HttpHeader& header) {
    return header.secret || EqualsNoCase(header.name, "Authorization") || EqualsNoCase(header.name, "x-auth") ||
           EqualsNoCase(header.name, "Proxy-Authorization") || EqualsNoCase(header.name, "Cookie");
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value, bool secret) {
    for (auto& h : headers) {
        if (EqualsNoCase(h.name, name)) {
            h.value = std::move(value);
            // Secrecy sticks: replacing the value of a header once marked secret keeps it secret,
            // even when this call passes false. The name also keeps its first spelling.
            h.secret = h.secret || secret;
            return *this;
        }
    }
    headers.push_back({std::move(name), std::move(value), secret});
    return *this;
}

// Returns the first match. A missing header and one with an empty value both give an empty string.
std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

namespace {

// Held by shared_ptr because the worker, the in-flight list and the completion can refer to it at
// once. The two flags are atomic because the transfer reads them without the client's main mutex.
struct Job {
    std::uint64_t id = 0;
    HttpRequest request;
    HttpClient::Callback callback;
    HttpClient::Task task;  // set for Post()ed work instead of a request
    SteadyClock::time_point deadline{};
    std::atomic<bool> aborted{false};
    std::atomic<bool> expired{false};
    std::mutex clientMutex;
    httplib::Client* client = nullptr;  // while the transfer runs

    // Once set, expired stays set, so every later check of the job agrees that its time ran out.
    bool CheckExpired() {
        if (!expired && SteadyClock::now() >= deadline) expired = true;
        return expired;
    }
    // The client is a local of Perform, which clears the pointer under the same mutex once send
    // returns. That keeps stop() off a client about to be destroyed.
    void StopTransfer() {
        std::lock_guard lock(clientMutex);
        if (client) client->stop();
    }
};

// Either job or run is set. For a request the callback is reached through job, and for a task
// response stays at its defaults.
struct Completion {
    std::shared_ptr<Job> job;  // null for a task's completion
    HttpResponse response;
    std::function<void()> run;  // a task's main-thread part
};

HttpResponse Failure(RequestState state, std::string message) {
    HttpResponse r;
    r.state = state;
    r.error = std::move(message);
    return r;
}

}  // namespace

// The mutex guards the queues, counters and stop flags. It may be held while taking a job's
// clientMutex, as Abort, Shutdown and the watchdog do, so code holding a clientMutex must not take
// this one.
struct HttpClient::Impl {
    Options options;
    mutable std::mutex mutex;
    // Three waits share the mutex: workers on workCv for jobs, WaitForCompletion on doneCv, and
    // the watchdog on watchCv for changes to the transfers it times.
    std::condition_variable workCv;
    std::condition_variable doneCv;
    std::condition_variable watchCv;
    std::deque<std::shared_ptr<Job>> pending;
    std::unordered_map<std::uint64_t, std::shared_ptr<Job>> inFlight;
    std::vector<Completion> completions;
    // The batch PumpCompletions is delivering, so that a callback may still
    // abort a request whose completion comes later in the same batch.
    std::vector<Completion> delivering;
    std::size_t deliverIndex = 0;
    std::size_t runningTasks = 0;
    std::vector<std::thread> workers;
    std::thread watchdog;
    // Stopping refuses new work and sends the workers home. Stopped is set after they are joined,
    // so in between the watchdog still runs and can repeat its stops.
    bool stopping = false;
    bool stopped = false;
    std::uint64_t nextId = 1;

    void Start() {
        // With no worker the queue would never drain, so 0 or a negative count gives one.
        int n = options.workers < 1 ? 1 : options.workers;
        for (int i = 0; i < n; ++i) workers.emplace_back([this] { WorkerLoop(); });
        watchdog = std::thread([this] { WatchdogLoop(); });
    }

    void WorkerLoop() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                workCv.wait(lock, [&] { return stopping || !pending.empty(); });
                if (stopping) return;
                job = std::move(pending.front());
                pending.pop_front();
                if (job->task) {
                    ++runningTasks;
                } else {
                    // The time allowed starts when a worker takes the job, not at Send. With a
                    // total of 5 s and 3 s spent queued, the deadline is 8 s after Send.
                    job->deadline = SteadyClock::now() + job->request.totalTimeout;
                    // Done under the lock that took the job off pending, so Abort finds the id in
                    // one list or the other.
                    inFlight[job->id] = job;
                }
            }
            if (job->task) {
                std::function<void()> done;
                try {
                    // Runs without the mutex, so a slow task does not block Send or the other
                    // workers. An empty result, or an exception caught below, queues no
                    // completion.
                    done = job->task();
                } catch (const std::exception& e) {
                    Log::Error(std::string("background task failed: ") + e.what());
                }
                {
                    // One step: the task is never counted as neither running nor queued.
                    std::lock_guard lock(mutex);
                    --runningTasks;
                    if (done && !stopped) completions.push_back({nullptr, {}, std::move(done)});
                }
                doneCv.notify_all();
                continue;
            }
            // The watchdog may be asleep until a later deadline, or for an hour when it had
            // nothing to time, so it must look at the new job.
            watchCv.notify_all();
            HttpResponse response;
            try {
                response = Perform(*job);
            } catch (const std::exception& e) {
                response = Failure(RequestState::Error, e.what());
            }
            // An abort wins over whatever the transfer gave, even a complete reply.
            if (job->aborted) response = Failure(RequestState::Aborted, "aborted");
            if (response.state != RequestState::Finished && response.state != RequestState::Aborted) {
                Log::Warning("HTTP " + job->request.method + " " +
                             RedactUrlForLog(job->request.url, job->request.secretUrl) + ": " +
                             ToString(response.state) + ": " + response.error);
            }
            {
                // Leaves the in-flight list and joins the completions in one step, so a
                // request is always counted by Outstanding() until it is delivered.
                std::lock_guard lock(mutex);
                // The erase has to come first, as the next line moves job away and leaves it null.
                inFlight.erase(job->id);
                if (!stopped) completions.push_back({std::move(job), std::move(response), {}});
            }
            doneCv.notify_all();
        }
    }

    // Stops transfers that were aborted or ran past their total time-out. A
    // stop can miss a transfer that is still connecting, so it is repeated.
    void WatchdogLoop() {
        // The lock is released only inside the wait, so inFlight cannot change during the loop
        // over it.
        std::unique_lock lock(mutex);
        for (;;) {
            if (stopped && inFlight.empty()) return;
            auto now = SteadyClock::now();
            // With nothing to time it sleeps an hour unless notified. If one job is due in 4 s and
            // another was just aborted, it wakes after 20 ms to stop the aborted one again.
            auto wake = now + std::chrono::hours(1);
            for (auto& [id, job] : inFlight) {
                if (!job->aborted && now >= job->deadline) job->expired = true;
                if (job->aborted || job->expired) {
                    job->StopTransfer();
                    wake = std::min(wake, now + std::chrono::milliseconds(20));
                } else {
                    wake = std::min(wake, job->deadline);
                }
            }
            watchCv.wait_until(lock, wake);
        }
    }

    // Runs on a worker without the main mutex. The address, method and headers are checked before
    // a client is made, so bad input fails without touching the network.
    HttpResponse Perform(Job& job) {
        const HttpRequest& req = job.request;
        auto url = ParseUrl(req.url);
        if (!url) return Failure(RequestState::Error, "not an http(s) address");
        if (!IsToken(req.method)) return Failure(RequestState::Error, "bad method");
        for (const auto& h : req.headers)
            if (!IsToken(h.name) || !IsHeaderValue(h.value))
                return Failure(RequestState::Error,
                               "bad header \"" + (IsToken(h.name) ? h.name : std::string("?")) + "\"");

        httplib::Client cli(url->Origin());
        if (!cli.is_valid()) return Failure(RequestState::Error, "unsupported address");
        auto connectTimeout = std::max(req.connectTimeout, std::chrono::milliseconds(1));
        auto totalTimeout = std::max(req.totalTimeout, std::chrono::milliseconds(1));
        // Connecting may not outlast the whole request: a connect time of 10 s with a total of 3 s
        // gives 3 s. The read and write limits cover single operations, so a reply that trickles
        // in is ended by the job's deadline instead.
        cli.set_connection_timeout(std::min(connectTimeout, totalTimeout));
        cli.set_read_timeout(totalTimeout);
        cli.set_write_timeout(totalTimeout);
        cli.set_follow_location(req.followRedirects);
        cli.set_keep_alive(false);
        cli.enable_server_certificate_verification(true);
        if (!options.caCertFile.empty()) cli.set_ca_cert_path(options.caCertFile);

        bool tooLarge = false;
        std::string body;
        httplib::Request hr;
        hr.method = req.method;
        hr.path = url->target;
        for (const auto& h : req.headers) hr.headers.emplace(h.name, h.value);
        hr.body = req.body;
        hr.response_handler = [&](const httplib::Response& res) {
            if (res.has_header("Content-Length")) {
                const std::string& len = res.get_header_value("Content-Length");
                char* end = nullptr;
                unsigned long long n = std::strtoull(len.c_str(), &end, 10);
                // A length with no leading digits is ignored here, and the receiver below still
                // counts the real bytes.
                if (end != len.c_str() && n > req.maxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
            }
            return !job.aborted && !job.CheckExpired();
        };
        hr.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
            if (job.aborted || job.CheckExpired()) return false;
            // Needed besides the header check because a reply may name no length. With a limit of
            // 1000 and 900 bytes held, a piece of 200 is refused before it is stored.
            if (body.size() + size > req.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            return true;
        };

        {
            std::lock_guard lock(job.clientMutex);
            // An abort that came before the client was published found nothing to stop, so it is
            // caught here. One that comes later finds the client through StopTransfer.
            if (job.aborted) return Failure(RequestState::Aborted, "aborted");
            job.client = &cli;
        }
        auto started = SteadyClock::now();
        httplib::Response res;
        httplib::Error err = httplib::Error::Success;
        bool ok = cli.send(hr, res, err);
        {
            std::lock_guard lock(job.clientMutex);
            job.client = nullptr;
        }

        // Stopping the client or refusing data also makes send fail, so the job's own flags are
        // read before the library's error code.
        if (job.aborted) return Failure(RequestState::Aborted, "aborted");
        if (tooLarge)
            return Failure(RequestState::Error, "reply larger than " + std::to_string(req.maxBodyBytes) + " bytes");
        // A complete reply that arrives after the deadline is not delivered; it falls through to
        // the time-out below.
        if (ok && !job.CheckExpired()) {
            HttpResponse r;
            r.state = RequestState::Finished;
            r.status = res.status;
            r.body = std::move(body);
            for (const auto& [name, value] : res.headers) r.headers.emplace_back(name, value);
            return r;
        }
        // A plain connection error counts as a time-out when the connect time has passed: with 2 s
        // allowed, a refusal after 5 ms reads "could not connect", while an error after 2 s is
        // ConnectTimedOut.
        if (err == httplib::Error::ConnectionTimeout ||
            (err == httplib::Error::Connection && SteadyClock::now() - started >= connectTimeout))
            return Failure(RequestState::ConnectTimedOut, "no connection within the time-out");
        if (job.CheckExpired()) return Failure(RequestState::TimedOut, "no complete reply within the time-out");
        std::string message = httplib::to_string(err);
        if (err == httplib::Error::SSLServerVerification) message = "server certificate not trusted";
        else if (err == httplib::Error::Connection) message = "could not connect";
        return Failure(RequestState::Error, message);
    }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_unique<Impl>()) {
    // A peer that resets the connection, or a quit during a transfer, makes
    // the TLS layer write to a closed socket: that write must fail with EPIPE
    // (an Error for the request), not raise SIGPIPE and end the process.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    // The options must be in place before the threads start, because workers read them without the
    // mutex.
    impl_->options = std::move(options);
    impl_->Start();
}

HttpClient::~HttpClient() { Shutdown(); }

// Once Shutdown has begun, the request is dropped, an empty id comes back and the callback is
// never called.
RequestId HttpClient::Send(HttpRequest request, Callback callback) {
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->callback = std::move(callback);
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return {};
        job->id = impl_->nextId++;
        // Queues a copy of the pointer, since the id is still read from job after the lock is
        // released.
        impl_->pending.push_back(job);
    }
    impl_->workCv.notify_one();
    return RequestId{job->id};
}

void HttpClient::Post(Task task) {
    // A job with an empty task would be taken for a request by the worker.
    if (!task) return;
    auto job = std::make_shared<Job>();
    job->task = std::move(task);
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        job->id = impl_->nextId++;
        impl_->pending.push_back(std::move(job));
    }
    impl_->workCv.notify_one();
}

// Looks for the request in each place it can be, under one lock: waiting, in flight, completed, or
// later in the batch being delivered. Tasks are passed over, and an unknown or already delivered
// id gives false.
bool HttpClient::Abort(RequestId id) {
    if (!id) return false;
    Impl& s = *impl_;
    std::unique_lock lock(s.mutex);
    for (auto it = s.pending.begin(); it != s.pending.end(); ++it) {
        if ((*it)->id != id.value || (*it)->task) continue;
        auto job = std::move(*it);
        s.pending.erase(it);
        job->aborted = true;
        // No worker will see this job again, so its completion is queued here and the callback
        // still runs from PumpCompletions.
        s.completions.push_back({std::move(job), Failure(RequestState::Aborted, "aborted"), {}});
        lock.unlock();
        s.doneCv.notify_all();
        return true;
    }
    if (auto it = s.inFlight.find(id.value); it != s.inFlight.end()) {
        // The flag is set before the stop so that the woken worker sees it. That worker queues the
        // completion, so none is added here.
        it->second->aborted = true;
        it->second->StopTransfer();
        lock.unlock();
        s.watchCv.notify_all();
        return true;
    }
    auto abortQueued = [&](Completion& c) {
        if (!c.job || c.job->id != id.value) return false;
        if (c.response.state != RequestState::Aborted) {
            c.job->aborted = true;
            c.response = Failure(RequestState::Aborted, "aborted");
        }
        return true;
    };
    for (auto& c : s.completions)
        if (abortQueued(c)) return true;
    // Starts after deliverIndex because the entry at that index has been moved out and its
    // callback may be the caller.
    for (std::size_t i = s.deliverIndex + 1; i < s.delivering.size(); ++i)
        if (abortQueued(s.delivering[i])) return true;
    return false;
}

// Delivers one batch. Results that arrive meanwhile, including those of aborts made in a callback,
// wait for the next call. The count includes entries whose callback threw or was empty.
std::size_t HttpClient::PumpCompletions() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.mutex);
        if (s.completions.empty()) return 0;
        s.delivering.swap(s.completions);
        s.deliverIndex = 0;
    }
    std::size_t delivered = 0;
    for (;;) {
        Completion c;
        {
            std::lock_guard lock(s.mutex);
            if (s.deliverIndex >= s.delivering.size()) break;
            // Taken under the lock, as Abort may rewrite entries of the batch, but called without
            // it, so a callback can use Send or Abort without deadlock.
            c = std::move(s.delivering[s.deliverIndex]);
        }
        try {
            if (c.run) c.run();
            else if (c.job && c.job->callback) c.job->callback(c.response);
        } catch (const std::exception& e) {
            Log::Error(std::string("request completion failed: ") + e.what());
        }
        ++delivered;
        std::lock_guard lock(s.mutex);
        ++s.deliverIndex;
    }
    std::lock_guard lock(s.mutex);
    s.delivering.clear();
    s.deliverIndex = 0;
    return delivered;
}

bool HttpClient::WaitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    // Delivers nothing itself. A task that ends without a completion also notifies, and the
    // condition then puts the caller back to sleep for the rest of the time.
    return impl_->doneCv.wait_for(lock, timeout, [&] { return !impl_->completions.empty(); });
}

std::size_t HttpClient::Outstanding() const {
    std::lock_guard lock(impl_->mutex);
    // Entries PumpCompletions has already taken into its batch are no longer part of the sum.
    return impl_->pending.size() + impl_->inFlight.size() + impl_->completions.size() + impl_->runningTasks;
}

// Waits for running tasks to end, since only transfers can be stopped, so it must not be called
// from a task: a worker would join itself. A later call, such as the destructor's, returns at
// once.
void HttpClient::Shutdown() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.mutex);
        if (s.stopping) return;
        s.stopping = true;
        // Requests still waiting are discarded without a callback.
        s.pending.clear();
        for (auto& [id, job] : s.inFlight) {
            job->aborted = true;
            job->StopTransfer();
        }
    }
    s.workCv.notify_all();
    s.watchCv.notify_all();
    for (auto& t : s.workers) t.join();
    // Declared outside the lock so that the dropped callbacks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::vector<Completion> dropped;
    {
        std::lock_guard lock(s.mutex);
        s.stopped = true;
        dropped.swap(s.completions);
    }
    s.watchCv.notify_all();
    s.watchdog.join();
}

}  // namespace engine::net
