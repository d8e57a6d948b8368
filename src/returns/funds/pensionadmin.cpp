/*
 * Builds a company's pension extract, either as a file of joined fixed-position fields or as a
 * spreadsheet. For the file, writePensionAdminFile calls pensionAdminFile, which joins header,
 * detail lines and totals line from the rows that pensionAdminEmployees reads; pensionAdminLine
 * turns one row into bytes with the small formatting functions. For the spreadsheet,
 * writePensionAdminSheet runs its own queries in a transaction, marks employees in qvmaster and
 * reads the marked ones back. Both writers hold the complete text in memory before they open a
 * QSaveFile, and they report trouble through PensionAdminResult::failure.
 */
#include "returns/funds/pensionadmin.h"

#include "common/amounts.h"
#include "common/passwords.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "returns/funds/zblife.h"
#include "returns/zimra/zimrafiles.h"
#include "returns/zimra/zimraperiods.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace qv::funds {

namespace {

// The width of a detail line without the company pension number and the ID number (written as
// stored) and without minus signs.
constexpr int kFixedLineWidth = 221;

// "##0.00"
QString sheetAmount(long double v)
{
    const long double c = roundEven(v * 100.0L) / 100.0L;
    // A small negative value such as -0.001 rounds to a negative zero, which would print as
    // "-0.00"; the comparison with 0 replaces it by a plain 0, giving "0.00".
    return QString::number(double(c == 0 ? 0 : c), 'f', 2);
}

} // namespace

QString pensionAdminPensionNo(const QString& pensionNo)
{
    if (pensionNo.isEmpty()) return QStringLiteral("00000000");
    QString zeros, rest;
    // Filling up to eight first makes missing characters count as blanks, so the result has eight
    // characters for any input: "12 4" holds five blanks after filling and gives "00000124".
    // Characters past the eighth are dropped.
    for (QChar c : pensionNo.left(8).leftJustified(8, QLatin1Char(' '))) {
        if (c == QLatin1Char(' ')) zeros += QLatin1Char('0');
        else rest += c;
    }
    return zeros + rest;
}

// An empty or blank date is valid and gives eight zeros. A text that cannot be read gives the same
// zeros with ok false, so a caller has to look at the flag to tell the two apart.
QString pensionAdminDate(const QString& date, bool* ok)
{
    *ok = true;
    const QString t = date.trimmed();
    if (t.isEmpty()) return QStringLiteral("00000000");
    const QStringList p = t.split(QLatin1Char('/'));
    if (p.size() == 3) {
        QString day = p[0].trimmed(), month = p[1].trimmed(), year = p[2].trimmed();
        if (day.size() == 1) day.prepend(QLatin1Char('0'));
        if (month.size() == 1) month.prepend(QLatin1Char('0'));
        bool numeric = false;
        const int y = year.toInt(&numeric);
        // A year of one or two digits is completed by a fixed boundary: 20 to 99 become 19xx, 0 to
        // 19 become 20xx. "5/3/75" ends as "05031975" and "5/3/19" as "05032019".
        if (numeric && year.size() < 3) year = (y >= 20 ? QStringLiteral("19") : QStringLiteral("20")) + year.rightJustified(2, QLatin1Char('0'));
        const QString out = day + month + year;
        // The joined text is tested as a whole: eight characters, all of them digits. "5/3/975"
        // makes only seven and falls through to the failure below.
        bool digits = out.size() == 8;
        for (QChar c : out) digits = digits && c.isDigit();
        if (digits) return out;
    }
    *ok = false;
    return QStringLiteral("00000000");
}

QByteArray pensionAdminAmount(long double value, int width)
{
    // The bound keeps the value inside a long long, whose largest value is about 9.2e18, and
    // isfinite turns away NaN and infinity, for which the cast below is undefined. Callers take
    // the empty result as the sign of failure.
    if (!std::isfinite(value) || std::fabs(value) >= 1.0e18L) return {};
    const long long whole = static_cast<long long>(roundEven(value));
    // The sign is taken off before padding and so comes on top of the width: -1234 at width 14
    // gives "-00000000001234", 15 bytes. rightJustified does not shorten a longer number, hence
    // the size test: 100000000000000 has 15 digits and is refused at width 14.
    const QByteArray d = QByteArray::number(whole < 0 ? -whole : whole).rightJustified(width, '0');
    if (d.size() > width) return {};
    return whole < 0 ? "-" + d : d;
}

