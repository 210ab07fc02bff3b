/*
 * Drives HTTP transfers from an event loop poller with a single curl multi handle. start() makes a
 * Transfer, which is either set up in curl or given a refusal, and stores it in Impl's map. Each
 * poll() advances curl, gathers reports in a list, and runs them only after it has finished with
 * the map, so handlers may start or cancel transfers. The map and the pending reports share
 * ownership of a Transfer, while its curl handle lives until release(). Owners that are killed
 * have their transfers cancelled, and destruction ends the rest through endAll().
 */
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace rt {

namespace {
HttpClient* g_current = nullptr;

// libcurl's global set-up must come before its handles are used; call_once keeps it to one run
// however many clients are made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sorts curl results into the two kinds of error handlers see. CURLE_PEER_FAILED_VERIFICATION
// gives Security, for instance, while a time-out falls to the default and becomes Io. An
// unsupported protocol can still turn up after allowedScheme() has passed the address, through a
// redirect to another scheme.
bool isSecurityFailure(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
            return true;
        default:
            return false;
    }
}

// A CR or LF inside a header would end its line early and begin another one.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts are needed since std::tolower is undefined for negative char values.
bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// One request from start() to its last report. curl is given raw pointers to this object, its
// error buffer and its request body, so it must stay at one address until release() has removed
// the handle; hence the shared_ptr.
struct Transfer {
    HttpClient::RequestId id = 0;
    OwnerId owner = kSystemOwner;
    HttpHandlers handlers;
    std::string url;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Bytes requestBody;
    Bytes received;
    // Starts below any real size; poll() compares it with the current size to report progress only
    // when bytes have arrived since the last time.
    double reportedLoaded = -1;
    bool opened = false;
    // Checked just before each queued report runs, so that reports gathered earlier in the same
    // poll are dropped.
    bool cancelled = false;
    // Lets finish() name the size limit as the cause, where curl itself knows only of a write
    // error.
    bool tooLarge = false;
    // Set when the request was refused before it reached the network.
    std::optional<std::pair<HttpErrorKind, std::string>> refusal;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Held by shared_ptr so that poll() can keep it alive while a handler destroys the client. The
// poller and the owner callbacks hold it weakly and do nothing once it is gone.
struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    CURLM* multi = nullptr;
    std::map<RequestId, std::shared_ptr<Transfer>> transfers;
    RequestId nextId = 1;
    HttpTimeouts timeouts;
    std::set<OwnerId> watchedOwners;
    bool closing = false;  // the client is being destroyed

    Impl() : multi(curl_multi_init()) {}
    ~Impl() {
        for (auto& [id, t] : transfers) release(*t);
        curl_multi_cleanup(multi);
    }

    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // header list is freed last because the easy handle refers to it without copying. Clearing
    // both pointers makes a second call harmless, and a refused transfer with no handle passes
    // straight through.
    void release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) {
            curl_slist_free_all(t.headers);
            t.headers = nullptr;
        }
    }

    void cancel(RequestId id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        it->second->cancelled = true;
        release(*it->second);
        transfers.erase(it);
    }

    // Ends every transfer with its refusal or an I/O error, reported at once as its owner. A
    // transfer started from inside one of these reports is refused and ended the same way (a
    // listener that starts again on every error would never let the client go); reports a
    // poll under way still holds for an ended transfer are dropped.
    void endAll() {
        closing = true;
        while (!transfers.empty()) {
            // The transfer is taken out of the map before its handler runs, since that handler may
            // call cancel() or start(). Starting again from the first entry each time also picks
            // up transfers added meanwhile.
            std::shared_ptr<Transfer> t = transfers.begin()->second;
            transfers.erase(transfers.begin());
            release(*t);
            t->cancelled = true;
            // A dead owner, or one without an error handler, gets no report, but its transfer has
            // been released all the same.
            if (!Owners::alive(t->owner) || !t->handlers.error) continue;
            const auto [kind, text] = t->refusal.value_or(
                std::make_pair(HttpErrorKind::Io, "Error loading " + t->url + ": the network client was closed"));
            OwnerScope scope(t->owner);
            t->handlers.error(kind, text);
        }
    }

    void cancelOwner(OwnerId owner) {
        // The ids are collected first because cancel() erases from the map being walked.
        std::vector<RequestId> ids;
        for (const auto& [id, t] : transfers)
            if (t->owner == owner) ids.push_back(id);
        for (RequestId id : ids) cancel(id);
        watchedOwners.erase(owner);
    }

    // Registers one kill callback per owner, however many transfers it starts: insert() reports
    // false for an owner already in the set. The system owner is not watched.
    void watch(OwnerId owner) {
        if (owner == kSystemOwner || !watchedOwners.insert(owner).second) return;
        std::weak_ptr<Impl> weak = weak_from_this();
        Owners::onKill(owner, [weak, owner] {
            if (auto self = weak.lock()) self->cancelOwner(owner);
        });
    }

    // curl's write callback, which must return the number of bytes taken; any other number stops
    // the transfer. The limit is tested before the bytes are stored, so a reply of exactly
    // kMaxReplyBytes (256 * 1048576 = 268435456) still passes and one byte more does not.
    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        if (t->received.size() + size * count > HttpClient::kMaxReplyBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->received.insert(t->received.end(), data, data + size * count);
        return size * count;
    }

    // Prepares the curl handle and adds it to the multi handle; no data moves until poll() runs.
    // Each early return leaves a refusal and no handle, which is why poll() can drop refused
    // transfers without releasing them.
    void setUp(Transfer& t, const URLRequest& request) {
        for (const auto& h : request.requestHeaders) {
            // Headers are checked before the handle is created. A colon in the name would shift
            // the point where the name ends and the value begins.
            if (h.name.empty() || hasLineBreak(h.name) || hasLineBreak(h.value) ||
                h.name.find(':') != std::string::npos) {
                t.refusal = {{HttpErrorKind::Io, "Invalid request header: " + h.name}};
                return;
            }
        }
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.refusal = {{HttpErrorKind::Io, "Cannot start a request for " + t.url}};
            return;
        }
        const HttpTimeouts limits = request.timeouts.value_or(timeouts);
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Values are raised to at least 1 ms because libcurl gives 0 a special meaning: the
        // default limit for connecting, and no limit at all for the whole transfer. A setting of
        // 0.4 would be cut to 0 by the cast, but becomes 1 here.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, limits.connectMs)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, limits.totalMs)));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        // Lets poll() get from a finished curl handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

        bool hasContentType = false;
        for (const auto& h : request.requestHeaders) {
            // Remembered so that a Content-Type given among the headers wins over
            // request.contentType in the POST branch.
            hasContentType = hasContentType || equalsIgnoreCase(h.name, "Content-Type");
            // An empty value is written "Name;" so that the header is sent rather than dropped.
            const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        if (request.method == URLRequest::POST) {
            // curl keeps only a pointer to POST data, so the body is copied into the transfer,
            // which outlives the handle's use of it.
            t.requestBody = request.body;
            if (!hasContentType && !request.contentType.empty())
                t.headers = curl_slist_append(t.headers, ("Content-Type: " + request.contentType).c_str());
            // The body goes at once, without waiting for a 100-continue.
            t.headers = curl_slist_append(t.headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // An explicit size is needed because the body may contain zero bytes, at which curl
            // would otherwise stop counting.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
            // An empty body passes "" rather than a null pointer, which would make curl ask a read
            // callback for the data.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.empty() ? "" : reinterpret_cast<const char*>(t.requestBody.data()));
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_multi_add_handle(multi, e);
    }

    using Report = std::pair<std::shared_ptr<Transfer>, std::function<void()>>;

    // Turns a finished curl transfer into its closing reports: the status, if a response came,
    // then one complete or error. A 404 that curl delivered without trouble gives status(404) and
    // then an Io error, not complete. The transfer leaves the map before any of these run, while
    // `keep` holds it for them.
    void finish(Transfer& t, CURLcode code, std::vector<Report>& reports, const std::shared_ptr<Transfer>& keep) {
        long status = 0;
        // The status must be read before release() destroys the handle.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // The most specific text available wins: the size limit, then curl's message for this
        // transfer, then the general text for the code.
        std::string detail = t.tooLarge       ? std::string("the reply is too large")
                             : t.errorText[0] ? std::string(t.errorText)
                                              : std::string(curl_easy_strerror(code));
        release(t);
        transfers.erase(t.id);
        if (status > 0) reports.push_back({keep, [keep, s = static_cast<int>(status)] {
                                               if (keep->handlers.status) keep->handlers.status(s);
                                           }});
        std::function<void()> last;
        if (code != CURLE_OK) {
            const HttpErrorKind kind = isSecurityFailure(code) ? HttpErrorKind::Security : HttpErrorKind::Io;
            last = [keep, kind, text = "Error loading " + keep->url + ": " + detail] {
                if (keep->handlers.error) keep->handlers.error(kind, text);
            };
        } else if (status >= 400) {
            last = [keep, text = "Error loading " + keep->url + ": HTTP status " + std::to_string(status)] {
                if (keep->handlers.error) keep->handlers.error(HttpErrorKind::Io, text);
            };
        } else {
            last = [keep] {
                if (keep->handlers.complete) keep->handlers.complete(std::move(keep->received));
            };
        }
        reports.push_back({keep, std::move(last)});
    }

    void poll() {
        auto self = shared_from_this();  // a report may destroy the client
        std::vector<Report> reports;
        for (auto it = transfers.begin(); it != transfers.end();) {
            // The iterator moves on before the entry is erased, since erasing would invalidate it.
            auto t = (it++)->second;
            if (!t->refusal) continue;
            transfers.erase(t->id);
            reports.push_back({t, [t] {
                                   if (t->handlers.error) t->handlers.error(t->refusal->first, t->refusal->second);
                               }});
        }
        int running = 0;
        if (!transfers.empty()) curl_multi_perform(multi, &running);

        // This pass comes before the finished transfers are collected, so a short reply that
        // arrives within one poll still reports open and progress ahead of status and complete.
        for (const auto& entry : transfers) {
            const std::shared_ptr<Transfer>& t = entry.second;
            if (!t->opened) {
                t->opened = true;
                reports.push_back({t, [t] {
                                       if (t->handlers.open) t->handlers.open();
                                   }});
            }
            const double loaded = static_cast<double>(t->received.size());
            // A transfer makes at most one progress report per poll, however many blocks arrived,
            // and none while the body is empty.
            if (loaded != t->reportedLoaded && loaded > 0) {
                t->reportedLoaded = loaded;
                curl_off_t length = -1;
                curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
                // curl gives -1 for an unknown length, which handlers see as 0.
                const double total = length > 0 ? static_cast<double>(length) : 0.0;
                reports.push_back({t, [t, loaded, total] {
                                       if (t->handlers.progress) t->handlers.progress(loaded, total);
                                   }});
            }
        }

        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Looked up by id rather than used directly, because finish() needs the shared pointer
            // the map holds.
            auto it = raw ? transfers.find(raw->id) : transfers.end();
            if (it == transfers.end()) continue;
            auto keep = it->second;
            // The result code is passed by value, as curl's message is no longer valid once
            // finish() has removed the handle.
            finish(*keep, msg->data.result, reports, keep);
        }

        for (auto& [t, report] : reports) {
            // Tested for each report in turn, since an earlier handler in this list may have
            // cancelled the transfer or killed its owner.
            if (t->cancelled || !Owners::alive(t->owner)) continue;
            OwnerScope scope(t->owner);
            report();
        }
    }
};

