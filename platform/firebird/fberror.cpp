/*
 * Turns a failed status vector into an Error and builds the message that Error shows. check()
 * throws with the library's text and codes; during() and inStatement() then add context to the
 * exception, and both rebuild what() through compose().
 */
#include "fberror.h"
#include "platform/firebird/fbclientlibrary.h"

#include <ibase.h>

namespace fb {

void ClientLibrary::check(const ISC_STATUS *status, const char *step) const
{
    // Failure is 1 followed by a nonzero code; a vector holding only warnings has 0 there and
    // passes.
    if (!(status[0] == 1 && status[1] != 0))
        return;
    std::string text;
    char buffer[1024];
    // fb_interpret advances this cursor, so status still points at the start for the walk over
    // codes below.
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.empty())
            text += '\n';
#ifdef Q_OS_WIN
        // The engine writes its words, and the file names in them, in the ANSI code page.
        text += QString::fromLocal8Bit(buffer).toStdString();
#else
        text += buffer;
#endif
    }
    std::vector<long> codes;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS type = *p++;
        if (type == isc_arg_gds)
            codes.push_back(long(*p));
        // Interpreted strings carry a length before the pointer.
        p += type == isc_arg_cstring ? 2 : 1;
    }
    throw Error(text.empty() ? "Firebird error" : text, status[1], isc_sqlcode(status),
                std::move(codes))
        .during(step);
}

bool Error::connectionLost() const
{
    for (long code : m_codes)
        switch (code) {
        case isc_shutdown:
        case isc_att_shutdown:
        case isc_network_error:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_bad_db_handle: return true;
        default: break;
        }
    return false;
}

Error &Error::during(const std::string &step)
{
    // The first step named stays; a later call from further out does not replace it.
    if (m_step.empty())
        m_step = step;
    compose();
    return *this;
}

Error &Error::inStatement(const std::string &firstLine)
{
    if (m_statement.empty())
        m_statement = firstLine;
    compose();
    return *this;
}

void Error::compose()
{
    std::string context = m_step;
    if (!m_statement.empty())
        context += (context.empty() ? "\"" : " \"") + m_statement + '"';
    // The base class keeps the bare message, so composing again never stacks a second prefix.
    m_what =
        context.empty() ? std::runtime_error::what() : context + ": " + std::runtime_error::what();
}

} // namespace fb