QByteArray pensionAdminHeader(const QString& payDate)
{
    // The parts follow one another without separators, so each must keep its width: the pay date
    // is filled on the left to 10, and the two blank-filled texts take 30 each (15 + 15 and 8 +
    // 22). payDate is expected to have at most 10 characters, as rightJustified fills but does not
    // cut.
    return "UHL" + rep::toCp1252(payDate.rightJustified(10, QLatin1Char(' '))) + "000302" + "Payroll Extract" + QByteArray(15, ' ')
           + "000002" + "Bulawayo" + QByteArray(22, ' ') + "Old Mutual" + "\r\n";
}

// Lays out one employee in file order and keeps count of the length the line must have. The fixed
// fields come to 221 characters; the company pension number, the ID number and each minus sign are
// added to that. With 8 characters for the first, 11 for the second and no negative amount, the
// length is 221 + 8 + 11 = 240. Adding, removing or resizing a field means changing
// kFixedLineWidth as well.
returns::FixedRecord pensionAdminLine(const PensionAdminEmployee& e, const QString& companyPensionNo, const QString& paid)
{
    returns::RecordBuilder b(QStringLiteral("Employee ") + e.number.trimmed());
    int length = kFixedLineWidth;
    auto field = [&](const char* name, const QString& value, int width, bool left = false) {
        b.text(QString::fromLatin1(name), value, width, false, left);
    };
    auto date = [&](const char* name, const QString& value) {
        bool ok = true;
        const QString d = pensionAdminDate(value, &ok);
        // pensionAdminDate returns eight zeros for an unreadable date too, so the field keeps its
        // width after the failure is noted.
        if (!ok) b.fail(QString::fromLatin1(name) + QStringLiteral(" \"") + value.trimmed() + QStringLiteral("\" is not a date"));
        b.literal(d.toLatin1().constData());
    };
    // A refused amount still puts down 14 zeros, which keeps the later fields in their places. A
    // negative amount is one byte longer and raises the expected length by one; the employee and
    // company pensions are written twice each, so a negative one raises it by two.
    auto amount = [&](const char* name, long double value) {
        const QByteArray a = pensionAdminAmount(value, 14);
        if (a.isEmpty()) {
            b.fail(QString::fromLatin1(name) + QStringLiteral(": ") + kTooHighToModify);
            b.literal("00000000000000");
            return;
        }
        if (a.startsWith('-')) ++length;
        b.literal(a.constData());
    };
    field("Pension number", pensionAdminPensionNo(e.pensionNo), 8);
    field("Company pension number", companyPensionNo, int(companyPensionNo.size()));
    length += int(companyPensionNo.size());
    b.text(QStringLiteral("Surname"), e.surname.left(30), 30, true, true);
    // Both branches fill five positions: five blanks, or three for the initials and two blanks.
    if (e.inits.trimmed().isEmpty()) b.blanks(5);
    else {
        field("Initials", e.inits, 3, true);
        b.blanks(2);
    }
    date("Date of birth", e.birth);
    date("Start date", e.start);
    date("Pension start date", e.pensionStart);
    date("Service date", e.service);
    // An end date of 31/12/2010 is handled as no end date: the empty text passed on comes back as
    // "00000000".
    date("End date", e.end.trimmed() == QLatin1String("31/12/2010") ? QString() : e.end);
    b.literal("00");
    field("Sex", e.sex.isEmpty() ? QStringLiteral(" ") : e.sex, 1);
    b.blanks(1);
    b.literal(e.deps > 0 ? "Y" : "N");
    field("Pay frequency", paid.isEmpty() ? QStringLiteral(" ") : paid, 1);
    b.literal("6500");
    field("Cost centre", e.cost, 6, true);
    b.blanks(2);
    // Each blank of the three-character pay point becomes a zero, so "  1" is written as "001". A
    // longer pay point is noted as a failure and then cut, which keeps the field at three
    // characters.
    QString ppt = e.ppt.leftJustified(3, QLatin1Char(' '));
    if (ppt.size() > 3) b.fail(QStringLiteral("Pay point \"") + e.ppt + QStringLiteral("\" is longer than 3 characters"));
    ppt = ppt.left(3).replace(QLatin1Char(' '), QLatin1Char('0'));
    b.literal("000");
    field("Pay point", ppt, 3);
    b.literal("00");
    b.literal(e.mstat.trimmed() == QLatin1String("M") ? "Y" : "N");
    field("Employment type", e.etype.trimmed().isEmpty() ? QStringLiteral("P") : e.etype.trimmed(), 1);
    b.literal("E ");
    amount("Employee pension", e.employeeCents);
    amount("Company pension", e.companyCents);
    b.literal("00000000000000");
    amount("Employee pension", e.employeeCents);
    amount("Company pension", e.companyCents);
    amount("Salary", e.salary);
    b.literal("000000000000");
    b.literal("0000");
    if (e.idno.isEmpty()) b.blanks(20);
    else field("ID number", e.idno, int(e.idno.size()));
    // This must count the ID number just as it was written above: 20 for the blanks of an empty
    // one, otherwise its stored length.
    length += e.idno.isEmpty() ? 20 : int(e.idno.size());
    b.literal("0");
    b.blanks(7);
    return b.finish(length);
}

