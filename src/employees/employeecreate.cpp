// Creation of employees with the company's defaults.
#include "employees/employeecreate.h"

#include "codes/banks.h"
#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/employeenumbers.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

QString yesNo(bool on) { return on ? Y : N; }

} // namespace

// Inserts without looking for an existing row, so the caller must already know that (c2comp,
// m1number) is free; b36newman does that search itself. The row is written in two posts: the key
// with pay point and cost centre, then the defaults.
void f25createmaster()
{
    Context& c = ctx();
    c.m1exemp = N;
    d90convertdate();

    Table& m = dm().qvmastertbl.ensureOpen();
    m.insert();
    m.field("m1comp").setString(c.c2comp);
    m.field("m1number").setString(c.m1number);
    m.field("m1ppt").setString(c.m1ppt);
    m.field("m1cost").setString(c.m1cost);
    m.post();

    c.m1otherjob = N;
    c.medmember = yesNo(c.c2automedaid == Y);
    c.paymedaid = N;
    c.m1penfl = N;
    // One positive rate is enough: p7fune 0 with p7func 2.5 gives "Y", both at 0 give "N".
    // b36newman takes this flag from p7autofun instead.
    c.deductfun = yesNo(c.p7fune > 0 || c.p7func > 0);
    // Edits the row just inserted, so nothing may move qvmastertbl between the first post and this
    // line, or the defaults would land on another employee.
    m.edit();
    // Replaces the pay point of the first post: with m1ppt "01" and c7ppt "02" the finished row
    // holds "02".
    m.field("m1ppt").setString(c.c7ppt);
    m.field("m1name").setString(c.m1name);
    m.field("m1first").setString(c.m1first);
    m.field("m1midname").setString(c.m1midname);
    m.field("m1nickname").setString(c.m1nickname);
    m.field("m1absent").setString(c.m1absent);
    m.field("m1exemp").setString(N);
    m.field("m1otherjob").setString(N);
    m.field("m1editmode").setString(N);
    // With p7flag85 "Y" the employee starts with no days; otherwise a c2normaltime of 22 is stored
    // as 22. b36newman stores c2normaltime whatever the flag.
    m.field("m1days").setFloat(c.p7flag85 == Y ? 0.0 : c.c2normaltime);
    m.field("m1sex").setString(c.m1sex);
    m.field("m1nssafl").setString(Y);
    m.field("m1blind").setString(N);
    m.field("m1disabled").setString(N);
    m.field("m1status").setString(N);
    m.field("m1taxind").setString(QStringLiteral("A"));
    m.field("m1salary").setFloat(0);
    m.field("m1rate").setFloat(0);
    m.field("m1atype").setString(QStringLiteral("1"));
    // Bank and branch are fixed at 1 here, while b36newman looks up the company's first bank.
    m.field("m1bank").setInteger(1);
    m.field("m1branch").setInteger(1);
    m.field("m1self").setString(Y);
    m.field("m1wife").setString(N);
    m.field("m1current").setString(c.m1current);
    m.field("m1paynec").setString(Y);
    m.field("m1penfl").setString(N);
    m.field("m1autopen").setString(N);
    m.field("m1unionfl").setString(N);
    m.field("m1paymedaid").setString(N);
    m.field("m1mscheme").setString(QStringLiteral("P"));
    m.field("m1medaid").setString(QStringLiteral("CIM"));
    m.field("m1medmember").setString(c.medmember);
    m.field("m1nec").setString(c.c2nec);
    m.field("m1pmethod").setString(c.p7flag83);
    m.field("m1endyr").setInteger(c.endyr);
    m.field("m1enddm").setInteger(c.enddm);
    m.field("m1deductfun").setString(c.deductfun);
    m.post();

    // Reads the new row back, so that the names, pay point, grade and sex in memory are those
    // stored, c7ppt included.
    e49justrdmaster();
    // Set directly because an employee now surely exists; calling e54anystaff would search the
    // master file and could leave m1number on another employee.
    c.anystaff = Y;

    Table& money = dm().qvmoneytbl.ensureOpen();
    // An empty table gets its first row; otherwise the row on which the table stands is reused,
    // and fields not set below keep their values.
    if (money.isEmpty())
        money.insert();
    else
        money.edit();
    money.field("m2roundall").setFloat(0);
    money.field("m2roundbf").setFloat(0);
    // Outside an ordinary run, or when c3finalfds is not "N", m2lveallow is left alone, so an
    // existing row keeps its earlier allowance.
    if (isOrdinaryRun(c.c2f6) && c.c3finalfds == N)
        money.field("m2lveallow").setFloat(c.lveallow);
    money.post();
}

