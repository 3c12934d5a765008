/*
 * Gathers a blob's segments into one byte array, with a failed step thrown as an Error.
 */
#include "fbblob.h"

namespace fb {

QByteArray readBlob(const ClientLibrary &api, isc_db_handle *db, isc_tr_handle *tr, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    api.isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr);
    api.check(status, "opening a blob");
    QByteArray bytes;
    char segment[32767];
    for (;;) {
        unsigned short length = 0;
        api.isc_get_segment(status, &blob, &length, sizeof segment, segment);
        // With isc_segment the buffer filled before the segment ended: 40,000 bytes arrive as
        // 32,767, then 7,233.
        if (status[1] == 0 || status[1] == isc_segment) {
            bytes.append(segment, length);
        } else if (status[1] == isc_segstr_eof) {
            break;
        } else {
            // Closing gets its own status vector, so the read error survives for check() to throw.
            ISC_STATUS_ARRAY ignored;
            api.isc_close_blob(ignored, &blob);
            api.check(status, "reading a blob");
        }
    }
    api.isc_close_blob(status, &blob);
    api.check(status, "closing a blob");
    return bytes;
}

} // namespace fb
