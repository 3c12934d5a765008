#pragma once

#include "platform/locale/formatsettings.h"

#include <QApplication>

namespace startup_detail {
// Made before the QApplication part of TApplication, while the process has no other
// thread: the database engine's client library is loaded then, as it sets the environment
// the engine reads, which must not change once other threads may read it.
struct EngineFirst {
    EngineFirst();
};
} // namespace startup_detail

// The application object: reports any exception that escapes an event handler with the
// standard error box and goes on, unless the user chooses to end the program there.
class TApplication : private startup_detail::EngineFirst, public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The standard error box; ends the process at once when the user picks Cancel.
    static void reportException(const QString &message);
};

// Main window, data module, connection, and the event loop only when connected.
// Returns the exit code.
int runProgram(TApplication &app);

// The start-up order, kept in this one place: the data module for the program in
// 'folder' (the executable's when empty) starts connecting on a thread of its own, the
// main window is made hidden meanwhile, and then the connection is waited for. True with
// d_datos connected and frmPrincipal made; false, both freed, once the box has been shown.
bool startProgram(const QString &folder = {},
                  const loc::FormatSettings &formats = loc::FormatSettings::fromSystem());
