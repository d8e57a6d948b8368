// The current employee: load, repairs and companions.
#include "employees/currentemployee.h"

#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/paymethods.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "employees/archivedemployees.h"
#include "employees/editmode.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/employeehelpers.h"
#include "employees/paymaster.h"
#include "employees/sectorminimums.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using employeehelpers::is;
using flagtext::kY;
using flagtext::kN;

Table& master() { return dm().qvmastertbl; }

bool locateMaster()
{
    Context& c = ctx();
    return master().ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
}

QString noBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// Employment type as text.
void setEmploymentTypeName()
{
    Context& c = ctx();
    static const struct {
        const char* code;
        const char* name;
    } kTypes[] = {{"T", "Temporary"}, {"D", "Director"}, {"S", "Seasonal"}, {"C", "Casual"}, {"R", "Contract"}, {"N", "Consultant"}};
    c.etypename = QStringLiteral("Permanent");
    for (const auto& t : kTypes)
        if (c.p6etype == QLatin1String(t.code)) {
            c.etypename = QString::fromLatin1(t.name);
            break;
        }
}

} // namespace

// ---- pure helpers ----

QString cleanInitials(const QString& inits)
{
    if (inits.isEmpty() || inits == QLatin1String("   "))
        return QStringLiteral("     ");
    QString out;
    for (int i = 0; i < 3; ++i) {
        const QChar ch = i < inits.size() ? inits.at(i) : QLatin1Char(' ');
        const bool keep = ch == QLatin1Char(' ') || ch == QLatin1Char('.') || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
        out += keep ? ch : QLatin1Char(' ');
    }
    return out + QStringLiteral("  ");
}

QString upperIdKey(const QString& idno) { return idno.left(15).toUpper(); }

// ---- loading ----

namespace {
struct HeldMasterRepairs {
    bool holding = false;
    MasterRepairs repairs;
};
HeldMasterRepairs& heldRepairs() { return currentSession().kept<HeldMasterRepairs>(); }
} // namespace

namespace {
struct HeldFirstRecords {
    bool on = false, read = false;
    // What they were read under.
    QString comp, flag97;
    double normaltime = 0;
    quint64 epoch = 0;
    // What f100firstrecs left.
    QString firstppt, firstpptdesc, firstcost, firstcostdesc, costfound, firstgrade, firstgradedesc;
    double firstrate = 0;
    bool noPayPoint = false;
    // What f101firstcost left for a load that lacks only the cost centre, and the company and
    // statement epoch it was read under.
    struct Cost {
        bool read = false;
        QString comp, firstcost, firstcostdesc, costfound, filtertext;
        quint64 epoch = 0;
    } cost;
};
HeldFirstRecords& heldFirstRecords() { return currentSession().kept<HeldFirstRecords>(); }

// The first records f100firstrecs finds, from the context to what is held or back (the fields
// are named alike in both).
template <class To, class From>
void copyFirstRecords(To& to, const From& from)
{
    to.firstppt = from.firstppt;
    to.firstpptdesc = from.firstpptdesc;
    to.firstcost = from.firstcost;
    to.firstcostdesc = from.firstcostdesc;
    to.costfound = from.costfound;
    to.firstgrade = from.firstgrade;
    to.firstgradedesc = from.firstgradedesc;
    to.firstrate = from.firstrate;
}

// f100firstrecs, or what it found for an earlier load of the walk that holds them.
void firstRecords()
{
    Context& c = ctx();
    HeldFirstRecords& h = heldFirstRecords();
    if (!h.on || is(c.p7flag85, "Y")) {
        f100firstrecs();
        return;
    }
    const quint64 epoch = dm().ibquorin.statementEpoch();
    if (h.read && h.comp == c.c2comp && h.flag97 == c.p7flag97 && h.normaltime == c.c2normaltime && h.epoch == epoch) {
        copyFirstRecords(c, h);
        if (h.noPayPoint)
            c.pptcount = 0;
        return;
    }
    // f100firstrecs sets the pay point count to 0 for a company without a pay point, and leaves
    // it otherwise (it reads nothing of it): a mark in its place tells which.
    const int pptcount = c.pptcount;
    c.pptcount = -1;
    try {
        f100firstrecs();
    } catch (...) {
        c.pptcount = pptcount;
        throw;
    }
    const bool noPayPoint = c.pptcount == 0;
    if (!noPayPoint)
        c.pptcount = pptcount;
    h.read = true;
    h.comp = c.c2comp;
    h.flag97 = c.p7flag97;
    h.normaltime = c.c2normaltime;
    h.epoch = epoch;
    h.noPayPoint = noPayPoint;
    copyFirstRecords(h, c);
}
} // namespace

