/*
 * Drives the Firebird layer against real database files, mostly through a fixture that makes a
 * small database in a temporary folder and attaches to it. Queries run in the fixture's
 * transaction, while helpers given only the file's path check what was really stored, so work is
 * committed or rolled back before they look. Other tests need no attachment: they feed bytes, text
 * or folders to the reply reader, the marker parser, the header check and the path rules. Tables
 * of rows supply the cases. The engine is shared by the whole process, so the test that shuts it
 * down has to run last.
 */
#include "platform/firebird/fbenvironment.h"
#include "platform/firebird/fbfilename.h"
#include "platform/firebird/fbinfo.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbsqlparams.h"
#include "tests/util/testsupport.h"
#include "tools/sampledb.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// Lets an engine value stand in a test table column and be fetched back with QFETCH, as the
// candidate path rows do.
Q_DECLARE_METATYPE(fb::Engine)

using fb::Field;
using Kind = fb::Field::Kind;

namespace {

// A fresh database with one table shaped like the configuration table, plus an extra column.
struct Fixture {
    // Member order matters: path is built from dir, and tr is built on db. Destruction runs
    // backwards, so the transaction and the connection are gone before the folder is deleted with
    // the file in it.
    QTemporaryDir dir;
    QString path = dir.filePath("T.GDB");
    fb::Connection db;
    fb::Transaction tr{db};

    // Each text in rows follows VALUES as it stands, so it must be a whole parenthesised list of
    // six values in column order. The default leaves the table empty.
    explicit Fixture(const QStringList &rows = {})
    {
        // The widths are what the text tests measure against: CCT pads to ten bytes, and NOMBRE is
        // full at nine.
        QStringList sql{"CREATE TABLE T (ID INTEGER, CCT CHAR(10), NOMBRE VARCHAR(9), "
                        "GRADO SMALLINT, FECHA TIMESTAMP, EXTRA BLOB SUB_TYPE TEXT)"};
        for (const QString &r : rows)
            sql << "INSERT INTO T VALUES " + r;
        // The file must exist, with its table and rows, before Open attaches to it below.
        sampledb::createWith(path, sql);
        db.DatabaseName = path;
        db.UserName = "SYSDBA";
        // Day comes first, so "1/2/27" is read as 1 February 2027, and a timestamp shows as
        // "30/09/2026 08:15:00".
        db.FormatSettings = {"dd/mm/yyyy", '/', "hh:nn:ss", ':'};
        db.Open();
    }
};

} // namespace

// QTest runs the private slots in the order declared here. A slot whose name ends in _data is not
// a test itself: it fills the table for the slot of the same name without the ending, which then
// runs once for each row.
class TestFirebird : public QObject
{
    Q_OBJECT

private slots:
    void readsRowWithPersistentFields();
    void fieldsAreNullWithoutRow();
    void missingColumnFailsOpen();
    void attachFailuresCarryEngineText_data();
    void attachFailuresCarryEngineText();
    void failuresNameStepAndStatement_data();
    void failuresNameStepAndStatement();
    void textParameters_data();
    void textParameters();
    void varcharTooLongIsRefused();
    void integerAndDateParameters_data();
    void integerAndDateParameters();
    void fieldValuesGoBackExactly();
    void rowsAffected_data();
    void rowsAffected();
    void commitClosesQueriesAndRollbackUndoes();
    void closingConnectionRollsBack();
    void statementReusedAcrossTransactions();
    void statementReusedInOneTransaction();
    void infoReplies_data();
    void infoReplies();
    void parameterMarkers_data();
    void parameterMarkers();
    void smallestScaledValue();
    void collations_data();
    void collations();
    void lockFolder_data();
    void lockFolder();
    void engineRoot();
    void candidatePaths_data();
    void candidatePaths();
    void engineForHeader_data();
    void engineForHeader();
    void filesOfEitherEngine();
    void folderNamedOutsideCodePage();
    void nameInCodePage_data();
    void nameInCodePage();
    // Shuts the engine down for good: last.
    void engineShutdown();
};

void TestFirebird::readsRowWithPersistentFields()
{
    // Two rows, though only the first is checked: opening the query already stands on it, with no
    // separate fetch.
    Fixture f({"(1, 'AB123', 'JUÁREZ', 3, '2026-09-30 08:15:00', 'x')",
               "(2, 'ZZ', 'OTRA', 4, NULL, NULL)"});
    fb::Query q(&f.db, &f.tr);
    // The list is the statement's lines, and an empty last line does no harm.
    q.setSQL({"SELECT *", "FROM T", ""});
    // Names differ in case from the columns; EXTRA is never declared.
    Field cct(q, "cct", Kind::String, 10);
    // A field is tied to its query by being constructed on it, and the query then finds it by
    // column name without regard to case.
    Field nombre(q, "Nombre", Kind::String, 9);
    Field grado(q, "GRADO", Kind::SmallInt);
    Field fecha(q, "FECHA", Kind::DateTime);
    // Neither setting the statement nor declaring fields starts a transaction.
    QVERIFY(!f.tr.Active());
    q.Open();
    QVERIFY(f.tr.Active()); // opening started it
    // CHAR(10) comes back at full width: five letters and five blanks.
    QCOMPARE(cct.AsString(), QString("AB123     "));
    QCOMPARE(nombre.AsString(), QString("JUÁREZ"));
    QCOMPARE(grado.AsInteger(), 3);
    QCOMPARE(grado.AsString(), QString("3"));
    // Date text follows the connection's FormatSettings, not the form in which the value was
    // inserted.
    QCOMPARE(fecha.Text(), QString("30/09/2026 08:15:00"));
    // The lookup gives the very object declared above, not a copy, so its address can be compared.
    QCOMPARE(&q.FieldByName("NOMBRE"), &nombre);
    // EXTRA is a column of the result, but the lookup covers declared fields only and throws for
    // any other name.
    QVERIFY_THROWS_EXCEPTION(fb::Error, q.FieldByName("EXTRA"));
}

void TestFirebird::fieldsAreNullWithoutRow()
{
    Fixture f({"(1, NULL, NULL, NULL, NULL, NULL)"});
    fb::Query q(&f.db, &f.tr);
    q.setSQL({"SELECT * FROM T"});
    Field cct(q, "CCT", Kind::String, 10);
    Field grado(q, "GRADO", Kind::SmallInt);
    Field fecha(q, "FECHA", Kind::DateTime);

    // On a null, a text field gives empty text, an integer field 0 and a date no text, none of
    // them with an error.
    q.Open(); // a row of nulls
    QVERIFY(cct.IsNull());
    QCOMPARE(cct.AsString(), QString());
    QCOMPARE(grado.AsInteger(), 0);
    QCOMPARE(fecha.Text(), QString());
    // Asking a text field for a number is different: a null there throws instead of reading as 0.
    QVERIFY_THROWS_EXCEPTION(fb::Error, cct.AsInteger());

    // The row is deleted through the path, outside f.tr. Closing and committing then end the first
    // read's transaction, so the second Open works in a new one begun after the delete.
    execute(f.path, "DELETE FROM T");
    q.Close();
    f.tr.Commit();
    q.Open(); // no row at all
    // A query that found no row is still active; Active tells that it was opened, IsEmpty that it
    // holds nothing.
    QVERIFY(q.Active());
    QVERIFY(q.IsEmpty());
    QCOMPARE(grado.AsInteger(), 0);
    QCOMPARE(cct.Text(), QString());

    q.Close(); // and closed
    // A field outlives the opening of its query and reads as null once the query is closed.
    QVERIFY(grado.IsNull());
}

