// The imports whose lines carry several values: medical aid in the local currency ("M") and in
// US$ ("~"), personal dates ("F") and the sizes and quantities of one uniform garment ("Z").
// Each takes one line an employee: a second would replace the first, and refuses the file.
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"

namespace qv::import {

namespace {


// An amount field; an empty one reads 0. False (the line refused) when it is not a plain number.
bool readMedAidAmount(LineFields& f, Plan& p, double& v)
{
    const QString t = f.next();
    if (t.isEmpty()) {
        v = 0;
        return true;
    }
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(quotedText(t) + QStringLiteral(" is not a plain number within 999,999,999.99"));
        return false;
    }
    v = double(*n);
    return true;
}

// ---- medical aid ("M", "~") ----

void lineMedAid(Job& job, LineFields& f, Plan& p)
{
    // A null employee ends the line with the verdict lineEmployee left: silent for a blank number,
    // refused for one too long, skipped for one not on the list.
    const Employee* e = lineEmployee(job, f.next(), p);
    if (!e) return;
    QString number;
    // The number stands before the name in this layout only. Reading it unasked would take the
    // name for it and shift the amounts by one field.
    if (job.opt.negative) {   // "Medical Aid No"
        number = f.next();
        if (number.size() > 12) return p.refuse(QStringLiteral("medical aid number ") + quotedText(number) + QStringLiteral(" is longer than 12 characters"));
    }
    f.next();   // the name
    double own = 0, company = 0, dependants = 0;
    // The chain reads the fields in file order and stops at the first bad one. Fields 50, empty
    // and 20 give own 50, company 0 and dependants 20.
    if (!readMedAidAmount(f, p, own) || !readMedAidAmount(f, p, company) || !readMedAidAmount(f, p, dependants)) return;
    const QString comp = job.comp, n = e->number;
    if (job.letter == '~') {
        if (own + dependants == 0 && company == 0) return p.skip(QStringLiteral("0 writes nothing"));
        return p.writes([=](Database& db) {
            db.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, M2NSTMEDAIDE, M2NSTMEDAIDC, M2UMEDAIDDEP) values (?, ?, ?, ?, ?) "
                                   "matching (M2COMP, M2NUMBER)"),
                    {comp, n, own, company, dependants});
        });
    }
    // A skipped line has still named an employee of the payroll, so with the remove option it is
    // enough to let clearMedAid run: a file of zeros clears the amounts.
    if (own == 0 && company == 0 && dependants == 0) return p.skip(QStringLiteral("0 writes nothing"));
    const QString automatic = ctx().c2automedaid;
    p.writes([=](Database& db) {
        // The total takes own and dependants and leaves company out: 50, 80 and 20 store a total
        // of 70.
        db.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, M2MEDAIDE, M2MEDAIDC, M2MEDAIDDEP, M2MEDAIDTOT) "
                               "values (?, ?, ?, ?, ?, ?) matching (M2COMP, M2NUMBER)"),
                {comp, n, own, company, dependants, own + dependants});
        // Y stores Y and N stores A, and a number read from the line is then not stored. With
        // other settings the number is stored if the line gave one.
        if (automatic == QLatin1String("Y") || automatic == QLatin1String("N"))
            db.exec(QStringLiteral("update QVMASTER set M1PAYMEDAID = ? where M1COMP = ? and M1NUMBER = ?"),
                    {automatic == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("A"), comp, n});
        else if (!number.isEmpty())
            db.exec(QStringLiteral("update QVMASTER set M1MEDAIDNO = ? where M1COMP = ? and M1NUMBER = ?"), {number, comp, n});
    });
}

// Runs in the write transaction before the first line is written; later it would wipe the amounts
// just imported. It zeroes one currency's columns for the whole company.
void clearMedAid(Job& job, Database& db)
{
    if (job.letter == '~')
        db.exec(QStringLiteral("update QVMONEY set M2NSTMEDAIDE = 0, M2NSTMEDAIDC = 0, M2UMEDAIDDEP = 0 where M2COMP = ?"), {job.comp});
    else   // the total goes with its parts
        db.exec(QStringLiteral("update QVMONEY set M2MEDAIDE = 0, M2MEDAIDC = 0, M2MEDAIDDEP = 0, M2MEDAIDTOT = 0 where M2COMP = ?"), {job.comp});
}

// ---- personal dates ("F") ----

bool isMedAidPayPoint(const Job& job, const QString& field)
{
    const auto ppt = justifiedCode(field, 3);
    // The tests run left to right, so an empty field or a code that does not fit never reaches the
    // query.
    return ppt && !field.isEmpty()
           && dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and P1PPT = ?"), {job.comp, *ppt}).toInt() > 0;
}

