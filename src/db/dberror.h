#pragma once
#include <QString>
#include <stdexcept>

namespace qv {

// A failure of the database layer: connecting, opening, reading, posting or committing.
// Carries the server's text where there is one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, bool lockConflict = false)
        : std::runtime_error(message.toStdString()), message_(message), lockConflict_(lockConflict)
    {
    }
    const QString& message() const { return message_; }
    // The statement met a row that another transaction holds and its lock wait ran out.
    bool isLockConflict() const { return lockConflict_; }

private:
    QString message_;
    bool lockConflict_ = false;
};

} // namespace qv
