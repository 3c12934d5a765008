#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP end the program through 'end', called on the GUI thread from
// the event loop, never from the signal handler itself; on Windows, the end of the session
// (log-off, shutdown) does, while Windows waits for the program. Call once, before the
// event loop runs.
void endOnTerminationRequests(std::function<void()> end);

// Whether a termination request still reaches the handler set above: a library may have
// taken the signal since.
bool terminationRequestsReachProgram();
