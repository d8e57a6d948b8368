// A client's personal-details and year-to-date exports: layouts of their own on the import frame.
#include "input/clientimport.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/paymethods.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "input/importhelpers.h"
#include "input/importjob.h"

#include <QSqlQuery>

#include <memory>

namespace qv::import {

namespace {

// The fields of a line by their number (1 first); a field past the end reads empty.
class Fields {
public:
    // Takes the fields off the reader in order, so a line can be wrapped only once. The count must
    // reach the highest number asked for later: 90 for personal details, 44 for year to date.
    Fields(LineFields& f, int count)
    {
        for (int i = 0; i < count; ++i) v_ << f.next();
    }
    // Field 1 sits at index 0. A number below 1 or above the count given to the constructor falls
    // outside the list, as nothing here checks it.
    const QString& operator[](int no) const { return v_[no - 1]; }

private:
    QStringList v_;
};

using importhelpers::readDate;

// Hands back the code in the form justifiedCode gives it. A code wider than the width is refused,
// not cut, since a shortened code could name another cost centre or pay point.
bool readClientCode(const QString& t, int width, const QString& what, Plan& p, QString& code)
{
    const auto c = justifiedCode(t, width);
    if (!c) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is longer than ") + QString::number(width) + QStringLiteral(" characters"));
        return false;
    }
    // A blank text gives an empty code and not a justified one, so the callers can test for "no
    // code" with isEmpty().
    code = t.trimmed().isEmpty() ? QString() : *c;
    return true;
}

// An empty field counts as 0 and is accepted; only a text that is there but not a plain number
// refuses the line. The value is cleared first, so a refused field leaves 0 behind.
bool readMoney(const QString& t, const QString& what, Plan& p, double& v)
{
    v = 0;
    if (t.isEmpty()) return true;
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is not a plain number within 999,999,999.99"));
        return false;
    }
    v = double(*n);
    return true;
}

// The match is exact, capitals included: "Married" gives "M", while "married", an empty text or an
// unlisted word ends as "S".
QString maritalCode(const QString& description)
{
    static const std::pair<const char*, const char*> codes[] = {
        {"Single", "S"}, {"Married", "M"}, {"Divorced", "D"}, {"Widowed", "W"}, {"Separated", "P"}};
    for (const auto& [text, code] : codes)
        if (description == QLatin1String(text)) return QString::fromLatin1(code);
    return QStringLiteral("S");
}

// The one-letter payment method of its description (a bank transfer when not known).
QString paymentCode(const QString& description)
{
    Context& c = ctx();
    // The list of methods is loaded on first need; later lines of the run find the count above 0
    // and use the loaded list.
    if (c.pmethodcount == 0) n89savepmethods();
    const QString desc = description == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : description;
    // The list counts from 1 up to and including pmethodcount, and the search begins at entry 2,
    // so entry 1 is never matched. "Bank Transfer" has been turned into "Transfer" above because
    // that is the name looked up.
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].name == desc) return c.pmethodlist[size_t(i)].code;
    return QStringLiteral("B");
}

