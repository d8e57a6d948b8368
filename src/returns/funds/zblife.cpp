/*
 * Produces a company's pension contributions for a fund, as fixed-width records or as a
 * spreadsheet grouped by pay point. Both writers read the company row, take the employees with
 * contributions from zbLifeEmployees, build all the bytes in memory and hand them to putInPlace.
 * That function stores the work rows in qvpmaster and qvppt when the options ask for it and writes
 * the file, committing the database before the file. Nothing is stored until the last record or
 * row has been built, so an unusable value leaves the tables and an older file as they were.
 */
#include "returns/funds/zblife.h"

#include "common/amounts.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "employees/currentemployee.h"
#include "returns/funds/funddates.h"
#include "returns/zimra/zimrafiles.h"
#include "returns/zimra/zimraperiods.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>

namespace qv::funds {

namespace {

QString csvAmount(long double v) { return QString::number(double(b10cents(v)), 'f', 2); }

} // namespace

// The result counts millionths: 12.34 is 1234 after the first multiplication and, when b10cents
// leaves that unchanged, 12340000 after the second. A result of -1 also reports an amount that is
// NaN, infinite or beyond 1.0e13 in size.
long long zbLifeUnits(long double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > 1.0e13L) return -1;
    const long double units = roundEven(b10cents(amount * 100.0L) * 10000.0L);
    return static_cast<long long>(units);
}

// Adds the fields in file order; their widths come to 273 characters. finish is given
// kZbLifeLength, so a change to a field's width has to be carried over to that constant.
returns::FixedRecord zbLifeRecord(const ZbLifeEmployee& e, const QString& companyPensionNo, const QString& paid)
{
    returns::RecordBuilder b(QStringLiteral("Employee ") + e.number.trimmed());
    b.literal("ZB");
    b.text(QStringLiteral("Pension number"), e.pensionNo.left(8), 8);
    b.text(QStringLiteral("Company pension number"), companyPensionNo.left(8), 8);
    b.text(QStringLiteral("Surname"), e.surname, 30, true, true);
    b.text(QStringLiteral("Initials"), cleanInitials(e.inits), 5, false, true);
    b.text(QStringLiteral("First names"), e.first, 30, true, true);
    b.text(QStringLiteral("Date of birth"), eightDigits(e.birth), 8);
    b.text(QStringLiteral("Date of engagement"), eightDigits(e.start), 8);
    b.text(QStringLiteral("Pension start date"), eightDigits(e.pensionStart), 8);
    b.text(QStringLiteral("Service date"), eightDigits(e.service), 8);
    b.text(QStringLiteral("Sex"), e.sex.isEmpty() ? QStringLiteral(" ") : e.sex, 1);
    b.literal("1");
    b.text(QStringLiteral("Pay frequency"), paid.isEmpty() ? QStringLiteral(" ") : paid, 1);
    b.literal("6500");
    auto amount = [&](const char* field, long double v) {
        const long long units = zbLifeUnits(v);
        // For an amount that is not below 0, -1 can only be the refusal of zbLifeUnits. The test
        // is written as !(v < 0) so that NaN, for which every comparison is false, is caught as
        // well; negative amounts go on to unsignedDigits. The zeros keep the field at its 15
        // digits after the failure is noted.
        if (units == -1 && !(v < 0)) {
            b.fail(QString::fromLatin1(field) + QStringLiteral(": ") + kTooHighToModify);
            b.literal("000000000000000");
            return;
        }
        b.unsignedDigits(QString::fromLatin1(field), units, 15);
    };
    amount("Employee pension", e.employeePension);
    amount("Company pension", e.companyPension);
    b.literal("000000000000000");
    b.literal("000000000000000");
    // One salary figure fills all three earnings fields, here and in the spreadsheet.
    amount("Salary", e.salary);
    amount("Taxable earnings", e.salary);
    amount("Pensionable earnings", e.salary);
    b.text(QStringLiteral("ID number"), e.idno, 20);
    b.text(QStringLiteral("Branch code"), e.branchCode.left(6), 6);
    b.text(QStringLiteral("Account number"), e.acno, 16, false, true);
    b.literal("6427");
    return b.finish(kZbLifeLength);
}

