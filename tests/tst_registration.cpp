/*
 * Registers changes to the configuration row through the data module and compares what the
 * database holds before and after. A Module prepares a sample database with the columns a case has
 * redeclared; the tests then connect, and either write with writeRecord() or look at how a bound
 * field reads, what it can hold and how an edit shows it. Stored values are read back over
 * separate connections, text as raw bytes, so a conversion made by the module cannot hide itself
 * in the comparison.
 */
#include "data/u_datos.h"
#include "forms/groupidentifier.h"
#include "forms/loadedvalue.h"
#include "platform/locale/datetimetext.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dateedit.h"
#include "tests/util/testsupport.h"
#include "tools/sampledb.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using Written = Td_datos::Written;
// QTest keeps column values through Qt's meta-type system, which has to know the types used in the
// tables.
Q_DECLARE_METATYPE(Written)
Q_DECLARE_METATYPE(loc::FormatSettings)

namespace {

const loc::FormatSettings Mexico{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};

// The update's SET list, its parameters and the check of the columns left alone all come from this
// list. Parameters carry the names of their columns, so one string serves both ParamByName() and
// FieldByName().
const QStringList UpdatedColumns{"CICLO",        "F_EST_INICIAL", "CCT",       "NOM_ESCUELA",
                                 "NOM_DIRECTOR", "NOM_PROFESOR",  "CVE_GRADO", "CVE_GRUPO",
                                 "CVE_TURNO",    "ID_GRUPO"};

// The data module on the sample database, changed by 'setup', with an update of the row's
// ten columns as the general data window has it.
struct Module {
    // Prepares everything but connects nothing: each test calls Conectar() itself, which lets it
    // look at the module before its fields are bound.
    explicit Module(const QStringList &setup, const loc::FormatSettings &formats = Mexico)
    {
        sampledb::createSample(folder.database());
        // Each statement is committed by itself. Firebird makes a new column usable only after the
        // commit, so the UPDATE that fills a redeclared column depends on this.
        for (const QString &sql : setup)
            execute(folder.database(), sql);
        datos = std::make_unique<Td_datos>(folder.path(), formats);
        QStringList sets;
        // Builds "CICLO = :CICLO", "F_EST_INICIAL = :F_EST_INICIAL" and so on. The statement has
        // no WHERE, so it reaches all rows of the table; the cases with no row and with two rows
        // show what writeRecord() makes of that.
        for (const QString &column : UpdatedColumns)
            sets << column + " = :" + column;
        update = std::make_unique<fb::Query>(&datos->cnnGeneral, &datos->transGeneral);
        update->setSQL({"UPDATE CFG_SISTEMA SET " + sets.join(", ")});
        // The identifier must go in whole or not at all: a cut one would name another group. The
        // CHAR(2) case in writeRecord_data() relies on this.
        update->ParamByName("ID_GRUPO").setWhole(true);
    }
    // The column's stored bytes: a text's exactly, other types as the engine writes them.
    QByteArray stored(const QString &column) const
    {
        // The type is looked up on each call, because the cases redeclare columns. RDB$FIELD_NAME
        // is padded with blanks, which SQL comparison ignores, so the bare column name matches.
        const QString type =
            firstRow(folder.database(), "SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN "
                                        "RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                        "WHERE R.RDB$RELATION_NAME = 'CFG_SISTEMA' AND "
                                        "R.RDB$FIELD_NAME = '" +
                                            column + "'")
                .value(0);
        // CHAR, VARCHAR and BLOB as bytes; a timestamp to the ten-thousandth; a number as
        // the fewest digits that read back as it.
        const bool text = type == "14" || type == "37" || type == "261";
        // The cast to a binary blob keeps the engine from converting the letters to the
        // connection's character set, so the bytes arrive as they are stored.
        const QString read = text           ? "CAST(" + column + " AS BLOB SUB_TYPE BINARY)"
                             : type == "35" ? "CAST(" + column + " AS VARCHAR(40))"
                                            : column;
        return firstRowBytes(folder.database(), "SELECT " + read + " AS V FROM CFG_SISTEMA")
            .value(0);
    }

    // Declared first, so it is destroyed last: members go in reverse order, the query before the
    // module whose connection it uses, and the folder with the database file after both.
    ProgramFolder folder;
    std::unique_ptr<Td_datos> datos;
    std::unique_ptr<fb::Query> update;
};

// Her text for a column; a null text leaves it as the record holds it.
struct Edit {
    QString column;
    // Null and empty differ: QString() leaves the column alone, while "" empties it, as the
    // refused case of the emptied date does.
    QString text;
};

} // namespace
// The macro specialises a template of Qt's, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Edit)

// What the data module makes of a registration, for every type and set a school's file may
// keep a column in: what is stored, and whether it tells the window so.
class TestRegistration : public QObject
{
    Q_OBJECT

private slots:
    void writeRecord_data();
    void writeRecord();
    void editLimits_data();
    void editLimits();
    void holds_data();
    void holds();
    void shownText_data();
    void shownText();
    void boxValue_data();
    void boxValue();
    void dateInLocale_data();
    void dateInLocale();
    void editedDate_data();
    void editedDate();

private:
    // The date the record holds shown in its edit as the window shows it, then 'typed' over
    // it, if not null, and registered: what is stored, to the ten-thousandth.
    static QByteArray registeredDate(const QString &stored, const loc::FormatSettings &formats,
                                     QString *shown, const QString &typed);
};

namespace {

// Makes Firebird's binary literal: the bytes 50 45 become x'5045'. Being plain hexadecimal digits,
// they pass through the statement's own character set unchanged.
QString hexText(const QByteArray &bytes)
{
    return "x'" + QString::fromLatin1(bytes.toHex()) + "'";
}

// The column declared anew, holding 'value' (SQL).
QStringList declared(const QString &column, const QString &type, const QString &value)
{
    // The column is dropped and added, not altered, so the old value and the limits on changing a
    // type play no part. It moves to the end of the table by this. 'value' goes in as it stands,
    // so a text needs its own quotes.
    return {"ALTER TABLE CFG_SISTEMA DROP " + column,
            "ALTER TABLE CFG_SISTEMA ADD " + column + " " + type,
            "UPDATE CFG_SISTEMA SET " + column + " = " + value};
}

QStringList declaredBytes(const QString &column, const QString &type, const QByteArray &bytes)
{
    // A binary literal has the character set OCTETS, so the cast takes its bytes over as they are
    // instead of converting letters. That allows a column to hold bytes no client would have
    // typed.
    return declared(column, type, "CAST(" + hexText(bytes) + " AS " + type + ")");
}

} // namespace

