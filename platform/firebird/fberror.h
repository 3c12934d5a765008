#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace fb {

// Every failure of the database layer: the client library's own text where it has one,
// after the step the layer was taking and the statement it ran, as far as they are known:
// executing "UPDATE CFG_SISTEMA": arithmetic exception, numeric overflow, or string truncation
// The text is for logs and tests, never for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message, long engineCode = 0, long sqlCode = 0,
                   std::vector<long> codes = {})
        : std::runtime_error(message), m_engineCode(engineCode), m_sqlCode(sqlCode),
          m_codes(std::move(codes)), m_what(message)
    {}
    const char *what() const noexcept override { return m_what.c_str(); }
    long engineCode() const { return m_engineCode; }
    long sqlCode() const { return m_sqlCode; }
    // Every engine code of the status, the first one included.
    const std::vector<long> &codes() const { return m_codes; }
    // The attachment is gone (engine shut down, connection lost): nothing more can be
    // done on it.
    bool connectionLost() const;

    // What the layer asked of the engine when it failed: "attaching", "executing"...;
    // empty for a failure of the layer's own.
    const std::string &step() const { return m_step; }
    Error &during(const std::string &step);
    // The first line of the statement that failed; empty outside one. A statement run
    // inside another's (the engine's reading of a character set) keeps its own.
    const std::string &statement() const { return m_statement; }
    Error &inStatement(const std::string &firstLine);

private:
    void compose();

    long m_engineCode;
    long m_sqlCode;
    std::vector<long> m_codes;
    std::string m_step;
    std::string m_statement;
    std::string m_what;
};

} // namespace fb
