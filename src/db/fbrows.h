#pragma once
// The rows of an executed SELECT read straight from our Firebird driver's column buffers: a
// number comes back as a double or an int without a QVariant made for it, a text as the bytes
// the engine gave (CHAR padded as stored), and no list of values is built per row. For the
// reads of many rows whose values are turned into numbers at once (a run's read of the year's
// history). The values are those QSqlQuery::value() gives, converted the same way.
//
//   QSqlQuery q = db.exec(...);
//   FbRows rows(q);
//   while (rows.next()) { rows.bytes(0); rows.toInt(1); rows.toDouble(2); }
//   if (rows.failed()) ... rows.errorText()
//
// The query is read through the reader alone once it is given one (its value() does not follow).
// With another driver the rows come through the query itself, the same values.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace qv {

class FbResult;

class FbRows {
public:
    explicit FbRows(QSqlQuery& q);
    FbRows(const FbRows&) = delete;
    FbRows& operator=(const FbRows&) = delete;

    // The next row; false after the last one or when the engine failed (failed() then says so).
    bool next();
    bool failed() const { return failed_; }
    QString errorText() const { return error_; }

    int columns() const;
    bool isNull(int col) const;
    // The column as QVariant::toDouble / toInt of its value gives it (0 for a null).
    double toDouble(int col) const;
    int toInt(int col) const;
    // A text column's bytes as the engine gave them (valid until the next row); an empty view
    // for a null.
    QByteArrayView bytes(int col) const;
    QString toString(int col) const;
    // The column as QSqlQuery::value() gives it.
    QVariant value(int col) const;
    // The same value put into `cell`: a number or a null set in place from the column's buffer,
    // without a variant made for it on the way (the cursors read their rows so).
    void valueInto(int col, QVariant& cell) const;
    // True when the column is a text the engine gave as bytes (CHAR or VARCHAR) that bytes() hands
    // out where they lie; false for other columns and with another driver.
    bool isRawText(int col) const;

private:
    QSqlQuery& q_;
    FbResult* fb_ = nullptr;   // our driver's result, when the query has one
    bool failed_ = false;
    QString error_;
    mutable QByteArray text_;   // another driver's text, as bytes
};

} // namespace qv
