#pragma once

#include "platform/firebird/fberror.h"
#include "platform/locale/datetimetext.h"
#include "platform/locale/formatsettings.h"

#include <QByteArray>
#include <QString>

#include <ibase.h>

#include <functional>
#include <optional>

// Between the engine's buffers and the program's text, numbers and dates: what a statement
// sends and what a row holds. Nothing here talks to the engine.
namespace fb {

class Param;

namespace convert {

// 1858-11-17, day 0 of the engine's dates.
constexpr int JulianDayOfEngineEpoch = 2400001;

// A decimal integer of at most 18 digits with an optional sign; nothing else.
std::optional<qint64> parseDecimal(const QByteArray &text);
Error invalidInteger(const QByteArray &text);

// A SMALLINT, INTEGER or BIGINT as the engine stores it.
qint64 integerOf(const char *data, short type);
// The integer with 'scale' decimal places (negative scale) or zeros (positive).
QString scaled(qint64 value, short scale);

// A TIMESTAMP or DATE as the engine stores it; a zero date when the buffer is short.
loc::DateTimeValue dateTimeOf(const QByteArray &data, short type);
// A number, boolean or date as text; text columns are read with their character set.
QString columnText(const QByteArray &data, short type, short scale,
                   const loc::FormatSettings &formats);

// The parameter, in the buffer and description the engine is to read for the variable it
// described: null, text (by the rules of fbtext.h), a decimal integer, a date and time
// (read with 'formats' when given as text), or text for the engine to convert. Throws where
// the value cannot be converted.
// 'recode', when given, turns bytes of one set into another's: for a client that sends text
// without its set (Firebird 2.5's), where the engine takes every text as the column's own.
using Recode = std::function<QByteArray(const QByteArray &bytes, int from, int to)>;
void toParameter(XSQLVAR &var, const Param &param, const loc::FormatSettings &formats,
                 QByteArray &buffer, const Recode &recode = {});

} // namespace convert
} // namespace fb