void linePersonalDates(Job& job, LineFields& f, Plan& p)
{
    const QString ppt = f.next();
    if (!isMedAidPayPoint(job, ppt)) {
        // The employee is read here only to name him in the message. If that field is empty too,
        // the plan stays silent and the line is not counted.
        p.employee = f.next();
        if (!p.employee.isEmpty()) p.skip(QStringLiteral("pay point ") + quotedText(ppt) + QStringLiteral(" not found"));
        return;
    }
    const Employee* e = lineEmployee(job, f.next(), p);
    if (!e) return;
    // start, birth, contract, end, pension start, service; then the absent flag and the ID number,
    // which are not written.
    static const char* const names[] = {"start date", "birth date", "contract date", "end date", "pension start date", "service date"};
    QString dates[6];
    for (int i = 0; i < 6; ++i) {
        const QString t = f.next();
        // An empty date is accepted. Its field has been taken all the same, so the next one still
        // meets its own name in the list.
        if (t.isEmpty()) continue;
        const auto d = importDate(t);
        if (!d) return p.refuse(QLatin1String(names[i]) + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is not a date"));
        dates[i] = *d;
    }
    const QString comp = job.comp, n = e->number;
    const QString start = dates[0], birth = dates[1], contract = dates[2], pension = dates[4], service = dates[5];
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3STARTPENSION, D3CONTRACT, D3SERVICEDATE) "
                               "values (?, ?, ?, ?, ?, ?, ?) matching (D3COMP, D3NUMBER)"),
                {comp, n, birth, start, pension, contract, service});
    });
}

// ---- uniforms ("Z") ----

struct Garment {
    const char* name;
    const char* size;
    const char* quantity;
};
const Garment kGarments[] = {{"Shoes", "U1SHOES", "U1QSHOES"},   {"Overalls", "U1OVERALLS", "U1QOVER"}, {"Hat", "U1HAT", "U1QHAT"},
                             {"Shirt", "U1SHIRT", "U1QSHIRT"},   {"Gumboots", "U1BOOTS", "U1QBOOTS"},  {"Gloves", "U1GLOVES", "U1QGLOVES"},
                             {"Coat", "U1COAT", "U1QCOAT"}};

// The match is exact, case included: "hat" finds nothing. The pointer leads into the constant
// table, so it is still valid when a closure uses it later.
const Garment* garment(const QString& name)
{
    for (const Garment& g : kGarments)
        if (name == QLatin1String(g.name)) return &g;
    return nullptr;
}

// An empty result lets the run go on; a text ends it before the file is opened. This is why
// lineUniform can use its garment without a null test.
QString prepareUniform(Job& job)
{
    return garment(job.opt.garment) ? QString() : QStringLiteral("Garment ") + quotedText(job.opt.garment) + QStringLiteral(" is not one of the uniform garments");
}

void lineUniform(Job& job, LineFields& f, Plan& p)
{
    if (job.opt.pptIncluded) f.next();   // the pay point, not used
    const Employee* e = lineEmployee(job, f.next(), p);
    if (p.verdict == Plan::Refuse) return;
    const QString size = f.next();
    if (size.isEmpty()) {
        // Only a known employee gets this reason; an unknown one keeps the skip he already has,
        // and a blank number stays silent.
        if (p.verdict == Plan::Silent && e) p.skip(QStringLiteral("no size"));
        return;
    }
    if (!e) return;
    if (size.size() > 6) return p.refuse(QStringLiteral("size ") + quotedText(size) + QStringLiteral(" is longer than 6 characters"));
    const QString t = f.next();
    const auto qty = plainWhole(t);
    // This tests whether a number was read, not its value: a quantity of 0 is accepted and
    // written.
    if (!qty) return p.refuse(QStringLiteral("quantity ") + quotedText(t) + QStringLiteral(" is not a whole number"));
    const Garment* g = garment(job.opt.garment);
    const QString comp = job.comp, n = e->number;
    const int q = *qty;
    p.writes([=](Database& db) {
        // Column names cannot be bound as parameters, so they come from the constant table, while
        // the line's values are bound. Hat gives U1HAT and U1QHAT; an existing row keeps its other
        // garments.
        db.exec(QStringLiteral("update or insert into QVUNIFORM (U1COMP, U1NUMBER, %1, %2) values (?, ?, ?, ?) matching (U1COMP, U1NUMBER)")
                    .arg(QLatin1String(g->size), QLatin1String(g->quantity)),
                {comp, n, size, q});
    });
}

} // namespace

// The tables are built on the first call and kept, so the pointer outlives the run. Other letters
// give null, which the caller must test.
const TypeOps* medAidTypeOps(QChar letter)
{
    static const TypeOps medAid = [] {
        TypeOps t;
        t.line = lineMedAid;
        t.clear = clearMedAid;
        t.header = 2;
        t.allEmployees = true;
        t.oneLineEach = true;
        return t;
    }();
    static const TypeOps usMedAid = [] {
        // Being a copy, this type follows changes to medAid's functions, which tell the two apart
        // by the job's letter.
        TypeOps t = medAid;
        t.allEmployees = false;
        return t;
    }();
    static const TypeOps dates = [] {
        TypeOps t;
        t.line = linePersonalDates;
        t.oneLineEach = true;
        return t;
    }();
    static const TypeOps uniform = [] {
        TypeOps t;
        t.prepare = prepareUniform;
        t.line = lineUniform;
        t.oneLineEach = true;   // one garment a run
        return t;
    }();
    switch (letter.unicode()) {
    case 'M': return &medAid;
    case '~': return &usMedAid;
    case 'F': return &dates;
    case 'Z': return &uniform;
    default: return nullptr;
    }
}

} // namespace qv::import