void TestFirebird::missingColumnFailsOpen()
{
    Fixture f({"(1, 'A', 'B', 1, NULL, NULL)"});
    fb::Query q(&f.db, &f.tr);
    q.setSQL({"SELECT * FROM T"});
    // The statement selects every column of T, and none has this name, so the mismatch can only
    // show when the query opens.
    Field missing(q, "ID_GRUPO", Kind::String, 3);
    try {
        q.Open();
        QFAIL("opened without its column");
    } catch (const fb::Error &e) {
        QVERIFY2(QString(e.what()).contains("ID_GRUPO"), e.what());
    }
    // A failed Open must leave the query closed, not half open with its other fields bound.
    QVERIFY(!q.Active());
}

void TestFirebird::attachFailuresCarryEngineText_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content stands for no file at all: the test then skips the writing.
    QTest::newRow("missing file") << QByteArray();
    // The line is 23 bytes long, so 500 of them give 11500 bytes, enough that the file is refused
    // for what it holds and not for being short.
    QTest::newRow("not a database") << QByteArray("this is not a database\n").repeated(500);
}

// The engine's words name the file as she sees it: on Windows they come in the ANSI code
// page, as the name was given, and in capitals.
void TestFirebird::attachFailuresCarryEngineText()
{
    QFETCH(QByteArray, content);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("Escuela Año"));
    const QDir dir(top.filePath("Escuela Año"));
    const QString path = dir.filePath("KUVENTA20.GDB");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    fb::Connection db;
    db.DatabaseName = path;
    db.UserName = "sysdba";
    try {
        db.Open();
        QFAIL("attached to something that is no database");
    } catch (const fb::Error &e) {
        // The engine's own code must survive into the exception, beside the text.
        QVERIFY(e.engineCode() != 0);
        QCOMPARE(e.step(), std::string("attaching"));
        // No statement is involved in attaching, so the colon follows the step directly, with no
        // quoted SQL between them.
        QVERIFY2(QString(e.what()).startsWith("attaching: "), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains("Escuela Año", Qt::CaseInsensitive),
                 e.what());
    }
    // A connection whose Open failed must not count as connected.
    QVERIFY(!db.Connected());
}

void TestFirebird::failuresNameStepAndStatement_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<bool>("open"); // else run for its effect
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("statement"); // as the text names it
    QTest::addColumn<QString>("engineText"); // a part of the engine's words

    // NADA is no column of T, so the statement fails before it can run.
    QTest::newRow("preparing: no such column")
        << QStringList{"SELECT NADA", "FROM T"} << true << "preparing"
        << "SELECT NADA" << "NADA";
    // The text has 15 characters for a VARCHAR(9). It is a literal, so the refusal comes when the
    // statement runs, not from a parameter's conversion.
    QTest::newRow("executing: too long for its column")
        << QStringList{"UPDATE T", "SET NOMBRE = 'DEMASIADO LARGO'"} << false << "executing"
        << "UPDATE T" << "truncation";
    // The statement prepares well and fails only when a row is worked out: with GRADO 3 the
    // divisor is 3 - 3 = 0.
    QTest::newRow("fetching: a row that cannot be computed")
        << QStringList{"SELECT 1 / (GRADO - GRADO) AS X", "FROM T"} << true << "fetching"
        << "SELECT 1 / (GRADO - GRADO) AS X" << "divide";
    // The first line is empty and the second has blanks around it, so the message must skip one
    // and trim the other.
    QTest::newRow("the first line with text, trimmed")
        << QStringList{"", "  UPDATE T SET NOMBRE = 'DEMASIADO LARGO'  ", "WHERE ID = 1"} << false
        << "executing"
        << "UPDATE T SET NOMBRE = 'DEMASIADO LARGO'" << "truncation";
}

// What the engine refuses says what was being done, with which statement, and keeps the
// engine's codes and words: "executing \"UPDATE T\": ... string truncation".
void TestFirebird::failuresNameStepAndStatement()
{
    QFETCH(QStringList, sql);
    QFETCH(bool, open);
    QFETCH(QString, step);
    QFETCH(QString, statement);
    QFETCH(QString, engineText);
    // One row is needed for the failures to happen at all: an UPDATE that met no row would
    // truncate nothing, and no division would be computed. Its ID is 1, as the last case asks.
    Fixture f({"(1, NULL, NULL, 3, NULL, NULL)"});
    fb::Query q(&f.db, &f.tr);
    q.setSQL(sql);
    try {
        open ? q.Open() : q.ExecSQL();
        QFAIL("the engine took it");
    } catch (const fb::Error &e) {
        const QString what = QString::fromUtf8(e.what());
        const QString head = step + " \"" + statement + "\": ";
        QVERIFY2(what.startsWith(head), qPrintable(what));
        // The engine's words are sought only after the head. In the first case the quoted
        // statement itself contains NADA, so a search of the whole text would succeed even if the
        // engine's part were lost.
        QVERIFY2(what.mid(head.size()).contains(engineText, Qt::CaseInsensitive), qPrintable(what));
        QCOMPARE(QString::fromStdString(e.step()), step);
        QCOMPARE(QString::fromStdString(e.statement()), statement);
        QVERIFY(e.engineCode() != 0);
        QVERIFY(e.sqlCode() != 0);
        QVERIFY(!e.codes().empty());
        // The list of codes starts with the one engineCode gives.
        QCOMPARE(e.codes().front(), e.engineCode());
    }
}

void TestFirebird::textParameters_data()
{
    QTest::addColumn<QString>("cct");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("storedCct");
    QTest::addColumn<int>("nombreBytes");

    // Two letters are filled up with eight blanks to the ten of CHAR(10).
    QTest::newRow("CHAR padded") << "AB"
                                 << "X"
                                 << "AB        " << 1;
    // Fourteen letters lose the last four without an error. A CHAR is cut where a VARCHAR is
    // refused.
    QTest::newRow("CHAR cut at its length") << "ABCDEFGHIJKLMN"
                                            << "X"
                                            << "ABCDEFGHIJ" << 1;
    QTest::newRow("VARCHAR exactly full") << "A"
                                          << "123456789"
                                          << "A         " << 9;
    // Each Ñ takes two bytes in UTF-8, so ÑAÑA counts 2 + 1 + 2 + 1 = 6, and the CHAR holding one
    // Ñ gets eight blanks, not nine.
    QTest::newRow("UTF-8 stored as bytes") << "Ñ"
                                           << "ÑAÑA"
                                           << "Ñ        " << 6;
    // An empty text is stored as a value of length 0; in the CHAR column it becomes ten blanks.
    QTest::newRow("empty text is not null") << ""
                                            << ""
                                            << "          " << 0;
}

void TestFirebird::textParameters()
{
    QFETCH(QString, cct);
    QFETCH(QString, nombre);
    QFETCH(QString, storedCct);
    QFETCH(int, nombreBytes);
    Fixture f({"(1, NULL, NULL, NULL, NULL, NULL)"});
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET CCT = :CCT, NOMBRE = :NOMBRE"});
    // The marker is written :CCT, so this also checks that parameter names are found without
    // regard to case.
    update.ParamByName("cct").setAsString(cct);
    update.ParamByName("NOMBRE").setAsString(nombre);
    update.ExecSQL();
    // firstRow gets the path and knows nothing of f.tr, so the update must be committed before it
    // can be seen there.
    f.tr.Commit();

    const QStringList row = firstRow(f.path, "SELECT CCT, NOMBRE, OCTET_LENGTH(NOMBRE) FROM T");
    QCOMPARE(row[0], storedCct);
    QCOMPARE(row[1], nombre);
    // The length in bytes is asked of the engine, since the text alone would not show how it was
    // stored.
    QCOMPARE(row[2].toInt(), nombreBytes);
}

