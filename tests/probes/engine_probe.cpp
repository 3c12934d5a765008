// Another program on the same Firebird engine, as a school's other Firebird programs are:
// attaches to the database beside it and holds the attachment until the file named second
// on its command line appears, then reads the record again and ends. Each step is written
// to the file named first: "attached SCHOOL", "read again SCHOOL", "box TEXT" for a
// failure, "ended CODE".
#include "data/u_datos.h"
#include "platform/messages/messagebox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    auto note = [&](const QString &line) {
        QFile file(arguments[1]);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    };
    messages::setHook([&](QMessageBox &box) {
        note("box " + box.text());
        return QMessageBox::Ok;
    });
    int code = 1;
    {
        Td_datos data;
        if (data.Conectar() == 1) {
            note("attached " + data.sqlSistemaNOM_ESCUELA.AsString());
            const QDeadlineTimer deadline(120000);
            while (!QFile::exists(arguments[2]) && !deadline.hasExpired())
                QThread::msleep(100);
            if (data.reopenRecord()) {
                note("read again " + data.sqlSistemaNOM_ESCUELA.AsString());
                code = 0;
            }
        }
    }
    Td_datos::shutdownEngine();
    note("ended " + QString::number(code));
    return code;
}