// Works in two passes: the first reads the chosen employees into memory, the second runs one query
// for each to get the figures and keeps those with a contribution. The order by employee number
// carries through to the result, and writeZbLifeSheet relies on it within a pay point.
std::vector<ZbLifeEmployee> zbLifeEmployees(Database& db, const ZbLifeOptions& o, int* read)
{
    // The condition is pasted into the SQL, so it must arrive already quoted; the parentheses keep
    // an "or" in it from widening the company condition.
    const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
    // The sort code is found by bank and branch together. The left joins keep an employee whose
    // branch or dates have no row, with those fields empty.
    QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1ppt, m.m1pensionno, m.m1name, m.m1inits, m.m1first, d.d3birth, d.d3start, "
                                         "d.d3startpension, d.d3servicedate, m.m1sex, m.m1idno, b.b1sortcode, m.m1acno "
                                         "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                         "left join qvbranch b on b.b1comp = m.m1comp and b.b1bank = m.m1bank and b.b1branch = m.m1branch "
                                         "where m.m1comp = ?")
                              + filter + QStringLiteral(" order by m.m1number"),
                          {o.comp});
    std::vector<ZbLifeEmployee> all;
    while (q.next()) {
        ZbLifeEmployee e;
        e.number = zimra::numberText(q.value(0));
        // The pay point as stored ("  1"): the work rows and the pay point are found by it.
        e.ppt = zimra::numberText(q.value(1));
        e.pensionNo = q.value(2).toString().trimmed();
        e.surname = q.value(3).toString().trimmed();
        e.inits = q.value(4).toString().trimmed();
        e.first = q.value(5).toString().trimmed();
        e.birth = q.value(6).toString();
        e.start = q.value(7).toString();
        e.pensionStart = q.value(8).toString();
        e.service = q.value(9).toString();
        e.sex = q.value(10).toString().trimmed();
        e.idno = q.value(11).toString().trimmed();
        e.branchCode = q.value(12).toString().trimmed().left(6);
        e.acno = q.value(13).toString().trimmed();
        all.push_back(e);
    }
    std::vector<ZbLifeEmployee> out;
    int walked = 0;
    for (ZbLifeEmployee& e : all) {
        ++walked;
        // The caller may pass null when the count is of no interest. It covers everyone walked
        // through, including those left out of the result.
        if (read) *read = walked;
        // A select of sums gives one row even when nothing matches; its null values read as 0 and
        // the employee is left out below. In the other case an employee without a qvmtd row has no
        // result row at all and is left out by the test on next.
        QSqlQuery f = o.ytd ? db.exec(QStringLiteral("select sum(t1pensione), sum(t1pensionc), sum(t1salary) from qvtran where t1comp = ? "
                                                     "and t1number = ? and t1year = ? and t1period >= ? and t1period <= ?"),
                                      {o.comp, e.number, o.year, o.fromPeriod, o.toPeriod})
                            : db.exec(QStringLiteral("select m3pensione, m3pensionc, m3salary from qvmtd where m3comp = ? and m3number = ?"),
                                      {o.comp, e.number});
        if (f.next()) {
            e.employeePension = f.value(0).toDouble();
            e.companyPension = f.value(1).toDouble();
            e.salary = f.value(2).toDouble();
            // The test is for not 0, so a negative contribution keeps the employee. Salary alone
            // does not.
            if (e.employeePension != 0 || e.companyPension != 0) out.push_back(e);
        }
        // The callback is optional, and it is called for employees left out as well, with the
        // numbers walked and kept so far.
        if (o.progress) o.progress(e.number, walked, int(out.size()));
    }
    return out;
}

// Turns the date around so that names sort by day: company "01" and "5/3/2024" give "01y zblife
// 20240305". A date without exactly three parts leaves that last piece empty.
QString zbLifeFileName(const QString& comp, const QString& date)
{
    const QStringList p = date.trimmed().split(QLatin1Char('/'));
    const QString ymd = p.size() == 3 ? p[2] + p[1].rightJustified(2, QLatin1Char('0')) + p[0].rightJustified(2, QLatin1Char('0')) : QString();
    return comp + QStringLiteral("y ") + QStringLiteral("zblife ") + ymd;
}