void TestFirebird::varcharTooLongIsRefused()
{
    Fixture f({"(1, NULL, 'ANTES', NULL, NULL, NULL)"});
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET NOMBRE = :NOMBRE"});
    // Nine characters, but ten bytes: the column counts bytes.
    for (const QString &text : {QString("2015-20166"), QString("ÑAAAAAAAA")}) {
        // The first text has ten plain characters, one more than the column takes; the second goes
        // over only because its Ñ counts double.
        update.ParamByName("NOMBRE").setAsString(text);
        try {
            update.ExecSQL();
            QFAIL(qPrintable("accepted " + text));
        } catch (const fb::Error &e) {
            QVERIFY2(QString(e.what()).contains("truncation"), e.what());
        }
        // Ends the transaction in which the update was refused, so the next text starts in a new
        // one.
        f.tr.Rollback();
    }
    // Neither attempt may leave a cut text behind: the old value has to be whole.
    QCOMPARE(firstRow(f.path, "SELECT NOMBRE FROM T"), QStringList{"ANTES"});
}

void TestFirebird::integerAndDateParameters_data()
{
    QTest::addColumn<QString>("grado");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");

    // A date with no time is stored as midnight.
    QTest::newRow("both good") << "3"
                               << "30/09/2026" << true << "3|2026-09-30 00:00:00.0000";
    // Zero is a value like any other, a year of two digits, 27, becomes 2027, and seconds may be
    // left out.
    QTest::newRow("zero grade") << "0"
                                << "1/2/27 10:30" << true << "0|2027-02-01 10:30:00.0000";
    // The column keeps ten-thousandths of a second: .98765 is stored as .9876, where rounding
    // would give .9877. The row also shows that a negative number is accepted.
    QTest::newRow("fraction truncated")
        << "-1"
        << "1/2/2027 10:30:05.98765" << true << "-1|2027-02-01 10:30:05.9876";
    // An empty text is neither zero nor null for a number, so the update is refused.
    QTest::newRow("empty grade") << ""
                                 << "30/09/2026" << false << "";
    QTest::newRow("grade not a number") << "3A"
                                        << "30/09/2026" << false << "";
    // 40000 is a good integer but goes past 32767, the largest a SMALLINT holds.
    QTest::newRow("grade too large") << "40000"
                                     << "30/09/2026" << false << "";
    QTest::newRow("empty date") << "3"
                                << "" << false << "";
    // Well formed, but February has no day 31: it must be refused and not carried over into March.
    QTest::newRow("date not a date") << "3"
                                     << "31/02/2026" << false << "";
}

void TestFirebird::integerAndDateParameters()
{
    QFETCH(QString, grado);
    QFETCH(QString, fecha);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    // The starting values, 9 and the first day of 2000, appear in no case, so a refused update can
    // be told from one that stored something.
    Fixture f({"(1, NULL, NULL, 9, '2000-01-01', NULL)"});
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET GRADO = :GRADO, FECHA = :FECHA"});
    // Both values are set outside the try: a bad text is expected to be reported by ExecSQL, when
    // the statement runs, and not here.
    update.ParamByName("GRADO").setAsString(grado);
    update.ParamByName("FECHA").setAsString(fecha);
    bool ok = true;
    try {
        update.ExecSQL();
        // The commit is inside the try, so a case counts as accepted only if that succeeds too.
        f.tr.Commit();
    } catch (const fb::Error &) {
        ok = false;
        f.tr.Rollback();
    }
    QCOMPARE(ok, accepted);
    // The cast has the engine write the date in its own form, with four digits of fraction,
    // whatever FormatSettings says.
    const QStringList row = firstRow(f.path, "SELECT GRADO, CAST(FECHA AS VARCHAR(30)) FROM T");
    // When one of the two values is bad the other must not be stored either, so both old values
    // are expected together.
    QCOMPARE(row.join('|'), accepted ? stored : QString("9|2000-01-01 00:00:00.0000"));
}

void TestFirebird::fieldValuesGoBackExactly()
{
    // Latin-1 bytes, a CHAR with its blanks, a time with a fraction of a second and a
    // year far from today: none of them survives a trip through text.
    Fixture f({"(1, x'D141' || '       ', x'50454ED141', 7, '1970-01-02 03:04:05.6789', NULL)",
               "(2, NULL, NULL, NULL, NULL, NULL)"});
    fb::Query read(&f.db, &f.tr);
    read.setSQL({"SELECT * FROM T WHERE ID = 1"});
    // The length is left out of these text fields, unlike those in the tests above.
    Field cct(read, "CCT", Kind::String), nombre(read, "NOMBRE", Kind::String),
        fecha(read, "FECHA", Kind::DateTime);
    read.Open();
    // 0xD1 is Ñ in Latin-1 and, followed by A, is not valid UTF-8, so only the raw bytes can be
    // compared. The literal is split because A is a hex digit and would be taken into the escape.
    QCOMPARE(cct.AsBytes(), QByteArray("\xD1"
                                       "A        ")); // padded to 10 bytes
    QCOMPARE(nombre.AsBytes(), QByteArray("PEN\xD1"
                                          "A"));

    fb::Query copy(&f.db, &f.tr);
    copy.setSQL({"UPDATE T SET CCT = :CCT, NOMBRE = :NOMBRE, FECHA = :FECHA WHERE ID = 2"});
    // AssignField hands over the field's value itself, where setAsString would convert it from
    // text. The source query is still open, so its fields hold their row.
    copy.ParamByName("CCT").AssignField(cct);
    copy.ParamByName("NOMBRE").AssignField(nombre);
    copy.ParamByName("FECHA").AssignField(fecha);
    copy.ExecSQL();
    f.tr.Commit();
    // Casting to OCTETS keeps the character set out of the comparison, so what comes back is what
    // the columns hold.
    const QString bytes = "SELECT CAST(CCT AS CHAR(10) CHARACTER SET OCTETS) AS C, "
                          "CAST(NOMBRE AS VARCHAR(9) CHARACTER SET OCTETS) AS N, "
                          "CAST(FECHA AS VARCHAR(30)) AS F FROM T WHERE ID = ";
    QCOMPARE(firstRowBytes(f.path, bytes + "2"), QList<QByteArray>({"\xD1"
                                                                    "A        ",
                                                                    "PEN\xD1"
                                                                    "A",
                                                                    "1970-01-02 03:04:05.6789"}));

    // A null field gives null back, not empty text.
    fb::Query nulls(&f.db, &f.tr);
    // No row has ID 3, so the field is null for want of a row, and that null is what gets
    // assigned.
    nulls.setSQL({"SELECT * FROM T WHERE ID = 3"});
    Field none(nulls, "NOMBRE", Kind::String);
    nulls.Open();
    // The same query takes a new statement, whose only parameter is set afresh. Row 1 has a name
    // to lose, which makes the stored null visible.
    copy.setSQL({"UPDATE T SET NOMBRE = :NOMBRE WHERE ID = 1"});
    copy.ParamByName("NOMBRE").AssignField(none);
    QVERIFY(copy.ParamByName("NOMBRE").IsNull());
    copy.ExecSQL();
    f.tr.Commit();
    // firstRow shows a null as this mark, which tells it from an empty text.
    QCOMPARE(firstRow(f.path, "SELECT NOMBRE FROM T WHERE ID = 1"), QStringList{"<null>"});
}

void TestFirebird::rowsAffected_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("changed");

    // An update that meets no row is no failure: it runs and reports 0.
    QTest::newRow("empty table") << QStringList{} << 0;
    QTest::newRow("one row") << QStringList{"(1, NULL, NULL, NULL, NULL, NULL)"} << 1;
    QTest::newRow("two rows") << QStringList{"(1, NULL, NULL, NULL, NULL, NULL)",
                                             "(2, NULL, NULL, NULL, NULL, NULL)"}
                              << 2;
}

