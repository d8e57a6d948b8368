/*
 * Imports three kinds of file into the payroll tables: tax adjustments per employee, TINs with
 * optional names, and monthly tax figures found by TIN. Each import reads its file first, then
 * checks every row against the company's employees and collects the good rows in memory. One
 * refused row stops the whole import before its transaction begins, while rows for unknown
 * employees are only reported and left out. The writes of an import share one transaction, so a
 * failure halfway keeps none of them. A result with ok false therefore has either a failure text
 * or a list of refusals.
 */
#include "returns/zimra/zimrapayeimport.h"

#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "input/importfile.h"
#include "platform/spreadsheet.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qv::zimra {

namespace {

// An amount field: empty or a lone "-" is 0; otherwise a plain number or nothing.
std::optional<long double> amountOf(const QString& field)
{
    QString t = field.trimmed();
    // thousands commas inside a quoted field ("1,200.00"), in their places only
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    // "1,200.50" passes and becomes 1200.50; "12,00" is refused, because dropping its comma would
    // turn a decimal comma into 1200.
    if (t.contains(QLatin1Char(','))) {
        if (!grouped.match(t).hasMatch())
            return std::nullopt;
        t.remove(QLatin1Char(','));
    }
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0.0L;
    return import::plainNumber(t);
}

// An import whose checks or write failed: the cause (a database error's whole text) and nothing
// written; the refusals and unknown employees found so far stay.
PayeImportResult failedWrite(PayeImportResult r, const std::exception& e)
{
    const auto* d = dynamic_cast<const DbError*>(&e);
    // The catch blocks take any std::exception, so the type is looked up here to get at the fuller
    // text of a DbError.
    r.failure = d ? d->message() : failureCause(e);
    // The counter went up with each row before the failure, but those rows were not committed.
    r.written = 0;
    return r;
}

} // namespace

PayeImportResult importZimraPaye(Database& db, const PayeImportOptions& o)
{
    PayeImportResult r;
    const import::FileText file = import::readImportFile(o.path);
    if (!file.refusal.isEmpty()) {
        r.failure = file.refusal;
        return r;
    }
    // Any choice other than "Both" and "US$" reads the third column as the ZWG amount.
    const bool both = o.choice == QLatin1String("Both");
    const bool usdOnly = o.choice == QLatin1String("US$");
    // The currency that the choice leaves out stays 0 and is written as 0, so an earlier
    // adjustment in it does not survive for an employee in the file.
    struct Line {
        QString number;
        long double zwg = 0, usd = 0;
    };
    std::vector<Line> lines;
    try {
        // Trailing blanks are cut but leading ones stay, so these entries can be compared with the
        // key made from the file's employee number.
        std::set<QString> onFile;
        QSqlQuery q = db.exec(QStringLiteral("select m1number from qvmaster where m1comp = ?"), {o.comp});
        while (q.next()) {
            QString n = q.value(0).toString();
            while (n.endsWith(QLatin1Char(' ')))   // the server pads the column
                n.chop(1);
            onFile.insert(n);
        }
        const std::vector<QStringList> rows = parseCsv(file.lines.join(QLatin1Char('\n')));
        for (size_t i = 1; i < rows.size(); ++i) {
            const int lineNo = int(i) + 1;
            const QStringList& f = rows[i];
            const QString tag = QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": ");
            const QString numberText = f.size() > 1 ? f[1].trimmed() : QString();
            if (numberText.isEmpty())
                continue;
            const std::optional<QString> number = import::employeeKey(numberText);
            if (!number) {
                r.refused << tag + QStringLiteral("employee number \"") + numberText + QStringLiteral("\" is too long");
                continue;
            }
            const QString first = f.size() > 2 ? f[2] : QString();
            // The amounts are checked before the employee is looked up, so a bad amount stops the
            // import even on a row for somebody who is not on file.
            const std::optional<long double> a = amountOf(first);
            if (!a) {
                r.refused << tag + QStringLiteral("\"") + first + QStringLiteral("\" Looks like First Field Invalid");
                continue;
            }
            Line l{*number, 0, 0};
            if (usdOnly) {
                l.usd = *a;
            } else {
                l.zwg = *a;
                if (both) {
                    const QString second = f.size() > 3 ? f[3] : QString();
                    const std::optional<long double> b = amountOf(second);
                    if (!b) {
                        r.refused << tag + QStringLiteral("\"") + second + QStringLiteral("\" Looks like Second Field Invalid");
                        continue;
                    }
                    l.usd = *b;
                }
            }
            // An unknown employee is reported but does not stop the import; the other rows are
            // still written.
            if (!onFile.count(l.number)) {
                r.unknown << tag + QStringLiteral("employee ") + l.number.trimmed() + QStringLiteral(" is not on file");
                continue;
            }
            lines.push_back(l);
        }
        // Returns with ok false and an empty failure text; the refusals are the explanation.
        // Nothing has been written at this point.
        if (!r.refused.isEmpty())
            return r;
        RunTransaction tx(db);
        // The reset runs inside the transaction, so the old adjustments come back if a later row
        // fails. It must come before the updates, or it would wipe them.
        if (o.removeExisting)
            n686resetadjustments(db, o.comp);
        // An employee listed twice gets the amounts of his later row, and both rows count in
        // written.
        for (const Line& l : lines) {
            QSqlQuery u = db.exec(QStringLiteral("update qvmoney set m2zwgadjust = ?, m2usdadjust = ? where m2comp = ? and "
                                                 "m2number = ?"),
                                  {double(l.zwg), double(l.usd), o.comp, l.number});
            // An employee can be in QVMASTER and yet have no QVMONEY row. The update would then
            // change nothing without an error, so the throw makes it a failure that undoes the
            // whole import.
            if (u.numRowsAffected() < 1)
                throw DbError(QStringLiteral("Employee ") + l.number.trimmed() + QStringLiteral(" has no monetary details record"));
            ++r.written;
        }
        tx.commit();
    } catch (const std::exception& e) {
        return failedWrite(r, e);
    }
    r.ok = true;
    return r;
}

