// Floor for the start-up benchmark: the least the client library does to attach to the
// database beside the program and read the configuration row. Prints READ and ends.

#include "platform/firebird/fbquery.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + '/';
    fb::Connection db(folder);
    db.DatabaseName = folder + "KUVENTA20.GDB";
    db.UserName = "sysdba";
    db.Open();
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({"SELECT * FROM CFG_SISTEMA"});
    fb::Field escuela(q, "NOM_ESCUELA", fb::Field::Kind::String, 60);
    q.Open();
    if (escuela.AsString().isEmpty())
        return 1;
    std::puts("READ");
    std::fflush(stdout);
    std::_Exit(0);
}