HttpClient::HttpClient(EventLoop& loop) : loop_(loop) {
    initCurlOnce();
    impl_ = std::make_shared<Impl>();
    // The poller serves transfers of many owners, so it is registered under the system owner and
    // not under whoever happens to create the client.
    OwnerScope scope(kSystemOwner);
    std::weak_ptr<Impl> weak = impl_;
    poller_ = loop_.addPoller([weak] {
        if (auto impl = weak.lock()) impl->poll();
    });
}

// The poller goes first so that no further poll starts, then current() stops offering this client.
// lifetime_ is reset only after endAll(), so handlers called from there still find the client
// usable.
HttpClient::~HttpClient() {
    loop_.removePoller(poller_);
    if (g_current == this) g_current = nullptr;
    // The last reports come while the client still answers cancel() and start().
    impl_->endAll();
    lifetime_.reset();
}

HttpClient* HttpClient::current() { return g_current; }
void HttpClient::setCurrent(HttpClient* client) { g_current = client; }

bool HttpClient::allowedScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

// Refusals are not reported from here but stored like any other transfer, so that poll() reports
// them later and the caller has the id first. Ids begin at 1, which leaves 0 free to mean no
// request.
HttpClient::RequestId HttpClient::start(const URLRequest& request, HttpHandlers handlers) {
    auto t = std::make_shared<Transfer>();
    t->id = impl_->nextId++;
    t->owner = Owners::current();
    t->handlers = std::move(handlers);
    t->url = request.url;
    // A dead owner could receive no reports, so nothing is stored; the id returned matches no
    // transfer and cancelling it does nothing.
    if (!Owners::alive(t->owner)) return t->id;
    if (impl_->closing)
        t->refusal = {{HttpErrorKind::Io, "Error loading " + request.url + ": the network client was closed"}};
    else if (!allowedScheme(request.url))
        t->refusal = {{HttpErrorKind::Security, "Refused address (only http and https are fetched): " + request.url}};
    else if (request.method != URLRequest::GET && request.method != URLRequest::POST)
        t->refusal = {{HttpErrorKind::Io, "Unsupported request method: " + request.method}};
    else
        impl_->setUp(*t, request);
    impl_->transfers[t->id] = t;
    impl_->watch(t->owner);
    return t->id;
}

void HttpClient::cancel(RequestId id) { impl_->cancel(id); }

// Includes refused transfers still waiting for their report. A finished one has already left the
// count when its last handler runs.
size_t HttpClient::activeCount() const { return impl_->transfers.size(); }

// Affects later requests only, since setUp() copies the limits into each curl handle.
void HttpClient::setTimeouts(HttpTimeouts timeouts) { impl_->timeouts = timeouts; }
HttpTimeouts HttpClient::timeouts() const { return impl_->timeouts; }

}  // namespace rt