namespace {
// What f101firstcost finds, from the context to what is held or back (named alike in both).
template <class To, class From>
void copyFirstCost(To& to, const From& from)
{
    to.firstcost = from.firstcost;
    to.firstcostdesc = from.firstcostdesc;
    to.costfound = from.costfound;
    to.filtertext = from.filtertext;
}

// f101firstcost, or what it found for an earlier load of the walk that holds the first records
// (the walk writes no cost centre).
void firstCost()
{
    Context& c = ctx();
    HeldFirstRecords& h = heldFirstRecords();
    if (!h.on) {
        f101firstcost();
        return;
    }
    HeldFirstRecords::Cost& held = h.cost;
    const quint64 epoch = dm().ibquorin.statementEpoch();
    if (held.read && held.comp == c.c2comp && held.epoch == epoch) {
        copyFirstCost(c, held);
        return;
    }
    f101firstcost();
    held.read = true;
    held.comp = c.c2comp;
    held.epoch = epoch;
    copyFirstCost(held, c);
}
} // namespace

void holdfirstrecords(bool on)
{
    HeldFirstRecords& h = heldFirstRecords();
    h = HeldFirstRecords{};
    h.on = on;
}

void holdmasterrepairs(bool on)
{
    heldRepairs().holding = on;
    if (on)
        heldRepairs().repairs.clear();
}

MasterRepairs takemasterrepairs()
{
    MasterRepairs out;
    out.swap(heldRepairs().repairs);
    return out;
}

void postmasterrepairs()
{
    const MasterRepairs repairs = takemasterrepairs();
    if (repairs.isEmpty() || !locateMaster())
        return;
    Table& m = master();
    try {
        m.edit();
        for (const auto& [column, value] : repairs)
            m.field(column).setString(value);
        // A write of his row alone: a run's whole reads of QVMASTER keep the others' rows.
        const KeyedWritesOf own(QStringLiteral("QVMASTER"), m.field("m1number").value());
        m.post();
    } catch (...) {
        if (m.state() == TableState::Edit)
            m.cancel();
        throw;
    }
}

