/*
 * Helpers shared by the tests: a recorder that answers message boxes through the hook in messages,
 * a temporary program folder, and two functions that reach a database by SQL. firstRow() and
 * execute() each open a connection of their own, so they see what others have committed and not a
 * transaction still open elsewhere.
 */
#include "testsupport.h"

#include "fbquery.h"
#include "messagebox.h"

#include <QFile>
#include <QTest>

BoxRecorder::BoxRecorder(QMessageBox::StandardButton answer)
{
    messages::setHook([this, answer](QMessageBox &box) {
        boxes.append({box.icon(), box.windowTitle(), box.text(), box.standardButtons()});
        return answer;
    });
}

// Empties the hook without putting back an earlier one, so two recorders must not overlap.
BoxRecorder::~BoxRecorder()
{
    messages::setHook({});
}

ProgramFolder::ProgramFolder()
{
    QVERIFY(m_dir.isValid());
}

void ProgramFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

namespace {

void attach(fb::Connection &db, const QString &database)
{
    db.DatabaseName = database;
    db.UserName = "SYSDBA";
    db.Open();
}

} // namespace

QStringList firstRow(const QString &database, const QString &select)
{
    fb::Connection db;
    attach(db, database);
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({select});
    // Declared after the query, so the fields are destroyed before the query they were made with.
    std::vector<std::unique_ptr<fb::Field>> fields;
    // Fields are bound at open, so the first open only learns the column names.
    q.Open();
    QStringList out;
    for (const auto &name : q.columnNames()) {
        fb::Field *f = new fb::Field(q, QString::fromUtf8(name), fb::Field::Kind::String);
        fields.emplace_back(f);
    }
    q.Close();
    q.Open();
    for (const auto &f : fields)
        out << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
    return out;
}

void execute(const QString &database, const QString &sql)
{
    fb::Connection db;
    attach(db, database);
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({sql});
    q.ExecSQL();
    tr.Commit();
}