void TestRegistration::writeRecord_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Written>("written");
    // The edited column as stored after; empty: as it was, byte for byte.
    QTest::addColumn<QByteArray>("stored");

    // The null text is what tells writeRecord() to keep the record's own value.
    auto untouched = [](const QString &column) { return Edit{column, QString()}; };
    auto row = [](const char *name, const QStringList &setup, const Edit &edit, Written written,
                  const QByteArray &stored = {}) {
        QTest::newRow(name) << setup << edit << written << stored;
    };
    const Written ok = Written::Stored, refused = Written::NotStored;

    // Character sets: untouched, the bytes stay; her text goes in the column's set.
    for (const char *set : {"WIN1252", "ISO8859_1"}) {
        const QString type = QString("VARCHAR(60) CHARACTER SET ") + set;
        // toLatin1() serves both sets, as Ñ and É have the same bytes in them, D1 and C9.
        const QStringList setup =
            declaredBytes("NOM_ESCUELA", type, QString("ESCUELA NIÑOS HÉROES").toLatin1());
        QTest::addRow("%s untouched", set)
            << setup << untouched("NOM_ESCUELA") << ok << QByteArray();
        QTest::addRow("%s typed", set) << setup << Edit{"NOM_ESCUELA", "ESCUELA NIÑOS HÉROES 2"}
                                       << ok << QString("ESCUELA NIÑOS HÉROES 2").toLatin1();
        // Neither set has an omega. The whole write is refused and no substitute letter stored, so
        // the empty expectation means the old bytes.
        QTest::addRow("%s lacks omega", set)
            << setup << Edit{"NOM_ESCUELA", "ΩMEGA"} << refused << QByteArray();
    }
    // Every text column in the set, CHAR ones too, the names in the set's bytes.
    for (const auto &[set, encode] :
         {std::pair{"ISO8859_1", +[](const QString &t) { return t.toLatin1(); }},
          std::pair{"UTF8", +[](const QString &t) { return t.toUtf8(); }},
          std::pair{"WIN1252", +[](const QString &t) { return t.toLatin1(); }}}) {
        // 'encode' is a plain function pointer. The unary plus in the list turns each lambda into
        // one, since three closure types could not share an initializer list.
        const QStringList table = tableInCharacterSet(set, encode);
        for (const char *column : {"CCT", "CVE_GRUPO", "ID_GRUPO", "NOM_DIRECTOR"})
            QTest::addRow("every column %s, %s untouched", set, column)
                << table << untouched(column) << ok << QByteArray();
        // Six letters in a CHAR(10) are stored with four blanks after them.
        QTest::addRow("every column %s, the CCT typed", set)
            << table << Edit{"CCT", "07DPR9"} << ok << QByteArray("07DPR9    ");
    }
    const QStringList utf8Column =
        declared("NOM_PROFESOR", "VARCHAR(60) CHARACTER SET UTF8", "'JOSÉ RUIZ'");
    row("UTF8 untouched", utf8Column, untouched("NOM_PROFESOR"), ok);
    row("UTF8 holds omega", utf8Column, {"NOM_PROFESOR", "ΩMEGA"}, ok, QString("ΩMEGA").toUtf8());
    const QStringList latinWithoutSet{
        "UPDATE CFG_SISTEMA SET NOM_DIRECTOR = x'50454ED141', CVE_GRUPO = x'D1', "
        "CICLO = x'32303236F1', NOM_ESCUELA = x'" +
        QString("D1").repeated(60) + "'"};
    // D1 alone is Ñ in Latin-1 but not valid UTF-8, so these bytes cannot pass through a UTF-8
    // text and come back the same. An untouched column has to return the bytes themselves.
    row("without a set, Latin-1 bytes untouched", latinWithoutSet, untouched("NOM_DIRECTOR"), ok);
    // Sixty bytes D1 fill the column. Rewritten as UTF-8, the same letters would take 120 bytes
    // and no longer fit.
    row("without a set, a full 60-byte Latin-1 name untouched", latinWithoutSet,
        untouched("NOM_ESCUELA"), ok);
    row("without a set, a Latin-1 group untouched", latinWithoutSet, untouched("CVE_GRUPO"), ok);
    // The column held Latin-1 bytes, but text typed into a column without a set is stored as UTF-8
    // all the same.
    row("without a set, typed as UTF-8", latinWithoutSet, {"NOM_DIRECTOR", "ΩMEGA PEÑA"}, ok,
        QString("ΩMEGA PEÑA").toUtf8());
    // U+0303 is a combining tilde after a plain N. Composing the pair into Ñ would change the
    // bytes 4E CC 83 to C3 91.
    row("an untouched decomposed letter",
        {"UPDATE CFG_SISTEMA SET NOM_ESCUELA = 'ESCUELA PEN\u0303A'"}, untouched("NOM_ESCUELA"),
        ok);
    // An edit shows capitals, but an untouched text must not be registered in the capitals it was
    // shown in.
    row("an untouched lower case", {"UPDATE CFG_SISTEMA SET NOM_ESCUELA = 'escuela ñandú'"},
        untouched("NOM_ESCUELA"), ok);
    // A null has to stay null and not turn into an empty text.
    row("an untouched null", {"UPDATE CFG_SISTEMA SET NOM_PROFESOR = NULL"},
        untouched("NOM_PROFESOR"), ok);
    row("an untouched null date", {"UPDATE CFG_SISTEMA SET F_EST_INICIAL = NULL"},
        untouched("F_EST_INICIAL"), ok);

    // Sets the engine reads and writes for this program.
    struct Other {
        // 'stored' and 'registered' are bytes written in hexadecimal, which fromHex() converts
        // below; 'typed' is Unicode. For DOS850, PEÑA is 50 45 A5 41, and typing " 2" after it
        // adds 20 32.
        const char *name, *set;
        QByteArray stored;
        QString typed;
        QByteArray registered;
    };
    for (const Other &o : {
             Other{"DOS850", "DOS850", "5045A541", "PEÑA 2", "5045A5412032"},
             Other{"WIN1250", "WIN1250", "535A4B4FA341", "SZKOŁA 2", "535A4B4FA3412032"},
             Other{"WIN1251", "WIN1251", "C8E2E0ED", "ИВАН 2", "C8C2C0CD2032"},
             Other{"ISO8859_1 with ÿ", "ISO8859_1", "45736375656C6120FF", "ESCUELA ÿ 2",
                   "45534355454C4120FF2032"},
             Other{"WIN1252 with µ", "WIN1252", "414E41", "ANA µ", "414E4120B5"},
             Other{"WIN1252 bytes it leaves undefined", "WIN1252", "41818D8F909D42",
                   "A\u0081\u008D\u008F\u0090\u009DB 2", "41818D8F909D422032"},
         }) {
        const QStringList setup =
            declaredBytes("NOM_ESCUELA", QString("VARCHAR(60) CHARACTER SET ") + o.set,
                          QByteArray::fromHex(o.stored));
        QTest::addRow("%s untouched", o.name)
            << setup << untouched("NOM_ESCUELA") << ok << QByteArray();
        QTest::addRow("%s typed", o.name)
            << setup << Edit{"NOM_ESCUELA", o.typed} << ok << QByteArray::fromHex(o.registered);
    }

    // Text blobs: untouched, whatever their length; typed, whole in their set.
    struct Blob {
        const char *name, *column, *set;
        QByteArray stored;
        QString typed;
        QByteArray edited;
    };
    // Eight characters times 5001 make 40,008, more than the 32,765 bytes a Firebird VARCHAR can
    // hold, so at full length it needs a blob. The cases take pieces of it with left().
    const QString school = QString("ESCUELA ").repeated(5001);
    for (const Blob &b : {
             Blob{"UTF8 school", "NOM_ESCUELA", "UTF8", QString("ESCUELA EN BLOB NIÑOS").toUtf8(),
                  "ESCUELA EN BLOB NIÑOS 2", QString("ESCUELA EN BLOB NIÑOS 2").toUtf8()},
             Blob{"WIN1252 director", "NOM_DIRECTOR", "WIN1252", QByteArray::fromHex("4D4152CD41"),
                  "MARÍA Ñ", QByteArray::fromHex("4D4152CD4120D1")},
             Blob{"teacher without a set", "NOM_PROFESOR", "", QString("JOSÉ R").toUtf8(),
                  "JOSÉ RUIZ", QString("JOSÉ RUIZ").toUtf8()},
             Blob{"DOS850 school", "NOM_ESCUELA", "DOS850", QByteArray::fromHex("5045A541"),
                  "PEÑA 2", QByteArray::fromHex("5045A5412032")},
             Blob{"cycle", "CICLO", "UTF8", "2026-2027", "2027-2028", "2027-2028"},
             Blob{"eight thousand letters", "NOM_ESCUELA", "WIN1252", QByteArray(8000, 'A'),
                  QString(8000, 'A') + "B", QByteArray(8000, 'A') + "B"},
         }) {
        // A case without a set has an empty name, whose first character is the terminator, so no
        // CHARACTER SET clause is added.
        const QString type =
            QString("BLOB SUB_TYPE TEXT") + (*b.set ? QString(" CHARACTER SET ") + b.set : "");
        const QStringList setup = declaredBytes(b.column, type, b.stored);
        QTest::addRow("blob, %s untouched", b.name)
            << setup << untouched(b.column) << ok << QByteArray();
        QTest::addRow("blob, %s typed", b.name)
            << setup << Edit{b.column, b.typed} << ok << b.edited;
    }
    // Too long for a statement's text: in two halves.
    for (const char *type :
         {"BLOB SUB_TYPE TEXT CHARACTER SET WIN1252", "BLOB SUB_TYPE TEXT CHARACTER SET UTF8",
          "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE TEXT CHARACTER SET DOS850"}) {
        const QString half = "'" + school.left(20004) + "'";
        // Casting the first half makes the whole concatenation a blob. Two plain literals of
        // 20,004 letters joined would be a VARCHAR beyond its greatest length.
        QTest::addRow("%s, 40,008 letters untouched", type)
            << declared("NOM_ESCUELA", type, "CAST(" + half + " AS " + type + ") || " + half)
            << untouched("NOM_ESCUELA") << ok << QByteArray();
    }
    row("VARCHAR(32000) WIN1252, 32,000 letters untouched",
        declared("NOM_ESCUELA", "VARCHAR(32000) CHARACTER SET WIN1252",
                 "'" + school.left(16000) + "' || '" + school.left(16000) + "'"),
        untouched("NOM_ESCUELA"), ok);
    row("VARCHAR(20000) DOS850, 20,000 letters untouched",
        declared("NOM_ESCUELA", "VARCHAR(20000) CHARACTER SET DOS850",
                 "'" + school.left(10000) + "' || '" + school.left(10000) + "'"),
        untouched("NOM_ESCUELA"), ok);
    // Twice 4,000 letters Ñ fill all 8,000 characters of the column and take two bytes each,
    // 16,000 in all.
    row("VARCHAR(8000) UTF8, 16,000 bytes untouched",
        declared("NOM_ESCUELA", "VARCHAR(8000) CHARACTER SET UTF8",
                 "'" + QString(4000, QChar(0xD1)) + "' || '" + QString(4000, QChar(0xD1)) + "'"),
        untouched("NOM_ESCUELA"), ok);

    // Fixed length: a CHAR cuts, a VARCHAR refuses.
    const QString name = "ESCUELA PRIMARIA NIÑOS HÉROES DE CHA";
    row("CHAR(20) WIN1252: twenty letters",
        declared("NOM_ESCUELA", "CHAR(20) CHARACTER SET WIN1252", "'X'"), {"NOM_ESCUELA", name}, ok,
        name.left(20).toLatin1());
    // Without a set the length counts bytes. "MARÍA GUADALUPE LÓ" has 18 letters, and Í and Ó take
    // two bytes each, which makes exactly 20; the rest is cut.
    row("CHAR(20) without a set: twenty bytes of UTF-8",
        declared("NOM_DIRECTOR", "CHAR(20)", "'X'"), {"NOM_DIRECTOR", "MARÍA GUADALUPE LÓPEZ"}, ok,
        QString("MARÍA GUADALUPE LÓ").toUtf8());
    // The text up to the last blank takes 17 bytes and the first Ñ ends at 19, so a cut at 20
    // would keep half of the second Ñ. The write is refused instead.
    row("CHAR(20) without a set: never inside a letter",
        declared("NOM_DIRECTOR", "CHAR(20)", "'X'"), {"NOM_DIRECTOR", "MARÍA GUADALUPE ÑÑÑ"},
        refused);
    row("CHAR(9) cycle", declared("CICLO", "CHAR(9)", "'2025-2026'"), {"CICLO", "2026-20270"}, ok,
        "2026-2027");
    row("CHAR(10) CCT padded", {}, {"CCT", "07DPR9"}, ok, "07DPR9    ");
    row("VARCHAR(20) WIN1252: refused",
        declared("NOM_PROFESOR", "VARCHAR(20) CHARACTER SET WIN1252", "'X'"),
        {"NOM_PROFESOR", name}, refused);
    row("ten-character cycle: refused", {}, {"CICLO", "2015-20166"}, refused);
    // Thirty-one letters look short enough for a column of 60, but at two bytes each they make 62.
    row("school name of 62 bytes: refused", {}, {"NOM_ESCUELA", QString(31, QChar(0xD1))}, refused);

    // Dates: untouched to the ten-thousandth; typed, read in the local settings.
    const QStringList fineDate{"UPDATE CFG_SISTEMA SET F_EST_INICIAL = '1970-01-02 15:04:05.6789'"};
    // The window's text shows no fraction of a second. Writing the date back from that text would
    // lose the .6789, so it has to come from the record.
    row("date untouched", fineDate, untouched("F_EST_INICIAL"), ok);
    // A typed time has no fraction, so the new value ends in .0000 and takes nothing over from the
    // old .6789.
    row("date typed", fineDate, {"F_EST_INICIAL", "04/03/2027 17:06:07"}, ok,
        "2027-03-04 17:06:07.0000");
    row("date emptied: refused", fineDate, {"F_EST_INICIAL", ""}, refused);
    row("date that is no date: refused", fineDate, {"F_EST_INICIAL", "31/02/2026"}, refused);

    // Grade and shift in the types older files keep them in.
    struct Number {
        // 'value' is SQL, 'picked' the number of the item chosen, and 'stored' the text the engine
        // gives back: in a DECIMAL(5,2), 5 comes back as 5.00.
        const char *column, *type, *value, *picked, *stored;
    };
    for (const Number &n : {
             Number{"CVE_GRADO", "SMALLINT", "3", "5", "5"},
             Number{"CVE_GRADO", "INTEGER", "4", "5", "5"},
             Number{"CVE_GRADO", "BIGINT", "6", "5", "5"},
             Number{"CVE_GRADO", "DECIMAL(5,2)", "3", "5", "5.00"},
             Number{"CVE_GRADO", "NUMERIC(5,2)", "3.5", "5", "5.00"},
             Number{"CVE_GRADO", "NUMERIC(9,-0)", "2", "5", "5"},
             Number{"CVE_GRADO", "DOUBLE PRECISION", "3.5", "5", "5"},
             Number{"CVE_GRADO", "DOUBLE PRECISION", "0.1", "5", "5"},
             Number{"CVE_GRADO", "FLOAT", "2", "5", "5"},
             Number{"CVE_GRADO", "CHAR(1)", "'3'", "5", "5"},
             Number{"CVE_GRADO", "VARCHAR(5)", "'tres'", "5", "5"},
             Number{"CVE_TURNO", "DECIMAL(3,1)", "2.0", "3", "3.0"},
             Number{"CVE_TURNO", "DECIMAL(3,1)", "2.5", "3", "3.0"},
             Number{"CVE_TURNO", "INTEGER", "0", "3", "3"},
             Number{"CVE_TURNO", "CHAR(1)", "'X'", "3", "3"},
         }) {
        const QStringList setup = declared(n.column, n.type, n.value);
        // The update assigns the column even when she left it alone. Values such as 3.5, 'tres' or
        // 'X' therefore have to go through it unrounded and unconverted.
        QTest::addRow("%s %s holding %s untouched", n.column, n.type, n.value)
            << setup << untouched(n.column) << ok << QByteArray();
        QTest::addRow("%s %s holding %s, an item picked", n.column, n.type, n.value)
            << setup << Edit{n.column, n.picked} << ok << QByteArray(n.stored);
    }

    // The group's identifier, made by the window's rule.
    const QStringList winGroup{
        "ALTER TABLE CFG_SISTEMA DROP CVE_GRUPO",
        "ALTER TABLE CFG_SISTEMA ADD CVE_GRUPO CHAR(1) CHARACTER SET WIN1252",
        "UPDATE CFG_SISTEMA SET CVE_GRUPO = 'B'"};
    // 33 D1 31 is grade 3, group Ñ and shift 1. In UTF-8 the Ñ would take two bytes, and the
    // identifier four, one more than the CHAR(3) has.
    row("identifier without a set: the group's Windows-1252 byte", winGroup, {"ID_GRUPO", "Ñ"}, ok,
        QByteArray::fromHex("33D131"));
    // Here the 'text' is the group's letter alone; grade 3 and shift 1 are put around it.
    row("identifier in UTF-8 where it fits", {}, {"ID_GRUPO", "C"}, ok, "3C1");
    // Grade, group and shift take three bytes where the column has two. Cut to fit, the identifier
    // would lose its shift.
    row("identifier too short for grade, group and shift: refused, not cut",
        winGroup + declared("ID_GRUPO", "CHAR(2) CHARACTER SET WIN1252", "'3B'"), {"ID_GRUPO", "Ñ"},
        refused);

    // The row itself.
    row("no row", {"DELETE FROM CFG_SISTEMA"}, {"NOM_DIRECTOR", "NADIE"}, refused);
    // The update has no WHERE and would give both schools the same data, so it must not be kept.
    row("two rows",
        {"INSERT INTO CFG_SISTEMA (ENTIDAD, ORGANISMO, LUGAR_DE_EXPEDICION, NOM_ESCUELA) "
         "VALUES ('X', 'Y', 'Z', 'OTRA')"},
        {"NOM_PROFESOR", "NADIE"}, refused);
    // The trigger runs when a transaction commits, so the UPDATE itself succeeds and the failure
    // comes only afterwards. It looks for the director 'FALLA', which the cases using it type.
    const QStringList failingCommit{
        "CREATE EXCEPTION E_FALLA 'falla'",
        "CREATE TRIGGER T_FALLA ON TRANSACTION COMMIT AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM CFG_SISTEMA WHERE NOM_DIRECTOR = 'FALLA')) "
        "THEN EXCEPTION E_FALLA; END"};
    row("a commit the engine refuses: the row read back says so", failingCommit,
        {"NOM_DIRECTOR", "FALLA"}, refused);
    // The blob sent as the one read, compared in a transaction after the one that read it.
    row("a commit refused, the row holding a blob",
        failingCommit + declared("NOM_ESCUELA", "BLOB SUB_TYPE TEXT CHARACTER SET WIN1252",
                                 "'ESCUELA EN BLOB'"),
        {"NOM_DIRECTOR", "FALLA"}, refused);
    // What was sent cannot be compared: whether it was stored cannot be told.
    row("a commit refused, the row holding a blob too long to compare",
        failingCommit + declared("NOM_ESCUELA", "BLOB SUB_TYPE TEXT",
                                 "CAST('" + school.left(20004) + "' AS BLOB SUB_TYPE TEXT) || '" +
                                     school.left(20004) + "'"),
        {"NOM_DIRECTOR", "FALLA"}, Written::Unknown);
}