const QStringList& e52columns()
{
    static const QStringList columns{
        QStringLiteral("m1comp"), QStringLiteral("m1absent"), QStringLiteral("m1acno"), QStringLiteral("m1acnoxtra"),
        QStringLiteral("m1acnt"), QStringLiteral("m1bank"), QStringLiteral("m1baseinzim"),
        QStringLiteral("m1baserate"), QStringLiteral("m1blind"), QStringLiteral("m1branch"), QStringLiteral("m1cat"),
        QStringLiteral("m1cost"), QStringLiteral("m1current"), QStringLiteral("m1days"), QStringLiteral("m1disabled"),
        QStringLiteral("m1editmode"), QStringLiteral("m1exemp"), QStringLiteral("m1first"), QStringLiteral("m1grade"),
        QStringLiteral("m1gross"), QStringLiteral("m1housing"), QStringLiteral("m1idno"), QStringLiteral("m1inhouse"),
        QStringLiteral("m1inits"), QStringLiteral("m1job"), QStringLiteral("m1lang"), QStringLiteral("m1lrate"),
        QStringLiteral("m1masteracnt"), QStringLiteral("m1masterman"), QStringLiteral("m1medaid"),
        QStringLiteral("m1medaidno"), QStringLiteral("m1midname"), QStringLiteral("m1minwage"),
        QStringLiteral("m1mscheme"), QStringLiteral("m1name"), QStringLiteral("m1nec"), QStringLiteral("m1necno"),
        QStringLiteral("m1net"), QStringLiteral("m1nettime"), QStringLiteral("m1nickname"),
        QStringLiteral("m1nonempcell"), QStringLiteral("m1normaldays"), QStringLiteral("m1nssafl"),
        QStringLiteral("m1nssano"), QStringLiteral("m1nstpcent"), QStringLiteral("m1nstpmethod"),
        QStringLiteral("m1nstrate"), QStringLiteral("m1nstsal"), QStringLiteral("m1number"),
        QStringLiteral("m1otherjob"), QStringLiteral("m1payeefirst"), QStringLiteral("m1payeeid"),
        QStringLiteral("m1payeename"), QStringLiteral("m1paynec"), QStringLiteral("m1pdeps"),
        QStringLiteral("m1pdnow"), QStringLiteral("m1penfl"), QStringLiteral("m1pensionno"),
        QStringLiteral("m1pinno"), QStringLiteral("m1pmethod"), QStringLiteral("m1ppt"), QStringLiteral("m1rate"),
        QStringLiteral("m1salary"), QStringLiteral("m1sex"), QStringLiteral("m1skilled"), QStringLiteral("m1stamt"),
        QStringLiteral("m1status"), QStringLiteral("m1stime"), QStringLiteral("m1taxind"), QStringLiteral("m1tinno"),
        QStringLiteral("m1title"), QStringLiteral("m1transport"), QStringLiteral("m1unionfl"),
        QStringLiteral("m1whichacnt"), QStringLiteral("m1whyleft")};
    return columns;
}

const QStringList& e52walkcolumns()
{
    static const QStringList columns{
        QStringLiteral("m1comp"),    QStringLiteral("m1number"),  QStringLiteral("m1ppt"),    QStringLiteral("m1name"),
        QStringLiteral("m1first"),   QStringLiteral("m1grade"),   QStringLiteral("m1cost"),   QStringLiteral("m1pensionno"),
        QStringLiteral("m1days"),    QStringLiteral("m1stime"),   QStringLiteral("m1rate"),   QStringLiteral("m1salary"),
        QStringLiteral("m1nstsal"),  QStringLiteral("m1nstrate"), QStringLiteral("m1net"),    QStringLiteral("m1minwage"),
        QStringLiteral("m1inhouse"), QStringLiteral("m1nec"),     QStringLiteral("m1medaid"), QStringLiteral("m1pmethod"),
        QStringLiteral("m1acnt"),    QStringLiteral("m1editmode")};
    return columns;
}

const QStringList& e52payewalkcolumns()
{
    static const QStringList columns{QStringLiteral("m1comp"),  QStringLiteral("m1number"), QStringLiteral("m1ppt"),
                                     QStringLiteral("m1name"),  QStringLiteral("m1first"),  QStringLiteral("m1grade"),
                                     QStringLiteral("m1cost"),  QStringLiteral("m1pensionno")};
    return columns;
}

