// What one server holds at most, and how long it waits. A request that
// would go beyond a limit gets a clear status (503, 408, 431) rather than
// memory or a thread; the follower never waits for a client.
#ifndef HM_SERVE_SERVE_LIMITS_H
#define HM_SERVE_SERVE_LIMITS_H

// Open connections, live streams among them. When every place is taken, the
// connection that has waited longest for a whole request gives up its
// place to the new one; when all of them are busy, the new one gets 503.
const int kMaxConnections = 300;
const int kMaxStreams = 150;

// The head of a request must arrive whole within this time of the
// connection (or of the previous answer on a kept connection): a client
// that sends a byte a second is sent away with 408.
const int kHeadTimeoutMs = 5000;
// A kept connection that sends nothing is closed after this time.
const int kIdleTimeoutMs = 15000;
// An answer must be taken by the client within this time.
const int kWriteTimeoutMs = 10000;
// A live stream whose client takes nothing while this much waits for it is
// closed; the page reconnects and gets the whole state.
const int kMaxStreamBacklogBytes = 1 << 20;
// Each live stream hears from the server at least this often, so that a
// page notices a network that is gone.
const int kStreamHeartbeatMs = 15000;

// Questions for the nearest packages and the route, answered one at a time
// by a worker beside the server; more than this waiting are turned away
// with 503, so that no flood of them holds up the follower or the pages.
const int kMaxWaitingQueries = 8;

// The follower's check of the savegame, as the viewer's timer.
const int kServeFollowPeriodMs = 250;

#endif