// The update as the window assigns it: the edited column as she typed it (the group's
// identifier by its rule), every other one as the record holds it, and the director (the
// teacher, where the director is edited) changed too, to see that the row was written.
void TestRegistration::writeRecord()
{
    // Column values are read before and after the write over connections of their own, so
    // uncommitted changes in the module's transaction would not be mistaken for stored ones.
    QFETCH(QStringList, setup);
    QFETCH(Edit, edit);
    QFETCH(Written, written);
    QFETCH(QByteArray, stored);
    Module m(setup);
    BoxRecorder boxes;
    QCOMPARE(m.datos->Conectar(), 1);
    const QString other = edit.column == "NOM_DIRECTOR" ? "NOM_PROFESOR" : "NOM_DIRECTOR";
    QList<QByteArray> rowBefore;
    for (const QString &column : UpdatedColumns)
        rowBefore << m.stored(column);
    const QByteArray before = m.stored(edit.column), otherBefore = m.stored(other);
    const QString otherText = edit.text == "FALLA" ? "FALLA" : "OTRA PERSONA";

    // The callback first gives all ten parameters the record's own values and then overrides the
    // ones that change. In the opposite order AssignField() would write the old value over her
    // text.
    const Written got = m.datos->writeRecord(*m.update, [&] {
        for (const QString &column : UpdatedColumns)
            m.update->ParamByName(column).AssignField(m.datos->sqlSistema.FieldByName(column));
        // For the identifier, edit.text is the letter of the group, not the finished identifier.
        // It is combined with grade 3 and shift 1 by the same function the window uses, so "C"
        // becomes 3C1.
        if (edit.column == "ID_GRUPO" && !edit.text.isNull())
            assignGroupIdentifier(m.update->ParamByName("ID_GRUPO"), m.datos->sqlSistemaID_GRUPO,
                                  {"3", false, false}, {edit.text, false, true},
                                  {"1", false, false});
        else if (!edit.text.isNull())
            m.update->ParamByName(edit.column).setAsString(edit.text);
        // In the FALLA cases the second column keeps the record's value, so the edited one is the
        // only difference between what is sent and what is stored.
        if (edit.text != "FALLA")
            m.update->ParamByName(other).setAsString(otherText);
    });
    QCOMPARE(got, written);
    QVERIFY(boxes.boxes.isEmpty()); // the window tells her
    const QByteArray after = m.stored(edit.column);
    // The columns she left alone, byte for byte, whatever came of it.
    for (int i = 0; i < UpdatedColumns.size(); ++i)
        if (UpdatedColumns[i] != edit.column && UpdatedColumns[i] != other)
            QCOMPARE(m.stored(UpdatedColumns[i]), rowBefore[i]);
    if (written == Written::Stored) {
        // No expectation means the bytes read before the write. The failure message shows at most
        // 200 bytes, as some of these blobs hold 40,008 letters.
        if (stored.isEmpty())
            QVERIFY2(after == before, after.left(200).toHex().constData());
        else
            QCOMPARE(after, stored);
        // Reading the bytes as UTF-8 works for any of the sets used, because the text is plain
        // ASCII.
        QCOMPARE(QString::fromUtf8(m.stored(other)), otherText);
        // Read again, the record holds the new row.
        QVERIFY(m.datos->reopenRecord());
        QCOMPARE(m.datos->sqlSistema.FieldByName(other).AsString(), otherText);
    } else {
        // Whatever prevented the write, neither changed column may show a trace of it: the row is
        // written completely or not at all.
        QVERIFY2(after == before, after.left(200).toHex().constData());
        QCOMPARE(m.stored(other), otherBefore);
        // Asked for NotStored only. After Unknown the test makes no demand on whether the record
        // is open.
        if (written == Written::NotStored) // read again, as it stands
            QVERIFY(m.datos->sqlSistema.Active());
    }
}

