#include "u_datos.h"

#include "platform/files/programfolder.h"
#include "platform/firebird/fbclientlibrary.h"
#include "platform/ini/inifile.h"
#include "platform/log/failurelog.h"
#include "platform/messages/messagebox.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>
#include <system_error>

Td_datos *d_datos = nullptr;

const char *const Td_datos::DatabaseFileName = "KUVENTA20.GDB";
const char *const Td_datos::SettingsFileName = "Config.Ini";

namespace {

// Empty when the program's own folder cannot be named: no other folder stands in for it.
QString withTrailingSeparator(QString folder)
{
    if (folder.isEmpty())
        folder = files::programFolder();
    if (folder.isEmpty())
        return folder;
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

using Kind = fb::Field::Kind;

// Members are initialised in the order the class declares them, so m_programFolder must stay
// declared before cnnGeneral, and both before the transaction, query and fields built on them.
Td_datos::Td_datos(const QString &programFolder, const loc::FormatSettings &formats)
    : m_programFolder(withTrailingSeparator(programFolder)), cnnGeneral(m_programFolder),
      transGeneral(cnnGeneral), sqlSistema(&cnnGeneral, &transGeneral),
      sqlSistemaENTIDAD(sqlSistema, "ENTIDAD", Kind::String, 30, true),
      sqlSistemaORGANISMO(sqlSistema, "ORGANISMO", Kind::String, 100, true),
      sqlSistemaLUGAR_DE_EXPEDICION(sqlSistema, "LUGAR_DE_EXPEDICION", Kind::String, 120, true),
      sqlSistemaCICLO(sqlSistema, "CICLO", Kind::String, 9),
      sqlSistemaF_EST_INICIAL(sqlSistema, "F_EST_INICIAL", Kind::DateTime),
      sqlSistemaCCT(sqlSistema, "CCT", Kind::String, 10),
      sqlSistemaNOM_ESCUELA(sqlSistema, "NOM_ESCUELA", Kind::String, 60),
      sqlSistemaNOM_DIRECTOR(sqlSistema, "NOM_DIRECTOR", Kind::String, 60),
      sqlSistemaNOM_PROFESOR(sqlSistema, "NOM_PROFESOR", Kind::String, 60),
      sqlSistemaCVE_GRADO(sqlSistema, "CVE_GRADO", Kind::SmallInt),
      sqlSistemaCVE_GRUPO(sqlSistema, "CVE_GRUPO", Kind::String, 1),
      sqlSistemaCVE_TURNO(sqlSistema, "CVE_TURNO", Kind::String, 1),
      sqlSistemaID_GRUPO(sqlSistema, "ID_GRUPO", Kind::String, 3)
{
    failures::useFolder(m_programFolder);
    cnnGeneral.UserName = "sysdba";
    cnnGeneral.FormatSettings = formats;
    sqlSistema.setSQL({QStringLiteral("SELECT *"), QStringLiteral("FROM CFG_SISTEMA"), QString()});
}

Td_datos::~Td_datos()
{
    // The thread still connecting uses the members.
    if (m_connecting.valid())
        m_connecting.wait();
}

void Td_datos::connectAndRead()
{
    cnnGeneral.setConnected(false);
    if (m_programFolder.isEmpty())
        throw std::runtime_error("the program's own folder could not be found, nor opened by "
                                 "its name");
    const IniFile ini(m_programFolder + QLatin1String(SettingsFileName));
    cnnGeneral.Password = ini.readString("PRINCIPAL", "PASSWORD");
    cnnGeneral.DatabaseName = m_programFolder + QLatin1String(DatabaseFileName);
    cnnGeneral.setConnected(true);
    sqlSistema.Open();
}

// A false from prepareEngine is not reported here; Conectar then connects on the calling thread
// and meets the error itself.
void Td_datos::startConnecting()
{
    // The environment the library sets must not change once the thread may read it.
    if (m_connecting.valid() || !prepareEngine(m_programFolder))
        return;
    try {
        m_connecting = std::async(std::launch::async, [this] { connectAndRead(); });
    } catch (const std::system_error &) {
        // No thread to be had: Conectar() connects by itself.
    }
}

bool Td_datos::prepareEngine(const QString &programFolder)
{
    try {
        const QString folder = withTrailingSeparator(programFolder);
        if (folder.isEmpty())
            return false;
        fb::ClientLibrary::load(folder, fb::engineFor(folder + QLatin1String(DatabaseFileName)));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void Td_datos::shutdownEngine()
{
    fb::ClientLibrary::shutdownLoaded();
}

int Td_datos::Conectar()
{
    try {
        // get() waits, rethrows what the thread threw and leaves the future invalid, so a second
        // Conectar reconnects from scratch.
        if (m_connecting.valid())
            m_connecting.get();
        else
            connectAndRead();
        return 1;
    } catch (const std::exception &e) {
        // The cause is not the teacher's business; one message says it all.
        noteFailure(e);
        reportNoAccess();
        return 0;
    }
}

// Closing first makes the select run again, so the fields show the row as it is now.
bool Td_datos::reopenRecord()
{
    sqlSistema.Close();
    return openRecord();
}

bool Td_datos::openRecord()
{
    try {
        sqlSistema.Open();
        return true;
    } catch (const std::exception &e) {
        noteFailure(e);
        // Nothing is pending in the transaction; ending it lets the next try see what
        // others have written since.
        try {
            transGeneral.Rollback();
        } catch (const std::exception &) {
        }
        sqlSistema.Close();
        return false;
    }
}

Td_datos::Written Td_datos::writeRecord(fb::Query &update, const std::function<void()> &assign)
{
    if (!openRecord())
        return Written::NotStored;
    try {
        assign();
        update.ExecSQL();
        // The table holds one row; an update that changed none, or several, is no registration.
        if (update.RowsAffected() != 1)
            throw fb::Error("CFG_SISTEMA does not hold exactly one row");
    } catch (const std::exception &e) {
        undo(update, e);
        reopenRecord();
        return Written::NotStored;
    }
    try {
        transGeneral.Commit();
        return Written::Stored;
    } catch (const std::exception &e) {
        // A write that failed after the engine had marked the commit leaves it standing.
        undo(update, e);
        const Written written = storedAsSent(update);
        if (written == Written::NotStored)
            reopenRecord();
        return written;
    }
}

void Td_datos::undo(fb::Query &update, const std::exception &failure)
{
    noteFailure(failure);
    // Each step on its own: the record must be readable again whatever failed.
    try {
        transGeneral.Rollback();
    } catch (const std::exception &) {
    }
    update.Close();
}

Td_datos::Written Td_datos::storedAsSent(fb::Query &update)
{
    // Compared as the bytes stored, each value first made what its column makes of it: a
    // column's collation may call accents, case or trailing blanks the same.
    const QStringList columns = update.paramNames();
    QStringList same;
    for (const QString &column : columns)
        same << QStringLiteral("CAST(%1 AS VARCHAR(32765) CHARACTER SET OCTETS) IS NOT DISTINCT "
                               "FROM CAST(CAST(:%1 AS TYPE OF COLUMN CFG_SISTEMA.%1) AS "
                               "VARCHAR(32765) CHARACTER SET OCTETS)")
                    .arg(column);
    fb::Query check(&cnnGeneral, &transGeneral);
    check.setSQL({"SELECT COUNT(*) AS FILAS,",
                  "COUNT(CASE WHEN " + same.join(" AND ") + " THEN 1 END) AS IGUALES",
                  "FROM CFG_SISTEMA"});
    fb::Field rows(check, QStringLiteral("FILAS"), Kind::SmallInt);
    fb::Field equal(check, QStringLiteral("IGUALES"), Kind::SmallInt);
    try {
        for (const QString &column : columns)
            check.ParamByName(column) = update.ParamByName(column);
        check.Open();
        const bool stored = rows.AsInteger() == 1 && equal.AsInteger() == 1;
        check.Close();
        return stored ? Written::Stored : Written::NotStored;
    } catch (const std::exception &e) {
        check.Close();
        undo(update, e);
        return Written::Unknown;
    }
}

void Td_datos::noteFailure(const std::exception &e)
{
    // DatabaseName is still empty if the failure came before connectAndRead set it; the path it
    // would have had is logged instead.
    failures::note(QDir::toNativeSeparators(cnnGeneral.DatabaseName.isEmpty()
                                                ? m_programFolder + DatabaseFileName
                                                : cnnGeneral.DatabaseName) +
                   QStringLiteral(": ") + QString::fromUtf8(e.what()));
    if (const auto *error = dynamic_cast<const fb::Error *>(&e); error && error->connectionLost())
        m_connectionLost = true;
}

// Kept apart from noteFailure so that a caller can show its message first. exit() only asks the
// event loop to end; control returns to the caller.
void Td_datos::endIfConnectionLost()
{
    if (m_connectionLost)
        QCoreApplication::exit(EXIT_FAILURE);
}

void Td_datos::reportNoAccess()
{
    messages::show(messages::Kind::Error, QStringLiteral("Imposible Acceder a la Información"));
}
