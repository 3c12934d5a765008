#pragma once

#include "platform/locale/formatsettings.h"
#include "tests/util/testsupport.h"

#include <QRect>

#include <functional>
#include <memory>

class QWidget;
class TfrmPrincipal;

// The program as start-up leaves it: the sample database in a folder of its own, changed
// by the 'setup' statements, d_datos connected, and the main window shown. Undone in
// reverse when it goes.
class RunningProgram
{
public:
    explicit RunningProgram(const QStringList &setup = {}, bool showMain = true,
                            const loc::FormatSettings &formats = {"dd/mm/yyyy", '/', "hh:nn:ss",
                                                                  ':'});
    ~RunningProgram();

    const ProgramFolder &folder() const { return m_folder; }
    TfrmPrincipal &main() const { return *m_main; }
    // Frees the main window, as closing the program does.
    void freeMain();

    // Clicks a button of the main window and returns the window it opened, once shown;
    // 'latest' is the global the main window stores each new window in.
    template <typename Window> Window *open(const char *button, Window *const &latest) const
    {
        return static_cast<Window *>(clickAndWait(button, [&] { return latest; }));
    }

private:
    QWidget *clickAndWait(const char *button, const std::function<QWidget *()> &opened) const;

    ProgramFolder m_folder;
    std::unique_ptr<TfrmPrincipal> m_main;
};

// Compares a widget's place and size; -1 in 'expected' means not fixed.
bool sameGeometry(const QWidget *widget, const QRect &expected);
