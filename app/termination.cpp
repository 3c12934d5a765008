#include "termination.h"

#include <QCoreApplication>
#include <QMetaObject>

#ifdef Q_OS_WIN
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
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

#ifdef Q_OS_WIN
std::atomic<bool> handled = false;

BOOL WINAPI consoleControl(DWORD type)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), endNow, Qt::QueuedConnection);
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        for (int i = 0; i < 40 && !handled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return TRUE;
}
#else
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
    SetConsoleCtrlHandler(consoleControl, TRUE);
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

void terminationHandled()
{
#ifdef Q_OS_WIN
    handled = true;
#endif
}
