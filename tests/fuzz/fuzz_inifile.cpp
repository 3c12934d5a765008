// The INI reader against a small model of its reading rules, written apart from it.
// Input: "section\0key\0content", or just content (section PRINCIPAL, key PASSWORD).

#include "platform/ini/inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string upperAz(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string strip(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20)
        --e;
    return s.substr(b, e - b);
}

// The rules, one by one: lines end at CR or LF; each is stripped; empty lines and ';'
// lines go; "[...]" heads a section; the first section of a name is the only one looked
// at; the first key of a name in it wins; a value of two or more characters between the
// same quotes loses them.
std::string model(const std::string &content, const std::string &section, const std::string &key,
                  const std::string &fallback)
{
    std::vector<std::string> lines;
    std::string current;
    for (char c : content) {
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    lines.push_back(current);

    bool seenSection = false, inSection = false;
    for (const std::string &raw : lines) {
        const std::string line = strip(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            if (inSection)
                return fallback;
            inSection = !seenSection && upperAz(line.substr(1, line.size() - 2)) == upperAz(section);
            if (inSection)
                seenSection = true;
            continue;
        }
        if (!inSection)
            continue;
        const size_t eq = line.find('=');
        if (upperAz(strip(line.substr(0, eq))) != upperAz(key))
            continue;
        if (eq == std::string::npos)
            return {};
        std::string value = strip(line.substr(eq + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    std::string section = "PRINCIPAL", key = "PASSWORD";
    if (const size_t a = input.find('\0'); a != std::string::npos && a < 40) {
        if (const size_t b = input.find('\0', a + 1); b != std::string::npos && b - a < 40) {
            section = input.substr(0, a);
            key = input.substr(a + 1, b - a - 1);
            input = input.substr(b + 1);
        }
    }
    const QByteArray got = IniFile::lookUp(QByteArray::fromStdString(input),
                                           QByteArray::fromStdString(section),
                                           QByteArray::fromStdString(key), "<default>");
    if (got.toStdString() != model(input, section, key, "<default>"))
        std::abort();
    return 0;
}
