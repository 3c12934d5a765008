/*
 * Looks up one value in INI text by scanning the bytes from the top at each call; only the raw
 * content is kept, with no parsed form. The constructor loads the file, readString() passes its
 * content to lookUp(), and lookUp() goes line by line, remembering whether it is before, in or
 * outside the wanted section.
 */
#include "inifile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray stripped(QByteArray s)
{
    // Blanks, tabs and every other control character go, at both ends.
    qsizetype b = 0, e = s.size();
    // Compared as unsigned, because a byte from 128 up is negative where char is signed and would
    // be stripped as a blank.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.mid(b, e - b);
}

// Only a-z fold: a name with accented letters matches only itself.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

QByteArray unquoted(const QByteArray &v)
{
    // The size check keeps a lone quote from serving as both ends. One pair goes at most: '""a""'
    // becomes '"a"'.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    QFileInfo info(path);
    // The content stays empty, so each lookup gives its default.
    if (!info.exists())
        return;
    // A FIFO or a device would block or never end; only a regular file holds settings.
    if (!info.isFile())
        throw Error("settings file " + path.toStdString() + " is not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("cannot open settings file " + path.toStdString() + ": " +
                    file.errorString().toStdString());
    m_content = file.readAll();
    // readAll() returns what it got even when reading fails midway, so the error is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError)
        throw Error("cannot read settings file " + path.toStdString());
}

QByteArray IniFile::readString(const QByteArray &section, const QByteArray &key,
                               const QByteArray &defaultValue) const
{
    return lookUp(m_content, section, key, defaultValue);
}

QByteArray IniFile::lookUp(const QByteArray &content, const QByteArray &section,
                           const QByteArray &key, const QByteArray &defaultValue)
{
    enum { BeforeSection, OtherSection, InSection } where = BeforeSection;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        // CR, LF and CRLF all work: CRLF ends the line at the CR and then yields an empty line,
        // which is skipped.
        while (end < content.size() && content[end] != '\r' && content[end] != '\n')
            ++end;
        const QByteArray line = stripped(content.mid(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            // The first section of the name decides; a repeated one is never searched.
            if (where == InSection)
                return defaultValue;
            where = sameName(line.mid(1, line.size() - 2), section) ? InSection : OtherSection;
            continue;
        }
        if (where != InSection)
            continue;
        const qsizetype eq = line.indexOf('=');
        // Only the first '=' splits, so 'a=b=c' gives 'b=c'. A key without '=' counts as found and
        // gives an empty value, not the default.
        const QByteArray name = stripped(eq < 0 ? line : line.left(eq));
        if (sameName(name, key))
            return eq < 0 ? QByteArray() : unquoted(stripped(line.mid(eq + 1)));
    }
    return defaultValue;
}
