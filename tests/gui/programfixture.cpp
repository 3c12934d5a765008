/*
 * Starts the real program on a sample database of its own for one GUI test and takes it down
 * again. The constructor's order matters: the database, the setup statements, start-up, and only
 * then the main window. The fixture owns that window, while the global frmPrincipal points to the
 * same object, so the two are cleared together.
 */
#include "programfixture.h"

#include "app/startup.h"
#include "app/u_principal.h"
#include "data/u_datos.h"
#include "tools/sampledb.h"

#include <QPushButton>
#include <QTest>

RunningProgram::RunningProgram(const QStringList &setup, bool showMain,
                               const loc::FormatSettings &formats)
{
    sampledb::createSample(m_folder.database());
    for (const QString &sql : setup)
        execute(m_folder.database(), sql);
    // The setup statements have run by now, so start-up already reads the changed data.
    if (!startProgram(m_folder.path(), formats))
        qFatal("the sample database did not connect");
    m_main.reset(frmPrincipal);
    if (showMain) {
        m_main->show();
        if (!QTest::qWaitForWindowExposed(m_main.get()))
            qFatal("the main window was not shown");
    }
}

RunningProgram::~RunningProgram()
{
    freeMain(); // the windows it owns go with it, before the data module they use
    delete d_datos;
    d_datos = nullptr;
}

void RunningProgram::freeMain()
{
    // Calling this twice does no harm, so a test may free the window itself before the destructor
    // does.
    m_main.reset();
    frmPrincipal = nullptr;
}

QWidget *RunningProgram::clickAndWait(const char *button,
                                      const std::function<QWidget *()> &opened) const
{
    QTest::mouseClick(m_main->findChild<QPushButton *>(button), Qt::LeftButton);
    // Asked only after the click, which is delivered before mouseClick returns; asked earlier, it
    // would give the previous window.
    QWidget *w = opened();
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

bool sameGeometry(const QWidget *widget, const QRect &expected)
{
    const QRect g = widget->geometry();
    // A negative wanted value matches anything: (-1, 20, 300, -1) checks only y and width.
    auto same = [](int got, int want) { return want < 0 || got == want; };
    const bool ok = same(g.x(), expected.x()) && same(g.y(), expected.y()) &&
                    same(g.width(), expected.width()) && same(g.height(), expected.height());
    if (!ok)
        qWarning("%s is at %d,%d size %dx%d", qPrintable(widget->objectName()), g.x(), g.y(),
                 g.width(), g.height());
    return ok;
}
