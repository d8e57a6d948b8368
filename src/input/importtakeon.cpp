// The take-on imports: the employees of a client's HR system ("[", created when not on file) and
// one pay period of another payroll's results ("]": missing employees created, then the period's
// history row and its year-to-date gross and deduction rows).
#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "employees/employeedates.h"
#include "input/importhelpers.h"
#include "input/importjob.h"

#include <QDate>
#include <QSqlQuery>

namespace qv::import {

namespace {


// Turns each line of two take-on files into a recorded write. prepareTakeOn goes first, since both
// line functions use the pay date without testing it. Each line function then reads its fields in
// file order, tests them, and either returns with nothing recorded, skips, refuses, or hands the
// plan a closure that does the database work later. The closures hold copies of the line's values,
// so nothing is written while lines are being checked. takeOnTypeOps at the end joins these
// functions to the import letters.
QDate dateOf(const QString& ddmmyyyy) { return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")); }

// Completed years from a date to the pay date; 0 for no date.
int yearsTo(const QString& date, const QDate& payDate)
{
    const QDate d = dateOf(date);
    // Text that is not a dd/MM/yyyy date also gives 0, so a blank birth or start date stores an
    // age or service of 0 and does not stop the line. With a pay date of 31/05/2024, a birth date
    // of 15/06/1980 gives 43, the birthday not yet being reached.
    if (!d.isValid()) return 0;
    return completedYears(d.year(), d.month(), d.day(), payDate.year(), payDate.month(), payDate.day());
}

// The returned text is the reason the import cannot go on; an empty one lets it run. Both line
// functions dereference importDate(c2paydate) with no test of their own, so the pay date check
// here must come before any line is read.
QString prepareTakeOn(Job& job)
{
    const auto pay = importDate(ctx().c2paydate);
    if (!pay) return QStringLiteral("The company's pay date ") + quotedText(ctx().c2paydate) + QStringLiteral(" is not a date.");
    // Only the "]" import writes a gross row, so only it loads code 0. When the company has no
    // such allowance the map gets no entry, and linePeriodHistory then writes an empty type.
    if (job.letter == ']') {
        // The type of allowance code 0, which the year-to-date gross row carries.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A1ALLOW, A1TYPE, A1BIGRATE from QVALLOW where A1COMP = ? and A1ALLOW = 0"), {job.comp});
        while (q.next()) job.allowCodes[0] = {q.value(1).toString().trimmed(), q.value(2).toDouble()};
    }
    return QString();
}

// The pay point of a take-on line, right-justified to 3; false for a heading, an empty field or
// one longer than 3 (the line is passed over).
bool readTakeOnPayPoint(LineFields& f, QString& ppt)
{
    // "7" becomes "  7". The heading "Ppt" needs its own test because, at three characters, it
    // would otherwise pass as a pay point. On false the callers return without recording a skip or
    // a refusal.
    const QString t = f.next();
    if (t.isEmpty() || t.size() > 3 || t.compare(QLatin1String("Ppt"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Pay Point"), Qt::CaseInsensitive) == 0)
        return false;
    ppt = t.rightJustified(3, QLatin1Char(' '));
    return true;
}

// False means the refusal is already in the plan, so the caller only has to return. `what` names
// the field in that message. An empty field is accepted and gives an empty code, whatever
// justifiedCode makes of it.
bool readTakeOnCode(const QString& t, int width, const QString& what, Plan& p, QString& code)
{
    const auto c = justifiedCode(t, width);
    if (!c) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is longer than ") + QString::number(width) + QStringLiteral(" characters"));
        return false;
    }
    code = t.isEmpty() ? QString() : *c;
    return true;
}

using importhelpers::readDate;

// An empty field counts as 0. On false the refusal is already recorded and v is left at 0.
bool readTakeOnAmount(const QString& t, Plan& p, double& v)
{
    v = 0;
    if (t.isEmpty()) return true;
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(quotedText(t) + QStringLiteral(" is not a plain number within 999,999,999.99"));
        return false;
    }
    v = double(*n);
    return true;
}

// Same contract as readTakeOnAmount, for whole numbers: an empty field is 0, and false means the
// line has been refused.
bool readTakeOnWhole(const QString& t, const QString& what, Plan& p, int& v)
{
    v = 0;
    if (t.isEmpty()) return true;
    const auto n = plainWhole(t);
    if (!n) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is not a whole number"));
        return false;
    }
    v = *n;
    return true;
}

// The number a take-on line creates: none when the line is decided already (refused, or skipped
// for 99999). A number on two lines of the file refuses it (the import's one line an employee).
std::optional<QString> newNumber(const QString& field, Plan& p)
{
    // The raw field is set first so that a refusal for length still shows the number as the file
    // gave it; once the key is known it takes over.
    p.employee = field;
    const auto key = employeeKey(field);
    if (!key) {
        p.refuse(QStringLiteral("employee number \"") + field + QStringLiteral("\" is longer than 5 characters"));
        return std::nullopt;
    }
    p.employee = *key;
    if (*key == QLatin1String("99999")) {
        p.skip(QStringLiteral("99999 is not an employee number"));
        return std::nullopt;
    }
    return key;
}

// The ways an employee number of a file is matched (as read, then with leading zeros).
QVariantList numberForms(const QString& key)
{
    // Zeros are added one at a time and each result padded back to 5: "   45" gives "   45", "
    // 045", " 0045" and "00045". It works one way only, as "00045" gives just itself.
    QVariantList forms{key};
    QString bare = key.trimmed();
    while (bare.size() < 5) {
        bare.prepend(QLatin1Char('0'));
        forms << bare.rightJustified(5, QLatin1Char(' '));
    }
    return forms;
}

// ---- the employees of an HR system ("[") ----

void lineHrEmployee(Job& job, LineFields& f, Plan& p)
{
    // Each f.next() moves on one field, so the order of the reads is the column order of the file.
    // Adding, dropping or moving a read shifts every field after it.
    QString ppt;
    if (!readTakeOnPayPoint(f, ppt)) return;
    // Read here because it stands before the number in the file, but tested only after newNumber,
    // so that a refusal carries the employee number.
    const QString costField = f.next();
    const QString numberField = f.next();
    if (numberField.isEmpty()) return;
    const auto key = newNumber(numberField, p);
    if (!key) return;
    // Matched as stored only: 45 never finds the employee stored as 00045.
    if (findEmployee(job, *key)) return p.skip(QStringLiteral("already on file"));
    QString cost, grade, tin, birth, start;
    if (!readTakeOnCode(costField, 6, QStringLiteral("cost centre"), p, cost)) return;
    // All remaining fields are taken before any is tested. Those of an employee already on file
    // are never looked at, so errors in them do not refuse the file.
    const QString first = f.next(), surname = f.next(), idno = f.next(), tinField = f.next();
    const QString birthField = f.next(), startField = f.next(), gradeField = f.next(), salaryField = f.next(), sexField = f.next();
    const QString bankField = f.next(), branchField = f.next(), acnt = f.next();
    if (surname.isEmpty()) return p.refuse(QStringLiteral("no surname"));
    if (idno.size() > 15) return p.refuse(QStringLiteral("ID number ") + quotedText(idno) + QStringLiteral(" is longer than 15 characters"));
    if (!readTakeOnCode(tinField, 12, QStringLiteral("TIN number"), p, tin)) return;
    if (!readDate(birthField, QStringLiteral("birth date"), p, birth) || !readDate(startField, QStringLiteral("start date"), p, start)) return;
    if (!readTakeOnCode(gradeField, 6, QStringLiteral("grade"), p, grade)) return;
    double salary = 0;
    int bank = 0, branch = 0;
    // The tests stop at the first failure, so the line gets one reason. An empty bank or branch
    // becomes 0 and is looked up as such below.
    if (!readTakeOnAmount(salaryField, p, salary) || !readTakeOnWhole(bankField, QStringLiteral("bank"), p, bank)
        || !readTakeOnWhole(branchField, QStringLiteral("branch"), p, branch))
        return;
    // Only the first letter counts: "male" is taken as M and "Female" as F. An empty field is
    // allowed and leaves M1SEX out of the update.
    const QString sex = sexField.left(1).toUpper();
    if (!sex.isEmpty() && sex != QLatin1String("M") && sex != QLatin1String("F"))
        return p.refuse(QStringLiteral("sex ") + quotedText(sexField) + QStringLiteral(" is neither M nor F"));
    if (acnt.size() > 16) return p.refuse(QStringLiteral("account ") + quotedText(acnt) + QStringLiteral(" is longer than 16 characters"));
    Database& db = dm().ibquorin;
    // An unknown bank or branch does not refuse the line; its column is just left out of the
    // update. A branch is looked for only under a bank that was found, since its key includes the
    // bank.
    const bool bankFound = db.scalar(QStringLiteral("select count(*) from QVBNK where B3COMP = ? and B3BANK = ?"), {job.comp, bank}).toInt() > 0;
    const bool branchFound = bankFound
                             && db.scalar(QStringLiteral("select count(*) from QVBRANCH where B1COMP = ? and B1BANK = ? and B1BRANCH = ?"),
                                          {job.comp, bank, branch})
                                        .toInt()
                                    > 0;
    const QString comp = job.comp, n = *key;
    const QDate payDate = dateOf(*importDate(ctx().c2paydate));
    // Captured by value because the locals of this call are gone when the closure runs. Anything
    // added to the write must be a copy too, not a reference to job, f or p.
    p.writes([=](Database& d) {
        // b36newman takes no arguments, so the new employee is passed to it through the shared
        // context. These fields must be filled again for each line, immediately before the call.
        Context& c = ctx();
        c.m1number = n;
        c.m1name = surname;
        c.m1first = first;
        // The file has no middle name or end date. They are cleared, like empage below, so that
        // values left in the context by earlier work do not reach this employee.
        c.m1midname.clear();
        c.m1cost = cost;
        c.m1grade = grade;
        c.m1ppt = ppt;
        c.m1idno = idno;
        c.m1minwage = QStringLiteral("N");
        c.d3birth = birth;
        c.d3start = start;
        c.d3end.clear();
        c.empage = 0;
        try {
            b36newman();
        } catch (const ConversionError& e) {
            // A conversion failure is passed on as a DbError that names the employee, as the
            // original message alone need not say whose line failed.
            throw DbError(QStringLiteral("Employee ") + n.trimmed() + QStringLiteral(" not created: ") + e.message());
        }
        // b36newman comes first because this update needs the employee's row to exist. It fills in
        // the columns not passed through the context.
        QString sets = QStringLiteral("M1SALARY = ?, M1TINNO = ?, M1NSTPMETHOD = 'P', M1ACNT = ?, M1PMETHOD = ?");
        // The binds must stay in the order of the question marks: these four, then sex, bank and
        // branch when present, then company and number for the where clause. The payment method is
        // "B" when the line has an account and "P" when it has none.
        QVariantList binds{salary, tin, acnt, acnt.isEmpty() ? QStringLiteral("P") : QStringLiteral("B")};
        if (!sex.isEmpty()) {
            sets += QStringLiteral(", M1SEX = ?");
            binds << sex;
        }
        if (bankFound) {
            sets += QStringLiteral(", M1BANK = ?");
            binds << bank;
        }
        if (branchFound) {
            sets += QStringLiteral(", M1BRANCH = ?");
            binds << branch;
        }
        binds << comp << n;
        d.exec(QStringLiteral("update QVMASTER set ") + sets + QStringLiteral(" where M1COMP = ? and M1NUMBER = ?"), binds);
        d.exec(QStringLiteral("update QVDATES set D3AGE = ?, D3WORKED = ? where D3COMP = ? and D3NUMBER = ?"),
               {yearsTo(birth, payDate), yearsTo(start, payDate), comp, n});
    });
}

// ---- a period of another payroll ("]") ----

// A date of another payroll's file ("31.01.85", "15/02/1930"): the points and slashes dropped,
// then day, month and a year of two (its century by centuryYear) or four digits. With `mend` a day
// outside 1 to 31 or a month outside 1 to 12 reads 01. Empty when the text is; none when the
// result is no real date.
std::optional<QString> historyDate(const QString& text, bool mend)
{
    // Positions are counted after the separators are gone, so day and month need two digits each.
    // "31.01.85" becomes "310185" and takes its century from centuryYear; "15/02/1930" becomes
    // "15021930" and keeps its own year.
    QString t = text;
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('/'));
    if (t.isEmpty()) return QString();
    QString day = t.mid(0, 2), month = t.mid(2, 2), year;
    // Day and month are mended separately, so "00.00.1930" reads 01/01/1930. A day wrong only for
    // its month, as in "31.02.1985", is not mended and fails the date test at the end.
    if (mend) {
        if (day.toInt() < 1 || day.toInt() > 31) day = QStringLiteral("01");
        if (month.toInt() < 1 || month.toInt() > 12) month = QStringLiteral("01");
    }
    if (t.size() < 7) {
        const QString yy = t.mid(4, 2);
        bool whole = false;
        const int n = yy.toInt(&whole);
        // Also catches text too short to hold a year: "0185" leaves nothing at position 4.
        if (!whole || yy.size() != 2) return std::nullopt;
        year = QString::number(centuryYear(n));
    } else {
        year = t.mid(4, 4);
    }
    const QString date = day + QLatin1Char('/') + month + QLatin1Char('/') + year;
    if (!dateOf(date).isValid()) return std::nullopt;
    return date;
}

// Handles both an employee on file and one to be created. For one on file the names, dates, grade
// and ID number are still tested, and can refuse the line, but only the period's rows are written.
void linePeriodHistory(Job& job, LineFields& f, Plan& p)
{
    QString ppt;
    if (!readTakeOnPayPoint(f, ppt)) return;
    const QString numberField = f.next();
    if (numberField.isEmpty()) return;
    const auto key = newNumber(numberField, p);
    if (!key) return;
    QString surname = f.next(), first = f.next(), idno = f.next();
    const QString birthField = f.next(), gradeField = f.next(), startField = f.next();
    surname.remove(QLatin1Char('*'));
    first.remove(QLatin1Char('*'));
    double amt[7];   // gross, NSSA, NEC, pension, other deductions, PAYE, net
    // The amounts follow the start date in the file, and their order here is what gives amt[0] to
    // amt[6] their meaning when the write unpacks them.
    for (double& a : amt)
        if (!readTakeOnAmount(f.next(), p, a)) return;
    // Birth dates are mended and start dates are not: "00.00.1930" is accepted as a birth date but
    // refuses the line as a start date. Either may be empty.
    const auto birth = historyDate(birthField, true);
    if (!birth) return p.refuse(QStringLiteral("birth date ") + quotedText(birthField) + QStringLiteral(" is not a date"));
    const auto start = historyDate(startField, false);
    if (!start) return p.refuse(QStringLiteral("start date ") + quotedText(startField) + QStringLiteral(" is not a date"));
    QString grade;
    if (!readTakeOnCode(gradeField, 6, QStringLiteral("grade"), p, grade)) return;
    // Separators go before the length test, so "12-345 678/A-90 12", 18 characters, is stored as
    // "12345678A9012", 13 characters, and is within the limit.
    idno.remove(QLatin1Char(' '));
    idno.remove(QLatin1Char('/'));
    idno.remove(QLatin1Char('-'));
    idno = idno.toUpper();
    if (idno.size() > 15) return p.refuse(QStringLiteral("ID number ") + quotedText(idno) + QStringLiteral(" is longer than 15 characters"));

    Database& db = dm().ibquorin;
    const Employee* e = findEmployee(job, *key);
    QString number = e ? e->number : *key;
    // job.created holds the numbers this file is already going to create. It is filled during the
    // check, before any row exists, so the database could not answer this yet.
    const bool create = !e && !job.created.contains(*key);
    QString cost;
    if (e) {
        // The period's rows carry the employee's own cost centre, the file having none. Trailing
        // spaces are cut only down to 6 characters, which keeps a code's padding. A new employee's
        // rows get an empty one.
        cost = db.scalar(QStringLiteral("select M1COST from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {job.comp, number}).toString();
        while (cost.size() > 6 && cost.endsWith(QLatin1Char(' '))) cost.chop(1);
    } else if (create) {
        // An employee on file who is not among the tax year's employees (one who left before it) is
        // not taken on again under the same number.
        QVariantList binds{job.comp};
        const QVariantList forms = numberForms(*key);
        binds += forms;
        // One mark for each form: four forms give "?, ?, ?, ?", the last comma and space being
        // chopped.
        const QString marks = QStringLiteral("?, ").repeated(int(forms.size())).chopped(2);
        const QVariant stored = db.scalar(QStringLiteral("select first 1 M1NUMBER from QVMASTER where M1COMP = ? and M1NUMBER in (") + marks
                                              + QStringLiteral(")"),
                                          binds);
        if (stored.isValid() && !stored.isNull())
            return p.refuse(QStringLiteral("employee ") + stored.toString().trimmed() + QStringLiteral(" is on file but not among this tax year's employees"));
        job.created.insert(*key, p.lineNo);
    }
    // From here the plan names the employee as stored, which may differ from how the file wrote
    // the number.
    p.employee = number;

    // The context is read now and copied, so the write uses the period, years and pay date that
    // held when the line was checked.
    const Context& c = ctx();
    const QString comp = job.comp, payDateText = c.c2paydate, version = c.releaseno.left(10);
    const QDate payDate = dateOf(*importDate(payDateText));
    const int year = c.viewyear, taxYear = c.c2taxyear, period = c.c2period;
    const QString allowType = job.allowCodes.count(0) ? job.allowCodes.at(0).first : QString();
    const QString b = *birth, s = *start;
    p.writes([=](Database& d) {
        if (create) {
            const QDate sd = dateOf(s);
            // A start of 15/02/2020 gives year 2020 and day 46. With no start date the employee
            // gets the company's tax year and day 0.
            const int startYr = sd.isValid() ? sd.year() : taxYear, startDm = sd.isValid() ? sd.dayOfYear() : 0;
            d.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1GRADE, M1IDNO, M1ABSENT, M1EXEMP, M1CURRENT, "
                                  "M1NSSAFL, M1AUTOPEN, M1BLIND, M1DISABLED, M1STATUS, M1TAXIND, M1EDITMODE, M1ENDYR, M1ENDDM, M1STARTYR, M1STARTDM) "
                                  "values (?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'A', 'N', 0, 0, ?, ?)"),
                   {comp, number, surname.left(35), first.left(30), ppt, grade, idno, startYr, startDm});
            d.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3WORKED, D3AGE, D3ABSENT) "
                                  "values (?, ?, ?, ?, ?, ?, 'N') matching (D3COMP, D3NUMBER)"),
                   {comp, number, b, s, yearsTo(s, payDate), yearsTo(b, payDate)});
            // This table takes shorter names than QVMASTER: 25 and 20 characters against 35 and
            // 30. The pay point is part of its key.
            d.exec(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5PMETHOD, P5NAME, P5FIRSTNAME, P5ABSENT, P5EXEMP, "
                                  "P5ENDYR, P5ENDDM, P5STARTYR, P5STARTDM) values (?, ?, ?, 'B', ?, ?, 'N', 'N', 0, 0, 0, 0) "
                                  "matching (P5COMP, P5PPT, P5NUMBER)"),
                   {comp, ppt, number, surname.left(25), first.left(20)});
        }
        const double gross = amt[0], nssa = amt[1], nec = amt[2], pension = amt[3], other = amt[4], paye = amt[5], net = amt[6];
        // Matched on employee, year and period, so importing a period again updates its row.
        // T1DEDNS sums NSSA, NEC and pension only; other deductions go to T1ODEDNS. Net is stored
        // as the file gives it and is not compared with the other amounts.
        d.exec(QStringLiteral("update or insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1SEM, T1GROSS, T1NSSAE, T1NECE, T1PENSIONE, "
                              "T1DEDNS, T1ODEDNS, T1PAYE, T1NET, T1PAYDATE, T1NETSAL, T1SALARY, T1NSTEARN, T1VERSION) "
                              "values (?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) matching (T1COMP, T1NUMBER, T1YEAR, T1PERIOD)"),
               {comp, number, year, period, ppt, gross, nssa, nec, pension, double(b10cents((long double)nssa + nec + pension)), other, paye, net,
                payDateText, gross, gross, version});
        // The period is bound twice, the second time as the sequence, so each period has one gross
        // row of its own: period 3 uses sequence 3.
        d.exec(QStringLiteral("update or insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1NSTAMT, Y1COST, "
                              "Y1PPT, Y1SEM, Y1ACTYEAR, Y1MONEY, Y1TYPE, Y1ZIMORUSD) values (?, ?, ?, ?, ?, 0, 0, ?, 0, ?, ?, '1', ?, 'Y', ?, 'U') "
                              "matching (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ)"),
               {comp, number, year, period, period, gross, cost, ppt, taxYear, allowType});
        // The period's deduction rows are replaced whole: a code now 0 loses its earlier row.
        d.exec(QStringLiteral("delete from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? and Y2PERIOD = ? and Y2SEQ in (1, 11, 12, 13, 20)"),
               {comp, number, year, period});
        // The sequences here must be the same as in the delete above. One added only here would be
        // inserted again on a second import of the period.
        const struct {
            int seq, code;
            double amount, qty;
        } rows[] = {{1, 21, other, 0}, {11, 90, pension, pension}, {12, 91, nssa, nssa}, {13, 92, nec, nec}, {20, 111, paye, 0}};
        for (const auto& r : rows) {
            // No row is written for a zero amount; negative amounts are written.
            if (r.amount == 0) continue;
            d.exec(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2SEM, Y2ACTYEAR, Y2QTY, Y2AMT, Y2COST, "
                                  "Y2PPT, Y2MONEY, Y2ZIMORUSD) values (?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, 'Y', 'U')"),
                   {comp, number, year, period, r.seq, r.code, taxYear, r.qty, r.amount, cost, ppt});
        }
    });
}

} // namespace

// Returns null for a letter that is not a take-on import. The tables are static, built on first
// use, so the pointer stays valid after the call.
const TypeOps* takeOnTypeOps(QChar letter)
{
    static const TypeOps hr = [] {
        TypeOps t;
        t.prepare = prepareTakeOn;
        t.line = lineHrEmployee;
        // Set for "[" only. The "]" import leaves it off and makes its own search of QVMASTER
        // before it creates anyone.
        t.allEmployees = true;
        t.oneLineEach = true;   // a number twice: two people for one employee
        return t;
    }();
    static const TypeOps history = [] {
        TypeOps t;
        t.prepare = prepareTakeOn;
        t.line = linePeriodHistory;
        t.oneLineEach = true;   // one history row an employee and period
        return t;
    }();
    switch (letter.unicode()) {
    case '[': return &hr;
    case ']': return &history;
    default: return nullptr;
    }
}

} // namespace qv::import
