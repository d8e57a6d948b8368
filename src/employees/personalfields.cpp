// Personal fields, cell-number normalisation, e-mail check and first salary of the current employee.
#include "employees/personalfields.h"

#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

bool paidByTransfer(const QString& pmethod) { return pmethod == QLatin1String("E") || pmethod == QLatin1String("Z"); }

Table& personal() { return dm().qvpersonaltbl.ensureOpen(); }

bool locatePersonal()
{
    Context& c = ctx();
    return personal().locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
}

using PersonalValues = QList<std::pair<const char*, QString>>;

// The current employee's row stands current (rowFound) or is made: the columns set and posted.
// QVPERSONAL has no primary key, so a new row is made only when none was found and the cursor is
// checked to stand on the employee before an existing row is changed. With `quiet` a failure is
// not reported (the caller tries again otherwise).
bool postPersonal(bool& rowFound, const PersonalValues& values, bool quiet)
{
    Context& c = ctx();
    Table& p = personal();
    bool ok = false;
    try {
        const bool onRow = rowFound && !p.isEmpty() && p.field("p6comp").asString() == c.c2comp
                           && p.field("p6number").asString().compare(c.m1number, Qt::CaseInsensitive) == 0;
        if (onRow || (rowFound && locatePersonal())) {
            p.edit();
        } else {
            p.append();
            p.field("p6comp").setString(c.c2comp);
            p.field("p6number").setString(c.m1number);
        }
        for (const auto& [column, value] : values)
            p.field(column).setString(value);
        p.post();
        rowFound = true;
        ok = true;
    } catch (const DbError&) {
        if (p.isActive() && (p.state() == TableState::Edit || p.state() == TableState::Insert))
            p.cancel();
    }
    if (!ok && !quiet)
        dialogs().message(kCannotSavePersonal + c.m1number);
    return ok;
}

bool writePersonal(bool& rowFound, const char* column, const QString& value)
{
    return postPersonal(rowFound, {{column, value}}, false);
}

// The next-of-kin type an employee without one takes: "W" for a man, "H" for anyone else.
QString kinTypeOf(const QString& sex) { return sex == QLatin1String("M") ? QStringLiteral("W") : QStringLiteral("H"); }

} // namespace

QString normalisedCell(const QString& cell, const QString& pmethod)
{
    QString work = cell;
    work.remove(QLatin1Char('+'));
    const int len = int(work.size());
    QString prefix, out;
    int pos = 1;   // 1-based, as the rule is written
    auto at = [&](int i) { return work.at(i - 1); };
    if (len > 3) {
        if (work.startsWith(QLatin1String("263")) && paidByTransfer(pmethod)) {
            prefix = QStringLiteral("263");
            pos = 4;
        } else if (pmethod == QLatin1String("Z")) {
            prefix = QStringLiteral("263");
        }
        // A blank or other sign where the first digit belongs ("+263 77 ...") is passed over, as
        // every other character that is not a digit is.
        while (pos <= len && !at(pos).isDigit())
            ++pos;
        const QString ch = work.mid(pos - 1, 1);
        if (!prefix.isEmpty())
            out = prefix + (ch == QLatin1String("0") ? QString() : ch);
        else if (!paidByTransfer(pmethod))
            out = ch;
        else if (pmethod == QLatin1String("E"))
            out = ch == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("0") + ch;
    }
    for (int i = pos + 1; i <= len; ++i)
        if (at(i) >= QLatin1Char('0') && at(i) <= QLatin1Char('9'))
            out += at(i);
    return out;
}

QString emailCheck(const QString& email)
{
    QString result = QStringLiteral("X");
    if (email.size() <= 6)
        return result;
    int ats = 0;
    for (const QChar ch : email) {
        if (ch == QLatin1Char('@')) {
            ++ats;
            result = ats == 1 ? QStringLiteral("A") : QStringLiteral("N");
        } else if (ch == QLatin1Char('.') && ats > 0) {
            result = kY;
        }
        if (result == kY || result == kN)
            break;
    }
    return result;
}

QString checkedCell(const QString& cell, bool& usable)
{
    QString work = cell;
    work.remove(QLatin1Char('+'));
    work.remove(QStringLiteral("263"));
    const int len = int(work.size());
    QString out = work.left(2);
    if (len > 2 && out == QLatin1String("07"))
        for (int i = 2; i < len; ++i)
            if (work.at(i).isDigit())
                out += work.at(i);
    usable = len > 8;
    return usable ? out : kInvalidCell;
}

