// Taking on, saving and removing an employee from the detailed take-on screen.
#include "employees/employeetakeon.h"
#include "common/flagtexts.h"
#include "employees/employeesave.h"
#include "employees/employeehelpers.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/passwords.h"
#include "common/paymethods.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeecreate.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/employeeremoval.h"
#include "employees/idindexes.h"
#include "employees/paymaster.h"
#include "payroll/rules/basicpay.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <stdexcept>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;

using employeehelpers::cut;

QString yn(const QString& boxText) { return boxText == kYes ? Y : N; }

TakeOnCheck refuse(const QString& message, const QString& focus) { return {false, message, focus}; }

} // namespace

// The payment-method letter of a method's name ("Bank Transfer" read as "Transfer"; a name not in
// the list is a transfer).
QString takeOnMethodCode(const QString& name)
{
    Context& c = ctx();
    if (c.pmethodcount == 0)
        n89savepmethods();
    const QString desc = name == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : name;
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].name == desc)
            return c.pmethodlist[size_t(i)].code;
    return QStringLiteral("B");
}

namespace {

Table& locatedMaster()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive))
        throw DbError(QStringLiteral("Employee Number ") + c.m1number + QStringLiteral(" is not on file"));
    return m;
}

// The pay-point index row of a new employee, written afresh.
void writeNewPayMaster(const TakeOnEntry& e)
{
    Context& c = ctx();
    Table& pm = dm().qvpmastertbl.ensureOpen();
    if (pm.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive))
        pm.remove();
    pm.insert();
    pm.field("p5comp").setString(c.c2comp);
    pm.field("p5number").setString(c.m1number);
    pm.field("p5name").setString(cut(e.surname, 25));
    pm.field("p5ppt").setString(c.m1ppt);
    pm.field("p5cost").setString(cut(c.m1cost, 6));
    pm.field("p5grade").setString(QStringLiteral("0"));
    pm.field("p5exemp").setString(c.m1exemp);
    pm.field("p5absent").setString(c.m1absent);
    pm.field("p5current").setString(c.m1current);
    pm.field("p5salary").setFloat(c.m1salary);
    pm.field("p5rate").setFloat(c.m1rate);
    pm.field("p5days").setFloat(c.m1days);
    pm.field("p5endyr").setInteger(c.endyr);
    pm.field("p5enddm").setInteger(c.enddm);
    pm.field("p5startyr").setInteger(c.startyr);
    pm.field("p5startdm").setInteger(c.startdm);
    pm.post();
    pm.close();
    pm.open();
}

void writeTakeOnPersonal(const TakeOnEntry& e, int kids)
{
    Context& c = ctx();
    Table& p = dm().qvpersonaltbl.ensureOpen();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        p.edit();
    } else {
        p.append();
        p.field("p6comp").setString(c.c2comp);
        p.field("p6number").setString(c.m1number);
    }
    c.mstatname = e.mstat;
    d107whatstat();
    p.field("p6mstat").setString(c.p6mstat);
    p.field("p6spouse").setString(e.spouse);
    p.field("p6addr1").setString(e.addr1);
    p.field("p6addr2").setString(e.addr2);
    p.field("p6addr3").setString(e.addr3);
    p.field("p6cell").setString(e.cell);
    p.field("p6phone").setString(e.phone);
    p.field("p6kin").setString(e.kin);
    p.field("p6kids").setInteger(kids);
    p.field("p6comment").setString(e.comment);
    p.post();
    p.close();
    p.open();
}

