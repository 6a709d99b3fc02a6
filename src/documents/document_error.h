#pragma once

#include <QString>

#include <stdexcept>

namespace orvanta {

// A failure raised by the document code itself (not by the data store); the
// actions show it as "Exception: " and its message.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text an action shows after its failure prefix: "Exception: " and the
// message for the program's own errors, the data store's text as it is.
QString documentErrorText(const std::exception& e);

} // namespace orvanta
