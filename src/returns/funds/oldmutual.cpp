/*
 * Makes the fixed-width contribution files for a range of periods. writeOldMutualFiles works out
 * which currencies apply, collects the contributing employees of each with oldMutualEmployees and
 * turns each one into a line with oldMutualRecord. The lines stay in memory until all of them have
 * been made, so a bad value ends the run before a file is opened. The files are then written as
 * temporary ones and put in place together at the end.
 */
#include "returns/funds/oldmutual.h"

#include "common/amounts.h"
#include "db/database.h"
#include "employees/currentemployee.h"
#include "returns/funds/funddates.h"
#include "returns/zimra/zimraperiods.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <memory>

namespace qv::funds {

namespace {

// Cents, rounded; -1 for an amount that cannot be rounded.
long long cents(long double amount)
{
    // The limit keeps the cast within range: 1.0e15 is 1.0e17 cents, well inside a long long.
    if (!std::isfinite(amount) || std::fabs(amount) > 1.0e15L) return -1;
    return static_cast<long long>(roundEven(b10cents(amount) * 100.0L));
}

// True when the range has at least one control row for this deduction code; without one, the file
// of that currency is not made.
bool hasControl(Database& db, const OldMutualOptions& o, int code)
{
    return db.scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6ppt = '999' and c6taxyear = ? and c6period >= ? "
                                    "and c6period <= ? and c6dcode = ?"),
                     {o.comp, o.year, o.fromPeriod, o.toPeriod, code})
               .toInt()
           > 0;
}

} // namespace

// Blanks move to the front as zeros wherever they stood, and a refused character leaves a blank in
// its place: "AB 12" becomes "0AB12" and "  12a" becomes "0012", both then blank-filled on the
// right to eight.
QString oldMutualPensionNo(const QString& pensionNo)
{
    if (pensionNo.isEmpty()) return QStringLiteral("00000000");
    const QString first = pensionNo.left(8);
    QString zeros, rest;
    for (QChar c : first) {
        if (c == QLatin1Char(' ')) {
            zeros += QLatin1Char('0');
            continue;
        }
        const bool kept = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                          || QStringLiteral("+,-./").contains(c);
        rest += kept ? c : QLatin1Char(' ');
    }
    return (zeros + rest).leftJustified(8, QLatin1Char(' '));
}

// The widths, commas and fixed texts below must add up to kOldMutualLength, which finish() checks.
// Changing a width means changing that constant too, or each record is refused.
returns::FixedRecord oldMutualRecord(const OldMutualEmployee& e, const QString& companyPensionNo, const QString& paid,
                                     const QString& fundCode, int year)
{
    returns::RecordBuilder b(QStringLiteral("Employee ") + e.number.trimmed());
    auto text = [&](const char* field, const QString& value, int width, bool cut = false) {
        b.text(QString::fromLatin1(field), value, width, cut);
        b.literal(",");
    };
    // Amounts are written in cents without a point: 12.34 becomes 000000000001234. Fifteen digits
    // hold up to 9,999,999,999,999.99; a larger amount is refused by the width check.
    auto amount = [&](const char* field, long double v) {
        const long long c = cents(v);
        if (c == -1) b.fail(QString::fromLatin1(field) + QStringLiteral(": ") + kTooHighToModify);
        b.unsignedDigits(QString::fromLatin1(field), c == -1 ? 0 : c, 15);
        b.literal(",");
    };
    b.literal("OM,");
    text("Pension number", oldMutualPensionNo(e.pensionNo), 8);
    text("Company pension number", companyPensionNo, 8);
    // Padded to full width here because text() would otherwise push the name to the right. The
    // initials below are not cut, so more than five characters refuse the record.
    text("Surname", e.surname.left(30).leftJustified(30, QLatin1Char(' ')), 30, true);
    text("Initials", cleanInitials(e.inits), 5);
    text("First names", e.first.left(30).leftJustified(30, QLatin1Char(' ')), 30, true);
    text("Date of birth", eightDigits(e.birth), 8);
    text("Start date", eightDigits(e.start), 8);
    text("Pension start date", eightDigits(e.pensionStart), 8);
    text("Service date", eightDigits(e.service), 8);
    text("Sex", e.sex, 1);
    b.literal("1,");
    text("Pay frequency", paid, 1);
    b.literal("6500,");
    amount("Employee pension", e.employeePension);
    amount("Company pension", e.companyPension);
    b.literal("000000000000000,000000000000000,");
    amount("Salary", e.salary);
    amount("Salary", e.salary);
    amount("Salary", e.salary);
    QString id = e.idno;
    id.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    // The field is 20 wide in both cases, but before 2014 the number may fill only 16 of it. The
    // width check in text() would let 18 characters through, hence the separate check below.
    const int idWidth = year < 2014 ? 16 : 20;
    if (id.size() > idWidth) b.fail(QStringLiteral("ID number \"") + e.idno + QStringLiteral("\" is longer than ") + QString::number(idWidth) + QStringLiteral(" characters"));
    // For 2013, an 11-character number gets five blanks after it to make 16, then four in front to
    // make 20. From 2014 all the blanks follow the number.
    text("ID number", id.leftJustified(idWidth, QLatin1Char(' ')), 20);
    text("Branch code", e.branchCode.left(6), 6);
    text("Account number", e.acno.leftJustified(16, QLatin1Char(' ')), 16);
    text("Fund code", fundCode, 4);
    return b.finish(kOldMutualLength);
}