namespace {

// The work rows of the employees written and the pay points holding them.
void storeWorkRows(Database& db, const QString& comp, const std::vector<ZbLifeEmployee>& employees)
{
    // All marks of the company are taken back first; otherwise employees and pay points of an
    // earlier run, absent from this one, would stay marked "Y".
    db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N', p6print = 'N' where p5comp = ?"), {comp});
    db.exec(QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0 where p1comp = ?"), {comp});
    std::map<QString, int> perPpt;
    for (const ZbLifeEmployee& e : employees) {
        // These five values, followed by the three of key, must keep the order of the placeholders
        // in the update below.
        const QVariantList figures{double(b10cents(e.employeePension)), double(b10cents(e.companyPension)), double(b10cents(e.salary)),
                                   e.branchCode, e.acno.trimmed()};
        const QVariantList key{comp, e.ppt, e.number};
        // A missing row is inserted with only its key and name, and the update that follows fills
        // in the figures for new and old rows alike. The name is cut to 20 characters; a row that
        // already exists keeps the name it has.
        if (db.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = ? and p5ppt = ? and p5number = ?"), key).toInt() == 0)
            db.exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, ?, ?, ?)"),
                    {comp, e.ppt, e.number, e.surname.left(20)});
        db.exec(QStringLiteral("update qvpmaster set p5amt1 = ?, p5amt2 = ?, p5amt3 = 0, p5amt4 = 0, p5amt5 = ?, p5field1 = ?, "
                               "p5field2 = ?, p5field3 = '6427', p5fmedaid = 'Y', p6print = 'Y' where p5comp = ? and p5ppt = ? "
                               "and p5number = ?"),
                figures + key);
        // The map starts a new pay point at 0, so two employees in "  1" and one in "  2" end as
        // counts of 2 and 1.
        ++perPpt[e.ppt];
    }
    // This only updates: a pay point with employees but no row in qvppt gets none here.
    for (const auto& [ppt, count] : perPpt)
        db.exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = ? where p1comp = ? and p1ppt = ?"), {count, comp, ppt});
}

// The work rows and the file together: the rows are committed once the file is written whole,
// the file put in place once they are; a failure of either leaves neither.
ZbLifeResult putInPlace(Database& db, const ZbLifeOptions& o, const std::vector<ZbLifeEmployee>& employees, const QByteArray& bytes,
                        const QString& path, int read)
{
    ZbLifeResult r;
    QSaveFile file(path);
    try {
        RunTransaction run(db);
        // The rows are stored inside the transaction and before the file is opened, so a database
        // error here means the disc has not been touched. Without markRows the work tables stay as
        // they are.
        if (o.markRows) storeWorkRows(db, o.comp, employees);
        // A failed or short write returns before run.commit is reached, so the work rows are not
        // committed by this function.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            r.failure = kCouldNotReadDisc;
            return r;
        }
        // The database goes first: when this commit throws, the handler below can still cancel the
        // file, and an older one at the path remains. Once the file had replaced it, that would no
        // longer be possible.
        run.commit();
    } catch (const std::exception& e) {
        file.cancelWriting();
        r.failure = QString::fromUtf8(e.what());
        return r;
    }
    // Reports failure when the finished temporary file cannot take its place at the path; r then
    // keeps ok as false and carries no file name or counts.
    if (!file.commit()) {
        r.failure = kCouldNotReadDisc;
        return r;
    }
    r.ok = true;
    r.file = path;
    r.read = read;
    r.written = int(employees.size());
    return r;
}

} // namespace

// Reads everything first, then builds all records, and only then lets putInPlace touch the tables
// and the disc. When no employee has contributions the result is an empty file, reported as a
// success with 0 written.
ZbLifeResult writeZbLifeFile(Database& db, const ZbLifeOptions& o, const QString& path)
{
    ZbLifeResult r;
    QString companyPensionNo, paid;
    std::vector<ZbLifeEmployee> employees;
    int read = 0;
    try {
        QSqlQuery c = db.exec(QStringLiteral("select c2pensionno, c2paid from qvcompany where c2comp = ?"), {o.comp});
        // A company without a row leaves both texts empty, which is not an error at this point.
        if (c.next()) {
            companyPensionNo = c.value(0).toString().trimmed();
            paid = c.value(1).toString().trimmed();
        }
        employees = zbLifeEmployees(db, o, &read);
    } catch (const std::exception& e) {
        r.failure = QString::fromUtf8(e.what());
        return r;
    }
    QByteArray bytes;
    for (const ZbLifeEmployee& e : employees) {
        const returns::FixedRecord rec = zbLifeRecord(e, companyPensionNo, paid);
        // The first record that cannot be made ends the run with its message; the records before
        // it exist only in bytes and are dropped.
        if (!rec.ok()) {
            r.failure = rec.error;
            return r;
        }
        bytes += rec.bytes;
    }
    return putInPlace(db, o, employees, bytes, path, read);
}

