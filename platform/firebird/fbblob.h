#pragma once

#include "platform/firebird/fbclientlibrary.h"

#include <QByteArray>

namespace fb {

// The whole content of the blob 'id', read in the transaction, which must still stand.
QByteArray readBlob(const ClientLibrary &api, isc_db_handle *db, isc_tr_handle *tr, ISC_QUAD id);

} // namespace fb