void TestRegistration::editLimits_data()
{
    QTest::addColumn<QString>("type"); // NOM_ESCUELA declared so
    QTest::addColumn<int>("capacity");
    QTest::addColumn<bool>("inBytes"); // else characters
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("typed"); // key by key into an edit that stops where it does
    QTest::addColumn<QString>("shown");

    const QString name = "ESCUELA PRIMARIA NIÑOS HÉROES DE CHA";
    // Twelve letters of two UTF-8 bytes each: a CHAR(10) counted in bytes takes five of them, one
    // counted in characters takes ten.
    const QString cct = QString(12, QChar(0xF1));
    auto row = [](const char *type, int capacity, bool inBytes, bool fixed, const QString &typed,
                  const QString &shown) {
        QTest::newRow(type) << type << capacity << inBytes << fixed << typed << shown;
    };
    // Rows with nothing typed check the limits alone.
    row("VARCHAR(60)", 60, true, false, "", "");
    row("VARCHAR(60) CHARACTER SET WIN1252", 60, false, false, "", "");
    row("VARCHAR(60) CHARACTER SET UTF8", 60, false, false, "", "");
    row("VARCHAR(60) CHARACTER SET OCTETS", 60, true, false, "", "");
    row("CHAR(10)", 10, true, true, cct, QString(5, QChar(0xF1)));
    row("CHAR(10) CHARACTER SET WIN1252", 10, false, true, cct, QString(10, QChar(0xF1)));
    row("CHAR(10) CHARACTER SET ISO8859_1", 10, false, true, cct, QString(10, QChar(0xF1)));
    row("CHAR(10) CHARACTER SET UTF8", 10, false, true, cct, QString(10, QChar(0xF1)));
    row("CHAR(20) CHARACTER SET WIN1252", 20, false, true, name, name.left(20));
    // Stops at the same 20 bytes where writeRecord_data() expects the column to cut, so what the
    // edit lets her type is what gets stored.
    row("CHAR(20)", 20, true, true, "MARÍA GUADALUPE LÓPEZ", "MARÍA GUADALUPE LÓ");
    row("CHAR(9)", 9, true, true, "2026-20270", "2026-2027");
    // The one ñ fits, as the single place is a character and not a byte. It stays small here,
    // since this edit is given no rule for capitals.
    row("CHAR(1) CHARACTER SET UTF8", 1, false, true, "ñb", "ñ");
    row("CHAR(5) CHARACTER SET UNICODE_FSS", 5, false, true, "", "");
    // A blob has no declared length, yet capacity() still gives a number for the edit to stop at.
    // Whether it counts characters or bytes depends on the column naming a set.
    row("BLOB SUB_TYPE TEXT CHARACTER SET WIN1252", 32765, false, false, "", "");
    row("BLOB SUB_TYPE TEXT", 32765, true, false, "", "");
}

