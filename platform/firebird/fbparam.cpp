#include "fbparam.h"
#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbtext.h"

namespace fb {

void Param::AssignField(const Field &field)
{
    if (field.IsNull())
        Clear();
    else if (const auto *c = field.m_query.column(field.m_column);
             c->type == SQL_TIMESTAMP || c->type == SQL_TYPE_DATE)
        setAsDateTime(*field.AsDateTime());
    else {
        setAsBytes(field.AsBytes(), field.characterSet());
        m_blob = c->blobId;
    }
}

void Param::setAsTextFor(const QString &text, const Field &column)
{
    if (charset::holdsBytes(column.characterSet()))
        setAsBytes(text::setlessBytes(text, column.capacity()), column.characterSet());
    else
        setAsString(text);
}

QString Param::AsString() const
{
    return charset::decode(m_value, m_charset == Text ? charset::Utf8 : m_charset);
}

} // namespace fb