// An employee number of a client's line: empty passes the line over; too long refuses it; 99999 skips it.
std::optional<QString> lineNumber(const QString& field, Plan& p)
{
    if (field.isEmpty()) return std::nullopt;
    // The field as typed is noted first so that a refusal can name it; once the key is worked out,
    // the key takes its place.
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

// Lives for one run and is shared by its lines; a new run starts with nobody seen.
struct ClientState {
    QHash<QString, int> seen;   // employee -> the line that has him
};

// Callers pass the number as it is on file when the employee exists, so two spellings of one
// number count as the same man. The second line is refused with the number of the first.
bool once(ClientState& st, const QString& number, Plan& p)
{
    if (st.seen.contains(number)) {
        p.refuse(QStringLiteral("employee %1 is on line %2 already").arg(number.trimmed()).arg(st.seen.value(number)));
        return false;
    }
    st.seen.insert(number, p.lineNo);
    return true;
}

// ---- personal details ----

void personalLine(ClientState& st, Job& job, LineFields& f, Plan& p)
{
    // All reading and checking is done before anything is handed to p.writes, so a line that is
    // refused or skipped queues no writes. The order matters: number, surname, codes, dates,
    // duplicate check, tax year.
    const Fields v(f, 90);
    const auto key = lineNumber(v[3], p);
    if (!key) return;
    const Employee* e = findEmployee(job, *key);
    // The number stored on file wins over the one built from the line, as the updates below find
    // their rows by it.
    const QString number = e ? e->number : *key;
    p.employee = number;
    const QString surname = v[4];
    if (surname.isEmpty()) return p.refuse(QStringLiteral("no surname"));
    const QString idno = v[13];
    // An ID number that is too long refuses the line, whereas names, initials, job and the NSSA
    // number are cut to length further down without a word.
    if (idno.size() > 15) return p.refuse(QStringLiteral("ID number ") + quotedText(idno) + QStringLiteral(" is longer than 15 characters"));
    QString cost, ppt, birth, start, end;
    if (!readClientCode(v[20], 6, QStringLiteral("cost centre"), p, cost) || !readClientCode(v[27], 3, QStringLiteral("pay point"), p, ppt)) return;
    if (ppt.isEmpty()) return p.refuse(QStringLiteral("no pay point"));
    if (!readDate(v[40], QStringLiteral("birth date"), p, birth) || !readDate(v[42], QStringLiteral("start date"), p, start)
        || !readDate(v[43], QStringLiteral("end date"), p, end))
        return;
    // Comes before the tax year test, so a line skipped for its end date still counts as seen: a
    // second line for the same employee is refused, even if its own end date is fine.
    if (!once(st, number, p)) return;
    // An employee who left before this tax year (or is dated after it) is not taken over.
    const int taxYear = ctx().c2taxyear;
    // The year is taken from the last four characters of the date. With tax year 2024, an end date
    // in 2023 or 2025 is skipped, one in 2024 goes on, and an empty one means he has not left.
    // This holds for employees already on file too.
    if (!end.isEmpty() && end.right(4).toInt() != taxYear)
        return p.skip(QStringLiteral("end date %1 is not in the tax year %2").arg(end).arg(taxYear));

    const QString comp = job.comp;
    const QString first = v[6].left(30), inits = v[8].left(3), sex = v[10].left(1), nssano = v[14].left(12);
    const QString foreign = v[11] == kCitizen ? QStringLiteral("N") : QStringLiteral("Y");
    const QString mstat = maritalCode(v[12]);
    const QString dept = v[19].left(6), costDesc = v[21].left(30), job30 = v[23].left(30), pmethod = paymentCode(v[29]);
    const QString name = surname.left(25);
    // Settled while the line is read and copied into the writes. Because an employee may appear
    // only once in the file, no earlier line can have created him in the meantime.
    const bool onFile = e != nullptr;
    p.writes([=](Database& d) {
        // Only a missing cost centre is added; one that exists keeps its description and
        // department. When several lines bring the same new centre, the first adds it and the
        // later ones find it.
        if (!cost.isEmpty()
            && d.scalar(QStringLiteral("select count(*) from QVCOST where C1COMP = ? and C1COST = ?"), {comp, cost}).toInt() == 0)
            d.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC, C1DEPT) values (?, ?, ?, ?)"), {comp, cost, costDesc, dept});
        if (!onFile) {
            // b36newman has no parameters and works from the context, so every field must be set
            // before the call. Middle name and grade, which the file does not supply, are cleared
            // so that nothing of an employee handled earlier carries over.
            Context& c = ctx();
            c.m1number = number;
            c.m1name = name;
            c.m1first = first;
            c.m1midname.clear();
            c.m1cost = cost;
            c.m1grade.clear();
            c.m1ppt = ppt;
            c.m1idno = idno;
            c.m1minwage = c.p7flag85 == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
            c.d3birth = birth;
            c.d3start = start;
            c.d3end = end;
            c.empage = 0;
            try {
                b36newman();
            } catch (const ConversionError& x) {
                // The conversion error is passed on as a database error that names the employee,
                // which the original message may not do.
                throw DbError(QStringLiteral("Employee ") + number.trimmed() + QStringLiteral(" not created: ") + x.message());
            }
            d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?) matching (M2COMP, M2NUMBER)"), {comp, number});
        }
        // Runs for new and existing employees alike. A new one gets here the initials, sex, NSSA
        // number, job and payment method that were not set for b36newman; an existing one has
        // these fields replaced, also by empty texts.
        d.exec(QStringLiteral("update QVMASTER set M1NAME = ?, M1FIRST = ?, M1INITS = ?, M1SEX = ?, M1IDNO = ?, M1NSSANO = ?, M1COST = ?, "
                              "M1JOB = ?, M1PPT = ?, M1PMETHOD = ? where M1COMP = ? and M1NUMBER = ?"),
               {name, first, inits, sex, idno, nssano, cost, job30, ppt, pmethod, comp, number});
        d.exec(QStringLiteral("update or insert into QVPERSONAL (P6COMP, P6NUMBER, P6FLAG1, P6MSTAT) values (?, ?, ?, ?) "
                              "matching (P6COMP, P6NUMBER)"),
               {comp, number, foreign, mstat});
        d.exec(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5COST, P5NAME, P5CURRENT) values (?, ?, ?, ?, ?, 'Y') "
                              "matching (P5COMP, P5PPT, P5NUMBER)"),
               {comp, ppt, number, cost, name});
        // With no end date in the line the D3END column is left out of the statement, so an end
        // date already on file is kept and not blanked.
        if (end.isEmpty())
            d.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values (?, ?, ?, ?) matching (D3COMP, D3NUMBER)"),
                   {comp, number, birth, start});
        else
            d.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END) values (?, ?, ?, ?, ?) "
                                  "matching (D3COMP, D3NUMBER)"),
                   {comp, number, birth, start, end});
    });
}

