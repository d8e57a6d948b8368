// The user-defined CSV import: a layout of QVREPORT read as the columns of a file.
#include "input/userimport.h"

#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace qv::import {

namespace {

// Columns are numbered 1 to 11, as in the layout. The arrays indexed by column have one more
// element, and element 0 stays unused.
constexpr int kUserColumns = 11;

// The QVMONEY field of a statutory code: employee share, company share.
const std::map<int, std::pair<const char*, const char*>> kMoneyFields = {
    {86, {"M2FUNE", "M2FUNC"}},       {88, {"M2TAXABLE", "M2GRATUITY"}}, {90, {"M2PENSIONE", "M2PENSIONC"}},
    {91, {"M2NSSAE", "M2NSSAC"}},     {92, {"M2NECE", "M2NECC"}},        {93, {"M2MEDAIDE", "M2MEDAIDC"}},
};

// Master fields written as text: number -> (table, column, characters kept; 0 the whole text).
struct TextField {
    const char* table;
    const char* column;
    int width;
};
// The line step looks here before its switch over field numbers, so a number listed here never
// reaches the switch. An empty field is passed over before the lookup, so an import cannot blank
// one of these columns.
const std::map<int, TextField> kTextFields = {
    {6, {"QVMASTER", "M1FIRST", 30}},        {7, {"QVMASTER", "M1IDNO", 15}},         {9, {"QVMASTER", "M1JOB", 30}},
    {10, {"QVMASTER", "M1MEDAIDNO", 12}},    {11, {"QVMASTER", "M1NEC", 3}},          {12, {"QVMASTER", "M1NECNO", 12}},
    {13, {"QVMASTER", "M1NSSANO", 12}},      {14, {"QVMASTER", "M1PENSIONNO", 12}},   {16, {"QVMASTER", "M1SEX", 1}},
    {17, {"QVMASTER", "M1NAME", 35}},        {18, {"QVMASTER", "M1NICKNAME", 20}},    {19, {"QVPERSONAL", "P6CELL", 0}},
    {20, {"QVPERSONAL", "P6SPOUSE", 30}},    {21, {"QVMASTER", "M1SPOUSEIDNO", 12}},  {22, {"QVPERSONAL", "P6MUSHA", 20}},
    {23, {"QVPERSONAL", "P6KIN", 30}},       {24, {"QVPERSONAL", "P6BIRTHPLACE", 20}}, {25, {"QVPERSONAL", "P6KINPHONE", 12}},
    {28, {"QVMASTER", "M1MINWAGE", 0}},      {29, {"QVMASTER", "M1PMETHOD", 1}},      {33, {"QVPERSONAL", "P6MSTAT", 1}},
    {35, {"QVPERSONAL", "P6ADDR1", 30}},     {36, {"QVPERSONAL", "P6ADDR2", 30}},     {37, {"QVPERSONAL", "P6ADDR3", 20}},
    {41, {"QVMASTER", "M1UNIONFL", 0}},
};
// Date fields: number -> QVDATES column (7 and 8 store nothing).
const std::map<int, const char*> kDateFields = {{1, "D3BIRTH"}, {2, "D3START"}, {3, "D3END"},
                                                {4, "D3CONTRACT"}, {5, "D3STARTPENSION"}, {6, "D3SERVICEDATE"}};

// Decides how a column is taken from the line: as a figure through readAmount, or as text. The
// line step asks it twice, when it reads the fields and when it tests a master field for being
// empty, and both answers must agree because only one of the two arrays is filled. Number 40 is
// read as a figure although it is stored nowhere.
bool amountField(int kind, int code) { return kind == 1 || kind == 2 || kind == 3 || kind == 7 || (kind == 4 && (code == 15 || code == 27 || (code >= 38 && code <= 40))); }

// A layout's date text as stored: "." and "-" read as "/", a two-digit year given its century
// (centuryYear, as every import), month and day swapped for a US date, the first 10 characters; a
// date of birth as dd/mm/yyyy. None when the parts are no real date (the line is refused).
std::optional<QString> dateText(QString t, bool us, int field)
{
    // A US "3-5-2001" is checked as 5 March 2001 and comes back as "05/03/2001". Without the US
    // option "3.5.2001" comes back as "3/5/2001", unpadded, unless it is the date of birth, which
    // becomes "03/05/2001".
    t.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('/'));
    QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = parts[i].trimmed();
        const int most = i == 2 ? 4 : 2;
        // Day and month may have one or two digits and the year up to four. A year of one or three
        // digits passes here and is refused by the length test further down.
        if (parts[i].isEmpty() || parts[i].size() > most) return std::nullopt;
        // Checking for the digits 0 to 9 first means that toInt meets no sign, letter or blank,
        // and with four digits at most it cannot overflow.
        for (QChar ch : parts[i])
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
        n[i] = parts[i].toInt();
    }
    if (parts[2].size() == 2)
        parts[2] = QString::number(n[2] = centuryYear(n[2]));
    else if (parts[2].size() != 4)
        return std::nullopt;
    // Only the numbers are swapped here, for the validity check. The text parts still stand in
    // file order until they are padded below, and are swapped there.
    if (us) std::swap(n[0], n[1]);
    if (!QDate::isValid(n[2], n[1], n[0])) return std::nullopt;
    if (us || field == 1) {
        for (int i = 0; i < 2; ++i) parts[i] = parts[i].rightJustified(2, QLatin1Char('0'));
        if (us) std::swap(parts[0], parts[1]);
    }
    return parts.join(QLatin1Char('/')).left(10);
}