// The master row and the pay-master row are each looked up and inserted only when missing, so an
// employee who has one of them gets just the other. Existing rows are not rewritten here, though
// the record in memory takes the defaults set at the top either way.
void b36newman()
{
    Context& c = ctx();
    a79smallname(c.m1name, c.m1name, 30);
    a79smallname(c.m1first, c.m1first, 20);
    a79smallname(c.m1idno, c.m1idno, 15);
    d90convertdate();
    // Overwrites whatever sex the record in memory held, so every employee created here starts as
    // "M" until it is changed elsewhere.
    c.m1sex = QStringLiteral("M");
    c.m1otherjob = N;
    c.medmember = yesNo(c.c2automedaid == Y);
    c.deductfun = yesNo(c.p7autofun == Y);

    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        // The new employee is paid through the company's first bank and branch (0 when it has none);
        // the record in memory is left with the bank and branch that are written.
        f98firstbank();
        c.m1bank = c.firstbank;
        c.m1branch = c.firstbranch;
        m.insert();
        m.field("m1comp").setString(c.c2comp);
        m.field("m1number").setString(c.m1number);
        m.field("m1name").setString(c.m1name);
        m.field("m1first").setString(c.m1first);
        m.field("m1midname").setString(c.m1midname);
        m.field("m1cost").setString(c.m1cost);
        m.field("m1grade").setString(c.m1grade);
        m.field("m1ppt").setString(c.m1ppt);
        m.field("m1idno").setString(c.m1idno);
        m.field("m1sex").setString(c.m1sex);
        m.field("m1absent").setString(N);
        m.field("m1exemp").setString(N);
        // Current and absent are fixed at "Y" and "N" here; f25createmaster takes both from the
        // record in memory.
        m.field("m1current").setString(Y);
        m.field("m1endyr").setInteger(c.endyr);
        m.field("m1enddm").setInteger(c.enddm);
        m.field("m1startyr").setInteger(c.startyr);
        m.field("m1startdm").setInteger(c.startdm);
        m.field("m1pmethod").setString(c.p7flag83);
        m.field("m1minwage").setString(c.m1minwage);
        m.field("m1days").setFloat(c.c2normaltime);
        m.field("m1paymedaid").setString(N);
        m.field("m1penfl").setString(N);
        m.field("m1autopen").setString(N);
        m.field("m1unionfl").setString(N);
        m.field("m1taxind").setString(QStringLiteral("A"));
        m.field("m1nec").setString(c.c2nec);
        m.field("m1otherjob").setString(N);
        m.field("m1nssafl").setString(Y);
        m.field("m1blind").setString(yesNo(c.c2country == QLatin1String("Ken")));
        m.field("m1disabled").setString(N);
        m.field("m1status").setString(N);
        m.field("m1salary").setFloat(0);
        m.field("m1rate").setFloat(0);
        m.field("m1atype").setString(QStringLiteral("1"));
        m.field("m1bank").setInteger(c.firstbank);
        m.field("m1branch").setInteger(c.firstbranch);
        m.field("m1self").setString(Y);
        m.field("m1wife").setString(N);
        m.field("m1paynec").setString(Y);
        m.field("m1mscheme").setString(QStringLiteral("P"));
        m.field("m1medaid").setString(QStringLiteral("CIM"));
        m.field("m1medmember").setString(c.medmember);
        m.post();
    }

    Table& pm = dm().qvpmastertbl.ensureOpen();
    // The pay point is part of this key. An employee with a row under "01" whose m1ppt is now "02"
    // is not found, and a second row is inserted under "02".
    if (!pm.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive)) {
        pm.insert();
        pm.field("p5comp").setString(c.c2comp);
        pm.field("p5ppt").setString(c.m1ppt);
        pm.field("p5number").setString(c.m1number);
        // These values come from the record in memory, not from the master row, so when the master
        // row already existed the two agree only if the caller has loaded it.
        pm.field("p5name").setString(c.m1name);
        pm.field("p5cost").setString(c.m1cost);
        pm.field("p5grade").setString(c.m1grade);
        pm.field("p5endyr").setInteger(c.endyr);
        pm.field("p5enddm").setInteger(c.enddm);
        pm.field("p5startyr").setInteger(c.startyr);
        pm.field("p5startdm").setInteger(c.startdm);
        pm.field("p5pmethod").setString(c.p7flag83);
        pm.field("p5exemp").setString(N);
        pm.field("p5current").setString(Y);
        pm.field("p5absent").setString(N);
        pm.post();
    }

    // Without a birth date no age is worked out and empage keeps its previous value.
    if (!c.d3birth.isEmpty())
        d20age(c.d3birth, c.empage);
    d04updatedates();
    // "Y" means that the employee is on file now, whether the rows were inserted or found.
    c.foundflag = Y;
}

// Finds the employee typed or offers to create one, and answers in foundflag: "Y" found or
// created, "N" when the number is empty, "E" when the name is empty or the operator declines. An
// empty name ends the call before any search, even for a number that is on file.
void b232rightman()
{
    Context& c = ctx();
    c.foundflag = N;
    // Kept before any test or search, so prevnumber holds the number as it was typed even if a
    // later step changes m1number.
    c.prevnumber = c.m1number;
    if (c.m1number.isEmpty())
        return;
    if (c.m1name.isEmpty()) {
        c.foundflag = QStringLiteral("E");
        return;
    }
    // The names asked for are kept: loading an employee overwrites the record.
    const QString name = c.m1name;
    e51locatemaster();
    // The number is tried first as typed; only a miss goes on to b21zeroprefix, and the flag is
    // then tested again so that a match made there also ends the search without a question.
    if (c.foundflag != Y)
        b21zeroprefix();
    if (c.foundflag == Y)
        return;
    // Put back before the question, since both the text shown and b36newman read m1name.
    c.m1name = name;
    if (dialogs().confirm(QStringLiteral("Employee ") + c.m1number + QStringLiteral(" named ") + c.m1name
                          + QStringLiteral(" ppt ") + c.m1ppt
                          + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? "))) {
        // Rows are written only after the operator agrees; a refusal creates nothing and gives
        // "E", which callers can tell from the "N" of an empty number.
        b36newman();
        c.foundflag = Y;
    } else {
        c.foundflag = QStringLiteral("E");
    }
}

} // namespace qv