// Every write of a save; runs inside the caller's run.
void writeTakeOn(const TakeOnEntry& e, double salary, double rate, double days, int kids)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const TakeOnWrites& w = takeOnWrites(e.variant);
    c.m1number = e.number;

    // 1. Absence.
    c.m1absent = yn(e.absent);
    c.m1current = c.m1absent == Y ? N : Y;

    // 3. The stored names of an existing employee.
    QString oldName, oldFirst;
    if (!e.isNew) {
        e49justrdmaster();
        if (c.foundflag != Y)
            throw DbError(kInvalidEmployeeNumber + QStringLiteral(" ") + e.number);
        oldName = c.m1name;
        oldFirst = c.m1first;
    }

    // 5. The fields shown.
    c.m1name = cut(e.surname, 35);
    c.m1job = cut(e.job, 30);
    c.m1first = cut(e.first, 30);
    // A field the screen does not write keeps what the employee has (nothing for a new one).
    if (w.midname || e.isNew)
        c.m1midname = w.midname ? cut(e.midname, 20) : QString();
    if (w.nickname || e.isNew)
        c.m1nickname = w.nickname ? cut(e.nickname, 20) : QString();
    c.m1ppt = e.ppt;
    c.c7ppt = e.ppt;
    c.m1grade = e.grade;
    c.m1cost = e.cost;
    c.m1inits = variantInitials(e);
    c.m1sex = e.sex == QLatin1String("Female") ? QStringLiteral("F") : QStringLiteral("M");
    c.m1title = e.title;
    c.m1minwage = yn(e.minwage);
    c.m1auto1 = yn(e.autos[0]);
    c.m1auto2 = yn(e.autos[1]);
    c.m1housing = yn(e.autos[2]);
    c.m1transport = yn(e.autos[3]);

    // 6. Dates: an empty date stays empty.
    c.d3birth = e.birth;
    c.d3start = e.start;
    c.d3end = e.endKnown ? e.end : QString();
    d90convertdate();

    // The amounts and the leave rate worked out with them.
    c.m1salary = salary;
    c.m1rate = rate;
    c.m1days = days;
    d76calcrate(nullptr, nullptr);

    if (!e.isNew) {
        // 7. A pay-point move, else new names into the pay-point index.
        v.displayname = cut(e.surname, 25);
        c.pmfirst = cut(e.first, 20);
        c.pmcost = c.m1cost;
        if (!e.shownPpt.isEmpty() && e.ppt != e.shownPpt) {
            c.oldppt = e.shownPpt;
            c.c7ppt = e.ppt;
            b80chgpmaster();
        } else if (c.m1name != oldName || c.m1first != oldFirst) {
            b83newsurname();
        }
    } else {
        // 8. A new employee: his master, money, pay-point index and dates rows. He starts without
        // a PIN number (the one in memory belongs to the employee shown before).
        c.m1exemp = N;
        c.m1pinno.clear();
        const QString midname = c.m1midname, nickname = c.m1nickname;
        f25createmaster();
        // f25createmaster read the new row back: the screen's fields stay what was typed.
        c.m1name = cut(e.surname, 35);
        c.m1first = cut(e.first, 30);
        c.m1midname = midname;
        c.m1nickname = nickname;
        c.m1inits = variantInitials(e);
        c.m1cost = e.cost;
        c.m1ppt = e.ppt;
        c.m1grade = e.grade;
        c.m1salary = salary;
        c.m1rate = rate;
        c.m1days = days;
        d76calcrate(nullptr, nullptr);
        c.d3birth = e.birth;
        c.d3start = e.start;
        c.d3end = e.endKnown ? e.end : QString();
        d90convertdate();
        writeNewPayMaster(e);
        int age = 0;
        d20age(c.d3birth, age);
        c.empage = age;
        d04updatedates();
    }

    // 10. The personal row.
    if (w.personal)
        writeTakeOnPersonal(e, kids);

    // 11. The ID-number index.
    if (e.idno != e.shownIdno && c.p7flag39 != QLatin1String("I")) {
        c.oldidno = e.shownIdno;
        c.longidno = e.idno;
        if (!d38updateidno())
            throw EmployeeSaveStopped();
    }
    c.m1idno = e.idno;

    // 12. The automatic deductions and the TIN.
    if (w.dedns) {
        c.m1dauto1 = yn(e.dedns[0]);
        c.m1dauto2 = yn(e.dedns[1]);
        c.m1dauto3 = yn(e.dedns[2]);
        c.m1dauto4 = yn(e.dedns[3]);
    }
    c.m1tinno = cut(e.tinno, 12);
    if (w.pmethod)
        c.m1pmethod = takeOnMethodCode(e.pmethod);
    if (w.bank) {
        // Cash and cheque carry no account; mobile money under p7flag100 only the cell phone number.
        const QString method = c.m1pmethod;
        if (method == QLatin1String("C") || method == QLatin1String("Q")) {
            c.m1bank = 0;
            c.m1branch = 0;
            c.m1acnt.clear();
        } else if (farmCellAccount(method, c.p7flag100)) {
            c.m1bank = 0;
            c.m1branch = 0;
            c.m1acnt = e.acnt.trimmed();
        } else {
            c.m1bank = e.bank;
            c.m1branch = e.branch;
            c.m1acnt = e.acnt.trimmed();
        }
        c.m1acno.clear();
        c.m1acnoxtra.clear();
    }
    if (w.baserate) {
        double base = 0;
        takeOnAmount(e.baserate, base);
        c.m1baserate = base;
        c.m1baseinzim = base > 0 ? double(b10cents((long double)base * c.q1greyrate)) : 0.0;
    }
    if (w.category && c.p7flag119 != N)
        c.m1cat = e.cat.trimmed();
    c.m1editmode = N;
    a182fullname();
    c.empfullname = c.fullnametext;

    // 13. The master row.
    Table& m = locatedMaster();
    m.edit();
    m.field("m1editmode").setString(N);
    m.field("m1name").setString(c.m1name);
    m.field("m1first").setString(c.m1first);
    if (w.midname)
        m.field("m1midname").setString(c.m1midname);
    if (w.nickname)
        m.field("m1nickname").setString(c.m1nickname);
    m.field("m1inits").setString(c.m1inits);
    m.field("m1fullname").setString(c.fullnametext);
    m.field("m1cost").setString(c.m1cost);
    m.field("m1grade").setString(c.m1grade);
    m.field("m1ppt").setString(c.m1ppt);
    m.field("m1idno").setString(cut(c.m1idno, 15));
    m.field("m1pinno").setString(c.m1pinno);
    m.field("m1job").setString(c.m1job);
    m.field("m1current").setString(c.m1current);
    m.field("m1salary").setFloat(c.m1salary);
    m.field("m1rate").setFloat(c.m1rate);
    m.field("m1days").setFloat(c.m1days);
    m.field("m1absent").setString(c.m1absent);
    m.field("m1minwage").setString(c.m1minwage);
    m.field("m1transport").setString(c.m1transport);
    m.field("m1housing").setString(c.m1housing);
    m.field("m1auto1").setString(c.m1auto1);
    m.field("m1auto2").setString(c.m1auto2);
    if (w.dedns) {
        m.field("m1dauto1").setString(c.m1dauto1);
        m.field("m1dauto2").setString(c.m1dauto2);
        m.field("m1dauto3").setString(c.m1dauto3);
        m.field("m1dauto4").setString(c.m1dauto4);
    }
    m.field("m1sex").setString(c.m1sex);
    m.field("m1lrate").setFloat(c.m1lrate);
    if (w.pmethod)
        m.field("m1pmethod").setString(c.m1pmethod);
    if (w.title)
        m.field("m1title").setString(c.m1title);
    m.field("m1tinno").setString(c.m1tinno);
    if (w.bank) {
        m.field("m1bank").setInteger(c.m1bank);
        m.field("m1branch").setInteger(c.m1branch);
        m.field("m1acnt").setString(c.m1acnt);
        m.field("m1acno").setString(c.m1acno);
        m.field("m1acnoxtra").setString(c.m1acnoxtra);
    }
    if (w.baserate) {
        m.field("m1baserate").setFloat(c.m1baserate);
        m.field("m1baseinzim").setFloat(c.m1baseinzim);
    }
    if (w.category && c.p7flag119 != N)
        m.field("m1cat").setString(c.m1cat);
    if (w.yearsDirect) {
        // The end and start years and days of the dates as read (the end date) and typed.
        c.d3start = e.start;
        c.d3end = e.endKnown ? e.end : QString();
        d90convertdate();
        m.field("m1endyr").setInteger(c.endyr);
        m.field("m1enddm").setInteger(c.enddm);
        m.field("m1startyr").setInteger(c.startyr);
        m.field("m1startdm").setInteger(c.startdm);
        if (!w.leaverData) {
            // Without the leaver data the current flag still follows the end date kept.
            c.m1exemp = N;
            if (!c.d3end.trimmed().isEmpty())
                z45checkexemp();
            c.m1current = c.m1exemp == N && c.m1absent == N ? Y : N;
            m.field("m1exemp").setString(c.m1exemp);
            m.field("m1current").setString(c.m1current);
        }
    }
    m.post();

    // 14. Names, leaving state and long ID into the pay-point index.
    {
        const QString name = c.m1name, first = c.m1first;
        c.m1name = cut(e.surname, 25);
        c.m1first = cut(e.first, 20);
        c.longidno = e.idno;
        f21updatepmaster();
        c.m1name = name;
        c.m1first = first;
    }

    // 15. Dates, age, leaving state.
    c.d3birth = e.birth;
    c.d3start = e.start;
    c.d3end = e.endKnown ? e.end : QString();
    int age = 0;
    d20age(c.d3birth, age);
    c.empage = age;
    int worked = 0;
    d20age(c.d3start, worked);
    c.empservice = worked;
    locatedMaster();   // d87storedate writes the row the master table stands on
    if (w.leaverData)
        d87storedate();
    d04updatedates();

    // 17. Pay has to be generated again: the flag goes with the rows.
    if (e.payDataChanged || e.isNew) {
        c.p7flag87 = N;
        a70salgen();
    }
}

} // namespace