// The left joins keep an employee who lacks a row in qvdates, qvpersonal or qvmoney; the null
// columns then read as empty texts and zeros. Employees without contributions are returned too,
// and pensionAdminFile passes over them.
std::vector<PensionAdminEmployee> pensionAdminEmployees(Database& db, const PensionAdminOptions& o)
{
    // The condition goes into the SQL as text, not as a bound value. The parentheses hold an "or"
    // inside it together: without them "a or b" would reach employees of other companies.
    const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
    QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1pensionno, m.m1name, m.m1inits, m.m1cost, m.m1ppt, m.m1sex, m.m1idno, "
                                         "m.m1pdeps, m.m1salary, d.d3birth, d.d3start, d.d3startpension, d.d3servicedate, d.d3end, "
                                         "p.p6mstat, p.p6etype, y.m2pensione, y.m2pensionc "
                                         "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                         "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
                                         "left join qvmoney y on y.m2comp = m.m1comp and y.m2number = m.m1number "
                                         "where m.m1comp = ?")
                              + filter + QStringLiteral(" order by m.m1number"),
                          {o.comp});
    std::vector<PensionAdminEmployee> out;
    while (q.next()) {
        PensionAdminEmployee e;
        e.number = zimra::numberText(q.value(0));
        e.pensionNo = zimra::numberText(q.value(1));
        e.surname = zimra::numberText(q.value(2));
        e.inits = zimra::numberText(q.value(3));
        e.cost = zimra::numberText(q.value(4));
        e.ppt = zimra::numberText(q.value(5));
        e.sex = zimra::numberText(q.value(6));
        e.idno = zimra::numberText(q.value(7));
        e.deps = q.value(8).toInt();
        e.salary = q.value(9).toDouble();
        e.birth = q.value(10).toString();
        e.start = q.value(11).toString();
        e.pensionStart = q.value(12).toString();
        e.service = q.value(13).toString();
        e.end = q.value(14).toString();
        e.mstat = q.value(15).toString();
        e.etype = q.value(16).toString();
        if (o.current) {
            // The period's pay is not yet in the history: its current contributions.
            e.employeeCents = static_cast<long double>(q.value(17).toDouble()) * 100.0L;
            e.companyCents = static_cast<long double>(q.value(18).toDouble()) * 100.0L;
        } else {
            // Both ends of the period range are included. Rows with two zero contributions would
            // not change the sums, and an employee without rows keeps 0 for both.
            QSqlQuery s = db.exec(QStringLiteral("select t1pensione, t1pensionc from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                                 "and t1period >= ? and t1period <= ? and ((t1pensione <> 0) or (t1pensionc <> 0))"),
                                  {o.comp, e.number, o.year, o.fromPeriod, o.toPeriod});
            long double ee = 0, cc = 0;
            while (s.next()) {
                ee += static_cast<long double>(s.value(0).toDouble());
                cc += static_cast<long double>(s.value(1).toDouble());
            }
            e.employeeCents = ee * 100.0L;
            e.companyCents = cc * 100.0L;
        }
        out.push_back(e);
    }
    return out;
}

