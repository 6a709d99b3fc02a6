#pragma once

#include <QString>

#include <stdexcept>

namespace orvanta {

// Every failure of the data store, SQLite's or a business rule's, travels as a
// DbError whose text is what the console line and the screen show.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text of any exception, for console lines and messages.
QString errorText(const std::exception& e);

} // namespace orvanta