namespace {

// The master fields a report walk reads nothing of: copied by the full load alone (each as the
// full load has always copied it).
void loadUnwalkedFields(Context& c, Table& m)
{
    auto txt = [&](const char* f) { return m.field(f).asString(); };
    auto flt = [&](const char* f) { return m.field(f).asFloat(); };
    c.m1taxind = txt("m1taxind");
    c.m1otherjob = txt("m1otherjob");
    c.m1nstpmethod = txt("m1nstpmethod");
    c.m1job = txt("m1job");
    c.m1sex = txt("m1sex");
    c.m1title = txt("m1title");
    c.m1whyleft = txt("m1whyleft");
    c.m1blind = txt("m1blind");
    c.m1disabled = txt("m1disabled");
    c.m1lrate = flt("m1lrate");
    c.m1bank = m.field("m1bank").asInteger();
    c.m1branch = m.field("m1branch").asInteger();
    c.paybank = c.m1bank;
    c.paybranch = c.m1branch;
    c.m1acno = txt("m1acno");
    c.m1acnoxtra = txt("m1acnoxtra");
    c.payacnt = c.m1acnt;
    if (!is(c.p7flag39, "I"))
        d28upperidno();
    c.m1necno = txt("m1necno");
    c.m1nssano = txt("m1nssano");
    c.m1medaidno = txt("m1medaidno");
    c.m1pdeps = m.field("m1pdeps").asInteger();
    c.m1housing = txt("m1housing");
    c.m1transport = txt("m1transport");
    c.m1nssafl = txt("m1nssafl");
    if (c.m1nssafl.isEmpty())
        c.m1nssafl = kY;
    c.m1penfl = txt("m1penfl");
    c.m1unionfl = txt("m1unionfl");
    c.m1baserate = flt("m1baserate");
    c.m1pinno = txt("m1pinno");
    c.m1skilled = txt("m1skilled");
    c.m1lang = txt("m1lang");
    c.m1status = txt("m1status");
    c.m1current = txt("m1current");
    c.jointcurrent = c.m1current;
    c.m1exemp = txt("m1exemp");
    c.m1absent = txt("m1absent");
    c.m1masterman = is(c.p7flag99, "N") ? QString() : txt("m1masterman");
    c.m1payeename = txt("m1payeename");
    c.m1payeefirst = txt("m1payeefirst");
    c.m1masteracnt = txt("m1masteracnt");
    c.payeesurname = c.m1name;
    c.m1payeeid = txt("m1payeeid");
    c.m1pdnow = flt("m1pdnow");
    c.medaidkey = a25rjustblanks(c.m1medaid, 3);
    c.m1mscheme = txt("m1mscheme");
    c.m1nonempcell = txt("m1nonempcell");
    c.m1paynec = txt("m1paynec");
    c.m1nstpcent = flt("m1nstpcent");
    c.m1whichacnt = txt("m1whichacnt");   // an empty one is worked out after the currency switches
    c.m1normaldays = m.field("m1normaldays").isNull() ? c.c2normaltime : flt("m1normaldays");
    if (!is(c.p7flag119, "N"))
        c.m1cat = txt("m1cat");
    if (is(c.q1flag57, "Y"))
        c.m1baseinzim = flt("m1baseinzim");
    c.m1tinno = txt("m1tinno");
}

// The load of e52masterfields; a walk's load leaves out what a report walk never reads (see
// e52walkfields), the PAYE walk's what its walk never reads (e52payewalkfields), everything
// else done alike.
enum class Load { Full, Walk, PayeWalk };

void loadMasterFields(Load load)
{
    const bool walk = load != Load::Full;
    // The PAYE walk reads the key, pay point, names and the repaired columns alone.
    const bool paye = load == Load::PayeWalk;
    Context& c = ctx();
    Table& m = master();
    auto txt = [&](const char* f) { return m.field(f).asString(); };
    auto flt = [&](const char* f) { return m.field(f).asFloat(); };
    // The repairs that are stored back, column -> value, written in one post after the copy.
    QList<std::pair<const char*, QString>> repairs;

    c.kindletter = kN;
    c.m1number = txt("m1number");
    const QString storedPpt = txt("m1ppt");
    c.m1ppt = storedPpt;
    c.m1name = txt("m1name");
    if (!walk)
        c.m1idno = txt("m1idno");
    c.m1first = txt("m1first");
    if (!walk) {
        c.m1midname = txt("m1midname");
        c.m1inits = txt("m1inits");
        c.m1nickname = txt("m1nickname");
    }
    if (!paye) {
        c.m1days = flt("m1days");
        if (!walk)
            c.m1nettime = flt("m1nettime");   // worked out again below (d211daysworked)
        c.m1rate = flt("m1rate");
        c.m1salary = flt("m1salary");
        c.m1nstsal = flt("m1nstsal");
        c.m1nstrate = flt("m1nstrate");
    }

    // Pay point: empty takes the company's first pay point; short codes are right-justified.
    if (c.m1ppt.isEmpty()) {
        e09pptlist();
        c.m1ppt = c.firstppt;
    } else if (c.m1ppt.size() < 3) {
        c.m1ppt = a22rightjustify(c.m1ppt, 3);
    }
    if (c.m1ppt != storedPpt && !c.m1ppt.trimmed().isEmpty()) {
        c.kindletter = kY;
        repairs.append({"m1ppt", c.m1ppt});
    }

    // Grade: right-justified to six; nothing or "0" takes the company's first grade.
    const QString storedGrade = txt("m1grade");
    c.m1grade = storedGrade;
    // The first records read here include the first cost centre (firstcost), read again for no one.
    bool firstCostRead = false;
    if (c.m1grade.size() < 6 || c.m1grade == QLatin1String("     0")) {
        c.m1grade = a22rightjustify(c.m1grade, 6);
        const QString bare = noBlanks(c.m1grade);
        if (bare.isEmpty() || bare == QLatin1String("0")) {
            firstRecords();
            firstCostRead = true;
            c.m1grade = c.firstgrade;
        }
    }
    if (c.m1grade != storedGrade && !c.m1grade.trimmed().isEmpty()) {
        c.kindletter = kY;
        repairs.append({"m1grade", c.m1grade});
    }

    if (!paye) {
        c.m1net = flt("m1net");
        if (!walk)
            c.m1gross = flt("m1gross");
        c.m1stime = flt("m1stime");
        if (!walk)
            c.m1stamt = flt("m1stamt");       // worked out again below (d197salwag)

        // A second-currency salary that the company's currency settings do not allow is not
        // used: zeroed in memory, the stored value is left as it is.
        const bool usdSplit = is(c.q1flag60, "Y") && is(c.q1flag1, "N") && !(c.secagr || c.sechor) && is(c.q1flag57, "N");
        if (c.m1nstsal > 0 && is(c.q1flag25, "N") && is(c.p7flag122, "E") && is(c.q1flag60, "N") && !usdSplit)
            c.m1nstsal = 0;
    }

    // Cost centre: empty takes the company's first cost centre.
    c.m1cost = txt("m1cost");
    if (c.m1cost.isEmpty()) {
        if (!firstCostRead)
            firstCost();
        c.m1cost = c.firstcost;
        if (!c.m1cost.isEmpty())
            repairs.append({"m1cost", c.m1cost});
    }
    if (!paye) {
        c.m1nec = txt("m1nec");
        c.m1pmethod = txt("m1pmethod");
        c.m1minwage = txt("m1minwage");
        c.m1inhouse = txt("m1inhouse");
        c.m1acnt = txt("m1acnt");
        c.m1medaid = txt("m1medaid");
    }
    if (!walk)
        loadUnwalkedFields(c, m);
    c.m1pensionno = txt("m1pensionno");
    if (c.m1pensionno.isEmpty()) {
        c.m1pensionno = QStringLiteral("n/a");
        repairs.append({"m1pensionno", c.m1pensionno});
    }
    if (!paye)
        c.m1editmode = txt("m1editmode");

    if (heldRepairs().holding) {
        heldRepairs().repairs = repairs;
    } else if (!repairs.isEmpty()) {
        m.edit();
        for (const auto& [column, value] : repairs)
            m.field(column).setString(value);
        // A write of his row alone: a run's whole reads of QVMASTER keep the others' rows.
        const KeyedWritesOf own(QStringLiteral("QVMASTER"), m.field("m1number").value());
        m.post();
    }

    // Names and account. The walk keeps the first names as the full name leaves them (without
    // full stops) and builds no name texts.
    if (walk) {
        c.m1first.remove(QLatin1Char('.'));
    } else {
        a187pslipfullname();
        a182fullname();
        c.empfullname = c.fullnametext;
    }
    if (!paye)
        c.m1acnt = noBlanks(c.m1acnt);

    // Normalisation in memory.
    if (!walk) {
        if (!is(c.m1housing, "Y")) c.m1housing = kN;
        if (!is(c.m1transport, "Y")) c.m1transport = kN;
        if (!is(c.m1unionfl, "Y")) c.m1unionfl = kN;
        if (!is(c.m1penfl, "N")) c.m1penfl = kY;
        if (!is(c.m1paynec, "N")) c.m1paynec = kY;
        if (!is(c.m1sex, "F")) c.m1sex = QStringLiteral("M");
    }
    if (!paye && c.m1inhouse.isEmpty()) c.m1inhouse = QStringLiteral("I");
    c.m1editmode = kN;

    // Edit permission.
    if (!is(c.q1flag64, "Y") || (c.editmodeon && is(c.editallowed, "N")))
        c.editallowed = kY;
    b341reseteditmode();

    // Derived values: none in the PAYE walk, whose record check and row writer read none.
    if (paye)
        return;
    if (!walk)
        n93pmethod();
    d211daysworked();
    e162anynostra();
    d197salwag();
    // The account choice of an employee paid in one currency follows this employee's switches.
    if (!walk && c.m1whichacnt.isEmpty())
        c.m1whichacnt = (c.zwgonly || c.usdmode) ? kN : kY;
}

} // namespace