void TestFirebird::rowsAffected()
{
    QFETCH(QStringList, rows);
    Fixture f(rows);
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET GRADO = :GRADO"});
    update.ParamByName("GRADO").setAsString("4");
    update.ExecSQL();
    QTEST(update.RowsAffected(), "changed");
    // Counted per execution, not added up.
    update.ExecSQL();
    // With two rows both runs report 2, where a running total would be 4 by now. The second run
    // writes the 4 that is already there, and the rows still count.
    QTEST(update.RowsAffected(), "changed");
}

void TestFirebird::commitClosesQueriesAndRollbackUndoes()
{
    Fixture f({"(1, 'A', 'ANTES', 1, NULL, NULL)"});
    fb::Query select(&f.db, &f.tr);
    select.setSQL({"SELECT * FROM T"});
    Field nombre(select, "NOMBRE", Kind::String);
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET NOMBRE = :N"});

    // The query is left open on purpose, in the same transaction as the update, to see what the
    // transaction's end does to it.
    select.Open();
    update.ParamByName("N").setAsString("DESPUES");
    update.ExecSQL();
    f.tr.Rollback();
    // Ending the transaction closes its queries and drops their prepared statements as well.
    QVERIFY(!select.Active());
    QVERIFY(!select.Prepared());
    QVERIFY(!f.tr.Active());
    f.tr.Rollback(); // nothing active: nothing happens
    // The same query opens again with no further setup and starts a transaction of its own; its
    // field then reads the value that was there before the update.
    select.Open();
    QCOMPARE(nombre.AsString(), QString("ANTES"));

    // The parameter still holds DESPUES from before the rollback, so the statement can be run
    // again as it is.
    update.ExecSQL();
    f.tr.Commit();
    QVERIFY(!select.Active());
    QVERIFY(!f.tr.Active());
    select.Open();
    QCOMPARE(nombre.AsString(), QString("DESPUES"));
    // The open query keeps a transaction active for the first Commit. The second finds none and
    // throws, unlike Rollback, which does nothing in that case.
    QVERIFY_THROWS_EXCEPTION(fb::Error, (f.tr.Commit(), f.tr.Commit()));
}

void TestFirebird::closingConnectionRollsBack()
{
    Fixture f({"(1, 'A', 'ANTES', 1, NULL, NULL)"});
    {
        fb::Query update(&f.db, &f.tr);
        update.setSQL({"UPDATE T SET NOMBRE = 'NUNCA'"});
        update.ExecSQL();
        QVERIFY(f.tr.Active());
        // The transaction is still active here, and closing must end it without committing. The
        // query is destroyed only after this, at the end of the block, with its connection already
        // closed.
        f.db.Close();
        QVERIFY(!f.tr.Active());
    }
    QCOMPARE(firstRow(f.path, "SELECT NOMBRE FROM T"), QStringList{"ANTES"});
}

void TestFirebird::statementReusedAcrossTransactions()
{
    Fixture f({"(1, NULL, NULL, 0, NULL, NULL)"});
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET GRADO = GRADO + :PASO"});
    // Set once for all three runs: the value outlives each commit, and 0 + 2 + 2 + 2 gives the 6
    // expected below.
    update.ParamByName("PASO").setAsString("2");
    for (int i = 0; i < 3; ++i) {
        update.ExecSQL();
        f.tr.Commit();
    }
    QCOMPARE(firstRow(f.path, "SELECT GRADO FROM T"), QStringList{"6"});
    // A name the statement does not contain throws and does not make a new parameter.
    QVERIFY_THROWS_EXCEPTION(fb::Error, update.ParamByName("OTRO"));
}

void TestFirebird::statementReusedInOneTransaction()
{
    // Each run converts by the column types, not by what the run before sent.
    Fixture f({"(1, NULL, NULL, 0, NULL, NULL)"});
    fb::Query update(&f.db, &f.tr);
    update.setSQL({"UPDATE T SET NOMBRE = :NOMBRE, CCT = :CCT, GRADO = :GRADO, FECHA = :FECHA"});
    // The two sets differ in length both ways: NOMBRE grows from 2 to 7 letters, while CCT shrinks
    // from 12 to 1. A size kept from the first run would cut the one or leave old letters in the
    // other.
    const QStringList first{"AB", "ABCDEFGHIJKL", "1", "1/1/2020"};
    const QStringList second{"ABCDEFG", "X", "22", "2/2/2021 10:00"};
    for (const QStringList &values : {first, second}) {
        update.ParamByName("NOMBRE").setAsString(values[0]);
        update.ParamByName("CCT").setAsString(values[1]);
        update.ParamByName("GRADO").setAsString(values[2]);
        update.ParamByName("FECHA").setAsString(values[3]);
        update.ExecSQL();
    }
    // Both runs fall in one transaction, and only the second one's values may be left.
    f.tr.Commit();
    QCOMPARE(firstRow(f.path, "SELECT NOMBRE, CCT, GRADO, CAST(FECHA AS VARCHAR(30)) FROM T"),
             QStringList({"ABCDEFG", "X         ", "22", "2021-02-02 10:00:00.0000"}));
}

void TestFirebird::smallestScaledValue()
{
    // Neither the table T nor f.tr is used: the fixture only provides a database, and the work is
    // done through its path.
    Fixture f;
    execute(f.path, "CREATE TABLE N (V NUMERIC(18, 2), W NUMERIC(18, 2))");
    // NUMERIC(18, 2) is held as a 64-bit integer of hundredths, and these are its two ends. The
    // lowest, -9223372036854775808, has no positive counterpart in 64 bits, so turning it into
    // text by changing its sign first would overflow.
    execute(f.path, "INSERT INTO N VALUES (-92233720368547758.08, 92233720368547758.07)");
    QCOMPARE(firstRow(f.path, "SELECT V, W FROM N"),
             QStringList({"-92233720368547758.08", "92233720368547758.07"}));
}

void TestFirebird::collations_data()
{
    QTest::addColumn<QString>("declared"); // the column's set and collation
    QTest::addColumn<QStringList>("words"); // stored, each in the column's set
    QTest::addColumn<QString>("probe");     // compared with '='
    QTest::addColumn<int>("equal");         // how many words it equals
    QTest::addColumn<QStringList>("sorted"); // ORDER BY

    // The words are picked to tell orders apart. Spanish has Ñ as a letter after N, which puts NZ
    // before ÑA; the general Unicode order takes it as an accented N, which puts ÑA before NZ.
    const QStringList spanish{"NZ", "ÑA", "OA", "jose perez", "JOSÉ PÉREZ", "NA"};
    // The probe has neither the case of one stored name nor the accents of the other, and equals
    // both.
    QTest::newRow("UTF8 UNICODE_CI_AI")
        << "UTF8 COLLATE UNICODE_CI_AI" << spanish << "JOSE PEREZ" << 2
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "ÑA", "NZ", "OA"};
    // This collation sorts like the one before it, but its '=' minds case and accents, so only the
    // identical spelling matches.
    QTest::newRow("UTF8 UNICODE")
        << "UTF8 COLLATE UNICODE" << spanish << "jose perez" << 1
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "ÑA", "NZ", "OA"};
    // The name is no collation of the engine's own: the helper below creates it in the database
    // first.
    QTest::newRow("UTF8, Spanish, case and accents ignored")
        << "UTF8 COLLATE ES_SIN_ACENTOS" << spanish << "José Pérez" << 2
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "NZ", "ÑA", "OA"};
    QTest::newRow("ISO8859_1 ES_ES_CI_AI")
        << "ISO8859_1 COLLATE ES_ES_CI_AI" << spanish << "JOSE PEREZ" << 2
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "NZ", "ÑA", "OA"};
    QTest::newRow("WIN1252 WIN1252_UNICODE")
        << "WIN1252 COLLATE WIN1252_UNICODE" << spanish << "JOSÉ PÉREZ" << 1
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "ÑA", "NZ", "OA"};
    QTest::newRow("DOS850 DOS850_UNICODE")
        << "DOS850 COLLATE DOS850_UNICODE" << spanish << "ÑA" << 1
        << QStringList{"jose perez", "JOSÉ PÉREZ", "NA", "ÑA", "NZ", "OA"};
    // Ł is a letter with a stroke, and the probe must not match SZKOLA, which differs in that
    // letter alone.
    QTest::newRow("WIN1250 WIN1250_UNICODE")
        << "WIN1250 COLLATE WIN1250_UNICODE" << QStringList{"SZKOŁA", "SZKOLA", "ŁÓDŹ", "LODZ", "ZAK"}
        << "SZKOŁA" << 1 << QStringList{"LODZ", "ŁÓDŹ", "SZKOLA", "SZKOŁA", "ZAK"};
    QTest::newRow("WIN1251 WIN1251_UNICODE")
        << "WIN1251 COLLATE WIN1251_UNICODE" << QStringList{"ЯКОВ", "иван", "ИВАН", "АННА"}
        << "ИВАН" << 1 << QStringList{"АННА", "иван", "ИВАН", "ЯКОВ"};
    // Sets whose conversion Firebird leaves to ICU.
    QTest::newRow("TIS620") << "TIS620" << QStringList{"ไทย", "กข"} << "ไทย" << 1
                            << QStringList{"กข", "ไทย"};
    QTest::newRow("GB18030") << "GB18030" << QStringList{"中文", "汉字"} << "汉字" << 1
                             << QStringList{"中文", "汉字"};
}