// How much an edit of a column takes, and in what unit: the edit bound to a CHAR column
// stops where the column would cut.
void TestRegistration::editLimits()
{
    QFETCH(QString, type);
    Module m(declared("NOM_ESCUELA", type, "'X'"));
    const fb::Field &field = m.datos->sqlSistemaNOM_ESCUELA;
    QCOMPARE(field.capacity(), 60); // declared, while unbound
    QCOMPARE(field.counts(), fb::Field::Unit::Utf8Bytes);
    // Binding replaces the declared 60 by the limits of the real column, so an edit has to be
    // given its capacity after this call and not before.
    QCOMPARE(m.datos->Conectar(), 1);
    QTEST(field.capacity(), "capacity");
    QFETCH(bool, inBytes);
    QCOMPARE(field.counts(), inBytes ? fb::Field::Unit::Utf8Bytes : fb::Field::Unit::Characters);
    QTEST(field.fixedLength(), "fixed");
    QFETCH(QString, typed);
    QLineEdit edit;
    // The field and the edit have separate Unit types, so the unit is translated here; passing the
    // wrong one would let ten ñ into a column of ten bytes.
    new CleanText(&edit, field.capacity(),
                  inBytes ? CleanText::Unit::Utf8Bytes : CleanText::Unit::Characters);
    // Sent as key presses because the limit has to act while typing. The letter travels in the
    // event's text, so ñ needs no key code of its own.
    for (QChar c : typed) {
        QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTEST(edit.text(), "shown");
}

void TestRegistration::holds_data()
{
    QTest::addColumn<QString>("type"); // NOM_ESCUELA declared so
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("held");

    // Without a set the text is stored as UTF-8, which has every letter.
    QTest::newRow("no set holds any letter") << "VARCHAR(60)"
                                             << "ΩMEGA Ÿ" << true;
    QTest::newRow("UTF8 holds any letter") << "VARCHAR(60) CHARACTER SET UTF8"
                                           << "ΩMEGA" << true;
    QTest::newRow("WIN1252 holds Ñ") << "VARCHAR(60) CHARACTER SET WIN1252"
                                     << "PEÑA" << true;
    QTest::newRow("WIN1252 lacks Ω") << "VARCHAR(60) CHARACTER SET WIN1252"
                                     << "Ω" << false;
    // U+039C is the Greek capital that Unicode gives for the micro sign. WIN1252 has the sign but
    // not that capital, so µ has to stay as typed.
    QTest::newRow("WIN1252 lacks the capital of µ")
        << "VARCHAR(60) CHARACTER SET WIN1252" << QString(QChar(0x039C)) << false;
    // The two Western sets differ here: WIN1252 has a place for Ÿ and ISO8859_1 has none, although
    // both have ÿ.
    QTest::newRow("ISO8859_1 lacks Ÿ") << "VARCHAR(60) CHARACTER SET ISO8859_1"
                                       << "Ÿ" << false;
    QTest::newRow("WIN1252 holds Ÿ") << "VARCHAR(60) CHARACTER SET WIN1252"
                                     << "Ÿ" << true;
    QTest::newRow("WIN1251 holds И") << "VARCHAR(60) CHARACTER SET WIN1251"
                                     << "ИВАН" << true;
    QTest::newRow("WIN1251 lacks Ñ") << "VARCHAR(60) CHARACTER SET WIN1251"
                                     << "Ñ" << false;
    QTest::newRow("DOS850 holds Ñ") << "VARCHAR(60) CHARACTER SET DOS850"
                                    << "PEÑA" << true;
    QTest::newRow("WIN1250 holds Ł") << "VARCHAR(60) CHARACTER SET WIN1250"
                                     << "SZKOŁA" << true;
}

// Which capitals an edit may make: only those the column's set holds.
void TestRegistration::holds()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    Module m(declared("NOM_ESCUELA", type, "'X'"));
    // The answer depends on the set of the column in the file, so the field must be bound before
    // it is asked.
    QCOMPARE(m.datos->Conectar(), 1);
    QTEST(m.datos->sqlSistemaNOM_ESCUELA.holds(text), "held");
}

