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

// The reason of a failure in one line, for a message that already says what failed: for a
// database error its first line (the plain text of a lock conflict, or the server's text without
// the statement that follows it), else the exception's own text.
inline QString failureCause(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->message().section(QLatin1Char('\n'), 0, 0).trimmed();
    return QString::fromUtf8(e.what());
}

} // namespace qv
