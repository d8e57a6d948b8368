#pragma once
#include <QString>
#include <stdexcept>

namespace qv {

// A failure of the database layer: connecting, opening, reading, posting or committing.
// Carries the server's text where there is one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace qv