// Clears both adjustments for the whole company, not just for the employees in a file. It opens no
// transaction, so a caller that needs both updates kept or dropped together must hold one.
void n686resetadjustments(Database& db, const QString& comp)
{
    db.exec(QStringLiteral("update qvmoney set m2zwgadjust = 0 where m2comp = ?"), {comp});
    db.exec(QStringLiteral("update qvmoney set m2usdadjust = 0 where m2comp = ?"), {comp});
}

// Plays the file through in memory first, so that TINs are checked as they would stand after the
// import.
PayeImportResult importTins(Database& db, const TinImportOptions& o)
{
    PayeImportResult r;
    const import::FileText file = import::readImportFile(o.path);
    if (!file.refusal.isEmpty()) {
        r.failure = file.refusal;
        return r;
    }
    struct Line {
        int lineNo = 0;
        QString number, tin, name;
    };
    std::vector<Line> lines;
    try {
        // Starts with the stored TINs and is overwritten row by row from the file. Two employees
        // who swap TINs in one file therefore pass, as each TIN has a single holder at the end.
        std::map<QString, QString> tinOf;   // this company's employees and their TINs
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1tinno from qvmaster where m1comp = ?"), {o.comp});
        while (q.next()) {
            QString n = q.value(0).toString();
            while (n.endsWith(QLatin1Char(' ')))
                n.chop(1);
            tinOf[n] = q.value(1).toString().trimmed();
        }
        const std::vector<QStringList> rows = parseCsv(file.lines.join(QLatin1Char('\n')));
        std::map<QString, int> lineOf;   // employee -> the line that gives him his TIN
        for (size_t i = 1; i < rows.size(); ++i) {
            const QStringList& f = rows[i];
            const int lineNo = int(i) + 1;
            const QString tag = QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": ");
            const QString numberText = f.value(1).trimmed(), tin = f.value(2).trimmed();
            // A blank TIN skips the row, so this import cannot clear a TIN that is already stored.
            if (numberText.isEmpty() || tin.isEmpty())
                continue;
            const std::optional<QString> number = import::employeeKey(numberText);
            if (!number) {
                r.refused << tag + QStringLiteral("employee number \"") + numberText + QStringLiteral("\" is too long");
                continue;
            }
            if (tin.size() > 12) {
                r.refused << tag + QStringLiteral("TIN \"") + tin + QStringLiteral("\" is longer than 12 characters");
                continue;
            }
            // The name stays empty without withNames, and an empty name leaves p6zimraname as it
            // is.
            const QString name = o.withNames ? f.value(3).trimmed() : QString();
            if (name.size() > 40) {
                r.refused << tag + QStringLiteral("the Zimra name \"") + name + QStringLiteral("\" is longer than 40 characters");
                continue;
            }
            if (!tinOf.count(*number)) {
                r.unknown << tag + QStringLiteral("employee ") + number->trimmed() + QStringLiteral(" is not on file");
                continue;
            }
            tinOf[*number] = tin;
            lineOf[*number] = lineNo;
            lines.push_back({lineNo, *number, tin, name});
        }
        // No TIN may end up with two employees.
        std::map<QString, QStringList> holders;
        // Employees who are not in the file take part too, so a TIN that somebody else already
        // holds is found. Blank TINs are left out, as many employees may have none.
        for (const auto& [number, tin] : tinOf)
            if (!tin.isEmpty())
                holders[tin] << number;
        for (const Line& l : lines) {
            const QStringList& h = holders[l.tin];
            if (h.size() > 1 && lineOf[l.number] == l.lineNo)
                r.refused << QStringLiteral("Line ") + QString::number(l.lineNo) + QStringLiteral(": TIN ") + l.tin
                                 + QStringLiteral(" would belong to employees ") + h.join(QStringLiteral(" and "));
        }
        if (!r.refused.isEmpty())
            return r;
        RunTransaction tx(db);
        // The rows are written in file order, so the last TIN of an employee wins, as in the check
        // above. A name from an earlier row stays when the later row has none.
        for (const Line& l : lines) {
            db.exec(QStringLiteral("update qvmaster set m1tinno = ? where m1comp = ? and m1number = ?"), {l.tin, o.comp, l.number});
            if (!l.name.isEmpty()) {
                QSqlQuery u = db.exec(QStringLiteral("update qvpersonal set p6zimraname = ? where p6comp = ? and p6number = ?"),
                                      {l.name, o.comp, l.number});
                if (u.numRowsAffected() < 1)
                    throw DbError(QStringLiteral("Employee ") + l.number.trimmed() + QStringLiteral(" has no personal details record"));
            }
            ++r.written;
        }
        tx.commit();
    } catch (const std::exception& e) {
        return failedWrite(r, e);
    }
    r.ok = true;
    return r;
}