bool g25personalfields()
{
    Context& c = ctx();
    c.p6addr1.clear();
    c.p6addr2.clear();
    c.p6addr3.clear();
    Table& p = personal();
    bool rowFound = locatePersonal();
    auto txt = [&](const char* column) { return rowFound ? p.field(column).asString() : QString(); };
    c.cellno = txt("p6cell");
    c.p6whatsapp = txt("p6whatsapp");
    c.p6bemail = txt("p6bemail");
    c.p6addr1 = txt("p6addr1");
    c.p6addr2 = txt("p6addr2");
    c.p6addr3 = txt("p6addr3");
    c.p6spouse = txt("p6spouse");
    c.p6mstat = txt("p6mstat");
    c.p6flag1 = txt("p6flag1");
    c.p6visatype = txt("p6visatype");
    c.p6etype = txt("p6etype");
    c.p6reason = txt("p6reason");
    c.p6reasonb = txt("p6reasonb");
    c.p6lifeinsno = txt("p6lifeinsno");
    c.p6musha = txt("p6musha");
    c.p6birthplace = txt("p6birthplace");
    c.p6kids = rowFound ? p.field("p6kids").asInteger() : 0;
    c.p6ldate = txt("p6ldate");
    c.p6lexpiry = txt("p6lexpiry");
    c.p6photo = txt("p6photo");
    c.p6kin = txt("p6kin");
    c.kincode = txt("p6kintype");
    c.p6email = txt("p6email");
    c.p6longemail = txt("p6longemail");
    c.p6exemployer = txt("p6exemployer");
    c.p6exjobfrom = txt("p6exjobfrom");
    c.p6exjobto = txt("p6exjobto");

    // Written back: the long address from the short one (this makes a missing row) ...
    if (c.p6longemail.isEmpty()) {
        c.p6longemail = c.p6email;
        // ... with the next-of-kin type below in the same post when that is missing too: the row
        // is the one the two posts leave. When that post fails, the two are written one by one as
        // ever, so what is saved and what is reported do not change.
        if (c.kincode.isEmpty()
            && postPersonal(rowFound, {{"p6longemail", c.p6longemail}, {"p6kintype", kinTypeOf(c.m1sex)}}, true))
            c.kincode = kinTypeOf(c.m1sex);
        else if (!writePersonal(rowFound, "p6longemail", c.p6longemail))
            return false;
    }
    d106mstat();
    // ... and the next-of-kin type from the employee's sex.
    if (c.kincode.isEmpty()) {
        c.kincode = kinTypeOf(c.m1sex);
        if (!writePersonal(rowFound, "p6kintype", c.kincode))
            return false;
    }
    // In memory only.
    if (c.p6visatype.isEmpty())
        c.p6visatype = QStringLiteral("R");
    if (c.p6flag1.isEmpty())
        c.p6flag1 = kY;
    if (c.p6etype.isEmpty() || c.p6etype == QLatin1String("F"))
        c.p6etype = QStringLiteral("P");
    if (paidByTransfer(c.m1pmethod) && c.p7flag100 == kY)
        return g27cellnumber();
    return true;
}

void g26rdcell()
{
    Context& c = ctx();
    Table& p = personal();
    c.cellno = p.isEmpty() ? QString() : p.field("p6cell").asString();
}

bool g27cellnumber()
{
    Context& c = ctx();
    c.oldcell = c.cellno;
    c.cellno = normalisedCell(c.oldcell, c.m1pmethod);
    c.newcell = c.cellno.left(12);
    if (c.newcell == c.oldcell || !paidByTransfer(c.m1pmethod))
        return true;
    bool rowFound = locatePersonal();
    return writePersonal(rowFound, "p6cell", c.newcell);
}

void g90validemail()
{
    Context& c = ctx();
    g25personalfields();
    c.foundflag = emailCheck(c.p6longemail);
}

void g30firstsalary()
{
    Context& c = ctx();
    c.firstsalary = c.m1salary;
    c.filtertext = QStringLiteral("t1year >= 2009");
    z33transtring();
    Table& t = dm().qvtrantbl.ensureOpen();
    if (!t.isEmpty()) {
        t.first();
        c.firstsalary = t.field("t1salary").asFloat();
    }
}

void g29checkcell()
{
    Context& c = ctx();
    bool usable = false;
    c.cellno = checkedCell(c.cellno, usable);
    c.foundflag = usable ? kY : kN;
    c.newcell = c.cellno.left(12);
}

} // namespace qv