// The tables that hold rows of an employee, with their company column: his records, his current
// pay, loans and leave, the run's working rows and his history and year-to-date figures.
const std::pair<const char*, const char*> kEmployeeRowTables[] = {
    {"QVMASTER", "M1COMP"},     {"QVPMASTER", "P5COMP"},   {"QVDATES", "D3COMP"},      {"QVPERSONAL", "P6COMP"},
    {"QVMONEY", "M2COMP"},      {"QVEARN", "E2COMP"},      {"QVLESS", "L1COMP"},       {"QVMCOST", "C10COMP"},
    {"QVLOAN", "L6COMP"},       {"QVLNTRAN", "L5COMP"},    {"QVLTRAN", "L3COMP"},      {"QVIDNUMBER", "I2COMP"},
    {"QVPAYE", "P2COMP"},       {"QVNORM", "N1COMP"},      {"QVMTD", "M3COMP"},        {"QVTRAN", "T1COMP"},
    {"QVYTDALLOW", "Y1COMP"},   {"QVYTDDEDN", "Y2COMP"},   {"QVYTDEARN", "Y7COMP"},    {"QVYTDLESS", "Y8COMP"},
    {"QVYTDMONEY", "Y3COMP"},   {"QVYTDTOTALS", "Y10COMP"}, {"QVWARNING", "W1COMP"},   {"QVREMARKS", "R1COMP"},
    {"QVUNIFORM", "U1COMP"},    {"QVSUBS", "S1COMP"},      {"QVMEDEXP", "M5COMP"},
};

// One line's period figures, split by currency: the usd members hold the US$ side and the others
// the local side. The nssae and nece members repeat amounts that are already in the deduction
// totals, so they must not be subtracted again for the net.
struct Totals {
    long double salary = 0, usdSalary = 0, earn = 0, usdEarn = 0, paye = 0, usdPaye = 0, dedns = 0, usdDedns = 0;
    long double nssae = 0, nece = 0, usdNssae = 0, usdNece = 0;
};

// What the steps of one run share. The hooks hold it through a shared pointer: prepare fills it,
// the line step updates slots, numbers and notes as it goes, and runUserImport reads the notes
// after the run.
struct UserState {
    UserImportOptions o;
    bool period = false;
    std::array<int, kUserColumns + 1> kind{}, code{};
    std::map<int, std::pair<QString, QString>> allow;   // code -> (type letter, currency flag)
    std::map<int, QString> dedn;                        // code -> currency flag
    // Employee -> his (sequence, code) pairs. The line step changes these lists as it hands out
    // sequences, so a later column or line sees what an earlier one has taken.
    QHash<QString, std::vector<std::pair<int, int>>> earn, less;
    QHash<QString, QString> ids;                        // ID number -> employee
    QHash<QString, int> seen;                           // employee -> line (Period layout)
    QHash<QString, int> made;                           // numbers created by the run -> line
    QHash<QString, double> usdSalary;                   // m1nstsal as stored
    double cross = 1;                                   // the written period's cross rate
    bool rateKnown = false;                             // the period has a cross rate of its own
    int dataLines = 0;
    // The last employee number handed out. It begins at the user's start number and is moved on by
    // the line step.
    int running = 0;
    QStringList notes;                                  // columns written nowhere
};

// The walk for a free sequence after the rows of `code` are deleted; 0 when none is free.
int freeSeq(std::vector<std::pair<int, int>>& rows, int code)
{
    // The caller's list itself is changed, to match the write, which deletes the employee's rows
    // of the code before it inserts the new one. With sequences 1, 2 and 4 taken and the code on
    // 2, rows 1 and 4 remain and the result is 2.
    std::erase_if(rows, [code](const auto& r) { return r.second == code; });
    std::sort(rows.begin(), rows.end());
    int cand = 1;
    for (const auto& r : rows) {
        // Sequences run from 1 to 10, so a candidate of 11 means that the employee has no room
        // left.
        if (cand >= 11) break;
        if (r.first > cand) break;
        // The maximum keeps the candidate from falling back when two rows share a sequence or one
        // is below 1. The walk needs the rows in ascending order, which the sort above gives.
        cand = std::max(cand, r.first + 1);
    }
    return cand < 11 ? cand : 0;
}

// Takes the month from the second part of a day/month/year text: "25/07/2020" gives 2 and
// "30/06/2020" gives 1. A text without a slash counts as the first half.
int semesterOf(const QString& paydate)
{
    const QStringList p = paydate.split(QLatin1Char('/'));
    return p.size() >= 2 && p[1].toInt() >= 7 ? 2 : 1;
}

} // namespace

QString userConfirmText(const UserReportDef& layout, const QString& path)
{
    return QStringLiteral("You are about to Import Report Number ") + QString::number(layout.exportno) + QLatin1Char(' ') + layout.repname
           + QStringLiteral(" from ") + path;
}