bool takeOnAmount(const QString& text, double& value)
{
    QString t = text;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    value = 0;
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0)
        return false;
    value = v;
    return true;
}

bool takeOnKids(const QString& text, int& value)
{
    const QString t = text.trimmed();
    value = 0;
    if (t.isEmpty())
        return true;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0)
        return false;
    value = v;
    return true;
}

QString takeOnInitials(const QString& typed, const QString& first)
{
    if (!typed.isEmpty())
        return typed.left(3);
    return first.isEmpty() ? QString() : first.left(1);
}

QString variantInitials(const TakeOnEntry& e)
{
    switch (e.variant) {
    case TakeOnVariant::Complete:
        return takeOnInitials(e.inits, e.first);
    case TakeOnVariant::Basic:
        if (!e.isNew)
            return e.inits;
        [[fallthrough]];
    case TakeOnVariant::Farm:
    case TakeOnVariant::Names:
        break;
    }
    return e.first.isEmpty() ? QString() : e.first.left(1);
}

const TakeOnWrites& takeOnWrites(TakeOnVariant variant)
{
    static const TakeOnWrites complete = [] {
        TakeOnWrites w;
        w.midname = w.title = w.dedns = w.personal = w.pmethod = w.nickname = true;
        w.leaverData = true;
        return w;
    }();
    static const TakeOnWrites basic = [] {
        TakeOnWrites w;
        w.nickname = w.baserate = w.yearsDirect = true;
        return w;
    }();
    static const TakeOnWrites farm = [] {
        TakeOnWrites w;
        w.pmethod = w.bank = w.yearsDirect = w.leaverData = true;
        return w;
    }();
    static const TakeOnWrites names = [] {
        TakeOnWrites w;
        w.nickname = w.category = w.yearsDirect = w.leaverData = true;
        return w;
    }();
    switch (variant) {
    case TakeOnVariant::Basic: return basic;
    case TakeOnVariant::Farm: return farm;
    case TakeOnVariant::Names: return names;
    case TakeOnVariant::Complete: break;
    }
    return complete;
}

