#pragma once

#include <stdexcept>
#include <string>

namespace fb {

// Every failure of the database layer: the client library's own text where it has one.
// The text is for logs and tests, never for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message, long engineCode = 0, long sqlCode = 0)
        : std::runtime_error(message), m_engineCode(engineCode), m_sqlCode(sqlCode)
    {}
    long engineCode() const { return m_engineCode; }
    long sqlCode() const { return m_sqlCode; }

private:
    long m_engineCode;
    long m_sqlCode;
};

} // namespace fb
