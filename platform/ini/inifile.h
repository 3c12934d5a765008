#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Read-only INI file, taken byte for byte: no encoding is assumed and a byte-order
// mark is left where it is. The file is read once, when the object is made.
class IniFile
{
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // A missing file reads as empty; a file that exists but cannot be read throws Error.
    explicit IniFile(const QString &path);

    QByteArray readString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue = {}) const;

    // The same rules over text already in memory.
    static QByteArray lookUp(const QByteArray &content, const QByteArray &section,
                             const QByteArray &key, const QByteArray &defaultValue = {});

private:
    QByteArray m_content;
};