void TestRegistration::shownText_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type"); // the column declared so
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");  // its letters
    QTest::addColumn<QString>("shown"); // in capitals, where the set has them
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedShown");

    const QString school = "ESCUELA NIÑOS HÉROES";
    for (const char *set : {"WIN1252", "ISO8859_1"})
        QTest::addRow("%s", set) << "NOM_ESCUELA" << QString("VARCHAR(60) CHARACTER SET ") + set
                                 << school.toLatin1() << school << school << "ana peña"
                                 << "ANA PEÑA";
    QTest::newRow("UTF8") << "NOM_ESCUELA"
                          << "VARCHAR(60) CHARACTER SET UTF8" << school.toUtf8() << school << school
                          << "Ωmega"
                          << "ΩMEGA";
    QTest::newRow("without a set, UTF-8")
        << "NOM_ESCUELA"
        << "VARCHAR(60)" << school.toUtf8() << school << school << "Ωmega"
        << "ΩMEGA";
    // D1 followed by 4F is no UTF-8 sequence, so the bytes have to be taken as Latin-1. The same
    // letters come out as in the row before, where they are stored as UTF-8.
    QTest::newRow("without a set, Latin-1 bytes")
        << "NOM_ESCUELA"
        << "VARCHAR(60)" << school.toLatin1() << school << school << "peña"
        << "PEÑA";
    // Capitals are decided letter by letter: ω stays small because the set lacks Ω, while the
    // letters after it become MEGA.
    QTest::newRow("WIN1252 lacks the capital of Ω")
        << "NOM_PROFESOR"
        << "VARCHAR(60) CHARACTER SET WIN1252" << QByteArray("JOSE") << "JOSE"
        << "JOSE"
        << "ωmega"
        << "ωMEGA";
    QTest::newRow("DOS850") << "NOM_DIRECTOR"
                            << "VARCHAR(60) CHARACTER SET DOS850" << QByteArray::fromHex("5045A541")
                            << "PEÑA"
                            << "PEÑA"
                            << " 2"
                            << " 2";
    QTest::newRow("WIN1250") << "NOM_ESCUELA"
                             << "VARCHAR(60) CHARACTER SET WIN1250"
                             << QByteArray::fromHex("535A4B4FA341") << "SZKOŁA"
                             << "SZKOŁA"
                             << "szkoła"
                             << "SZKOŁA";
    // What is read and what is shown differ here: the bytes say Иван and the edit shows ИВАН, as
    // WIN1251 has those capitals.
    QTest::newRow("WIN1251, in capitals")
        << "NOM_DIRECTOR"
        << "VARCHAR(60) CHARACTER SET WIN1251" << QByteArray::fromHex("C8E2E0ED") << "Иван"
        << "ИВАН"
        << "иван"
        << "ИВАН";
    // The capital of ÿ is Ÿ, which ISO8859_1 lacks, so this letter stays small both in the stored
    // text and when typed.
    QTest::newRow("ISO8859_1 lacks the capital of ÿ")
        << "NOM_ESCUELA"
        << "VARCHAR(60) CHARACTER SET ISO8859_1" << QByteArray::fromHex("45736375656C6120FF")
        << "Escuela ÿ"
        << "ESCUELA ÿ"
        << "ÿ"
        << "ÿ";
    QTest::newRow("WIN1252 lacks the capital of µ")
        << "NOM_DIRECTOR"
        << "VARCHAR(60) CHARACTER SET WIN1252" << QByteArray("ANA") << "ANA"
        << "ANA"
        << "ana µ"
        << "ANA µ";
    // These five bytes have no letter in WIN1252. They are read as the control characters of the
    // same number, 81 as U+0081, which keeps them distinct and lets them be written back.
    QTest::newRow("WIN1252 bytes it leaves undefined")
        << "NOM_DIRECTOR"
        << "VARCHAR(60) CHARACTER SET WIN1252" << QByteArray::fromHex("41818D8F909D42")
        << "A\u0081\u008D\u008F\u0090\u009DB"
        << "A\u0081\u008D\u008F\u0090\u009DB"
        << ""
        << "";
    QTest::newRow("CHAR(1) UTF8, the group")
        << "CVE_GRUPO"
        << "CHAR(1) CHARACTER SET UTF8" << QByteArray("B") << "B"
        << "B"
        << "ñ"
        << "Ñ";
    QTest::newRow("CHAR(10) UTF8, the CCT")
        << "CCT"
        << "CHAR(10) CHARACTER SET UTF8" << QByteArray("07DPR0123K") << "07DPR0123K"
        << "07DPR0123K"
        << ""
        << "";
    // Ten bytes F1 fill the column, so no padding blanks join the text. Read, they are ten ñ;
    // shown, ten Ñ.
    QTest::newRow("CHAR(10) ISO8859_1, the CCT")
        << "CCT"
        << "CHAR(10) CHARACTER SET ISO8859_1" << QByteArray(10, '\xF1') << QString(10, QChar(0xF1))
        << QString(10, QChar(0xD1)) << ""
        << "";
    QTest::newRow("blob UTF8") << "NOM_ESCUELA"
                               << "BLOB SUB_TYPE TEXT CHARACTER SET UTF8"
                               << QString("ESCUELA EN BLOB NIÑOS").toUtf8()
                               << "ESCUELA EN BLOB NIÑOS"
                               << "ESCUELA EN BLOB NIÑOS"
                               << " 2"
                               << " 2";
    QTest::newRow("blob WIN1252") << "NOM_DIRECTOR"
                                  << "BLOB SUB_TYPE TEXT CHARACTER SET WIN1252"
                                  << QByteArray::fromHex("4D4152CD41") << "MARÍA"
                                  << "MARÍA"
                                  << " ñ"
                                  << " Ñ";
    QTest::newRow("blob without a set")
        << "NOM_PROFESOR"
        << "BLOB SUB_TYPE TEXT" << QByteArray::fromHex("4A4F53C3892052") << "JOSÉ R"
        << "JOSÉ R"
        << "uiz"
        << "UIZ";
    QTest::newRow("blob DOS850") << "NOM_ESCUELA"
                                 << "BLOB SUB_TYPE TEXT CHARACTER SET DOS850"
                                 << QByteArray::fromHex("5045A541") << "PEÑA"
                                 << "PEÑA"
                                 << " 2"
                                 << " 2";
    QTest::newRow("blob cycle") << "CICLO"
                                << "BLOB SUB_TYPE TEXT CHARACTER SET UTF8"
                                << QByteArray("2026-2027") << "2026-2027"
                                << "2026-2027"
                                << ""
                                << "";
    QTest::newRow("blob of eight thousand letters")
        << "NOM_ESCUELA"
        << "BLOB SUB_TYPE TEXT CHARACTER SET WIN1252" << QByteArray(8000, 'a') << QString(8000, 'a')
        << QString(8000, 'A') << "b"
        << "B";
}

