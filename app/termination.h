#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP (on Windows, the console's control events) end the program
// through 'end', called on the GUI thread from the event loop, never from the signal
// handler itself. Call once, before the event loop runs.
void endOnTerminationRequests(std::function<void()> end);

// On Windows a console close, logoff or shutdown ends the process as soon as its handler
// returns: the handler waits for this, at most two seconds.
void terminationHandled();