void e52masterfields() { loadMasterFields(Load::Full); }

void e52walkfields() { loadMasterFields(Load::Walk); }

void e52payewalkfields() { loadMasterFields(Load::PayeWalk); }

void a81masterfields()
{
    Context& c = ctx();
    e52masterfields();
    d03locatedates();
    // The employee exists: a dates row that had to be created does not make it "not found".
    c.foundflag = kY;
    c.m1exemp = kN;
    if (!c.d3end.trimmed().isEmpty())
        z45checkexemp();
    c.msgtext = QStringLiteral("Employee ") + c.m1number + QStringLiteral(" Terminated on ") + c.d3end
                + QStringLiteral(" - Please Enter Another Number");
    if (is(c.m1exemp, "N") || is(c.m1exemp, "E"))
        return;
    if (c.viewyear != c.c2taxyear)
        return;
    a82exempyear();
    if (is(c.staffscope, "P") && c.m1exemp != c.yearletter)
        c.foundflag = kN;
    if (is(c.staffscope, "C") || is(c.staffscope, "Y"))
        c.foundflag = kN;
    if (!c.entrytext.isEmpty() && is(c.foundflag, "N"))
        c.m1number = c.entrytext;
}

void a80readmaster()
{
    Context& c = ctx();
    c.foundflag = kY;
    c.m1exemp = kY;
    c.msgtext = kEmployeeNotFound;
    if (locateMaster()) {
        c.msgtext = kIncompleteMasterfile;
        a81masterfields();
        return;
    }
    c.foundflag = kN;
    c.archfound = kN;
    c.msgtext = QStringLiteral("Employee Number ") + c.m1number
                + (is(c.staffscope, "C") ? QStringLiteral(" is not a Current Employee")
                                         : QStringLiteral(" was not an Employee in ") + QString::number(c.viewyear));
    if (is(c.searcharchive, "Y")) {
        a115rdxmaster();
        if (is(c.archfound, "Y"))
            c.msgtext = QStringLiteral("Employee Number ") + c.m1number + QStringLiteral(" ") + c.m1first + QStringLiteral(" ")
                        + c.m1name + QStringLiteral(" has left the firm and his records have been archived ");
    }
}