// The letters a column's bytes stand for, and the capitals its edit shows of them and of
// what she types: only those the set holds.
void TestRegistration::shownText()
{
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QByteArray, stored);
    Module m(declaredBytes(column, type, stored));
    QCOMPARE(m.datos->Conectar(), 1);
    const fb::Field &field = m.datos->sqlSistema.FieldByName(column);
    // All bytes count here, padding included. The rows for CHAR columns therefore store values
    // that fill the column, like the ten characters of the CCT.
    QCOMPARE(field.AsBytes(), stored);
    QTEST(field.AsString(), "read");
    // Ties the making of capitals to the set of the bound column. It refers to the field inside
    // the module, which must stay connected while the callback is in use.
    const HoldsText holds = [&field](const QString &text) { return field.holds(text); };
    QTEST(toCapitals(field.AsString(), holds), "shown");
    QFETCH(QString, typed);
    QTEST(toCapitals(typed, holds), "typedShown");
}

void TestRegistration::boxValue_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");  // the column declared so
    QTest::addColumn<QString>("value"); // SQL
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole"); // empty: none

    const auto grade = [](const char *type, const char *value, const char *text,
                          const char *whole) {
        QTest::addRow("grade %s holding %s", type, value)
            << "CVE_GRADO" << type << value << text << whole;
    };
    grade("SMALLINT", "3", "3", "3");
    grade("INTEGER", "4", "4", "4");
    grade("BIGINT", "6", "6", "6");
    grade("SMALLINT", "9", "9", "9");
    // Two decimals are part of the type, so the text is 3.00 while the whole number is 3. A box
    // choosing its item by the text would miss it.
    grade("DECIMAL(5,2)", "3", "3.00", "3");
    // There is no whole number in 3.5. It is not rounded to a neighbouring grade, and the box
    // shows the text.
    grade("NUMERIC(5,2)", "3.5", "3.50", "");
    grade("NUMERIC(9,-0)", "2", "2", "2");
    grade("DOUBLE PRECISION", "3.5", "3.5", "");
    grade("DOUBLE PRECISION", "0.1", "0.1", "");
    // An approximate type gives no whole number even when it holds exactly 2, so the box shows its
    // text.
    grade("FLOAT", "2", "2", "");
    grade("CHAR(1)", "'3'", "3", "3");
    grade("VARCHAR(5)", "'tres'", "tres", "");
    const auto shift = [](const char *type, const char *value, const char *text,
                          const char *whole) {
        QTest::addRow("shift %s holding %s", type, value)
            << "CVE_TURNO" << type << value << text << whole;
    };
    shift("DECIMAL(3,1)", "2.0", "2.0", "2");
    shift("DECIMAL(3,1)", "2.5", "2.5", "");
    // Zero is a value and not the absence of one, which is why AsWhole() returns something that
    // can be empty.
    shift("INTEGER", "0", "0", "0");
    // A CHAR counts as a whole number when its text is one: 'X' gives none, the '5' below gives 5.
    shift("CHAR(1)", "'X'", "X", "");
    shift("CHAR(1)", "'5'", "5", "5");
}

