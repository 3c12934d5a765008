#pragma once

#include "testsupport.h"

#include <QRect>

#include <memory>

class QWidget;
class TfrmPrincipal;

namespace loc {
struct FormatSettings;
}

// The program as start-up leaves it: the sample database in a folder of its own, d_datos
// connected, and the main window shown. Undone in reverse when it goes.
class RunningProgram
{
public:
    explicit RunningProgram(const QString &escuelaSql = {}, bool showMain = true);
    ~RunningProgram();

    const ProgramFolder &folder() const { return m_folder; }
    TfrmPrincipal &main() const { return *m_main; }
    // Frees the main window, as closing the program does.
    void freeMain();

private:
    ProgramFolder m_folder;
    std::unique_ptr<TfrmPrincipal> m_main;
};

// Compares a widget's place and size; -1 in 'expected' means not fixed.
bool sameGeometry(const QWidget *widget, const QRect &expected);