// Takes full English month names in any letter case: "march" gives 3, while "Mar" or "3" gives 0,
// which the caller treats as no month.
int monthFromName(const QString& name)
{
    static const char* const months[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                         "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const QString t = name.trimmed().toUpper();
    for (int i = 0; i < 12; ++i)
        if (t == QLatin1String(months[i]))
            return i + 1;
    return 0;
}

// Brings a workbook or a text file into the same rows of texts, so that one set of checks serves
// both.
PayeImportResult importZimraTax(Database& db, const ZimraTaxImportOptions& o)
{
    PayeImportResult r;
    // The rows of the file as texts (a workbook's cells as the spreadsheet shows them).
    std::vector<QStringList> rows;
    if (o.path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        Workbook book;
        QString error;
        if (!readXlsx(o.path, book, &error) || book.sheets.empty()) {
            r.failure = QStringLiteral("Error reading ") + o.path + QStringLiteral(": ")
                        + (error.isEmpty() ? QStringLiteral("it has no sheet") : error);
            return r;
        }
        // Only the first sheet is read; other sheets are ignored.
        const Worksheet& sheet = book.sheets.front();
        rows.resize(size_t(sheet.rowCount()));
        // The sheet lists its cells by row and column counted from 1, and gaps are possible. A
        // cell at row 3, column 4 goes to rows[2], which is filled with empty texts up to four
        // entries before index 3 is set.
        for (const auto& [at, value] : sheet.cells()) {
            QStringList& row = rows[size_t(at.first - 1)];
            while (row.size() < at.second)
                row << QString();
            row[at.second - 1] = cellText(value);
        }
    } else {
        const import::FileText file = import::readImportFile(o.path);
        if (!file.refusal.isEmpty()) {
            r.failure = file.refusal;
            return r;
        }
        rows = parseCsv(file.lines.join(QLatin1Char('\n')));
    }
    // withZwg keeps "no ZWG columns" apart from an amount of 0: without it the three ZWG fields
    // are stored as null.
    struct Row {
        QString number;
        int year = 0, month = 0;
        long double usd = 0, uaids = 0, zwg = 0, zaids = 0;
        bool withZwg = false;
    };
    std::vector<Row> out;
    try {
        // Holds a list for each TIN, because stored data can give the same TIN to several
        // employees; such a row is refused below, not booked to one of them.
        std::map<QString, QStringList> byTin;   // this company's employees by TIN
        QSqlQuery q = db.exec(QStringLiteral("select m1tinno, m1number from qvmaster where m1comp = ? and m1tinno is not null "
                                             "and m1tinno <> ''"),
                              {o.comp});
        while (q.next()) {
            QString n = q.value(1).toString();
            while (n.endsWith(QLatin1Char(' ')))
                n.chop(1);
            byTin[q.value(0).toString().trimmed()] << n;
        }
        for (size_t i = 1; i < rows.size(); ++i) {
            QStringList f = rows[i];
            for (QString& x : f)
                x = x.trimmed();
            // Blank cells at the end do not count as columns, so the size tested below is the
            // place of the last filled cell. A row with nothing but blanks ends up empty and is
            // skipped.
            while (!f.isEmpty() && f.last().isEmpty())
                f.removeLast();
            if (f.isEmpty())
                continue;
            const QString tag = QStringLiteral("Line ") + QString::number(i + 1) + QStringLiteral(": ");
            if (f.size() < 7) {
                r.refused << tag + QStringLiteral("fewer than seven columns");
                continue;
            }
            const QString tin = f[0];
            if (tin.size() > 12) {
                r.refused << tag + QStringLiteral("TIN \"") + tin + QStringLiteral("\" is longer than 12 characters");
                continue;
            }
            bool okYear = false;
            const int year = f[2].toInt(&okYear);
            if (!okYear || year < 1990 || year > 2100) {
                r.refused << tag + QStringLiteral("\"") + f[2] + QStringLiteral("\" is no year");
                continue;
            }
            const int month = monthFromName(f[3]);
            if (month == 0) {
                r.refused << tag + QStringLiteral("\"") + f[3] + QStringLiteral("\" is no month");
                continue;
            }
            Row row{QString(), year, month, 0, 0, 0, 0, f.size() >= 8};
            bool bad = false;
            // Takes the column number as counted in the file, from 1, so column 5 is f[4]. It sets
            // a flag instead of leaving the loop, so that every bad amount of a row is reported at
            // once.
            auto amount = [&](int column, long double& into) {
                const std::optional<long double> a = amountOf(f.value(column - 1));
                if (!a) {
                    r.refused << tag + QStringLiteral("\"") + f.value(column - 1) + QStringLiteral("\" in column ")
                                     + QString::number(column) + QStringLiteral(" is no amount");
                    bad = true;
                    return;
                }
                into = *a;
            };
            // The currencies alternate in the file: columns 5 and 7 are US dollars, 6 and 8 are
            // ZWG.
            amount(5, row.usd);
            amount(7, row.uaids);
            if (row.withZwg) {
                amount(6, row.zwg);
                amount(8, row.zaids);
            }
            if (bad)
                continue;
            const auto it = byTin.find(tin);
            if (it == byTin.end()) {
                r.unknown << tag + QStringLiteral("TIN ") + tin + QStringLiteral(" is not on file");
                continue;
            }
            if (it->second.size() > 1) {
                r.refused << tag + QStringLiteral("TIN ") + tin + QStringLiteral(" belongs to employees ")
                                 + it->second.join(QStringLiteral(" and "));
                continue;
            }
            row.number = it->second.front();
            out.push_back(row);
        }
        if (!r.refused.isEmpty())
            return r;
        RunTransaction tx(db);
        for (const Row& w : out) {
            // Deleting first makes a repeated import replace the month instead of adding a second
            // row. If the file holds the same employee and month twice, the later row remains.
            db.exec(QStringLiteral("delete from qvzimratax where z2comp = ? and z2number = ? and z2year = ? and z2month = ?"),
                    {o.comp, w.number, w.year, w.month});
            const QVariant none{QMetaType(QMetaType::Double)};
            // The two totals are worked out here, not read from the file: 100 in column 5 and 3 in
            // column 7 give a z2zimrausd of 103.
            db.exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, "
                                   "z2zimrausd, z2zimzwg, z2zimzaids, z2zimrazwg) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {o.comp, w.number, w.year, w.month, double(w.usd), double(w.uaids), double(w.usd + w.uaids),
                     w.withZwg ? QVariant(double(w.zwg)) : none, w.withZwg ? QVariant(double(w.zaids)) : none,
                     w.withZwg ? QVariant(double(w.zwg + w.zaids)) : none});
            ++r.written;
        }
        tx.commit();
    } catch (const std::exception& e) {
        return failedWrite(r, e);
    }
    r.ok = true;
    return r;
}

} // namespace qv::zimra
