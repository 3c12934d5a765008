#include "termination.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QGuiApplication>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::function<void()> &endAction()
{
    static std::function<void()> action;
    return action;
}

void endNow()
{
    if (endAction())
        endAction()();
}

#ifndef Q_OS_WIN
int wakeUp[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}
#endif

} // namespace

void endOnTerminationRequests(std::function<void()> end)
{
    endAction() = std::move(end);
#ifdef Q_OS_WIN
    // A program with windows gets no console events. Windows ends a session by asking
    // (WM_QUERYENDSESSION: Qt's commitDataRequest) and then telling (WM_ENDSESSION: Qt's
    // aboutToQuit), and may end the process as soon as the latter returns: the program
    // ends right there, not once the event loop is back.
    static bool sessionEnding = false;
    auto *app = qGuiApp;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [] { sessionEnding = true; }, Qt::DirectConnection);
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
        if (sessionEnding)
            endNow();
    }, Qt::DirectConnection);
#else
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier =
        new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        endNow();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Started with it ignored (nohup, a background job): it stays ignored.
        struct sigaction inherited = {};
        if (signal != SIGTERM && sigaction(signal, nullptr, &inherited) == 0 &&
            inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
#endif
}

bool terminationRequestsReachProgram()
{
#ifdef Q_OS_WIN
    return bool(endAction());
#else
    struct sigaction current = {};
    return sigaction(SIGTERM, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == onSignal;
#endif
}
