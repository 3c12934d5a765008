#pragma once

#include "fbquery.h"

#include <QString>

// The value a column was loaded with and the text its control showed for it, so that a
// field the teacher did not change goes back exactly as it came: its bytes whatever their
// encoding, its date and time to the ten-thousandth, its null.
class LoadedValue
{
public:
    void load(const fb::Field &field, const QString &shown);
    bool changed(const QString &shown) const { return shown != m_shown; }
    // The loaded value while 'shown' is what was shown; otherwise 'shown' as text.
    void assignTo(fb::Param &param, const QString &shown) const;

private:
    fb::Param m_value{QString()};
    QString m_shown;
};
