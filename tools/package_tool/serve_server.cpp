// The serve command's loop, on asio (Debian's libasio-dev, header-only, the
// same on Linux and with mingw-w64 on Windows). Every socket operation is
// asynchronous on one thread, so a client that reads or writes slowly holds
// only its own connection; what a request gets is decided by the pure
// serve/ library. The server keeps its whole state in one record.
//
// Implemented: the page's files from memory, the packages as JSON, a live
// stream of changes (Server-Sent Events), a point's nearest packages and
// route on a worker thread, the follower on a timer, the limits of
// serve/serve_limits.h, Ctrl+C. Not implemented: request bodies, ranges,
// compression, TLS.
#include "tools/package_tool/serve_server.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include <asio.hpp>

#include "savegame/follow_savegame.h"
#include "savegame/package_diff.h"
#include "serve/http_request.h"
#include "serve/http_response.h"
#include "serve/serve_limits.h"
#include "serve/serve_request.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/serve_json.h"
#include "tools/package_tool/serve_platform.h"

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Message = std::shared_ptr<const std::string>;

namespace {

// A connection moves from Head to Answering and back to Head while it is kept alive. From
// Answering it can move to Stream for /events. Closed is final, and every handler checks for it
// before doing anything.
enum ConnectionPhase {
    kPhaseHead,       // waiting for a request's head
    kPhaseAnswering,  // an answer is being written or computed
    kPhaseStream,     // a live stream
    kPhaseClosed,
};

// Shared by the connections list and by each pending handler that captures it, so the record
// outlives CloseConnection until its last handler has run.
struct Connection {
    explicit Connection(asio::io_context& io) : socket(io), timer(io) {}
    tcp::socket socket;
    asio::steady_timer timer;
    ConnectionPhase phase = kPhaseHead;
    Clock::time_point waitingSince;  // for the head: who has waited longest
    char buffer[kServeHttpLimits.maxHeadBytes];
    size_t used = 0;
    int receivedAny = 0;  // bytes of the present request have come
    int keepAlive = 0;
    ServeSite site;
    // Messages are shared pointers, so one Broadcast string serves every stream without copies.
    std::deque<Message> queue;
    // The total size of the messages queued, including the one being written; Broadcast compares
    // it with the backlog limit.
    size_t queuedBytes = 0;
    // Allows only one async_write at a time, so messages go out in queue order.
    int writing = 0;
    int closeAfterWrite = 0;
    // Scratch space where WatchStream throws away whatever a stream's client sends.
    char discard[512];
};
using ConnectionPtr = std::shared_ptr<Connection>;

// The worker: its own loop on its own thread; questions go in by post, and
// answers come back to the server's loop the same way.
struct Worker {
    asio::io_context io;
    // Keeps the worker's io.run from returning while no question is queued. StopServer resets it.
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    ServeThread thread = {NULL};
    int running = 0;
};

// Every handler runs on io's thread, apart from the worker's computation. stateJson is the latest
// package JSON, which /packages.json and each new stream are given.
struct ServeState {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer followTimer{io};
    asio::steady_timer heartbeatTimer{io};
    asio::steady_timer acceptPause{io};
    asio::signal_set signals{io};
    const ServeSetup* setup = NULL;
    const ServeContent* content = NULL;
    std::string token;
    int port = 0;
    std::list<ConnectionPtr> connections;
    // Counts connections in the Stream phase. StartStream raises it and CloseConnection lowers it.
    int streams = 0;
    // Questions posted to the worker whose answers have not yet come back.
    int waitingQueries = 0;
    PackageList packages = {NULL, 0, 0};
    SavegameFollow follow;
    unsigned change = 0;
    std::string stateJson;
    Worker worker;
    int stopping = 0;
};

void CloseConnection(ServeState* s, const ConnectionPtr& c);
void ReadHead(ServeState* s, const ConnectionPtr& c);
void ProcessHead(ServeState* s, const ConnectionPtr& c);

// ---- writing

void WriteNext(ServeState* s, const ConnectionPtr& c)
{
    // A second call while a write is pending returns here; the completion handler calls again.
    if (c->writing || c->phase == kPhaseClosed) {
        return;
    }
    if (c->queue.empty()) {
        if (c->closeAfterWrite) {
            CloseConnection(s, c);
        } else if (c->phase == kPhaseAnswering) {
            // The answer is out: wait for the next request on this connection.
            c->phase = kPhaseHead;
            c->waitingSince = Clock::now();
            // Bytes of a following request may already sit in the buffer; if so, the shorter head
            // timeout applies to them.
            c->receivedAny = c->used > 0;
            // A pipelined request already buffered is parsed without waiting for another read.
            ProcessHead(s, c);
        }
        return;
    }
    c->writing = 1;
    // The lambda captures the message, so the string stays alive during the write even if
    // CloseConnection clears the queue.
    Message message = c->queue.front();
    asio::async_write(c->socket, asio::buffer(*message),
                      [s, c, message](const asio::error_code& error, size_t) {
                          c->writing = 0;
                          if (c->phase == kPhaseClosed) {
                              return;
                          }
                          if (error) {
                              CloseConnection(s, c);
                              return;
                          }
                          c->queuedBytes -= message->size();
                          c->queue.pop_front();
                          if (c->phase != kPhaseStream) {
                              // The write timer is stopped once the write is done; streams never
                              // arm it.
                              c->timer.cancel();
                          }
                          WriteNext(s, c);
                      });
    // Stream writes have no timeout; Broadcast's backlog limit drops a stalled stream instead.
    if (c->phase != kPhaseStream) {
        // A client that takes nothing is not waited for long.
        c->timer.expires_after(std::chrono::milliseconds(kWriteTimeoutMs));
        c->timer.async_wait([s, c](const asio::error_code& error) {
            // Closes only if the write is still pending, so a timer that fires just after
            // completion does nothing.
            if (!error && c->writing) {
                CloseConnection(s, c);
            }
        });
    }
}

void Send(ServeState* s, const ConnectionPtr& c, Message message)
{
    c->queuedBytes += message->size();
    c->queue.push_back(std::move(message));
    WriteNext(s, c);
}

void SendText(ServeState* s, const ConnectionPtr& c, std::string text)
{
    Send(s, c, std::make_shared<const std::string>(std::move(text)));
}

// A refusal always closes the connection once it is written. Cancelling the head timer keeps it
// from firing a second refusal.
void Refuse(ServeState* s, const ConnectionPtr& c, int status, const char* text)
{
    c->phase = kPhaseAnswering;
    c->closeAfterWrite = 1;
    c->timer.cancel();
    SendText(s, c, FormatRefusal(status, text));
}

// ---- connections

void CloseConnection(ServeState* s, const ConnectionPtr& c)
{
    // Safe to reach more than once; later calls do nothing.
    if (c->phase == kPhaseClosed) {
        return;
    }
    if (c->phase == kPhaseStream) {
        s->streams--;
    }
    c->phase = kPhaseClosed;
    asio::error_code ignored;
    c->socket.shutdown(tcp::socket::shutdown_both, ignored);
    c->socket.close(ignored);
    c->timer.cancel();
    c->queue.clear();
    // Handlers still pending keep the record alive through their captures, and they stop when they
    // see kPhaseClosed.
    s->connections.remove(c);
}

// The connection that has waited longest for a whole request, to make room
// for a new one; NULL when every connection is busy.
ConnectionPtr LongestWaiting(ServeState* s)
{
    ConnectionPtr oldest;
    for (const ConnectionPtr& c : s->connections) {
        // Only connections waiting for a head can be evicted; one that is answering or streaming
        // is never chosen.
        if (c->phase == kPhaseHead && (!oldest || c->waitingSince < oldest->waitingSince)) {
            oldest = c;
        }
    }
    return oldest;
}

void ArmHeadTimer(ServeState* s, const ConnectionPtr& c)
{
    // A kept connection may sit quietly for a while; once a request has
    // begun, all of its head must come within the shorter time.
    int limit = c->receivedAny ? kHeadTimeoutMs : kIdleTimeoutMs;
    // The deadline counts from waitingSince, not from each re-arm. A head that trickles in byte by
    // byte still expires one head timeout after its first byte.
    Clock::time_point due = c->waitingSince + std::chrono::milliseconds(limit);
    c->timer.expires_at(due);
    c->timer.async_wait([s, c](const asio::error_code& error) {
        if (error || c->phase != kPhaseHead) {
            return;
        }
        // A half-sent request gets a 408; an idle kept-alive connection is just closed.
        if (c->receivedAny) {
            Refuse(s, c, 408, "the request took too long");
        } else {
            CloseConnection(s, c);
        }
    });
}

void ReadHead(ServeState* s, const ConnectionPtr& c)
{
    ArmHeadTimer(s, c);
    // Reads into the unused tail of the buffer, after any bytes already held.
    c->socket.async_read_some(
        asio::buffer(c->buffer + c->used, sizeof c->buffer - c->used),
        [s, c](const asio::error_code& error, size_t got) {
            // The timer may have refused or closed the connection while the read was pending.
            if (c->phase != kPhaseHead) {
                return;
            }
            if (error) {
                CloseConnection(s, c);
                return;
            }
            if (!c->receivedAny) {
                // The head's time runs from its first byte.
                c->receivedAny = 1;
                c->waitingSince = Clock::now();
            }
            c->used += got;
            ProcessHead(s, c);
        });
}

// Reads whatever a live stream's client sends, to see it go away; what it
// says is not listened to.
void WatchStream(ServeState* s, const ConnectionPtr& c)
{
    c->socket.async_read_some(asio::buffer(c->discard),
                              [s, c](const asio::error_code& error, size_t) {
                                  if (c->phase != kPhaseStream) {
                                      return;
                                  }
                                  if (error) {
                                      CloseConnection(s, c);
                                      return;
                                  }
                                  WatchStream(s, c);
                              });
}

// ---- answers

const char* FileType(int file)
{
    // A name ending in ".js", such as "app.js", gets the JavaScript type; every other served file
    // is sent as CSS.
    const char* name = kServeFileNames[file];
    size_t length = strlen(name);
    if (length > 3 && strcmp(name + length - 3, ".js") == 0) {
        return "text/javascript; charset=utf-8";
    }
    return "text/css; charset=utf-8";
}

std::string CookieHeader(const ServeState* s, const ServeDecision* decision)
{
    if (!decision->grantsCookie) {
        return std::string();
    }
    return "Set-Cookie: hm_token=" + s->token + "; Path=/; HttpOnly; SameSite=Strict\r\n";
}

void Answer(ServeState* s, const ConnectionPtr& c, const ServeDecision* decision,
            const char* type, const std::string& body)
{
    // Content-Length is the body's size even for HEAD, where the body itself is left off.
    std::string text = FormatResponseHead(200, type, (long long)body.size(),
                                          CookieHeader(s, decision), c->keepAlive);
    if (!decision->headOnly) {
        text += body;
    }
    // A client that did not ask to keep the connection is closed once the answer has gone out.
    c->closeAfterWrite = !c->keepAlive;
    SendText(s, c, std::move(text));
}

void StartStream(ServeState* s, const ConnectionPtr& c, const ServeDecision* decision)
{
    if (s->streams >= kMaxStreams) {
        Refuse(s, c, 503, "too many live pages; try again later");
        return;
    }
    c->phase = kPhaseStream;
    c->timer.cancel();
    s->streams++;
    // No length and no keep-alive: the stream ends only when the connection does.
    std::string text = FormatResponseHead(200, "text/event-stream", -1,
                                          CookieHeader(s, decision), 0);
    // A page that loses the stream asks again after a second.
    text += "retry: 1000\n\n";
    // The first event carries the whole current state, so a page that reconnects has no need to
    // fetch it separately.
    text += FormatStreamEvent("state", s->stateJson);
    SendText(s, c, std::move(text));
    WatchStream(s, c);
}

// Owns a copy of the packages, so the worker never reads s->packages while the follower replaces
// them on the server's thread.
struct NearQuestion {
    ServeState* server;
    ConnectionPtr connection;
    ServeDecision decision;
    std::vector<PackageEntry> packages;
};

void AskWorker(ServeState* s, const ConnectionPtr& c, const ServeDecision* decision)
{
    if (s->waitingQueries >= kMaxWaitingQueries) {
        Refuse(s, c, 503, "busy with other questions; try again in a moment");
        return;
    }
    s->waitingQueries++;
    auto question = std::make_shared<NearQuestion>();
    question->server = s;
    question->connection = c;
    question->decision = *decision;
    question->packages.assign(s->packages.entries, s->packages.entries + s->packages.packageCount);
    asio::post(s->worker.io, [question]() mutable {
        // The copied vector serves as both the count and the capacity of the list.
        PackageList list = {question->packages.data(), (int)question->packages.size(),
                            (int)question->packages.size()};
        auto json = std::make_shared<std::string>(
            NearJson(&list, question->decision.x, question->decision.y));
        ServeState* server = question->server;
        // The connection's last reference must go on the server's thread.
        asio::post(server->io, [question = std::move(question), json]() {
            ServeState* srv = question->server;
            // Lowered before the phase check, so an answer nobody waits for still frees its place.
            srv->waitingQueries--;
            const ConnectionPtr& c = question->connection;
            // The client may have gone, or been refused, while the worker was computing; the
            // result is then dropped.
            if (c->phase != kPhaseAnswering) {
                return;
            }
            // NearJson gives an empty string when it cannot plan the route.
            if (json->empty()) {
                Refuse(srv, c, 503, "not enough memory for the route");
                return;
            }
            Answer(srv, c, &question->decision, "application/json", *json);
        });
    });
}

void Dispatch(ServeState* s, const ConnectionPtr& c, const ServeDecision* decision)
{
    const ServeContent* content = s->content;
    switch (decision->resource) {
    case kResourcePage:
        Answer(s, c, decision, "text/html; charset=utf-8", content->page);
        break;
    case kResourceOverlay:
        Answer(s, c, decision, "text/html; charset=utf-8", content->overlay);
        break;
    case kResourceFile:
        Answer(s, c, decision, FileType(decision->file), content->files[decision->file]);
        break;
    case kResourceMap:
        Answer(s, c, decision, "image/jpeg", content->map);
        break;
    case kResourcePackages:
        Answer(s, c, decision, "application/json", s->stateJson);
        break;
    case kResourceEvents:
        StartStream(s, c, decision);
        break;
    case kResourceNear:
        AskWorker(s, c, decision);
        break;
    // No answer is written for this case.
    case kResourceNone:
        break;
    }
}

const char* RefusalText(int status)
{
    switch (status) {
    case 403:
        return "this server needs its token: open the address it printed";
    case 404:
        return "no such page";
    case 405:
        return "only GET and HEAD are answered";
    case 421:
        return "this server answers only to its own address";
    case 431:
        return "the request's head is too large";
    case 413:
        return "requests with a body are not answered";
    case 505:
        return "only HTTP/1.0 and HTTP/1.1 are answered";
    // Covers 400 and any other status the parser or DecideRequest returns.
    default:
        return "the request is not understood";
    }
}

void ProcessHead(ServeState* s, const ConnectionPtr& c)
{
    HttpRequest request;
    size_t headBytes = 0;
    HttpHeadResult result =
        ParseHttpHead(c->buffer, c->used, &kServeHttpLimits, &request, &headBytes);
    // Nothing is decided until a whole head is buffered; until then, another read is armed.
    if (result == kHeadNeedMore) {
        ReadHead(s, c);
        return;
    }
    // Stops the head timer once the head is complete or rejected.
    c->timer.cancel();
    if (result != kHeadComplete) {
        int status = HttpHeadStatus(result);
        Refuse(s, c, status, RefusalText(status));
        return;
    }
    // What follows the head is the next request's beginning.
    memmove(c->buffer, c->buffer + headBytes, c->used - headBytes);
    c->used -= headBytes;
    c->keepAlive = request.keepAlive;
    c->phase = kPhaseAnswering;
    // The decision rests on the request and on the site: the token, the local address, loopback
    // and the port.
    ServeDecision decision = DecideRequest(&request, &c->site);
    if (decision.status != 200) {
        Refuse(s, c, decision.status, RefusalText(decision.status));
        return;
    }
    Dispatch(s, c, &decision);
}

// ---- accepting

void Accept(ServeState* s);

void AdmitConnection(ServeState* s, tcp::socket socket)
{
    // At the limit, a connection still waiting for its head makes way for the new one.
    if ((int)s->connections.size() >= kMaxConnections) {
        ConnectionPtr oldest = LongestWaiting(s);
        if (oldest) {
            CloseConnection(s, oldest);
        } else {
            // Every place is busy answering or streaming: say so and go.
            auto busy = std::make_shared<std::string>(
                FormatRefusal(503, "too many connections; try again later"));
            // The lambda holds the socket and the text until the write ends, then closes the
            // socket; the connection is never added to the list.
            auto held = std::make_shared<tcp::socket>(std::move(socket));
            asio::async_write(*held, asio::buffer(*busy),
                              [held, busy](const asio::error_code&, size_t) {
                                  asio::error_code ignored;
                                  held->close(ignored);
                              });
            return;
        }
    }
    auto c = std::make_shared<Connection>(s->io);
    c->socket = std::move(socket);
    asio::error_code error;
    // The local address is the one the client reached, which DecideRequest checks through the
    // site.
    tcp::endpoint local = c->socket.local_endpoint(error);
    if (error) {
        c->socket.close(error);
        return;
    }
    asio::ip::address address = local.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    c->site.token = s->token;
    c->site.localAddress = address.to_string();
    c->site.loopback = address.is_loopback();
    c->site.port = s->port;
    // Turning off Nagle's delay is best effort; its error is not checked.
    c->socket.set_option(tcp::no_delay(true), error);
    c->waitingSince = Clock::now();
    s->connections.push_back(c);
    ReadHead(s, c);
}

void Accept(ServeState* s)
{
    s->acceptor.async_accept([s](const asio::error_code& error, tcp::socket socket) {
        // Closing the acceptor completes the pending accept; while stopping, no new accept is
        // armed.
        if (s->stopping) {
            return;
        }
        if (error) {
            // Out of descriptors or a connection gone before it was taken:
            // try again shortly rather than spin.
            s->acceptPause.expires_after(std::chrono::milliseconds(100));
            s->acceptPause.async_wait([s](const asio::error_code& e) {
                if (!e) {
                    Accept(s);
                }
            });
            return;
        }
        AdmitConnection(s, std::move(socket));
        // Each accept arms the next, so one accept is always pending.
        Accept(s);
    });
}

// ---- the follower and the streams

void Broadcast(ServeState* s, const char* event, const std::string& data)
{
    Message message = std::make_shared<const std::string>(FormatStreamEvent(event, data));
    // The streams are collected first because CloseConnection removes entries from s->connections,
    // which would break iteration over that list.
    std::vector<ConnectionPtr> streams;
    for (const ConnectionPtr& c : s->connections) {
        if (c->phase == kPhaseStream) {
            streams.push_back(c);
        }
    }
    for (const ConnectionPtr& c : streams) {
        // A page whose unsent data would pass the backlog limit is closed rather than buffered
        // without end.
        if (c->queuedBytes + message->size() > (size_t)kMaxStreamBacklogBytes) {
            CloseConnection(s, c);  // a stalled page; it gets the whole state when back
        } else {
            Send(s, c, message);
        }
    }
}

void Follow(ServeState* s)
{
    s->followTimer.expires_after(std::chrono::milliseconds(kServeFollowPeriodMs));
    s->followTimer.async_wait([s](const asio::error_code& error) {
        if (error || s->stopping) {
            return;
        }
        PackageList previous = {NULL, 0, 0};
        // When FollowSavegame reports a new read, previous holds the old list, which is compared
        // and then freed here.
        if (FollowSavegame(&s->follow, s->setup->savegamePath, &s->packages, &previous)) {
            PackageDiff diff;
            PackageList collected = {NULL, 0, 0};
            int added = 0;
            // If the comparison fails, the change is still sent, with nothing collected and zero
            // added.
            if (ComparePackages(&previous, &s->packages, &diff)) {
                added = diff.addedCount;
                if (!CollectedPackages(&previous, &diff, &collected)) {
                    collected.packageCount = 0;
                }
                FreePackageDiff(&diff);
            }
            // The counter goes up once for each change sent, and the first change is 1.
            s->change++;
            s->stateJson = ServedPackagesJson(&s->packages, &collected, added, s->change);
            free(collected.entries);
            free(previous.entries);
            Broadcast(s, "change", s->stateJson);
        }
        Follow(s);
    });
}

void Heartbeat(ServeState* s)
{
    s->heartbeatTimer.expires_after(std::chrono::milliseconds(kStreamHeartbeatMs));
    s->heartbeatTimer.async_wait([s](const asio::error_code& error) {
        if (error || s->stopping) {
            return;
        }
        // Sends a small event every period, even without changes, so each stream's backlog is
        // checked against the limit regularly.
        Broadcast(s, "alive", "{}");
        Heartbeat(s);
    });
}

// ---- start and stop

void RunWorker(void* argument)
{
    Worker* worker = (Worker*)argument;
    worker->io.run();
}

void StopServer(ServeState* s)
{
    // Both a signal and a console close can request a stop; only the first does anything.
    if (s->stopping) {
        return;
    }
    s->stopping = 1;
    asio::error_code ignored;
    s->acceptor.close(ignored);
    s->followTimer.cancel();
    s->heartbeatTimer.cancel();
    s->acceptPause.cancel();
    s->signals.cancel(ignored);
    // Works on a copy, because CloseConnection removes each entry from the list.
    std::vector<ConnectionPtr> open(s->connections.begin(), s->connections.end());
    for (const ConnectionPtr& c : open) {
        CloseConnection(s, c);
    }
    s->worker.guard.reset();
    // With the guard gone and the loop stopped, the worker's io.run returns, which lets
    // JoinServeThread finish.
    s->worker.io.stop();
}

void StopFromConsole(void* argument)
{
    ServeState* s = (ServeState*)argument;
    // Runs on a thread of the system's, so the stop itself is posted to the server's loop.
    asio::post(s->io, [s]() { StopServer(s); });
}

int MakeToken(std::string* token)
{
    // Twelve random bytes give 24 hex digits; a byte of 0x3c, for example, adds "3c".
    unsigned char bytes[12];
    if (!FillRandomBytes(bytes, sizeof bytes)) {
        return 0;
    }
    static const char kDigits[] = "0123456789abcdef";
    token->clear();
    for (unsigned char b : bytes) {
        *token += kDigits[b >> 4];
        *token += kDigits[b & 15];
    }
    return 1;
}

void PrintAddresses(const ServeState* s)
{
    const char* path = s->setup->savegamePath;
    // Listening on loopback only, so no token is printed or needed.
    if (!s->setup->lan) {
        printf("hm-package-tool: serving %s at http://127.0.0.1:%d/\n", path, s->port);
        printf("  the overlay for a streaming program: http://127.0.0.1:%d/overlay\n", s->port);
        printf("Press Ctrl+C to stop.\n");
        fflush(stdout);
        return;
    }
    std::vector<std::string> addresses = LanAddresses();
    printf("hm-package-tool: serving %s to this network; open with its token:\n", path);
    printf("  http://127.0.0.1:%d/?token=%s\n", s->port, s->token.c_str());
    for (const std::string& address : addresses) {
        printf("  http://%s:%d/?token=%s\n", address.c_str(), s->port, s->token.c_str());
    }
    printf("  the overlay: add overlay before the ?, as http://127.0.0.1:%d/overlay?token=%s\n",
           s->port, s->token.c_str());
    if (addresses.empty()) {
        printf("(this machine has no network address besides its own loopback)\n");
    } else {
        char url[160];
        snprintf(url, sizeof url, "http://%s:%d/?token=%s", addresses[0].c_str(), s->port,
                 s->token.c_str());
        printf("Scan with a phone on the same network:\n");
        // The QR code carries the first network address only.
        PrintQrCode(stdout, url);
    }
    printf("Press Ctrl+C to stop.\n");
    fflush(stdout);
}

int OpenAcceptor(ServeState* s)
{
    asio::error_code error;
    // Listens on every IPv4 address with --lan, and otherwise only on loopback.
    asio::ip::address address =
        s->setup->lan ? asio::ip::address(asio::ip::address_v4::any())
                      : asio::ip::address(asio::ip::address_v4::loopback());
    tcp::endpoint endpoint(address, (unsigned short)s->setup->port);
    s->acceptor.open(endpoint.protocol(), error);
    // Each step runs only if the previous ones succeeded, so a single error message covers them
    // all.
    if (!error) {
        s->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        s->acceptor.bind(endpoint, error);
    }
    if (!error) {
        s->acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (!error) {
        // With port 0 the system picks a free port; the actual port is read back here for the
        // printed addresses.
        s->port = s->acceptor.local_endpoint(error).port();
    }
    if (error) {
        fprintf(stderr, "hm-package-tool: serve: cannot listen on port %d: %s\n", s->setup->port,
                error.message().c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int RunServer(const ServeSetup* setup, const ServeContent* content)
{
    std::unique_ptr<ServeState> state(new ServeState);
    ServeState* s = state.get();
    s->setup = setup;
    s->content = content;
    // Stamped before it is read, so that a save during the read is seen.
    StartFollowingSavegame(&s->follow, setup->savegamePath);
    // Exits with status 1 if the savegame cannot be read at the start.
    if (!ReadToolSavegame(setup->savegamePath, &s->packages)) {
        return 1;
    }
    PackageList none = {NULL, 0, 0};
    // The first state has change 0 and nothing collected.
    s->stateJson = ServedPackagesJson(&s->packages, &none, 0, 0);
    // A token is made only for --lan; on loopback it stays empty.
    if (setup->lan && !MakeToken(&s->token)) {
        fprintf(stderr, "hm-package-tool: serve: the system gives no random numbers for a token\n");
        free(s->packages.entries);
        return 1;
    }
    if (!OpenAcceptor(s)) {
        free(s->packages.entries);
        return 1;
    }
    // The guard is set before the thread starts, so the worker's run does not return at once for
    // lack of work.
    s->worker.guard.reset(new asio::executor_work_guard<asio::io_context::executor_type>(
        s->worker.io.get_executor()));
    if (!StartServeThread(RunWorker, &s->worker, &s->worker.thread)) {
        fprintf(stderr, "hm-package-tool: serve: cannot start a thread\n");
        free(s->packages.entries);
        return 1;
    }
    asio::error_code ignored;
    // Sized for the at most four signals that StopSignals writes.
    int stopSignals[4];
    int stopCount = StopSignals(stopSignals);
    for (int i = 0; i < stopCount; i++) {
        s->signals.add(stopSignals[i], ignored);
    }
    s->signals.async_wait([s](const asio::error_code& error, int) {
        if (!error) {
            StopServer(s);
        }
    });
    WatchConsoleClose(StopFromConsole, s);
    PrintAddresses(s);
    // The accepts, the follower and the heartbeat each re-arm themselves until StopServer cancels
    // them.
    Accept(s);
    Follow(s);
    Heartbeat(s);
    // Returns once StopServer has closed and cancelled everything that keeps the loop busy.
    s->io.run();
    JoinServeThread(&s->worker.thread);
    free(s->packages.entries);
    printf("hm-package-tool: serve: stopped\n");
    fflush(stdout);
    // On Windows, this lets a console close handler that is waiting return, once the server has
    // ended.
    ConsoleStopDone();
    return 0;
}
