/*
 * Creates database files holding the configuration table, for the sample and for tests. The engine
 * named last through useEngine is kept for the whole process and used by each creation that
 * follows. createSample goes through createWith, which makes the file, attaches to it and commits
 * statement by statement.
 */
#include "sampledb.h"

#include "platform/firebird/fbquery.h"

namespace sampledb {

namespace {
// Set from a constant, so it has its value before any start-up code runs and cannot overwrite an
// engine chosen that early.
fb::Engine creationEngine = fb::Engine::Firebird3;
} // namespace

void useEngine(const fb::Engine engine)
{
    creationEngine = engine;
}

QString configTableDdl()
{
    // The INSERT statements for this table name no columns and rely on this order and on there
    // being thirteen values. A column added or moved here has to be matched in them.
    return QStringLiteral("CREATE TABLE CFG_SISTEMA (\n"
                          "  ENTIDAD VARCHAR(30) NOT NULL,\n"
                          "  ORGANISMO VARCHAR(100) NOT NULL,\n"
                          "  LUGAR_DE_EXPEDICION VARCHAR(120) NOT NULL,\n"
                          "  CICLO VARCHAR(9),\n"
                          "  F_EST_INICIAL TIMESTAMP,\n"
                          "  CCT CHAR(10),\n"
                          "  NOM_ESCUELA VARCHAR(60),\n"
                          "  NOM_DIRECTOR VARCHAR(60),\n"
                          "  NOM_PROFESOR VARCHAR(60),\n"
                          "  CVE_GRADO SMALLINT,\n"
                          "  CVE_GRUPO CHAR(1),\n"
                          "  CVE_TURNO CHAR(1),\n"
                          "  ID_GRUPO CHAR(3)\n"
                          ")");
}

void createWith(const QString &path, const QStringList &statements, const QByteArray &password)
{
    // The new file is made and then opened as an ordinary database with the same user and
    // password.
    fb::Connection::CreateDatabase(path, "SYSDBA", password, {}, creationEngine);
    fb::Connection db;
    db.DatabaseName = path;
    db.UserName = "SYSDBA";
    db.Password = password;
    db.Open();
    // DDL must be committed before the table can take rows.
    for (const QString &sql : statements) {
        // Made anew in each round, so a statement that throws leaves the earlier ones committed
        // and the file in place.
        fb::Transaction tr(db);
        fb::Query q(&db, &tr);
        q.setSQL({sql});
        q.ExecSQL();
        tr.Commit();
    }
}

void createSample(const QString &path, const QByteArray &password)
{
    // No character set is declared, so the text goes in as the UTF-8 bytes the program uses.
    createWith(path,
               {configTableDdl(),
                QStringLiteral("INSERT INTO CFG_SISTEMA VALUES ('CHIAPAS', "
                               "'SECRETARÍA DE EDUCACIÓN DEL ESTADO', 'TUXTLA GUTIÉRREZ, CHIAPAS', "
                               "'2026-2027', '2026-09-30', '07DPR0123K', "
                               "'ESC. PRIM. BENITO JUÁREZ GARCÍA', 'MARÍA GUADALUPE LÓPEZ PÉREZ', "
                               "'JOSÉ LUIS MARTÍNEZ RUIZ', 3, 'B', '1', '3B1')")},
               password);
}

QStringList sampleRegistered()
{
    // Must be kept in step with the row in createSample, without its first three columns. The date
    // given there as '2026-09-30' comes back from the TIMESTAMP column with midnight and four
    // decimals. The last value joins the three before it: 3, B and 1 give 3B1.
    return {"2026-2027",
            "2026-09-30 00:00:00.0000",
            "07DPR0123K",
            "ESC. PRIM. BENITO JUÁREZ GARCÍA",
            "MARÍA GUADALUPE LÓPEZ PÉREZ",
            "JOSÉ LUIS MARTÍNEZ RUIZ",
            "3",
            "B",
            "1",
            "3B1"};
}

} // namespace sampledb