QByteArray pensionAdminFile(Database& db, const PensionAdminOptions& o, QString* failure, int* lines)
{
    QString companyPensionNo, paid;
    QSqlQuery c = db.exec(QStringLiteral("select c2pensionno, c2paid from qvcompany where c2comp = ?"), {o.comp});
    // Without a company row both texts stay empty: the lines then have no company pension number
    // at all and a blank pay frequency.
    if (c.next()) {
        companyPensionNo = zimra::numberText(c.value(0));
        paid = zimra::numberText(c.value(1));
    }
    QByteArray text = pensionAdminHeader(o.payDate);
    long double totals[5] = {0, 0, 0, 0, 0};
    int count = 0;
    for (const PensionAdminEmployee& e : pensionAdminEmployees(db, o)) {
        // The test is on the sums, so 50 in one period and -50 in another cancel out and give no
        // line. An employee passed over here counts neither in the totals nor in the line count.
        if (e.employeeCents == 0 && e.companyCents == 0) continue;
        const returns::FixedRecord line = pensionAdminLine(e, companyPensionNo, paid);
        // The first employee with an unusable value ends the run; lines is set only at the very
        // end, so it keeps the caller's value after a failure.
        if (!line.ok()) {
            *failure = line.error;
            return {};
        }
        text += line.bytes;
        ++count;
        totals[0] += e.employeeCents * 100.0L;
        totals[1] += e.companyCents * 100.0L;
        totals[2] += e.employeeCents * 100.0L;
        totals[3] += e.companyCents * 100.0L;
        totals[4] += e.salary * 100.0L;
    }
    text += "UTL";
    // The totals are summed unrounded and rounded once here, each to 16 digits with a "-" in front
    // when negative. With no detail lines the trailer still appears, with five zero totals and the
    // count 000000.
    for (long double t : totals) {
        const QByteArray a = pensionAdminAmount(t, 16);
        if (a.isEmpty()) {
            *failure = QStringLiteral("The totals line: ") + kTooHighToModify;
            return {};
        }
        text += a;
    }
    const QByteArray n = QByteArray::number(count).rightJustified(6, '0');
    if (n.size() > 6) {
        *failure = QStringLiteral("The totals line: more than 999999 lines");
        return {};
    }
    text += n + "\r\n";
    *lines = count;
    return text;
}

PensionAdminResult writePensionAdminFile(Database& db, const PensionAdminOptions& o, const QString& path)
{
    PensionAdminResult r;
    QByteArray text;
    // An exception from a query becomes a failure text for the caller. The text is finished before
    // the QSaveFile exists, so a failed build leaves an older file at the path as it was.
    try {
        text = pensionAdminFile(db, o, &r.failure, &r.lines);
    } catch (const std::exception& e) {
        r.failure = QString::fromUtf8(e.what());
    }
    if (!r.failure.isEmpty()) return r;
    QSaveFile f(path);
    // The order of the three steps matters: QSaveFile writes to a temporary file and commit puts
    // it in place of the old one. When opening or writing fails, commit is not reached and the
    // temporary file is discarded with f.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        r.failure = kCouldNotReadDisc;
        r.lines = 0;
        return r;
    }
    r.ok = true;
    return r;
}