// Builds the hooks that runImport drives. The prepare step loads codes, used slots and the
// period's rate, the clear step deletes what the layout replaces, and the line step turns one line
// into a plan of writes. A Period layout writes history rows for its allowances and deductions,
// the other layouts write current pay rows. The result comes back with a note on columns that had
// no field to go to.
ImportResult runUserImport(const UserImportOptions& opts, const QString& path, Progress* progress)
{
    auto st = std::make_shared<UserState>();
    st->o = opts;
    const UserReportDef& L = st->o.layout;
    st->period = L.reptype == QLatin1String("P");
    for (int i = 1; i <= kUserColumns; ++i) {
        st->kind[i] = L.column[i].fieldtype;
        st->code[i] = L.column[i].code;
    }
    st->running = opts.start;
    // Layout 10 is the one that may create employees. The ID option counts in a Period layout only
    // and the numbering option in layout 10 only; elsewhere both are ignored.
    const bool layout10 = L.exportno == 10;
    const bool useId = st->period && opts.useId;
    const bool create = layout10 && opts.create;

    TypeOps t;
    t.allEmployees = true;
    t.prepare = [st](Job& job) -> QString {
        Database& db = dm().ibquorin;
        QSqlQuery q = db.exec(QStringLiteral("select A1ALLOW, A1TYPE, A1NSTFLAG from QVALLOW where A1COMP = ?"), {job.comp});
        while (q.next()) st->allow[q.value(0).toInt()] = {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
        q = db.exec(QStringLiteral("select D1DEDN, D1NSTFLAG from QVDEDN where D1COMP = ?"), {job.comp});
        while (q.next()) st->dedn[q.value(0).toInt()] = q.value(1).toString().trimmed();
        q = db.exec(QStringLiteral("select P1PPT from QVPPT where P1COMP = ?"), {job.comp});
        while (q.next()) job.ppts.insert(q.value(0).toString().left(3));
        // Numbers are cut to five characters and not trimmed, here and in the slot lists below,
        // because the line step looks them up under its untrimmed employee key.
        q = db.exec(QStringLiteral("select M1NUMBER, M1NSTSAL from QVMASTER where M1COMP = ?"), {job.comp});
        while (q.next()) st->usdSalary.insert(q.value(0).toString().left(5), q.value(1).toDouble());
        // The slots as the lines will find them: after the clearing of the layout's codes.
        QSet<int> allowCodes, dednCodes;
        for (int i = 1; i <= kUserColumns; ++i) {
            if (st->kind[i] == 1) allowCodes.insert(st->code[i]);
            if (st->kind[i] == 2) dednCodes.insert(st->code[i]);
        }
        // This condition must stay the same as the one in the clear step. If only one of them
        // changed, sequences would be planned around rows that are gone, or given out where a row
        // still stands.
        const bool remove = st->o.remove && st->o.layout.exportno <= 9;
        // Under "Create New Tables" every row of the old employees goes before the first line: the
        // created ones find their slots free.
        const bool fresh = st->o.layout.exportno == 10 && st->o.newTables;
        if (!fresh) {
            // Rows that the clear step will delete are left out. An employee with code 5 on
            // sequence 1 and code 7 on 2, under a layout that clears code 5, is listed with
            // sequence 2 alone, so his new code 5 gets 1 again.
            q = db.exec(QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW from QVEARN where E2COMP = ?"), {job.comp});
            while (q.next())
                if (!(remove && allowCodes.contains(q.value(2).toInt()))) st->earn[q.value(0).toString().left(5)].push_back({q.value(1).toInt(), q.value(2).toInt()});
            q = db.exec(QStringLiteral("select L1NUMBER, L1SEQ, L1DEDN from QVLESS where L1COMP = ?"), {job.comp});
            while (q.next())
                if (!(remove && dednCodes.contains(q.value(2).toInt()))) st->less[q.value(0).toString().left(5)].push_back({q.value(1).toInt(), q.value(2).toInt()});
            // Only the identity row of sequence 1 can name an employee. The number is kept as
            // stored, blanks included, and the line step pads its own to match.
            q = db.exec(QStringLiteral("select I2IDNO, I2NUMBER from QVIDNUMBER where I2COMP = ? and I2SEQ = 1"), {job.comp});
            while (q.next()) st->ids.insert(q.value(0).toString(), q.value(1).toString().left(5));
        }
        // The rate of the period the history is written for (recorded on the row, as the pay
        // update records it), read from its calendar row: the company context may still hold
        // another period's. 1 when the period has none.
        const Context& c = ctx();
        q = db.exec(QStringLiteral("select C3CROSSRATE from QVCODATES where C3COMP = ? and C3YEAR = ? and C3PERIOD = ?"), {job.comp, c.c2taxyear, c.c2period});
        const double rate = q.next() ? q.value(0).toDouble() : 0;
        st->cross = rate > 0 ? rate : 1;
        // Tells a real rate of 1 from the stand-by value 1. The line step refuses an amount that
        // would need converting when this is false.
        st->rateKnown = rate > 0;
        return QString();
    };
    // For a Period layout the period's history goes for the whole company, so an employee whom the
    // file does not name ends without any in these three tables. The line step adds to QVTRAN with
    // a plain insert and relies on this, together with its own check for repeated employees, to
    // leave one row per employee.
    t.clear = [st, layout10](Job& job, Database& d) {
        const Context& c = ctx();
        if (st->period)
            for (const char* s : {"delete from QVTRAN where T1COMP = ? and T1YEAR = ? and T1PERIOD = ?",
                                  "delete from QVYTDALLOW where Y1COMP = ? and Y1YEAR = ? and Y1PERIOD = ?",
                                  "delete from QVYTDDEDN where Y2COMP = ? and Y2YEAR = ? and Y2PERIOD = ?"})
                d.exec(QString::fromLatin1(s), {job.comp, c.c2taxyear, c.c2period});
        // "Create New Tables" removes every employee of the company: with him go all of his rows,
        // so that a number the file creates again starts with none of the old holder's pay,
        // loans, leave or history.
        if (layout10 && st->o.newTables)
            for (const auto& [table, comp] : kEmployeeRowTables)
                d.exec(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(comp)), {job.comp});
        // The codes are cleared for the whole company, also for employees who are not in the file.
        // Codes held in QVMONEY fields are not reset by this.
        if (st->o.remove && st->o.layout.exportno <= 9)
            for (int i = 1; i <= kUserColumns; ++i) {
                if (st->kind[i] == 1) d.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2ALLOW = ?"), {job.comp, st->code[i]});
                if (st->kind[i] == 2) d.exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1DEDN = ?"), {job.comp, st->code[i]});
            }
        for (int i = 1; i <= kUserColumns; ++i)
            if (st->kind[i] == 4 && st->code[i] == 26) {
                // One delete empties the company's rows, so the search stops at the first
                // old-number column.
                d.exec(QStringLiteral("delete from QVNEWNO where N3COMP = ?"), {job.comp});
                break;
            }
    };
    // Works in three stages: find or number the employee, read the fields in file order, then
    // decide each column and queue its write. Nothing is handed to p.writes until the last column
    // is accepted, so a line that is refused or skipped on the way plans no writes. The order of
    // the reads is the layout of the file and must not change.
    t.line = [st, layout10, useId, create](Job& job, LineFields& f, Plan& p) {
        const Context& c = ctx();
        QString number;
        bool make = false;
        if (useId) {
            QString id = f.next();
            if (id.isEmpty()) return;
            // The number is brought to the stored form: "12-345 A" becomes "12345A" followed by
            // six blanks, 12 characters in all. Without the padding the lookup would miss it.
            id.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
            id = id.left(12).leftJustified(12);
            p.employee = id.trimmed();
            if (!st->ids.contains(id)) return p.skip(QStringLiteral("ID number not found"));
            number = st->ids.value(id);
        } else {
            // The pay point stands before the employee number, so it has to be taken first. An
            // empty one is allowed: an employee on file is then taken with his own pay point, and
            // a created one gets "  1".
            if (st->o.ppt) {
                const QString ppt = f.next();
                if (!ppt.isEmpty()) {
                    const auto code = justifiedCode(ppt, 3);
                    if (!code || !job.ppts.contains(*code)) {
                        p.employee = ppt;
                        return p.skip(QStringLiteral("pay point not of the company"));
                    }
                    p.ppt = *code;
                }
            }
            QString field;
            bool generated = false;
            if (create) {
                // The first data line takes the start number itself and later ones add the
                // increment: start 100 and increment 10 give 100, 110, 120.
                if (st->dataLines++ > 0) st->running += st->o.incr;
                field = QString::number(st->running);
                generated = true;
            } else {
                field = f.next();
                // Without the numbering option a blank number in layout 10 moves on by 5 before it
                // is used, so start 100 gives 105 first, then 110. In other layouts a blank number
                // ends the line with nothing planned.
                if (field.isEmpty() && layout10) {
                    st->running += 5;
                    field = QString::number(st->running);
                    generated = true;
                }
            }
            if (field.isEmpty()) return;
            const auto key = employeeKey(field);
            p.employee = field;
            if (!key) return p.refuse(QStringLiteral("employee number \"") + field + QStringLiteral("\" is longer than 5 characters"));
            p.employee = *key;
            // Under "Create New Tables" the job's index still lists the employees whose rows are
            // being removed. They are treated as not on file, so their numbers can be given out
            // again.
            const bool fresh = layout10 && st->o.newTables;
            const bool onFile = !fresh && job.index.contains(*key);
            // A generated number must be new. A number written in the file may belong to an
            // employee on file, and the line then updates him.
            if (generated && (onFile || st->made.contains(*key)))
                return p.refuse(QStringLiteral("the new number %1 is taken by another employee").arg(key->trimmed()));
            const Employee* e = fresh ? nullptr : findEmployee(job, *key);
            if (e) {
                number = e->number;
            } else if (layout10) {
                if (st->made.contains(*key))
                    return p.refuse(QStringLiteral("employee %1 is created on line %2 already").arg(key->trimmed()).arg(st->made.value(*key)));
                number = *key;
                make = true;
                // Remembered so that a later line cannot create the same number again, and so that
                // the message can name the line that did.
                st->made.insert(number, p.lineNo);
            } else {
                return p.skip(QStringLiteral("employee not found"));
            }
        }
        p.employee = number;
        QString surname, first;
        // The two name fields must be taken whenever the layout has them, or the columns after
        // them would shift. Their values are used only when the line creates an employee; an
        // employee on file has his names changed through columns 6 and 17.
        if (st->o.layout.includenames == QLatin1String("Y") && !useId) {
            surname = f.next();
            first = f.next();
        }
        if (st->period) {
            // A second line for the employee would add his period figures twice, so it is refused.
            if (st->seen.contains(number))
                return p.refuse(QStringLiteral("employee %1 is on line %2 already").arg(number.trimmed()).arg(st->seen.value(number)));
            st->seen.insert(number, p.lineNo);
        }
        // The fields of the columns.
        std::array<QString, kUserColumns + 1> text;
        std::array<long double, kUserColumns + 1> amt{};
        // All fields are read before any is judged, which keeps the positions right even for
        // columns that are stored nowhere. Kind 5 has no field in the file. A figure that
        // readAmount does not accept ends the line here.
        for (int i = 1; i <= kUserColumns; ++i) {
            if (st->kind[i] == 5) continue;
            if (amountField(st->kind[i], st->code[i])) {
                if (!readAmount(f, p, amt[i], true)) return;
            } else {
                text[i] = f.next();
            }
        }
        // Decide every column before anything is written.
        const QString comp = job.comp;
        // The writes queued by the columns, run later in layout order. Statutory amounts and dates
        // are gathered by database column instead, so when two layout columns aim at the same
        // field the later one wins.
        std::vector<std::function<void(Database&)>> w;
        std::map<QString, long double> moneyFields;
        std::map<QString, QString> dates;
        bool anyDate = false, payMaster = false;
        // The first part of the account number, set by field 1 and used by field 4. Field 1 must
        // therefore stand before field 4 in the layout.
        QString acctPrefix;
        int autoCount = 0, ytdA = 0, ytdD = 0;
        auto tot = std::make_shared<Totals>();
        // Starts from the salary stored on the master row, and a column of allowance code 100 is
        // added to it. For an employee created by this line it is 0.
        tot->usdSalary = st->usdSalary.value(number);
        const int year = c.c2taxyear, per = c.c2period;
        const int sem = semesterOf(c.c2paydate);
        // The history row takes the pay point of the line, or else the employee's own, or else "
        // 1".
        const QString ppt = p.ppt.isEmpty() ? job.index.contains(number) ? job.list[job.index.value(number)].ppt : QStringLiteral("  1") : p.ppt;
        const QString mode = c.p7flag122;
        // Queues an update of one master column. The values are copied into the closure because
        // the locals of this step may be gone when it runs. The column name becomes part of the
        // SQL text, so callers must pass a fixed name and never text from the file.
        const auto master = [&](const QString& col, const QVariant& v) {
            w.push_back([=](Database& d) { d.exec(QStringLiteral("update QVMASTER set ") + col + QStringLiteral(" = ? where M1COMP = ? and M1NUMBER = ?"), {v, comp, number}); });
        };
        for (int i = 1; i <= kUserColumns; ++i) {
            const int kind = st->kind[i], code = st->code[i];
            const long double a = amt[i];
            const QString& tx = text[i];
            if (kind == 1 || kind == 2) {
                // Zero means that the line has nothing for this code: a row the clear step left in
                // place stays as it is. Negative figures do go through here, unlike in kinds 3, 4
                // and 7, which need more than 0.
                if (a == 0) continue;
                if (st->period) {
                    const bool allowance = kind == 1;
                    const QString flag = allowance ? st->allow[code].second : st->dedn[code];
                    // Counts the columns that have an amount, not the layout's columns: figures
                    // 50, 0 and 20 get sequences 1 and 2. Allowances and deductions are counted
                    // apart.
                    const int seq = allowance ? ++ytdA : ++ytdD;
                    // Only the flag "N" makes a code local. Anything else, an empty flag included,
                    // is counted on the US$ side.
                    const bool local = flag == QLatin1String("N");
                    // The separate currency columns are filled in mode "E" only. In the other
                    // modes both stay 0 and the amount column alone carries the figure.
                    const double rt = mode == QLatin1String("E") && local ? double(a) : 0, us = mode == QLatin1String("E") && !local ? double(a) : 0;
                    w.push_back([=](Database& d) {
                        if (allowance)
                            d.exec(QStringLiteral("update or insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1ACTYEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1SEM, "
                                                  "Y1PPT, Y1USDFLAG, Y1MONEY, Y1RTGSAMT, Y1NSTAMT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                  "matching (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ)"),
                                   {comp, number, year, year, per, seq, code, double(a), sem, ppt, flag, flag, rt, us});
                        else
                            d.exec(QStringLiteral("update or insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2ACTYEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2SEM, "
                                                  "Y2PPT, Y2USDFLAG, Y2MONEY, Y2RTGSAMT, Y2NTSAMT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                  "matching (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ)"),
                                   {comp, number, year, year, per, seq, code, double(a), sem, ppt, flag, flag, rt, us});
                    });
                    if (allowance) {
                        // Codes 0 and 100 are the local and the US$ salary whatever their currency
                        // flag says; the flag decides for the remaining allowances.
                        if (code == 0) tot->salary += a;
                        else if (code == 100) tot->usdSalary += a;
                        else if (local) tot->earn += a;
                        else tot->usdEarn += a;
                    } else {
                        // Codes 100 and 111 are the tax of the two currencies and stay out of the
                        // deduction totals, because the net subtracts tax and deductions
                        // separately.
                        if (code == 100) tot->paye += a;
                        else if (code == 111) tot->usdPaye += a;
                        else if (local) tot->dedns += a;
                        else tot->usdDedns += a;
                        // These four codes are counted a second time on purpose: they are part of
                        // the deductions above and also have columns of their own in QVTRAN.
                        if (code == 91) tot->nssae += a;
                        if (code == 92) tot->nece += a;
                        if (code == 81) tot->usdNssae += a;
                        if (code == 82) tot->usdNece += a;
                    }
                    continue;
                }
                // Outside a Period layout, deduction codes from 81 up have no QVLESS row and go to
                // the employee's share in QVMONEY: 92 sets M2NECE, while a company column (kind 3)
                // of code 92 sets M2NECC. A code without such a field is noted and the line goes
                // on.
                if (kind == 2 && code >= 81) {
                    const auto it = kMoneyFields.find(code);
                    if (it == kMoneyFields.end()) st->notes << QStringLiteral("Line %1, employee %2: deduction code %3 has no statutory field").arg(p.lineNo).arg(number.trimmed()).arg(code);
                    else moneyFields[QString::fromLatin1(it->second.first)] = a;
                    continue;
                }
                auto& rows = kind == 1 ? st->earn[number] : st->less[number];
                // The old row of the code is taken out first, so even an employee with ten rows
                // can have one of them replaced. When a layout names a code twice, the second
                // column frees the first one's sequence and its write deletes the first one's row.
                const int seq = freeSeq(rows, code);
                if (seq == 0)
                    return p.refuse(QStringLiteral("no free sequence for %1 code %2").arg(kind == 1 ? QStringLiteral("allowance") : QStringLiteral("deduction")).arg(code));
                rows.push_back({seq, code});
                if (kind == 1) {
                    const QString type = st->allow[code].first;
                    double qty = 0, value = double(a);
                    // For these type letters the figure is a quantity: 8 is stored as quantity 8
                    // and amount 0. For type D the figure only says that the line applies, and for
                    // other types 8 is stored as the amount with quantity 0.
                    if (type == QLatin1String("O") || type == QLatin1String("C") || type == QLatin1String("L") || type == QLatin1String("R")) {
                        qty = double(a);
                        value = 0;
                    } else if (type == QLatin1String("D")) {
                        qty = -1;   // the employee's days, read in the write
                        value = 0;
                    }
                    w.push_back([=](Database& d) {
                        d.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?"), {comp, number, code});
                        // The days are read when the write runs, so a days column counts here if
                        // it stands before this one in the layout.
                        const QVariant q = qty >= 0 ? QVariant(qty) : d.scalar(QStringLiteral("select M1DAYS from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {comp, number});
                        d.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, ?, ?)"),
                               {comp, number, seq, code, q.toDouble(), value});
                    });
                    // A figure of exactly 1 also sets the next automatic flag: the first such
                    // column sets M1AUTO1 and the second M1AUTO2, while the fourth and later ones
                    // share M1AUTO4.
                    if (c.p7flag4 == QLatin1String("Y") && a == 1) {
                        ++autoCount;
                        master(QStringLiteral("M1AUTO%1").arg(std::min(autoCount, 4)), QStringLiteral("Y"));
                    }
                } else {
                    w.push_back([=](Database& d) {
                        d.exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?"), {comp, number, code});
                        d.exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)"), {comp, number, seq, code, double(a)});
                    });
                }
            } else if (kind == 3) {
                // Zero or less leaves the stored company share as it is.
                if (a <= 0) continue;
                const auto it = kMoneyFields.find(code);
                if (it == kMoneyFields.end()) st->notes << QStringLiteral("Line %1, employee %2: company code %3 has no statutory field").arg(p.lineNo).arg(number.trimmed()).arg(code);
                else moneyFields[QString::fromLatin1(it->second.second)] = a;
            } else if (kind == 4) {
                const bool amountCol = amountField(kind, code);
                // An empty field, or for a figure one not above 0, leaves the stored value alone.
                // The cases below can therefore count on a text of at least one character.
                if (amountCol ? a <= 0 : tx.isEmpty()) continue;
                if (const auto it = kTextFields.find(code); it != kTextFields.end()) {
                    const TextField tf = it->second;
                    const QString v = tf.width ? tx.left(tf.width) : tx;
                    if (QLatin1String(tf.table) == QLatin1String("QVMASTER")) {
                        master(QString::fromLatin1(tf.column), v);
                    } else {
                        const QString col = QString::fromLatin1(tf.column);
                        w.push_back([=](Database& d) {
                            // This also creates the QVPERSONAL row if the employee has none. The
                            // master updates do no such thing and need his row to exist.
                            d.exec(QStringLiteral("update or insert into QVPERSONAL (P6COMP, P6NUMBER, ") + col + QStringLiteral(") values (?, ?, ?) matching (P6COMP, P6NUMBER)"),
                                   {comp, number, v});
                        });
                    }
                    // First name, ID number and name are also kept in QVPMASTER, so its row has to
                    // be written again after this line's changes.
                    if (code == 6 || code == 7 || code == 17) payMaster = true;
                    continue;
                }
                const auto whole = [&](const QString& what) -> std::optional<int> {
                    // On a text that is no whole number the line is refused and nothing is
                    // returned. The caller must then leave the step at once.
                    const auto n = plainWhole(tx);
                    if (!n) p.refuse(what + QStringLiteral(" ") + quotedText(tx) + QStringLiteral(" is not a whole number"));
                    return n;
                };
                switch (code) {
                case 1:
                case 4: {
                    QString digits;
                    // Other characters are dropped from the first 16. Field 1 with "12-34" and
                    // field 4 with "567 89" give account "123456789". Field 1 alone stores
                    // nothing.
                    for (QChar ch : tx.left(16))
                        if (ch.isDigit()) digits += ch;
                    if (code == 1) {
                        acctPrefix = digits;
                        break;
                    }
                    if (digits.isEmpty()) break;
                    const QString acnt = acctPrefix + digits;
                    // Each part can hold up to 16 digits, so the length is checked on the joined
                    // number.
                    if (acnt.size() > 16) return p.refuse(QStringLiteral("account ") + acnt + QStringLiteral(" is longer than 16 digits"));
                    const QString method = c.p7flag83;
                    w.push_back([=](Database& d) {
                        // The two older account columns are emptied so that they do not contradict
                        // the new number. Payment methods C and Q are replaced by the company's
                        // setting and others are kept.
                        d.exec(QStringLiteral("update QVMASTER set M1ACNT = ?, M1ACNO = '', M1ACNOXTRA = '', M1PMETHOD = case when M1PMETHOD in ('C', 'Q') then ? else M1PMETHOD end "
                                              "where M1COMP = ? and M1NUMBER = ?"),
                               {acnt, method, comp, number});
                    });
                    payMaster = true;
                    break;
                }
                case 2: {
                    const auto n = whole(QStringLiteral("bank number"));
                    if (!n) return;
                    master(QStringLiteral("M1BANK"), *n);
                    w.push_back([=](Database& d) {
                        // A bank without a branch gets branch 1. A branch column that stands later
                        // in the layout overwrites it, and one that stood earlier is kept unless
                        // it was 0.
                        d.exec(QStringLiteral("update QVMASTER set M1BRANCH = 1 where M1COMP = ? and M1NUMBER = ? and coalesce(M1BRANCH, 0) = 0"), {comp, number});
                    });
                    break;
                }
                case 3: {
                    const auto n = whole(QStringLiteral("branch number"));
                    if (!n) return;
                    master(QStringLiteral("M1BRANCH"), *n);
                    break;
                }
                case 5:
                case 8: {
                    const auto v = justifiedCode(tx.toLower(), 6);
                    if (!v) return p.refuse(quotedText(tx) + QStringLiteral(" is longer than 6 characters"));
                    const bool cost = code == 5;
                    master(cost ? QStringLiteral("M1COST") : QStringLiteral("M1GRADE"), *v);
                    w.push_back([=](Database& d) {
                        if (cost) {
                            // A cost code or grade not yet on file is added with a plain
                            // description, so that the master row does not point to a code without
                            // a record. The count is taken when the write runs, so a code that an
                            // earlier line has added is not inserted twice.
                            if (d.scalar(QStringLiteral("select count(*) from QVCOST where C1COMP = ? and C1COST = ?"), {comp, *v}).toInt() == 0)
                                d.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, ?, ?)"), {comp, *v, v->trimmed()});
                        } else if (d.scalar(QStringLiteral("select count(*) from QVGRADE where G1COMP = ? and G1GRADE = ?"), {comp, *v}).toInt() == 0) {
                            d.exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values (?, ?, ?)"), {comp, *v, QStringLiteral("Grade ") + v->trimmed()});
                        }
                    });
                    break;
                }
                case 15: {
                    const double s = double(a), nt = c.c2normaltime;
                    master(QStringLiteral("M1SALARY"), s);
                    // With this company setting the rate follows from the salary: 400 over a
                    // normal time of 40 gives 10. The test for more than 0 prevents a division by
                    // zero and leaves the rate as it was.
                    if (c.c2sw == QLatin1String("W") && nt > 0) master(QStringLiteral("M1RATE"), s / nt);
                    payMaster = true;
                    break;
                }
                case 27: {
                    const double r = double(a), nt = c.c2normaltime;
                    master(QStringLiteral("M1RATE"), r);
                    // The reverse of field 15, under the other setting: a rate of 10 and a normal
                    // time of 40 give a salary of 400.
                    if (c.c2sw == QLatin1String("S") && nt > 0) master(QStringLiteral("M1SALARY"), r * nt);
                    payMaster = true;
                    break;
                }
                case 26: {
                    QString v = tx;
                    v.remove(QLatin1Char(' '));
                    // Keeps the last seven characters and pads on the left: "AB 123" becomes
                    // "AB123" after two blanks, and "123456789" becomes "3456789".
                    master(QStringLiteral("M1OLDNUMBER"), v.right(7).rightJustified(7));
                    break;
                }
                case 30:
                case 31:
                case 32: {
                    const QChar ch = tx.at(0).toUpper();
                    if (ch != QLatin1Char('Y') && ch != QLatin1Char('N'))
                        return p.refuse(QStringLiteral("Auto Allow ") + quotedText(tx) + QStringLiteral(" is not y or n"));
                    // Only the first letter counts, so "yes" is stored as "Y". Fields 30, 31 and
                    // 32 set M1AUTO1, M1AUTO2 and M1AUTO3.
                    master(QStringLiteral("M1AUTO%1").arg(code - 29), QString(ch));
                    break;
                }
                case 34: {
                    const auto n = plainWhole(tx.left(1));
                    // One digit is accepted, so 0 to 9. A longer text such as "12" is refused
                    // rather than cut to 1.
                    if (!n || tx.size() > 1) return p.refuse(QStringLiteral("kids ") + quotedText(tx) + QStringLiteral(" is not a whole number"));
                    const int kids = *n;
                    w.push_back([=](Database& d) {
                        d.exec(QStringLiteral("update or insert into QVPERSONAL (P6COMP, P6NUMBER, P6KIDS) values (?, ?, ?) matching (P6COMP, P6NUMBER)"), {comp, number, kids});
                    });
                    break;
                }
                case 38: master(QStringLiteral("M1NSTSAL"), double(a)); break;
                case 39: master(QStringLiteral("M1STIME"), double(a)); break;
                default: break;   // 40 "Days", 42 "US$ Account": read, not stored
                }
            } else if (kind == 6) {
                if (tx.isEmpty()) continue;
                anyDate = true;
                // A field number without a database column is read and passed over, and its text
                // is not checked as a date.
                if (const auto it = kDateFields.find(code); it != kDateFields.end()) {
                    const auto date = dateText(tx, st->o.usDate, code);
                    if (!date) return p.refuse(QStringLiteral("date ") + quotedText(tx) + QStringLiteral(" is not a date"));
                    dates[QString::fromLatin1(it->second)] = *date;
                }
            } else if (kind == 7) {
                if (a <= 0) continue;
                const double days = double(a);
                w.push_back([=](Database& d) {
                    d.exec(QStringLiteral("update QVMASTER set M1DAYS = ? where M1COMP = ? and M1NUMBER = ?"), {days, comp, number});
                    // The days go to the master row and to the QVPMASTER row of the employee's
                    // current pay point. His rows at other pay points keep their days.
                    d.exec(QStringLiteral("update QVPMASTER set P5DAYS = ? where P5COMP = ? and P5NUMBER = ? and P5PPT = "
                                          "(select M1PPT from QVMASTER where M1COMP = ? and M1NUMBER = ?)"),
                           {days, comp, number, comp, number});
                });
            }
        }
        // A one-currency period's combined figures are in its pay currency: the other side is
        // converted at the period's rate, so a period without one cannot take it.
        if (st->period && !st->rateKnown) {
            // Without this test the stand-by rate of 1 would count US$ 20 as 20 in local money.
            // Modes "E" and "C" convert nothing and pass without a rate. The stored US$ salary
            // counts too, so in mode "N" it can refuse a line that has no US$ column.
            const bool usdToConvert = tot->usdSalary != 0 || tot->usdEarn != 0 || tot->usdPaye != 0 || tot->usdDedns != 0;
            const bool localToConvert = tot->salary != 0 || tot->earn != 0 || tot->paye != 0 || tot->dedns != 0;
            if ((mode == QLatin1String("N") && usdToConvert) || (mode == QLatin1String("A") && localToConvert))
                return p.refuse(QStringLiteral("the period has no exchange rate to convert the %1 amounts at")
                                    .arg(mode == QLatin1String("N") ? QStringLiteral("US$") : QStringLiteral("ZWG")));
        }
        // Context values are copied here, so the write uses what held when the line was read.
        const bool period = st->period;
        const double cross = st->cross, busd = c.c2usdrate;
        const QString paydate = c.c2paydate, currency = mode;
        const QString newPpt = p.ppt.isEmpty() ? QStringLiteral("  1") : p.ppt;
        const QString minwage = c.p7flag85 == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
        // The order matters: a new employee's rows come first because the queued updates need
        // them, then the queued writes, the statutory amounts, the copy to QVPMASTER and the
        // dates. The history row is last because it reads back what these have stored.
        p.writes([=](Database& d) {
            if (make) {
                // These are starting values. A column for sex, minimum wage, salary or days in the
                // same line replaces them when the queued writes run.
                d.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1SEX, M1MINWAGE, M1ABSENT, M1EXEMP, M1CURRENT, "
                                      "M1STARTYR, M1STARTDM, M1ENDYR, M1ENDDM, M1SALARY, M1RATE, M1DAYS, M1STIME) "
                                      "values (?, ?, ?, ?, ?, 'M', ?, 'N', 'N', 'Y', ?, 0, 0, 0, 0, 0, 0, 0)"),
                       {comp, number, surname.left(35), first.left(30), newPpt, minwage, year});
                d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?) matching (M2COMP, M2NUMBER)"), {comp, number});
                // The start date is the first of January of the tax year unless the line brings
                // its own. The row must exist in any case, because the date update below does not
                // insert one.
                d.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3START) values (?, ?, ?) matching (D3COMP, D3NUMBER)"),
                       {comp, number, QStringLiteral("01/01/%1").arg(year)});
            }
            for (const auto& f : w) f(d);
            for (const auto& [col, v] : moneyFields)
                d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, ") + col + QStringLiteral(") values (?, ?, ?) matching (M2COMP, M2NUMBER)"),
                       {comp, number, double(v)});
            // The values are read back from the master row after the queued writes, so the copy
            // holds this line's changes along with the columns it did not touch.
            if (payMaster || make) {
                QSqlQuery q = d.exec(QStringLiteral("select M1PPT, M1ACNT, M1IDNO, M1FIRST, M1NAME, M1SALARY, M1RATE from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                     {comp, number});
                if (q.next()) {
                    // QVPMASTER gets shorter names than the master row: 20 characters of the first
                    // name and 25 of the surname, against 30 and 35.
                    const QVariantList b = {comp, q.value(0), number, q.value(1), q.value(2), q.value(3).toString().trimmed().left(20),
                                            q.value(4).toString().trimmed().left(25), q.value(5), q.value(6)};
                    // The values are already copied into the list, so the query is closed before
                    // the next statement writes.
                    q.finish();
                    d.exec(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ACNT, P5LONGID, P5FIRSTNAME, P5NAME, P5SALARY, P5RATE) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?) matching (P5COMP, P5PPT, P5NUMBER)"),
                           b);
                }
            }
            if (anyDate && !dates.empty()) {
                QStringList sets;
                QVariantList b;
                // Column names and values are collected in the same loop, so the placeholders keep
                // their order. Company and number are bound last, for the where clause.
                for (const auto& [col, v] : dates) {
                    sets << col + QStringLiteral(" = ?");
                    b << v;
                }
                b << comp << number;
                d.exec(QStringLiteral("update QVDATES set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where D3COMP = ? and D3NUMBER = ?"), b);
            }
            // Other layouts end here, since only a Period layout writes a history row.
            if (!period) return;
            const Totals& T = *tot;
            // The combined figures are in the period's pay currency, as the pay update writes them:
            // in a period paid in two currencies (modes "E" and "C") they are the local side's and the
            // US$ figures stand apart in the t1nst columns; in a ZWG period ("N") the US$ side is
            // converted at the period's rate and added, in a US$ period ("A") the ZWG side is. Each
            // converted total is rounded to the cent first, so gross and net are the sums of what is
            // stored. The t1rt and t1nst columns keep each currency as it was read.
            const auto m = [](long double v) { return double(std::llround(v * 100)) / 100; };
            const auto combined = [&](long double local, long double usd) -> long double {
                // At a rate of 25, local 1000 and US$ 20 combine to 1000 + 500 = 1500 in mode "N"
                // and to 40 + 20 = 60 in mode "A". In the other modes the result is the local
                // 1000.
                if (currency == QLatin1String("N")) return m(local) + m(usd * cross);
                if (currency == QLatin1String("A")) return m(local / cross) + m(usd);
                return m(local);
            };
            const long double allows = combined(T.earn, T.usdEarn), dedns = combined(T.dedns, T.usdDedns), paye = combined(T.paye, T.usdPaye);
            const long double salary = combined(T.salary, T.usdSalary), gross = salary + allows;
            // The gross of each currency, unconverted and summed before rounding, for the columns
            // that keep the two sides apart.
            const long double rtgross = T.salary + T.earn, nstgross = T.usdSalary + T.usdEarn;
            // Read after the queued writes, so that days or a cost code brought by this line are
            // already in the history row.
            const QVariant days = d.scalar(QStringLiteral("select M1DAYS from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {comp, number});
            const QVariant cost = d.scalar(QStringLiteral("select M1COST from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {comp, number});
            // The values must follow the column list, in which some columns have a fixed 0 instead
            // of a placeholder. The net is gross less tax less deductions: 1500 with tax 200 and
            // deductions 100 gives 1200. The nssae and nece amounts are within the deductions and
            // are stored for themselves only.
            d.exec(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1ACTYEAR, T1PERIOD, T1USENOSTRA, T1ALLOWS, T1DEDNS, T1ODEDNS, T1GROSS, T1PAYE, "
                                  "T1NET, T1NETSAL, T1SALARY, T1DAYS, T1RTEARN, T1RTDEDNS, T1RTPAYE, T1RTODEDNS, T1RTGROSS, T1RTNET, T1NSTSALARY, T1NSTEARN, "
                                  "T1NSTDEDNS, T1NSTPAYE, T1NSTODEDNS, T1NSTBEN, T1NSTGROSS, T1NSTNET, T1NSSAE, T1NECE, T1USDNSSAE, T1USDNECE, T1NSSAC, "
                                  "T1NECC, T1USDNSSAC, T1USDNECC, T1COST, T1PPT, T1PAYDATE, T1SEM, T1CROSSRATE, T1BUSDRATE) values "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?)"),
                   {comp, number, year, year, per, currency, m(allows), m(dedns), m(gross), m(paye), m(gross - paye - dedns), m(salary), m(salary),
                    days.toDouble(), m(T.earn), m(T.dedns), m(T.paye), m(rtgross), m(rtgross - T.dedns - T.paye), m(T.usdSalary), m(T.usdEarn),
                    m(T.usdDedns), m(T.usdPaye), m(nstgross), m(nstgross - T.usdPaye - T.usdDedns), m(T.nssae), m(T.nece), m(T.usdNssae),
                    m(T.usdNece), cost.toString(), ppt, paydate, sem, cross, busd});
        });
    };
    // Does nothing: the line step makes its checks while it reads and plans.
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions o;
    o.entry = kUserEntry;
    o.headerLines = opts.headerLines;
    // The line step reads the pay point field itself when the user has asked for one.
    o.pptIncluded = false;
    o.afterWrite = opts.afterWrite;
    ImportResult r = runImport(t, o, path, progress);
    // The notes are reported only for a committed run. Otherwise they would speak of single
    // columns left out when no line was stored at all.
    if (r.committed && !st->notes.isEmpty()) {
        const QString text = QStringLiteral("These columns were not written (no statutory field for the code):\n") + st->notes.join(QLatin1Char('\n'));
        r.message = r.message.isEmpty() ? text : r.message + QLatin1Char('\n') + text;
        dialogs().message(text);
    }
    return r;
}

} // namespace qv::import
