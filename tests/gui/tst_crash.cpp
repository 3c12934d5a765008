#include "tests/util/testsupport.h"
#include "tools/sampledb.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// Registrations killed at random moments never leave a half-written row or a damaged file,
// and the program starts again on the killed file every time.
class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedAnywhereLeavesAWholeRow();
};

namespace {

const QString Columns = "SELECT CICLO, CAST(F_EST_INICIAL AS VARCHAR(30)) AS F, CCT, NOM_ESCUELA, "
                        "NOM_DIRECTOR, NOM_PROFESOR, CVE_GRADO, CVE_GRUPO, CVE_TURNO, ID_GRUPO "
                        "FROM CFG_SISTEMA";

const QStringList RowA = sampledb::sampleRegistered();
const QStringList RowB{"2031-2032",
                       "2031-02-01 10:20:30.0000",
                       "15EPR9876Z",
                       "ESCUELA NIÑOS HÉROES DE CHAPULTEPEC",
                       "ANA PAULA ÑÚÑEZ",
                       "ROBERTO GÓMEZ",
                       "6",
                       "P",
                       "5",
                       "6P5"};

// The engine's own full validation of the file: its errors, empty when there are none.
// Warnings (a pointer page's free-space flag left behind by a kill, space not yet given
// back) lose no data; they are counted in 'warnings'.
QString validationErrors(const QString &database, int &warnings)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.setProcessEnvironment(firebirdToolEnvironment());
    gfix.start(firebirdTool("gfix"), {"-v", "-full", "-user", "SYSDBA", database});
    if (!gfix.waitForFinished(60000))
        return "gfix did not finish";
    const QString out = QString::fromUtf8(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return "gfix exit " + QString::number(gfix.exitCode()) + ": " + out;
    QString errors;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        const QString count = line.section(':', 1).trimmed();
        if (line.contains("warnings"))
            warnings += count.toInt();
        else if (!line.startsWith("Summary of validation errors"))
            errors += line.trimmed() + "; ";
    }
    return errors;
}

} // namespace

void TestCrash::killedAnywhereLeavesAWholeRow()
{
    const quint32 seed = qEnvironmentVariableIsSet("CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CRASH_SEED"))
                             : 20261215u;
    const int kills =
        qEnvironmentVariableIsSet("CRASH_KILLS") ? qEnvironmentVariableIntValue("CRASH_KILLS") : 50;
    QRandomGenerator random(seed);
    const QString why = QString(" (seed %1; CRASH_SEED=%1 repeats it)").arg(seed);
    ProgramFolder folder;
    sampledb::createSample(folder.database());
    QCOMPARE(firstRow(folder.database(), Columns), RowA);

    int sawA = 0, sawB = 0, warnings = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QProcess driver;
        driver.start(CRASH_DRIVER, {folder.path()});
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += driver.readAllStandardOutput()).contains("READY"),
                                  qPrintable("the program did not start again: " + output + why),
                                  30000);
        // Anywhere within a few dozen registrations.
        QTest::qWait(int(random.bounded(5, 400)));
        output += driver.readAllStandardOutput();
        QVERIFY2(driver.state() == QProcess::Running, qPrintable("stopped: " + output + why));
        ::kill(pid_t(driver.processId()), SIGKILL);
        QVERIFY(driver.waitForFinished(10000));

        const QStringList row = firstRow(folder.database(), Columns);
        QVERIFY2(row == RowA || row == RowB,
                 qPrintable(QString("kill %1 left %2%3").arg(kill).arg(row.join('|'), why)));
        (row == RowA ? sawA : sawB)++;
        const QString errors = validationErrors(folder.database(), warnings);
        QVERIFY2(errors.isEmpty(), qPrintable(QString("kill %1: %2%3").arg(kill).arg(errors, why)));
    }
    qInfo("%d kills survived: %d left the first row, %d the second; validation warnings: %d", kills,
          sawA, sawB, warnings);
    // Kills at random moments land on both sides of a registration.
    QVERIFY(sawA > 0 && sawB > 0);
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