// Differs from writeZbLifeFile in grouping by pay point, adding a heading for each group and a
// totals row, and writing dates as stored instead of as eight digits. The work rows are handled in
// the same way, through putInPlace.
ZbLifeResult writeZbLifeSheet(Database& db, const ZbLifeOptions& o, const QString& path)
{
    ZbLifeResult r;
    QString companyPensionNo, paid;
    std::vector<ZbLifeEmployee> employees;
    int read = 0;
    std::map<QString, QString> pptNames;
    try {
        QSqlQuery c = db.exec(QStringLiteral("select c2pensionno, c2paid from qvcompany where c2comp = ?"), {o.comp});
        if (c.next()) {
            companyPensionNo = c.value(0).toString().trimmed();
            paid = c.value(1).toString().trimmed();
        }
        employees = zbLifeEmployees(db, o, &read);
        QSqlQuery p = db.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {o.comp});
        while (p.next()) pptNames[zimra::numberText(p.value(0))] = p.value(1).toString().trimmed();
    } catch (const std::exception& e) {
        r.failure = QString::fromUtf8(e.what());
        return r;
    }
    // One group per pay point, its employees by number.
    std::vector<const ZbLifeEmployee*> sorted;
    // The pointers refer to elements of employees, so that vector must not grow or be reordered
    // while sorted is in use.
    for (const ZbLifeEmployee& e : employees) sorted.push_back(&e);
    // A stable sort on the pay point alone keeps the employee number order from the query inside
    // each group.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ZbLifeEmployee* a, const ZbLifeEmployee* b) { return a->ppt < b->ppt; });
    QByteArray bytes = zimra::csvRow({QStringLiteral("ZB Code"), QStringLiteral("Pen No"), QStringLiteral("Emp Pen"), QStringLiteral("Emp Number"),
                                      QStringLiteral("Name"), QStringLiteral("Inits"), QStringLiteral("First Name"), QStringLiteral("Start Date"),
                                      QStringLiteral("DOB"), QStringLiteral("Start Pension"), QStringLiteral("Service Date"), QStringLiteral("Sex"),
                                      QStringLiteral("Cat"), QStringLiteral("Paid"), QStringLiteral("Retire"), QStringLiteral("Comp Pen"),
                                      QStringLiteral("Vol Pen"), QStringLiteral("Lump"), QStringLiteral("Salary"), QStringLiteral("Taxable"),
                                      QStringLiteral("Pensionable"), QStringLiteral("ID No"), QStringLiteral("Fund Code"), QStringLiteral("Branch"),
                                      QStringLiteral("Acno")});
    long double employee = 0, company = 0, salary = 0;
    QString group;
    for (const ZbLifeEmployee* pe : sorted) {
        const ZbLifeEmployee& e = *pe;
        // A null QString compares equal to an empty one, so the isNull test is what gives a first
        // group with an empty pay point its heading.
        if (group.isNull() || e.ppt != group) {
            group = e.ppt;
            // The description is looked up with the pay point as stored, under the same text that
            // was used to fill the map. A pay point unknown to qvppt gets an empty description
            // instead of an error.
            const QStringList head{QStringLiteral("Pay Point"), e.ppt.trimmed(), pptNames[e.ppt]};
            for (const QString& cell : head)
                if (!zimra::fitsCp1252(cell)) {
                    r.failure = QStringLiteral("Pay point ") + e.ppt + QStringLiteral(": \"") + cell
                                + QStringLiteral("\" holds a character that the file cannot carry");
                    return r;
                }
            bytes += zimra::csvRow(head);
        }
        // The 25 cells must stay in the order of the title row, which differs from the fixed
        // record: here the start date comes before the birth date, and the company pension stands
        // well after the employee's.
        const QStringList cells{QStringLiteral("ZB"), e.pensionNo, csvAmount(e.employeePension), e.number.trimmed(), e.surname,
                                cleanInitials(e.inits).trimmed(), e.first, e.start.trimmed(), e.birth.trimmed(), e.pensionStart.trimmed(),
                                e.service.trimmed(), e.sex, QStringLiteral("1"), paid, QStringLiteral("65"), csvAmount(e.companyPension),
                                csvAmount(0), csvAmount(0), csvAmount(e.salary), csvAmount(e.salary), csvAmount(e.salary), e.idno,
                                QStringLiteral("6427"), e.branchCode, e.acno};
        for (const QString& cell : cells)
            if (!zimra::fitsCp1252(cell)) {
                r.failure = QStringLiteral("Employee ") + e.number.trimmed() + QStringLiteral(": \"") + cell
                            + QStringLiteral("\" holds a character that the file cannot carry");
                return r;
            }
        bytes += zimra::csvRow(cells);
        // The sums use the employees' own figures and not the printed cells, so a total can differ
        // slightly from the column added up by hand.
        employee += e.employeePension;
        company += e.companyPension;
        salary += e.salary;
    }
    // The list has one entry for each of the 25 columns, and the indexes count from 0: 2 is "Emp
    // Pen", 15 is "Comp Pen" and 18 is "Salary". Moving a column means changing these too; the
    // other cells stay empty.
    QStringList totals(25);
    totals[0] = QStringLiteral("Totals");
    totals[2] = csvAmount(employee);
    totals[15] = csvAmount(company);
    totals[18] = csvAmount(salary);
    bytes += zimra::csvRow(totals);
    return putInPlace(db, o, employees, bytes, path, read);
}

} // namespace qv::funds
