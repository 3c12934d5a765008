#include "sampledb.h"

#include "fbquery.h"

namespace sampledb {

QString configTableDdl()
{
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
    fb::Connection::CreateDatabase(path, "SYSDBA", password);
    fb::Connection db;
    db.DatabaseName = path;
    db.UserName = "SYSDBA";
    db.Password = password;
    db.Open();
    // DDL must be committed before the table can take rows.
    for (const QString &sql : statements) {
        fb::Transaction tr(db);
        fb::Query q(&db, &tr);
        q.setSQL({sql});
        q.ExecSQL();
        tr.Commit();
    }
}

void createSample(const QString &path, const QByteArray &password)
{
    createWith(path, {configTableDdl()}, password);
    fb::Connection db;
    db.DatabaseName = path;
    db.UserName = "SYSDBA";
    db.Password = password;
    db.FormatSettings = {QStringLiteral("yyyy/mm/dd"), QLatin1Char('-'), QStringLiteral("hh:nn:ss"),
                         QLatin1Char(':')};
    db.Open();
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({QStringLiteral("INSERT INTO CFG_SISTEMA VALUES (:ENTIDAD, :ORGANISMO, :LUGAR, :CICLO,"
                             " :FECHA, :CCT, :ESCUELA, :DIRECTOR, :PROFESOR, :GRADO, :GRUPO,"
                             " :TURNO, :ID_GRUPO)")});
    const QList<QPair<const char *, QString>> values = {
        {"ENTIDAD", QStringLiteral("CHIAPAS")},
        {"ORGANISMO", QStringLiteral("SECRETARÍA DE EDUCACIÓN DEL ESTADO")},
        {"LUGAR", QStringLiteral("TUXTLA GUTIÉRREZ, CHIAPAS")},
        {"CICLO", QStringLiteral("2026-2027")},
        {"FECHA", QStringLiteral("2026-09-30")},
        {"CCT", QStringLiteral("07DPR0123K")},
        {"ESCUELA", QStringLiteral("ESC. PRIM. BENITO JUÁREZ GARCÍA")},
        {"DIRECTOR", QStringLiteral("MARÍA GUADALUPE LÓPEZ PÉREZ")},
        {"PROFESOR", QStringLiteral("JOSÉ LUIS MARTÍNEZ RUIZ")},
        {"GRADO", QStringLiteral("3")},
        {"GRUPO", QStringLiteral("B")},
        {"TURNO", QStringLiteral("1")},
        {"ID_GRUPO", QStringLiteral("3B1")},
    };
    for (const auto &[name, value] : values)
        q.ParamByName(QString::fromLatin1(name)).setAsString(value);
    q.ExecSQL();
    tr.Commit();
}

} // namespace sampledb