bool farmCellAccount(const QString& method, const QString& p7flag100)
{
    return (method == QLatin1String("E") || method == QLatin1String("Z")) && p7flag100 == QLatin1String("Y");
}

bool farmNeedsAccount(const QString& method, const QString& masterman)
{
    if (method == QLatin1String("C") || method == QLatin1String("Q"))
        return false;
    const QString through = masterman.trimmed();
    return through.isEmpty() || through == QLatin1String("99999");
}

namespace {

// The number check's refusal when the company holds `number` in any letter case, else empty.
QString heldNumberText(const QString& number)
{
    const Context& c = ctx();
    const QString key = a24rspacejustify(number, 5);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1number, d.d3end from qvmaster m left join qvdates d "
                                                    "on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                                    "where m.m1comp = ? and upper(m.m1number) = upper(?)"),
                                     {c.c2comp, key});
    if (!q.next())
        return QString();
    return QStringLiteral("Employee Number ") + key + QStringLiteral(" terminated on ") + q.value(1).toString().trimmed();
}

// The pay point, as it is written, is a row of the company's pay-point table other than the
// company-total row "999".
bool payPointOnFile(const QString& ppt)
{
    if (ppt == QLatin1String("999"))
        return false;
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt = ?"), {ctx().c2comp, ppt}).toInt()
           > 0;
}

} // namespace

QString takeOnUnknownPayPoint(const QString& ppt)
{
    return QStringLiteral("Pay Point ") + ppt.trimmed()
           + QStringLiteral(" is not one of the company's Pay Points - please choose one from the list");
}