namespace {

// The table W with the words, in a column declared so.
void run(const QString &path, const QString &declared, const QStringList &words)
{
    // A collation belongs to the database it was created in. Each case has a new database, so it
    // is created each time, and before the table that names it.
    if (declared.contains("ES_SIN_ACENTOS"))
        execute(path, "CREATE COLLATION ES_SIN_ACENTOS FOR UTF8 FROM UNICODE "
                      "CASE INSENSITIVE ACCENT INSENSITIVE 'LOCALE=es'");
    // A set's own collations by ICU are known to a database once declared in it.
    if (const QStringList parts = declared.split(' '); parts.last().endsWith("_UNICODE"))
        execute(path, "CREATE COLLATION " + parts.last() + " FOR " + parts.first());
    // The declared text goes in whole, set and collation together, or a set alone as for TIS620.
    execute(path, "CREATE TABLE W (V VARCHAR(20) CHARACTER SET " + declared + ")");
    // The _UTF8 mark tells the engine what set the literal is in, so it converts each word to the
    // column's set as it stores it.
    for (const QString &word : words)
        execute(path, "INSERT INTO W VALUES (_UTF8 '" + word + "')");
}

} // namespace

// Every character set and collation the program meets reads, writes and compares as the
// engine's own: on Windows, with the ICU data the folder carries.
void TestFirebird::collations()
{
    QFETCH(QString, declared);
    QFETCH(QStringList, words);
    QFETCH(QString, probe);
    QFETCH(QStringList, sorted);
    // Firebird 2.5's ICU data carries no language's rules (its build leaves them out), so
    // no file of its structure can hold a collation made from one.
    if (testEngine() == fb::Engine::Firebird25 && declared.contains("ES_SIN_ACENTOS"))
        QSKIP("Firebird 2.5 makes no collation from a language's rules");
    Fixture f;
    try {
        // Creating a collation or converting a word may already fail. Caught here, the engine's
        // message is reported on one line as this case's failure.
        run(f.path, declared, words);
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QString::fromUtf8(e.what()).simplified()));
    }
    // Reading in UTF-8 brings the words back through the engine's conversion, whatever set the
    // column has.
    const QString select = "CAST(V AS VARCHAR(20) CHARACTER SET UTF8)";
    QStringList read;
    // firstRow gives one row, so the sorted list is gathered by asking for row 1, then row 2 and
    // so on. Where a row is missing, value(0) gives an empty text and the comparison below reports
    // it.
    for (int n = 1; n <= words.size(); ++n)
        read << firstRow(f.path, QString("SELECT %1 FROM W ORDER BY V ROWS %2 TO %2").arg(select).arg(n)).value(0);
    QCOMPARE(read, sorted);
    // The count is done by the engine with the column's collation, which is what is tested:
    // comparing in the program would not use it.
    QTEST(firstRow(f.path, "SELECT COUNT(*) FROM W WHERE V = _UTF8 '" + probe + "'").value(0).toInt(),
          "equal");
}

// The client library's own shutdown on SIGINT and SIGTERM is refused; any other shutdown
// goes ahead, and what fails after it says the connection is gone.
void TestFirebird::engineShutdown()
{
    Fixture f({"(1, NULL, NULL, 5, NULL, NULL)"});
    const fb::ClientLibrary &client = f.db.client();
    // A result other than 0 means the shutdown was refused, and the read that follows shows the
    // engine still working.
    QVERIFY(client.fb_shutdown(0, fb_shutrsn_signal) != 0);
    QCOMPARE(firstRow(f.path, "SELECT GRADO FROM T"), QStringList{"5"});

    // From here on the engine no longer serves this process, so no test that needs it can come
    // after.
    QCOMPARE(client.fb_shutdown(0, fb_shutrsn_app_stopped), 0);
    fb::Query q(&f.db, &f.tr);
    q.setSQL({"SELECT GRADO FROM T"});
    try {
        q.Open();
        QFAIL("a query ran on a shut-down engine");
    } catch (const fb::Error &e) {
        // The failure must be recognised as a lost connection and not as a fault in the statement.
        QVERIFY2(e.connectionLost(), e.what());
    }
    // Other failures are not taken for a lost connection.
    QVERIFY(!fb::Error("the configuration table does not hold exactly one row").connectionLost());
}

void TestFirebird::infoReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("items"); // tag:number of each item read

    // An item is a tag byte, two bytes of length with the low one first, and the value: 3e is tag
    // 62, 0100 is length 1, and 03 is the number 3.
    QTest::newRow("one byte") << QByteArray::fromHex("3e010003") << QStringList{"62:3"};
    // The value 02010000 has its low byte first: 2 + 1 * 256 = 258. The byte 01 after it ends the
    // reply, and the zeros that fill the buffer are not read as items.
    QTest::newRow("little-endian, then end")
        << QByteArray::fromHex("0d04000201000001") + QByteArray(40, '\0')
        << QStringList{"13:258"};
    // The second item, tag 0x17 or 23, has two bytes, 10 and 27, which make 0x2710 or 10000.
    QTest::newRow("two items") << QByteArray::fromHex("0d01000517020010270001")
                               << QStringList{"13:5", "23:10000"};
    // The second item claims four bytes and only two follow. It is dropped, while the whole one
    // before it is kept.
    QTest::newRow("item cut by the buffer") << QByteArray::fromHex("0d0100050e0400ffff")
                                            << QStringList{"13:5"};
    // Only one of the two length bytes is there, so not even the item's size is known.
    QTest::newRow("length cut by the buffer") << QByteArray::fromHex("0d01") << QStringList{};
    // The leading 02 stops the reading: the bytes behind it would otherwise make the item 13:5.
    QTest::newRow("truncated mark") << QByteArray::fromHex("020d010005") << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

// Every reply is read within its buffer, whatever lengths it claims.
void TestFirebird::infoReplies()
{
    QFETCH(QByteArray, reply);
    QStringList read;
    for (const fb::info::Item &item : fb::info::items(reply))
        read << QString("%1:%2").arg(int(item.tag)).arg(fb::info::number(item.value));
    QTEST(read, "items");
    // The search by tag must agree with the walk over all items, so the first tag found, the part
    // before the colon, is looked up again.
    if (!read.isEmpty())
        QCOMPARE(fb::info::find(reply, char(read.first().section(':', 0, 0).toInt())).has_value(),
                 true);
    // No reply in the table has a tag 99, and the search then gives an empty result.
    QVERIFY(!fb::info::find(reply, char(99)));
}