// ---- year to date ----

void yearToDateLine(ClientState& st, Job& job, LineFields& f, Plan& p)
{
    const Fields v(f, 44);
    if (v[1].isEmpty()) return;
    double salary = 0, earn12 = 0, earn14 = 0, nece = 0, necc = 0, nssae = 0, nssac = 0, tax1 = 0, tax2 = 0;
    p.employee = v[1];
    // The amounts are read before the employee is looked up, so an unreadable amount refuses the
    // line even when the employee is not on file.
    if (!readMoney(v[2], QStringLiteral("salary"), p, salary) || !readMoney(v[11], QStringLiteral("earnings"), p, earn12)
        || !readMoney(v[13], QStringLiteral("earnings"), p, earn14) || !readMoney(v[31], QStringLiteral("employee NEC"), p, nece)
        || !readMoney(v[32], QStringLiteral("company NEC"), p, necc) || !readMoney(v[33], QStringLiteral("employee NSSA"), p, nssae)
        || !readMoney(v[34], QStringLiteral("company NSSA"), p, nssac) || !readMoney(v[39], QStringLiteral("tax"), p, tax1)
        || !readMoney(v[40], QStringLiteral("tax"), p, tax2))
        return;
    const Employee* e = lineEmployee(job, v[1], p);
    if (!e) return;   // refused, or listed as not found: nothing of anyone is written
    if (!once(st, e->number, p)) return;
    const QString comp = job.comp, number = e->number;
    // The file carries tax in two fields and the money row has one: 100.10 and 20.25 are stored as
    // 120.35.
    const double tax = double(b10cents((long double)tax1 + (long double)tax2));
    p.writes([=](Database& d) {
        // Sequence 1 takes code 12 and sequence 2 code 14. A sequence already in use is left alone
        // whatever code it holds, so importing again adds no second row and does not change the
        // first. An empty amount still makes a row, with 0.
        for (const auto& [seq, code, amount] : {std::tuple{1, 12, earn12}, std::tuple{2, 14, earn14}}) {
            if (d.scalar(QStringLiteral("select count(*) from QVEARN where E2COMP = ? and E2NUMBER = ? and E2SEQ = ?"), {comp, number, seq}).toInt() > 0)
                continue;
            d.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, 0, ?)"),
                   {comp, number, seq, code, amount});
        }
        // Apart from the salary these are fixed values, the same for each employee in the file,
        // and they replace what the master record held.
        d.exec(QStringLiteral("update QVMASTER set M1SALARY = ?, M1DAYS = 22, M1TAXIND = 'D', M1PMETHOD = 'B', M1PAYMEDAID = 'A', "
                              "M1DEDUCTFUN = 'Y' where M1COMP = ? and M1NUMBER = ?"),
               {salary, comp, number});
        // Unlike the earnings, these amounts are overwritten on each import. Columns not named
        // here keep their values.
        d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, M2NECE, M2NECC, M2NSSAE, M2NSSAC, M2TAXAMT) "
                              "values (?, ?, ?, ?, ?, ?, ?) matching (M2COMP, M2NUMBER)"),
               {comp, number, nece, necc, nssae, nssac, tax});
    });
}

} // namespace

ImportResult runClientImport(ClientFile kind, const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    // Held by a shared pointer because the line handler stored in t keeps its own reference to the
    // state; all lines must see the same list of employees.
    auto st = std::make_shared<ClientState>();
    TypeOps t;
    t.header = 1;
    t.allEmployees = true;
    if (kind == ClientFile::Personal) {
        // A new employee's age is worked out to the pay date.
        t.prepare = [](Job&) -> QString {
            // Asked of the personal file only, since the year to date file creates no employees
            // and so needs no age.
            if (!importDate(ctx().c2paydate))
                return QStringLiteral("The company's pay date ") + quotedText(ctx().c2paydate) + QStringLiteral(" is not a date.");
            return QString();
        };
        t.line = [st](Job& job, LineFields& f, Plan& p) { personalLine(*st, job, f, p); };
    } else {
        t.line = [st](Job& job, LineFields& f, Plan& p) { yearToDateLine(*st, job, f, p); };
    }
    // Nothing further to check for an employee: the two line functions make all their tests
    // themselves.
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions o;
    o.entry = kind == ClientFile::Personal ? QStringLiteral("Client Personal Details") : QStringLiteral("Client Year to Date");
    o.afterWrite = std::move(afterWrite);
    return runImport(t, o, path, progress);
}

} // namespace qv::import