PensionAdminResult writePensionAdminSheet(Database& db, const PensionAdminOptions& o, const QString& path)
{
    PensionAdminResult r;
    const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
    // The transaction rows the sums read: the range's rows with a contribution, or the viewed year's.
    const QString rows = o.current ? QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ?")
                                   : QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period >= ? "
                                                    "and t1period <= ? and ((t1pensione <> 0) or (t1pensionc <> 0))");
    // The values must match the placeholders in rows: three in the current case, which reads the
    // whole viewed year, and five when the period range is added.
    auto rowBinds = [&](const QString& number) {
        QVariantList b{o.comp, number, o.year};
        if (!o.current) b << o.fromPeriod << o.toPeriod;
        return b;
    };
    QSaveFile file(path);
    // The lambda gives the transaction a scope of its own, so run has ended, by whichever way out,
    // before the file is cancelled or committed below. An empty text means success.
    const QString failed = [&]() -> QString {
        try {
            RunTransaction run(db);
            QSqlQuery q = db.exec(QStringLiteral("select m.m1number, y.m2pensione, y.m2pensionc from qvmaster m left join qvmoney y "
                                                 "on y.m2comp = m.m1comp and y.m2number = m.m1number where m.m1comp = ?")
                                      + filter + QStringLiteral(" order by m.m1number"),
                                  {o.comp});
            // The marks are collected first and stored afterwards, so qvmaster is not updated
            // while the select on it is still being read.
            std::vector<std::pair<QString, bool>> marks;
            while (q.next()) {
                const QString number = zimra::numberText(q.value(0));
                const bool mark = o.current ? (q.value(1).toDouble() > 0 || q.value(2).toDouble() > 0)
                                            : db.scalar(QStringLiteral("select count(*)") + rows, rowBinds(number)).toInt() > 0;
                marks.emplace_back(number, mark);
            }
            for (const auto& [number, mark] : marks)
                db.exec(QStringLiteral("update qvmaster set m1flag1 = ? where m1comp = ? and m1number = ?"),
                        {mark ? QStringLiteral("Y") : QStringLiteral("N"), o.comp, number});
            QByteArray bytes = zimra::csvRow({QStringLiteral("ID No"), QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Sex"),
                                              QStringLiteral("Branch"), QStringLiteral("Name"), QStringLiteral("First Name"),
                                              QStringLiteral("Birth Date"), QStringLiteral("Start Date"), QStringLiteral("Start Pen Date"),
                                              QStringLiteral("Salary"), QStringLiteral("Emp MTD"), QStringLiteral("Comp MTD"),
                                              QStringLiteral("Emp YTD"), QStringLiteral("Comp YTD")});
            // This select finds the marks just stored because it runs within the same transaction.
            // The filter is repeated because employees outside it were not updated and may still
            // carry a "Y" from before.
            QSqlQuery s = db.exec(QStringLiteral("select m.m1number, m.m1idno, m.m1ppt, m.m1sex, m.m1name, m.m1first, d.d3birth, d.d3start, "
                                                 "d.d3startpension, y.m2pensione, y.m2pensionc from qvmaster m "
                                                 "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                                 "left join qvmoney y on y.m2comp = m.m1comp and y.m2number = m.m1number "
                                                 "where m.m1comp = ? and m.m1flag1 = 'Y'")
                                      + (o.current ? QStringLiteral(" and m.m1absent = 'N'") : QString()) + filter
                                      + QStringLiteral(" order by m.m1number"),
                                  {o.comp});
            while (s.next()) {
                const QString number = zimra::numberText(s.value(0));
                long double salary = 0, employee = 0, company = 0;
                // The salary and the last two columns come from these transaction rows, while the
                // columns headed "MTD" come from qvmoney through the select above, in both cases.
                QSqlQuery t = db.exec(QStringLiteral("select t1salary, t1pensione, t1pensionc") + rows, rowBinds(number));
                while (t.next()) {
                    salary += static_cast<long double>(t.value(0).toDouble());
                    employee += static_cast<long double>(t.value(1).toDouble());
                    company += static_cast<long double>(t.value(2).toDouble());
                }
                const QString ppt = zimra::numberText(s.value(2));
                const QStringList cells{zimra::numberText(s.value(1)), ppt, number, zimra::numberText(s.value(3)), ppt,
                                        zimra::numberText(s.value(4)), zimra::numberText(s.value(5)), s.value(6).toString().trimmed(),
                                        s.value(7).toString().trimmed(), s.value(8).toString().trimmed(), sheetAmount(salary),
                                        sheetAmount(s.value(9).toDouble()), sheetAmount(s.value(10).toDouble()), sheetAmount(employee),
                                        sheetAmount(company)};
                // The check comes before the row is added, before the file is opened and before
                // the marks are committed, so one bad cell ends the run with nothing written.
                for (const QString& cell : cells)
                    if (!zimra::fitsCp1252(cell))
                        return QStringLiteral("Employee ") + number + QStringLiteral(": \"") + cell
                               + QStringLiteral("\" holds a character that the file cannot carry");
                bytes += zimra::csvRow(cells);
                ++r.lines;
            }
            // The bytes are written while the marks are still uncommitted, so a full disc shows up
            // before the transaction is settled.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return kCouldNotReadDisc;
            // The marks chose the employees of the file; an operator with enquiry access leaves
            // the stored ones as they were.
            if (enquiryOnly())
                run.rollback();
            else
                run.commit();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }();
    // The rows were counted inside the lambda, so a late failure has to set the count back to 0.
    if (!failed.isEmpty()) {
        file.cancelWriting();
        r.failure = failed;
        r.lines = 0;
        return r;
    }
    // An older file at the path stands until this commit replaces it.
    if (!file.commit()) {
        r.failure = kCouldNotReadDisc;
        r.lines = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv::funds