std::vector<OldMutualEmployee> oldMutualEmployees(Database& db, const OldMutualOptions& o, bool usd)
{
    // The brackets keep an "or" inside the filter from reaching past the company condition.
    const QString filter = o.masterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.masterFilter + QLatin1Char(')');
    QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1pensionno, m.m1name, m.m1inits, m.m1first, d.d3birth, d.d3start, "
                                         "d.d3startpension, d.d3servicedate, m.m1sex, m.m1idno, b.b1sortcode, m.m1acno "
                                         "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                         "left join qvbranch b on b.b1comp = m.m1comp and b.b1bank = m.m1bank and b.b1branch = m.m1branch "
                                         "where m.m1comp = ?")
                              + filter + QStringLiteral(" order by m.m1number"),
                          {o.comp});
    // Both currencies share one reading path; only these three field names differ. They are built
    // into the statement text, while the values are bound.
    const QString e = usd ? QStringLiteral("t1penue") : QStringLiteral("t1pensione");
    const QString c = usd ? QStringLiteral("t1penuc") : QStringLiteral("t1pensionc");
    const QString salary = usd ? QStringLiteral("t1nstsalary") : QStringLiteral("t1salary");
    std::vector<OldMutualEmployee> out;
    while (q.next()) {
        OldMutualEmployee m;
        m.number = zimra::numberText(q.value(0));
        m.pensionNo = zimra::numberText(q.value(1));   // trailing blanks of the column dropped, leading ones kept
        m.surname = q.value(2).toString().trimmed();
        m.inits = q.value(3).toString().trimmed();
        m.first = q.value(4).toString().trimmed();
        m.birth = q.value(5).toString();
        m.start = q.value(6).toString();
        m.pensionStart = q.value(7).toString();
        m.service = q.value(8).toString();
        m.sex = q.value(9).toString().trimmed();
        m.idno = q.value(10).toString().trimmed();
        m.branchCode = q.value(11).toString().trimmed().left(6);
        m.acno = q.value(12).toString().trimmed();
        // The contributions of the range's rows that hold one; the salary of the last period's such row.
        const QString rows = QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ? and ((") + e
                             + QStringLiteral(" <> 0) or (") + c + QStringLiteral(" <> 0))");
        // The bound values must follow the order of the marks: the three in the shared part first,
        // then the periods.
        QSqlQuery s = db.exec(QStringLiteral("select sum(") + e + QStringLiteral("), sum(") + c + QStringLiteral(")") + rows
                                  + QStringLiteral(" and t1period >= ? and t1period <= ?"),
                              {o.comp, m.number, o.year, o.fromPeriod, o.toPeriod});
        if (s.next()) {
            m.employeePension = s.value(0).toDouble();
            m.companyPension = s.value(1).toDouble();
        }
        // No matching rows give a null sum, which reads as 0. Contributions that cancel out over
        // the range, such as 50 and -50, also leave the employee out.
        if (m.employeePension == 0 && m.companyPension == 0) continue;
        // The salary needs a contribution in the last period as well: for periods 1 to 3 with
        // contributions in 1 and 2 only, it is 0.
        m.salary = db.scalar(QStringLiteral("select sum(") + salary + QStringLiteral(")") + rows + QStringLiteral(" and t1period = ?"),
                             {o.comp, m.number, o.year, o.toPeriod})
                       .toDouble();
        out.push_back(m);
    }
    return out;
}

// Success does not mean that a file exists: with no control rows or no contributions, the result
// is ok with an empty file list and a count of 0.
OldMutualResult writeOldMutualFiles(Database& db, const OldMutualOptions& o)
{
    OldMutualResult r;
    struct File {
        QString path;
        QByteArray bytes;
        int records = 0;
    };
    std::vector<File> files;
    try {
        QString companyPensionNo, paid, fundCode;
        QSqlQuery c = db.exec(QStringLiteral("select c2pensionno, c2paid from qvcompany where c2comp = ?"), {o.comp});
        if (c.next()) {
            companyPensionNo = c.value(0).toString().trimmed();
            paid = c.value(1).toString().trimmed();
        }
        fundCode = db.scalar(QStringLiteral("select p7fundcode from qvparam where p7comp = ?"), {o.comp}).toString().trimmed();
        // One more than the last period is asked for because the list is indexed by period number
        // from 0.
        const std::vector<zimra::YearPeriod> periods = zimra::readYearPeriods(db, o.comp, o.year, o.companyMode, o.toPeriod + 1);
        // The mark of the last period decides for the whole range; the company's mode stands in
        // when the list does not reach that far.
        const QString mark = o.toPeriod >= 0 && o.toPeriod < int(periods.size()) ? periods[size_t(o.toPeriod)].letter : o.companyMode;
        const bool both = mark != QLatin1String("A") && mark != QLatin1String("N");
        // With mark "A", a single period and the date " 310324", the name ends in " Mutual US$
        // 310324.csv"; over several periods the " US$" is left out. With mark "N" no currency is
        // named, and with any other mark both files name theirs.
        auto name = [&](bool usd) {
            QString part;
            if (mark == QLatin1String("A") && o.fromPeriod == o.toPeriod) part = QStringLiteral(" US$");
            else if (both) part = usd ? QStringLiteral(" US$") : QStringLiteral(" ZWG");
            return QDir(o.folder).filePath(o.folderName + QStringLiteral(" Mutual") + part + o.fileDate + QStringLiteral(".csv"));
        };
        // The local pension (deduction 90) and, in a year of both currencies, the US$ pension (84).
        const struct {
            bool usd;
            int code;
        } runs[] = {{false, 90}, {true, 84}};
        for (const auto& run : runs) {
            if (run.usd && !both) continue;
            if (!hasControl(db, o, run.code)) continue;
            File f;
            f.path = name(run.usd);
            for (const OldMutualEmployee& m : oldMutualEmployees(db, o, run.usd)) {
                const returns::FixedRecord rec = oldMutualRecord(m, companyPensionNo, paid, fundCode, o.year);
                // The first refused record ends the run for both currencies, and its error already
                // names the employee.
                if (!rec.ok()) {
                    r.failure = rec.error;
                    return r;
                }
                f.bytes += rec.bytes;
                ++f.records;
            }
            // A currency without contributing employees gets no file rather than an empty one.
            if (f.records > 0) files.push_back(f);
        }
    } catch (const std::exception& e) {
        r.failure = QString::fromUtf8(e.what());
        return r;
    }
    // Both files are put in place, or neither.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    // QSaveFile writes to a temporary file until commit(), so returning early from this loop
    // discards what was written and leaves the target paths untouched.
    for (const File& f : files) {
        auto s = std::make_unique<QSaveFile>(f.path);
        // A short write, for example on a full disk, counts as a failure just like a file that
        // does not open.
        if (!s->open(QIODevice::WriteOnly) || s->write(f.bytes) != f.bytes.size()) {
            r.failure = QStringLiteral("Could not Rewrite file ") + f.path;
            return r;
        }
        saves.push_back(std::move(s));
    }
    for (size_t i = 0; i < saves.size(); ++i) {
        // If the second commit fails, the first file is already in place and is removed again.
        if (!saves[i]->commit()) {
            for (size_t j = 0; j < i; ++j) QFile::remove(files[j].path);
            r.failure = QStringLiteral("Could not Rewrite file ") + files[i].path;
            return r;
        }
        r.files << files[i].path;
        r.written += files[i].records;
    }
    // Reached only after the last commit, so callers can rely on the list and the count when this
    // is set.
    r.ok = true;
    return r;
}

} // namespace qv::funds
