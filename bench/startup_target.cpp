// The program's own start-up, for the start-up benchmark: it prints PAINTED and ends at
// once when the main window has painted the school name, which is when a teacher sees it.

#include "app/startup.h"

#include <QEvent>
#include <QLabel>

#include <cstdio>
#include <cstdlib>

namespace {

class PaintWatcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == "lblEscuela" &&
            !static_cast<QLabel *>(watched)->text().startsWith('.')) {
            std::puts("PAINTED");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    PaintWatcher watcher;
    app.installEventFilter(&watcher);
    return runProgram(app);
}