void TestFirebird::parameterMarkers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    // A name may hold digits and underscores, and ends at the first other character, here a blank
    // or the end of the text.
    QTest::newRow("plain") << "SET A = :A, B = :B_2"
                           << "SET A = ?, B = ?" << QStringList{"A", "B_2"};
    // Each marker has its own position, so a name used twice is listed twice, in step with the
    // question marks.
    QTest::newRow("repeated") << ":X + :X"
                              << "? + ?" << QStringList{"X", "X"};
    QTest::newRow("in literal") << "':NO' || :SI"
                                << "':NO' || ?" << QStringList{"SI"};
    // The doubled quote does not end the literal. If it did, :NO would be taken for a marker.
    QTest::newRow("doubled quote in literal") << "'it''s :NO' || :SI"
                                              << "'it''s :NO' || ?" << QStringList{"SI"};
    QTest::newRow("quoted identifier") << "\":NO\" = :SI"
                                       << "\":NO\" = ?" << QStringList{"SI"};
    // The comment ends with its line, so the marker on the next one counts again.
    QTest::newRow("line comment") << "-- :NO\n:SI"
                                  << "-- :NO\n?" << QStringList{"SI"};
    QTest::newRow("block comment") << "/* :NO */ :SI"
                                   << "/* :NO */ ?" << QStringList{"SI"};
    QTest::newRow("statement end") << "ID_GRUPO = :ID_GRUPO ;"
                                   << "ID_GRUPO = ? ;" << QStringList{"ID_GRUPO"};
}

void TestFirebird::parameterMarkers()
{
    QFETCH(QString, sql);
    // Parsing is a step of its own on the text alone, which is why no database is made here.
    const fb::ParsedSql parsed = fb::ParsedSql::parse(sql);
    QTEST(QString::fromUtf8(parsed.sql), "expected");
    QTEST(parsed.markerNames, "names");
}

#ifdef Q_OS_WIN
void TestFirebird::lockFolder_data()
{
    QTest::addColumn<QString>("local");    // LOCALAPPDATA: "profile", "relative" or none
    QTest::addColumn<QString>("existing"); // what already stands where the folder goes
    QTest::addColumn<QString>("expected"); // "profile", "temp" or "" (the engine's own)

    QTest::newRow("profile folder") << "profile" << "" << "profile";
    // A folder left by an earlier run is used again and is not an obstacle.
    QTest::newRow("own folder already there") << "profile" << "folder" << "profile";
    QTest::newRow("no profile folder") << "" << "" << "temp";
    QTest::newRow("relative profile folder is not trusted") << "relative" << "" << "temp";
    // The name is taken by a file, so the folder cannot be made there and the temporary folder
    // serves instead.
    QTest::newRow("a file where the folder goes") << "profile" << "file" << "temp";
}

