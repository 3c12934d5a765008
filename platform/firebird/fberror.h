#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace fb {

// Every failure of the database layer: the client library's own text where it has one.
// The text is for logs and tests, never for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message, long engineCode = 0, long sqlCode = 0,
                   std::vector<long> codes = {})
        : std::runtime_error(message), m_engineCode(engineCode), m_sqlCode(sqlCode),
          m_codes(std::move(codes))
    {}
    long engineCode() const { return m_engineCode; }
    long sqlCode() const { return m_sqlCode; }
    // Every engine code of the status, the first one included.
    const std::vector<long> &codes() const { return m_codes; }
    // The attachment is gone (engine shut down, connection lost): nothing more can be
    // done on it.
    bool connectionLost() const;

private:
    long m_engineCode;
    long m_sqlCode;
    std::vector<long> m_codes;
};

} // namespace fb