TakeOnCheck checkTakeOn(const TakeOnEntry& e)
{
    const Context& c = ctx();
    const QString numberEdit = e.isNew ? QStringLiteral("edtnumber") : QStringLiteral("edtempno");
    if (c.accesslevel == QLatin1String("E"))
        return refuse(kEnquireOnly, numberEdit);
    // The complete screen refuses a rejected ID before anything else; the smaller screens after the
    // number, the surname and the farm account.
    const bool idFirst = e.variant == TakeOnVariant::Complete;
    const bool idRefused = !e.idAccepted && !e.idno.trimmed().isEmpty();
    if (idFirst && idRefused)
        return refuse(kTakeOnIdDuplicated, QStringLiteral("edtidno"));
    if (e.number.trimmed().isEmpty())
        return refuse(kTakeOnNoNumber, numberEdit);
    if (e.number.trimmed() == QLatin1String("99999"))
        return refuse(QStringLiteral("Employee Number 99999 is invalid"), numberEdit);
    if (e.isNew) {
        // A new number must be free in any letter case: "    a1" beside "    A1" is the same
        // employee to every look-up of the runs, so the second would never be paid. The number
        // box refuses it as it is typed; the save checks again, for a number taken meanwhile.
        const QString held = heldNumberText(e.number);
        if (!held.isEmpty())
            return refuse(held, numberEdit);
    }
    if (e.surname.trimmed().isEmpty())
        return refuse(kTakeOnNoName, QStringLiteral("edtname"));
    if (takeOnWrites(e.variant).bank && e.acnt.trimmed().isEmpty()) {
        const QString method = takeOnMethodCode(e.pmethod);
        if (farmNeedsAccount(method, e.masterman))
            return refuse(farmCellAccount(method, c.p7flag100) ? kTakeOnNoCell : kTakeOnNoAccount,
                          QStringLiteral("edtacnt"));
    }
    if (!idFirst && idRefused)
        return refuse(kTakeOnIdDuplicated, QStringLiteral("edtidno"));
    if (e.grade.trimmed().isEmpty())
        return refuse(QString(), QStringLiteral("edtgrade"));
    if (e.ppt.trimmed().isEmpty())
        return refuse(QString(), QStringLiteral("edtppt"));
    if (e.cost.trimmed().isEmpty())
        return refuse(QString(), QStringLiteral("edtcost"));
    // A pay point typed into the box must be one of the company's: the runs that read the pay-point
    // table (year-to-date totals, ITF16, the pay-point totals) refuse an employee at any other.
    if (!payPointOnFile(e.ppt))
        return refuse(takeOnUnknownPayPoint(e.ppt), QStringLiteral("edtppt"));
    double amount = 0;
    if (!takeOnAmount(e.salary, amount))
        return refuse(kTakeOnInvalidAmount, QStringLiteral("edtsalary"));
    if (!takeOnAmount(e.rate, amount))
        return refuse(kTakeOnInvalidAmount, QStringLiteral("edtrate"));
    if (!takeOnAmount(e.days, amount))
        return refuse(kTakeOnInvalidAmount, QStringLiteral("edtdays"));
    int kids = 0;
    if (!takeOnKids(e.kids, kids))
        return refuse(kTakeOnNonNumeric, QStringLiteral("edtkids"));
    return {};
}

bool saveTakeOn(const TakeOnEntry& entry, TakeOnCheck* refused)
{
    const TakeOnCheck check = checkTakeOn(entry);
    if (refused)
        *refused = check;
    if (!check.ok) {
        if (!check.message.isEmpty())
            dialogs().message(check.message);
        return false;
    }
    double salary = 0, rate = 0, days = 0;
    int kids = 0;
    takeOnAmount(entry.salary, salary);
    takeOnAmount(entry.rate, rate);
    takeOnAmount(entry.days, days);
    takeOnKids(entry.kids, kids);

    Context& c = ctx();
    const QString failure = runEmployeeSave([&] { writeTakeOn(entry, salary, rate, days, kids); });
    if (!failure.isEmpty()) {
        // Nothing of the save is kept (the flags in memory went back with the rows).
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Employee Number ") + entry.number.trimmed()
                              + QStringLiteral(" could not be saved: ") + failure);
        c.m1number = entry.number;
        if (refused)
            *refused = {false, QString(), QString()};
        return false;
    }
    c.m1number = entry.number;
    a80readmaster();
    c.changed = N;
    c.regenflag = N;
    return true;
}

bool removeTakeOnEmployee()
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    if (c.m1number.trimmed().isEmpty())
        return false;
    return m00removemaster();
}

} // namespace qv