// A grade or shift in every type an older file may hold it in: the whole number its box
// takes an item by, and the text a box shows of a value no item stands for.
void TestRegistration::boxValue()
{
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QString, value);
    Module m(declared(column, type, value));
    QCOMPARE(m.datos->Conectar(), 1);
    const fb::Field &field = m.datos->sqlSistema.FieldByName(column);
    QTEST(field.AsString(), "text");
    const auto whole = field.AsWhole();
    // Turned into text so that one column can hold both outcomes: no number is an empty text, zero
    // is "0".
    QTEST(whole ? QString::number(*whole) : QString(), "whole");
}

QByteArray TestRegistration::registeredDate(const QString &stored,
                                            const loc::FormatSettings &formats, QString *shown,
                                            const QString &typed)
{
    Module m({"UPDATE CFG_SISTEMA SET F_EST_INICIAL = '" + stored + "'"}, formats);
    // QCOMPARE leaves a function with a bare return, which one that returns a value cannot use.
    // Failures come back as words that match no timestamp, so the caller's comparison reports
    // them.
    if (m.datos->Conectar() != 1)
        return "not connected";
    const fb::Field &field = m.datos->sqlSistemaF_EST_INICIAL;
    DateEdit edit;
    // The same settings go to the module and to the edit: the first writes the text, the second
    // has to read it.
    edit.setFormatSettings(formats);
    edit.setText(field.Text());
    edit.setLoadedValue(field.AsDateTime());
    *shown = edit.text();
    LoadedValue loaded;
    // Remembers the field together with the text as the edit shows it. assignTo() can then tell an
    // unchanged text from a typed one, and give an unchanged date back with the fraction its text
    // lacks.
    loaded.load(field, edit.text());
    if (!typed.isNull())
        edit.setText(typed);
    const Written written = m.datos->writeRecord(*m.update, [&] {
        for (const QString &column : UpdatedColumns)
            m.update->ParamByName(column).AssignField(m.datos->sqlSistema.FieldByName(column));
        // Comes after the loop, so that it replaces the value AssignField() has just given this
        // parameter.
        loaded.assignTo(m.update->ParamByName("F_EST_INICIAL"), edit.text(), edit.value());
    });
    return written == Written::Stored ? m.stored("F_EST_INICIAL") : "not stored";
}

void TestRegistration::dateInLocale_data()
{
    QTest::addColumn<loc::FormatSettings>("formats");

    auto row = [](const char *name, const char *date, const char *time, const char *am = "",
                  const char *pm = "") {
        QTest::newRow(name) << loc::FormatSettings::fromStrftime(date, time, am, pm);
    };
    // With two digits the stored 1970 is shown as 70, which read by itself could as well mean
    // 2070. The unchanged text must still give 1970.
    row("es_MX", "%d/%m/%y", "%T");
    // A 12-hour clock. Both times used are in the afternoon, so a lost PM would show as 03:04 or
    // 05:06 in the database.
    row("en_US", "%m/%d/%Y", "%r", "AM", "PM");
    row("de_DE", "%d.%m.%Y", "%T");
    // The dot separates the parts of the time as well as those of the date, so the separator does
    // not tell the two apart.
    row("fi_FI", "%d.%m.%Y", "%H.%M.%S");
    // A dot also follows the last number of the date and must not be taken for the start of a
    // fourth.
    row("lv_LV", "%Y.%m.%d.", "%T");
    // Each number is followed by a sign of its own instead of a common separator, in the date and
    // in the time.
    row("ja_JP", "%Y年%m月%d日", "%H時%M分%S秒", "午前", "午後");
    row("C", "%m/%d/%y", "%H:%M:%S", "AM", "PM");
}

// What the edit shows for a stored date goes back unchanged, and a date typed as the
// window writes dates is read as the teacher meant it.
void TestRegistration::dateInLocale()
{
    QFETCH(loc::FormatSettings, formats);
    QString shown;
    // The null QString means nothing is typed. The shown text has no fraction, so the .6789 can
    // come only from the value loaded with it.
    QCOMPARE(registeredDate("1970-01-02 15:04:05.6789", formats, &shown, QString()),
             QByteArray("1970-01-02 15:04:05.6789"));
    // 17:06:07 is 61,567 seconds, or 615,670,000 ticks.
    const loc::DateTimeValue typedValue{QDate(2027, 3, 4), (17 * 3600 + 6 * 60 + 7) * 10000u};
    // The typed text is written with the locale's own settings, so each row is read in the format
    // it would show. A typed time carries no fraction, hence the .0000.
    QCOMPARE(registeredDate("1970-01-02 15:04:05.6789", formats, &shown,
                            loc::dateTimeToStr(typedValue, formats)),
             QByteArray("2027-03-04 17:06:07.0000"));
}

void TestRegistration::editedDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    // The edit showed 15/06/50 14:05:09 for 1950. The digits 50 are unchanged, so the century
    // stays too; the time is unchanged, so its .1234 stays.
    QTest::newRow("the day, with the same two year digits")
        << "16/06/50 14:05:09" << QByteArray("1950-06-16 14:05:09.1234");
    // A deleted time means midnight, not the time the record had.
    QTest::newRow("the day only, the time deleted")
        << "16/06/50" << QByteArray("1950-06-16 00:00:00.0000");
    // The year digits differ from the loaded 50, so the old century no longer applies; the time
    // was left alone and keeps its fraction.
    QTest::newRow("other two digits: read near today")
        << "16/06/26 14:05:09" << QByteArray("2026-06-16 14:05:09.1234");
    QTest::newRow("four digits as typed")
        << "16/06/2050 14:05:09" << QByteArray("2050-06-16 14:05:09.1234");
    // One second later is a new time, which starts with no fraction: the .1234 belonged to
    // 14:05:09.
    QTest::newRow("a new time") << "15/06/50 14:05:10" << QByteArray("1950-06-15 14:05:10.0000");
}

// A date of another century, shown with two year digits as a Mexican Windows does: editing
// the day keeps the century and the time's ten-thousandths.
void TestRegistration::editedDate()
{
    QFETCH(QString, text);
    QString shown;
    QTEST(registeredDate("1950-06-15 14:05:09.1234",
                         loc::FormatSettings{"dd/mm/yy", '/', "hh:nn:ss", ':'}, &shown, text),
          "stored");
    // 'shown' is filled by the call above, so this check has to come after it. It makes sure that
    // the year really was shown with two digits.
    QCOMPARE(shown, QString("15/06/50 14:05:09"));
}

// The edits are widgets, which need a QApplication.
QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