void e51locatemaster()
{
    Context& c = ctx();
    c.foundflag = kN;
    if (locateMaster()) {
        e52masterfields();
        c.foundflag = kY;
    }
}

void e49justrdmaster()
{
    Context& c = ctx();
    c.foundflag = kN;
    if (!locateMaster()) {
        c.msgtext = kInvalidEmployeeNumber;
        return;
    }
    c.foundflag = kY;
    Table& m = master();
    c.m1name = m.field("m1name").asString();
    c.m1first = m.field("m1first").asString();
    c.m1midname = m.field("m1midname").asString();
    c.m1ppt = m.field("m1ppt").asString();
    c.m1grade = m.field("m1grade").asString();
    c.m1sex = m.field("m1sex").asString();
}

void e48justreadpm()
{
    e49justrdmaster();
    if (is(ctx().foundflag, "Y"))
        e50locatepmaster();
}

void e50locatepmaster()
{
    Context& c = ctx();
    c.foundflag = kN;
    Table& p = dm().qvpmastertbl.ensureOpen();
    const QString keys = QStringLiteral("p5comp;p5ppt;p5number");
    if (p.locate(keys, {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive)) {
        c.foundflag = kY;
        return;
    }
    a78createpmaster();
    dm().qvpmastertbl.ensureOpen().locate(keys, {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive);
    c.foundflag = kY;
}

void e53masteramts()
{
    if (!is(ctx().foundflag, "Y"))
        return;
    Table& m = master();
    m.edit();
    m.field("m1amount1").setFloat(double(vars().repamt3));
    m.field("m1amount2").setFloat(double(vars().repamt4));
    m.field("m1oldamount").setFloat(double(vars().repamt5));
    m.post();
}

void e54anystaff()
{
    Context& c = ctx();
    c.anystaff = kN;
    Table& m = master();
    m.setFiltered(false);
    m.ensureOpen();
    // Only this company's employees count.
    for (m.first(); !m.eof(); m.next()) {
        if (m.field("m1comp").asString() != c.c2comp)
            continue;
        c.m1number = m.field("m1number").asString();
        if (c.m1number != QLatin1String("99999")) {
            c.anystaff = kY;
            break;
        }
    }
}

void e55inits() { ctx().m1inits = cleanInitials(ctx().m1inits); }

void e56salaryrate() {}

void e57personalrec()
{
    Context& c = ctx();
    c.p6etype = QStringLiteral("P");
    Table& p = dm().qvpersonaltbl.ensureOpen();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        p.edit();
    } else {
        p.append();
        p.field("p6comp").setString(c.c2comp);
    }
    c.p6etype = p.field("p6etype").asString();
    if (c.p6etype.isEmpty() || is(c.p6etype, "F"))
        c.p6etype = QStringLiteral("P");
    p.field("p6number").setString(c.m1number);
    p.field("p6etype").setString(c.p6etype);
    c.p6visatype = p.field("p6visatype").asString();
    p.post();
    if (c.p6visatype.isEmpty())
        c.p6visatype = QStringLiteral("R");
    setEmploymentTypeName();
}

void e58sexname() { ctx().sexname = is(ctx().m1sex, "M") ? QStringLiteral("Male") : QStringLiteral("Female"); }

void e60readpersonal()
{
    Context& c = ctx();
    Table& p = dm().qvpersonaltbl.ensureOpen();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        c.p6longservice = p.field("p6longservice").asString();
        if (c.p6longservice.isEmpty())
            c.p6longservice = kN;
    }
}

void d28upperidno() { ctx().idkey = upperIdKey(ctx().m1idno); }

} // namespace qv
