#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// The one way the program reports anything to the user: modal boxes.
namespace messages {

enum class Kind { Warning, Error, Information };

// A box with the kind's name as caption ("Warning", "Error", "Information"), its icon and a
// single "OK" button. A carriage return in the text starts a new line.
void show(Kind kind, const QString &text);

// The box for an exception nobody handled: OK goes on (true), Cancel asks to end (false).
bool showUnhandledError(const QString &title, const QString &message);

// The standard error box for an exception that escaped a handler, titled with the
// application's name; Cancel ends the process at once.
void reportUnhandled(const QString &message);

// An event handler that reports its own exceptions with the standard error box, so that
// none ever unwinds through Qt's frames. Connect handlers that can fail through it.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() mutable {
        try {
            handler();
        } catch (const std::exception &e) {
            reportUnhandled(QString::fromUtf8(e.what()));
        } catch (...) {
            reportUnhandled(QStringLiteral("Unknown exception"));
        }
    };
}

// Runs instead of exec() for every box while set, and answers for the user; lets tests see
// exactly which box appeared, with which text, without a person. Pass {} to remove.
using Hook = std::function<QMessageBox::StandardButton(QMessageBox &box)>;
void setHook(Hook hook);

} // namespace messages