// The engine's lock files go to a folder under the account's own profile, made when missing,
// never to the one all accounts share.
void TestFirebird::lockFolder()
{
    QFETCH(QString, local);
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    QTemporaryDir profile, temp;
    const QString inProfile = profile.filePath("firebird");
    if (existing == "folder") {
        QVERIFY(QDir(profile.path()).mkdir("firebird"));
    } else if (existing == "file") {
        QFile f(inProfile);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Only a full path counts as a profile folder: the relative one and the missing one both lead
    // to the temporary folder.
    const QByteArray localDir = local == "profile"    ? profile.path().toUtf8()
                                : local == "relative" ? QByteArray("AppData\\Local")
                                                      : QByteArray();

    const QString folder = fb::environment::lockFolder(localDir, temp.path(), 0);
    QCOMPARE(folder, expected == "profile" ? inProfile
                     : expected == "temp"  ? temp.filePath("firebird")
                                           : QString());
    // The folder must exist by the time its name is returned, not just be named; in these cases
    // only the call itself can have made some of them.
    QVERIFY(QFileInfo(folder).isDir());
}
#else
void TestFirebird::lockFolder_data()
{
    // XDG_RUNTIME_DIR: "session", "relative", "gone" (no such folder), "file" or none
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("existing"); // what already stands where the folder goes
    QTest::addColumn<QString>("expected"); // "session", "temp" or "" (none to be had)

    QTest::newRow("session folder") << "session" << "" << "session";
    QTest::newRow("no session folder") << "" << "" << "temp";
    QTest::newRow("relative session folder is not trusted") << "relative" << "" << "temp";
    // A session folder that does not exist is not created; the temporary folder is used.
    QTest::newRow("session folder that is gone") << "gone" << "" << "temp";
    QTest::newRow("session folder that is a file") << "file" << "" << "temp";
    QTest::newRow("own private folder already there") << "" << "own" << "temp";
    // From here on the place in the temporary folder is taken by something unacceptable. There is
    // no further place to turn to, so the answer is empty.
    QTest::newRow("another account's folder") << "" << "other" << "";
    QTest::newRow("a link to a folder of ours") << "" << "link" << "";
    QTest::newRow("own folder open to others") << "" << "open" << "";
    QTest::newRow("a file") << "" << "file" << "";
}

// The engine's lock files go to a folder only this account can write, and never to one
// somebody else could have put in place.
void TestFirebird::lockFolder()
{
    QFETCH(QString, runtime);
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    QTemporaryDir session, temp;
    const unsigned uid = ::getuid();
    // The temporary folder is common to all accounts, so the name carries the account's number to
    // keep them apart.
    const QString inTemp = temp.filePath(QString("firebird-%1").arg(uid));
    const QByteArray place = QFile::encodeName(inTemp);
    if (existing == "own" || existing == "other" || existing == "open") {
        QCOMPARE(::mkdir(place.constData(), existing == "open" ? 0777 : 0700), 0);
        // The mode given to mkdir is reduced by the process's umask, which commonly makes 0777
        // into 0755. Only chmod sets exactly the one the case needs.
        QCOMPARE(::chmod(place.constData(), existing == "open" ? 0777 : 0700), 0);
        // Giving a folder away to another account is normally allowed only to a privileged
        // process, so this case depends on how the tests are run.
        if (existing == "other")
            QCOMPARE(::chown(place.constData(), uid + 1, ::getgid()), 0);
    } else if (existing == "link") {
        // The link leads to a folder of this very account and is refused all the same: what
        // matters is the link, not where it points.
        QVERIFY(QFile::link(session.path(), inTemp));
    } else if (existing == "file") {
        QFile f(inTemp);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString sessionFile = session.filePath("a file");
    if (runtime == "file") {
        QFile f(sessionFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The value is given in the file system's encoding, as the environment would hold it. The path
    // for "gone" is named but not created.
    const QByteArray runtimeDir = runtime == "session"    ? QFile::encodeName(session.path())
                                  : runtime == "relative" ? QByteArray("run/user")
                                  : runtime == "gone"     ? QFile::encodeName(session.filePath("gone"))
                                  : runtime == "file"     ? QFile::encodeName(sessionFile)
                                                          : QByteArray();

    const QString folder = fb::environment::lockFolder(runtimeDir, temp.path(), uid);
    QCOMPARE(folder, expected == "session" ? session.filePath("firebird")
                     : expected == "temp"  ? inTemp
                                           : QString());
    // Whichever place was chosen, the result must be a real folder owned by this account that
    // neither its group nor others can write to.
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        QVERIFY(info.isDir() && !info.isSymLink());
        QCOMPARE(info.ownerId(), uid);
        QCOMPARE(info.permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
    }
}

#endif

// A copy of the client library beside the program takes its engine from the same folder:
// from the folder's "firebird" subfolder first, else from the folder itself.
void TestFirebird::engineRoot()
{
    QTemporaryDir program;
    // With no configuration file there is no engine in the folder, and the answer is empty; the
    // same holds for an empty folder name.
    QCOMPARE(fb::ClientLibrary::engineRoot(program.path()), QString());
    QCOMPARE(fb::ClientLibrary::engineRoot(QString()), QString());
    // The presence of firebird.conf is what marks a folder as the engine's, so an empty file is
    // enough.
    QFile beside(program.filePath("firebird.conf"));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    QCOMPARE(fb::ClientLibrary::engineRoot(program.path()), program.path());
    QVERIFY(QDir(program.path()).mkdir("firebird"));
    // The subfolder now exists but has no configuration file, so it does not win yet. The slash at
    // the end of the name must not show in the result.
    QCOMPARE(fb::ClientLibrary::engineRoot(program.path() + "/"), program.path());
    QFile inside(program.filePath("firebird/firebird.conf"));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    // Both places have the file now, and the subfolder goes first.
    QCOMPARE(fb::ClientLibrary::engineRoot(program.path() + "/"), program.filePath("firebird"));
}

void TestFirebird::candidatePaths_data()
{
    // Indices into candidateNames(engine): which the program's folder holds, and the order
    // in which they are tried there ("folder N"). After them come those beside the test
    // itself, where the build keeps its engines ("own N"), then the system's ("system N").
    QTest::addColumn<fb::Engine>("engine");
    QTest::addColumn<QList<int>>("inFolder");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Firebird 3, none in the folder")
        << fb::Engine::Firebird3 << QList<int>{} << QStringList{};
    QTest::newRow("Firebird 3, in the folder before the rest")
        << fb::Engine::Firebird3 << QList<int>{0} << QStringList{"folder 0"};
    QTest::newRow("Firebird 2.5, none in the folder")
        << fb::Engine::Firebird25 << QList<int>{} << QStringList{};
    QTest::newRow("Firebird 2.5, the second name in the folder before the rest")
        << fb::Engine::Firebird25 << QList<int>{1} << QStringList{"folder 1"};
    // The files are made in the order 1, 0, but tried as 0, 1: the list of names decides.
    QTest::newRow("Firebird 2.5, the folder's in the order of the names")
        << fb::Engine::Firebird25 << QList<int>{1, 0} << QStringList{"folder 0", "folder 1"};
}

// The program's own engine is tried under every name before anything the system's search
// would find: an older engine on the system's path cannot open the program's database.
// Only the names of the engine asked for are tried, never the other engine's.
void TestFirebird::candidatePaths()
{
    QFETCH(fb::Engine, engine);
    QFETCH(QList<int>, inFolder);
    QFETCH(QStringList, expected);
    const QStringList names = fb::ClientLibrary::candidateNames(engine);
    // Firebird 2.5 has two names for its library and Firebird 3 one, which is why the table uses
    // index 1 for 2.5 alone.
    QCOMPARE(names.size(), engine == fb::Engine::Firebird25 ? 2 : 1);
    QTemporaryDir program;
    const QString folder = fb::ClientLibrary::libraryFolder(program.path(), engine);
    QVERIFY(QDir().mkpath(folder));
    for (int i : inFolder) {
        // Empty files will do: the paths are only listed, and no library is loaded from them.
        QFile f(QDir(folder).filePath(names[i]));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString own =
        fb::ClientLibrary::libraryFolder(QCoreApplication::applicationDirPath(), engine);
    // Which engines lie beside the tests depends on the build, so these entries are added by
    // looking and not written in the table.
    for (int i = 0; i < names.size(); ++i)
        if (QFile::exists(QDir(own).filePath(names[i])))
            expected << QString("own %1").arg(i);
    // The build keeps the 2.5 engine beside the tests, as beside the program.
    if (engine == fb::Engine::Firebird25)
        QVERIFY(expected.contains("own 0"));
    // The system's entries come last and for every name, whether or not such a library exists.
    for (int i = 0; i < names.size(); ++i)
        expected << QString("system %1").arg(i);
    QStringList tried;
    for (const QString &path : fb::ClientLibrary::candidatePaths(program.path(), engine)) {
        const QFileInfo info(path);
        const int index = names.indexOf(info.fileName());
        QVERIFY2(index >= 0, qPrintable(path));
        // A path that is no more than the file name leaves the finding to the system's search; the
        // others are told apart by their folder.
        if (path == names[index])
            tried << QString("system %1").arg(index);
        else if (info.absolutePath() == QDir(folder).absolutePath())
            tried << QString("folder %1").arg(index);
        else if (info.absolutePath() == QDir(own).absolutePath())
            tried << QString("own %1").arg(index);
        else
            QFAIL(qPrintable("tried from elsewhere: " + path));
    }
    // Comparing the whole lists checks the order as well as the entries, and that nothing is tried
    // twice.
    QCOMPARE(tried, expected);
}

namespace {

// The first page of a database file as far as the engine choice reads it.
QByteArray headerPage(int pageType, int version, int minorBefore12, int minorFrom12)
{
    // The page says it has 4096 bytes, but 1024 are enough here, since the fields read all lie
    // near its start.
    QByteArray page(1024, '\0');
    page[0] = char(pageType);
    page[16] = char(0x00); // page size 4096, little-endian
    page[17] = char(0x10);
    // The version is two bytes, low one first. 0x800B is structure 11 with the top bit set, the
    // mark that tells Firebird's files from InterBase's.
    page[18] = char(version & 0xFF);
    page[19] = char(version >> 8);
    // The minor number sits at offset 62 up to structure 11 and at 64 from 12 on, so a case fills
    // the one that its version uses.
    page[62] = char(minorBefore12);
    page[64] = char(minorFrom12);
    return page;
}

} // namespace

void TestFirebird::engineForHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "3", "2.5", or the structure the refusal names.
    QTest::addColumn<QString>("expected");

    QTest::newRow("Firebird 2.5's 11.2") << headerPage(1, 0x800B, 2, 0) << "2.5";
    QTest::newRow("Firebird 2.1's 11.1") << headerPage(1, 0x800B, 1, 0) << "2.5";
    QTest::newRow("Firebird 1.5's 10.1") << headerPage(1, 0x800A, 1, 0) << "2.5";
    QTest::newRow("InterBase's 10, unmarked") << headerPage(1, 0x000A, 0, 0) << "2.5";
    QTest::newRow("InterBase's 8, unmarked") << headerPage(1, 0x0008, 0, 0) << "2.5";
    QTest::newRow("Firebird 3's 12.0") << headerPage(1, 0x800C, 0, 0) << "3";
    QTest::newRow("Firebird 4's 13.0") << headerPage(1, 0x800D, 0, 0) << "13.0 (Firebird 4 or 5)";
    // The same major as the case before it, with the minor taken from the later offset: 13.1, not
    // 13.0.
    QTest::newRow("Firebird 5's 13.1") << headerPage(1, 0x800D, 0, 1) << "13.1 (Firebird 4 or 5)";
    QTest::newRow("a newer structure") << headerPage(1, 0x800E, 0, 0) << "14.0 (a Firebird newer than 5)";
    // The number is 11, as in Firebird 2.5's files, but without the mark, so it is refused.
    // Unmarked 10 and 8, above, are accepted.
    QTest::newRow("InterBase's 11, unmarked")
        << headerPage(1, 0x000B, 0, 0) << "11.0 (InterBase)";
    QTest::newRow("marked 9, which no Firebird made")
        << headerPage(1, 0x8009, 0, 0) << "9.0 (an unknown engine)";
    // Files with no database header go where they went before: Firebird 3 says what they are.
    QTest::newRow("not a header page") << headerPage(5, 0x800B, 2, 0) << "3";
    // Cut at 40 bytes, the page still has its type and version but not the minor number at 62.
    QTest::newRow("too short for a header") << headerPage(1, 0x800B, 2, 0).left(40) << "3";
    QTest::newRow("empty") << QByteArray() << "3";
    QTest::newRow("text") << QByteArray("[PRINCIPAL]\r\nPASSWORD=x\r\n").repeated(10) << "3";
}

// The engine is chosen by the file's header before any engine is loaded; a structure
// neither engine opens is refused with words a helper understands.
void TestFirebird::engineForHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    ProgramFolder folder;
    QVERIFY(folder.writeFile("KUVENTA20.GDB", bytes));
    try {
        const fb::Engine engine = fb::engineFor(folder.database());
        // A case that expects a refusal fails here too if an engine is chosen, since its text is
        // neither "2.5" nor "3".
        QCOMPARE(engine == fb::Engine::Firebird25 ? QString("2.5") : QString("3"), expected);
    } catch (const fb::Error &e) {
        const QString text = QString::fromUtf8(e.what());
        // Only the structures to be refused have a bracket in the expected text, so an error for a
        // file that should open is reported here.
        QVERIFY2(expected.contains('('), qPrintable(text));
        QVERIFY2(text.contains("on-disk structure " + expected), qPrintable(text));
        QVERIFY2(text.contains("Firebird 2.5 for 10 and 11") && text.contains("Firebird 3 for 12"),
                 qPrintable(text));
    }
    // A file that does not exist gets Firebird 3 as well, with no error at this point.
    QCOMPARE(fb::engineFor(folder.file("NADA.GDB")), fb::Engine::Firebird3);
}

// Files made by each engine keep its structure, are opened by it, and either engine serves
// in one process: the tests make files of both.
void TestFirebird::filesOfEitherEngine()
{
    // The try is the loop's whole body, so a failure names the engine it happened with.
    for (const fb::Engine engine : {fb::Engine::Firebird3, fb::Engine::Firebird25}) try {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.GDB");
        fb::Connection::CreateDatabase(path, "SYSDBA", {}, {}, engine);
        const auto ods = fb::readOnDiskStructure(path);
        QVERIFY(ods);
        // The structure is read from the file itself, and the number shows which engine really
        // made it.
        QCOMPARE(ods->major, engine == fb::Engine::Firebird25 ? 11 : 12);
        QCOMPARE(fb::engineFor(path), engine);
        // The engine that opens the file is asked in turn, and must give the same number.
        QCOMPARE(firstRow(path, "SELECT MON$ODS_MAJOR FROM MON$DATABASE"),
                 QStringList{QString::number(ods->major)});
        // Opening the file must not have raised it to another structure.
        QCOMPARE(fb::readOnDiskStructure(path)->major, ods->major);
    } catch (const fb::Error &e) {
        QFAIL(qPrintable(QString(fb::engineName(engine)) + ": " + QString::fromUtf8(e.what())));
    }
}

// A folder named with letters Windows' ANSI code page lacks: the engine, which takes names
// in that code page, still makes, opens and writes the database in it.
void TestFirebird::folderNamedOutsideCodePage()
{
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("Escuela Año Ω"));
    const QString folder = top.filePath("Escuela Año Ω");
    const QString path = QDir(folder).filePath("KUVENTA20.GDB");
    // Ω is not in Latin-1 nor in the usual Western code page, so the name cannot simply be
    // converted; creating the file already depends on finding another way to spell it.
    sampledb::createWith(path, {"CREATE TABLE T (NOMBRE VARCHAR(20))",
                                "INSERT INTO T VALUES ('ANTES')"});
    QVERIFY(QFileInfo::exists(path));
    const QByteArray name = fb::ClientLibrary::engineFileName(path);
    QVERIFY(!name.isEmpty());
    // The same file (a short name is not made long again by Qt).
    const QFileInfo byName(QFile::decodeName(name));
    QVERIFY2(byName.exists(), name.constData());
    // With the names free to differ, the size serves to check that both lead to the same file.
    QCOMPARE(byName.size(), QFileInfo(path).size());

    fb::Connection db;
    // The caller gives the real name, as for any other folder.
    db.DatabaseName = path;
    db.UserName = "SYSDBA";
    db.Open();
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({"UPDATE T SET NOMBRE = 'DESPUÉS'"});
    q.ExecSQL();
    tr.Commit();
    db.Close();
    QCOMPARE(firstRow(path, "SELECT NOMBRE FROM T"), QStringList{"DESPUÉS"});
}

// The Windows rule, with Latin-1 for the code page and a table of short names for the
// file system, so that it runs everywhere.
void TestFirebird::nameInCodePage_data()
{
    QTest::addColumn<QString>("path");
    // Long names stand at even positions, each followed by its short one.
    QTest::addColumn<QStringList>("shortNames"); // long name, short name, ...
    QTest::addColumn<QByteArray>("expected");

    // A name that can be spelled is only converted, ñ to the single byte F1, and no short name is
    // looked up.
    QTest::newRow("spelled in the code page")
        << "C:\\Escuela Año\\KUVENTA20.GDB" << QStringList() << QByteArray("C:\\Escuela A\xf1o\\KUVENTA20.GDB");
    QTest::newRow("by the file's short name")
        << "C:\\Escuela Ω\\KUVENTA20.GDB"
        << QStringList{"C:\\Escuela Ω\\KUVENTA20.GDB", "C:\\ESCUEL~1\\KUVENTA20.GDB",
                       "C:\\Escuela Ω", "C:\\ESCUEL~1"}
        << QByteArray("C:\\ESCUEL~1\\KUVENTA20.GDB");
    // The file has no short name because it does not exist yet, so the folder's is used and the
    // file's own name is put after it.
    QTest::newRow("a file to be made: by its folder's short name")
        << "C:\\Escuela Ω\\KUVENTA20.GDB" << QStringList{"C:\\Escuela Ω", "C:\\ESCUEL~1"}
        << QByteArray("C:\\ESCUEL~1\\KUVENTA20.GDB");
    // The UTF-8 name would have the engine open "ESCUELA O", the look-alike.
    QTest::newRow("no short names: none") << "C:\\Escuela Ω\\KUVENTA20.GDB" << QStringList()
                                          << QByteArray();
    // The folder can be spelled and the file cannot. Without a short name for the file there is no
    // answer, and an empty name says so.
    QTest::newRow("the file's own name unspelled")
        << "C:\\Escuela\\Ω.GDB" << QStringList() << QByteArray();
    // With no folder in the path there is no part left to shorten, so the result is empty.
    QTest::newRow("no folder") << "Ω.GDB" << QStringList() << QByteArray();
}

void TestFirebird::nameInCodePage()
{
    QFETCH(QString, path);
    QFETCH(QStringList, shortNames);
    const auto latin1 = [](const QString &text) {
        // toLatin1 puts a substitute for what it cannot convert and does not fail. Converting back
        // shows the loss: Ω does not return as Ω, and the empty result then means the name cannot
        // be spelled.
        const QByteArray bytes = text.toLatin1();
        return QString::fromLatin1(bytes) == text ? bytes : QByteArray();
    };
    const auto shortName = [&shortNames](const QString &name) {
        const qsizetype at = shortNames.indexOf(name);
        // The test for an even position keeps a short name from being looked up as if it were a
        // long one. A name not in the table gives -1 and so an empty text, meaning no short name.
        return at >= 0 && at % 2 == 0 ? shortNames.value(at + 1) : QString();
    };
    QTEST(fb::nameInCodePage(path, latin1, shortName), "expected");
}

// Makes a core application without a window, which the candidate path test needs for the program's
// folder, and runs all the slots in one process.
QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
