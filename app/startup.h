#pragma once

#include <QApplication>

// The application object: reports any exception that escapes an event handler with the
// standard error box and goes on, unless the user chooses to end the program there.
class TApplication : public QApplication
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
