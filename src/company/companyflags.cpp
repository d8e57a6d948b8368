// The company's less common option switches: catalogue, rules, load and save.
#include "company/companyflags.h"

#include "codes/paramswitches.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/questrec.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/companyhelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

// The base of the three builders: the other two start from its result and change only what
// differs.
FlagBox yesWhenY(const char* box, const char* field, FlagRow row, const char* caption, FlagMarks marks, const char* hint = "",
                 bool hidden = false)
{
    // The values follow the order of FlagBox's members. The three empty braces are for the members
    // that only letters() fills.
    FlagBox b{QString::fromLatin1(box), QString::fromLatin1(field), row, QString::fromLatin1(caption), FlagKind::YesWhenY, marks,
              {}, {}, {}, hidden, QString::fromLatin1(hint)};
    return b;
}

FlagBox yesUnlessN(const char* box, const char* field, FlagRow row, const char* caption, FlagMarks marks, const char* hint = "",
                   bool hidden = false)
{
    // The difference from yesWhenY shows with an empty stored value: here it reads as Yes, there
    // as No.
    FlagBox b = yesWhenY(box, field, row, caption, marks, hint, hidden);
    b.kind = FlagKind::YesUnlessN;
    return b;
}

FlagBox letters(const char* box, const char* field, FlagRow row, const char* caption, FlagMarks marks,
                std::initializer_list<std::pair<const char*, const char*>> choices, const char* otherShows,
                const char* typedDefault, const char* hint = "", bool hidden = false)
{
    // The order of the choices matters, because flagNext steps through them in it. The typed
    // default must be one of the shown texts: flagStored looks it up by calling itself and would
    // not end if it were missing. The text shown for an unknown stored letter may differ from that
    // default, as it does for cmbflag29.
    FlagBox b = yesWhenY(box, field, row, caption, marks, hint, hidden);
    b.kind = FlagKind::Letters;
    for (const auto& [shown, stored] : choices)
        b.choices.append({QString::fromLatin1(shown), QString::fromLatin1(stored)});
    b.otherShows = QString::fromLatin1(otherShows);
    b.typedDefault = QString::fromLatin1(typedDefault);
    return b;
}

QString& ctxText(const QString& field)
{
    // The reference leads straight into the context, so one lookup serves both for reading a
    // switch and for setting it. A field named in the catalogue must be one that contextText
    // knows, since the pointer is used without a further test.
    QString* p = contextText(field);
    Q_ASSERT(p);
    return *p;
}

using companyhelp::is;

// No decimals, in line with takeFlagEdit, which takes the medical-aid maximum down to a whole
// amount before showing it.
QString money0(double v) { return formatFloat(static_cast<long double>(v), QStringLiteral("##,###,###,##0")); }
// Two decimals, in line with the rounding of percentages in takeFlagEdit.
QString pcent2(double v) { return formatFloat(static_cast<long double>(v), QStringLiteral("###,##0.00")); }

// A description of the company's allowance or deduction code ("" when there is none).
QString codeName(const char* table, const char* prefix, const char* codeField, int code)
{
    // A code of 0 or less means that none is chosen, so no query is run.
    if (code <= 0)
        return QString();
    // The table and column names are put into the SQL text, only the company and code are bound.
    // The callers therefore pass fixed names: "qvallow", "a1" and "a1allow" give a1desc, a1comp
    // and a1allow.
    return dm()
        .ibquorin
        .scalar(QStringLiteral("select %2desc from %1 where %2comp = ? and %3 = ?")
                    .arg(QLatin1String(table), QLatin1String(prefix), QLatin1String(codeField)),
                {ctx().c2comp, code})
        .toString()
        .trimmed();
}

} // namespace

// The catalogue drives the load, the screen texts, the taking over of the boxes and the save. A
// new box of the parameter row is picked up by all of them. One of the company or settings row
// must also be added by hand to its update in saveCompanyFlags, and a company one to the select in
// readCompanyFlags.
const QList<FlagBox>& companyFlagBoxes()
{
    using R = FlagRow;
    using M = FlagMarks;
    // Built once and kept, so the pointers that companyFlagBox returns into this list stay valid
    // while the program runs.
    static const QList<FlagBox> boxes{
        yesUnlessN("cmbflag53", "p7flag53", R::Param, "Bonus Provision", M::Display,
                   "Include Bonus Provision figures into Cost Centre Analysis"),
        yesWhenY("cmbflag52", "p7flag52", R::Param, "Capture 20 Allowances ", M::Display, "Allow for 20 Allowances per Employee"),
        yesWhenY("cmbaddcosts", "p7flag49", R::Param, "Cost Centre Transactions", M::Display,
                 "Record Cost Centre Transactions - Seldom Used"),
        yesWhenY("cmboldmutual", "p7flag48", R::Param, "Create Old Mutual Disc", M::Display, "Old Mutual Pension Disc"),
        yesWhenY("cmbaddroundbf", "q1flag50", R::Quest, "Include Rounding Bfwd in YTD Totals", M::Pay),
        yesWhenY("cmbclientopt", "p7flag59", R::Param, "Client Option", M::Display, "An option made for one client company"),
        yesUnlessN("cmbshowmedaid", "p7flag101", R::Param, "Medical Expense Options to be Shown", M::Display,
                   "Medical Expenses affect PAYE Calculations"),
        yesWhenY("cmbnegleave", "p7flag71", R::Param, "Negative Leave", M::Pay, "Do you allow Leave Due to fall below zero"),
        yesWhenY("cmbflag11", "p7flag11", R::Param, "Savings Accumulation", M::Pay, "Record Savings"),
        yesUnlessN("cmbshowabsent", "p7flag47", R::Param, "Show Absent Staff in Monetary Details", M::Display,
                   "Normally set to Yes"),
        yesWhenY("cmbpptwcif", "p7flag118", R::Param, "WCIF by Pay Point", M::Pay),
        yesWhenY("cmbpptpaid", "q1flag80", R::Quest, "When Paid - By Pay Point", M::Pay),
        yesWhenY("cmbflag12", "p7flag12", R::Param, "Service Allowance", M::Pay),
        yesWhenY("cmbsepaids", "c2sepaids", R::Company, "Separate AIDS Levy", M::Pay,
                 "Set to Yes if you still want the AIDS Levy to be shown separately. Normally set to No"),
        yesWhenY("cmboldno", "p7flag54", R::Param, "Show Old Employee Number", M::Display,
                 "Used when Staff have been given new employee numbers when the system first implemented for this company"),
        yesWhenY("cmbflag31", "p7flag31", R::Param, "Show Days Worked on Certain Payslips", M::Pay, "Print Days worked on Payslip"),
        yesUnlessN("cmbcillrate", "p7flag50", R::Param, "Use Performance for CILL Rate", M::Pay,
                   "Set to Yes if code 90 is to be included in the calculation of CILL"),
        yesWhenY("cmbbankchgs", "q1flag32", R::Quest, "Deduct Bank Charges from Net Pay", M::Pay),
        yesUnlessN("cmbassumenojob", "p7flag65", R::Param, "Assume Other Job for Feb Start Dates", M::Pay,
                   "Only used in Final FDS Pay Run to reset the Other Employment Flag for Staff that started in February or "
                   "later in the given Tax Year"),
        yesWhenY("cmbloanint", "p7flag106", R::Param, "Create Loan Interest Deduction", M::Pay,
                 "Interest will calculated in Pay Generation and added to loan deduction"),
        yesUnlessN("cmbshowfirst", "c2showfirst", R::Company, "Show First Employee", M::Display,
                   "This is set to No if you only want Employee details shown when you enter a key in Employee Detail screens"),
        yesWhenY("cmbtwoacnts", "p7flag127", R::Param, "Two Accounts Per Employee", M::Pay),
        yesWhenY("cmbflag4", "p7flag4", R::Param, "Use Automatic Allowances", M::Pay,
                 "Set this to Yes if you want Allowances to be calculated automatically"),
        yesWhenY("cmbautodedns", "p7flag128", R::Param, "Use Automatic Deductions", M::Pay),
        yesWhenY("cmbcostbyppt", "q1flag87", R::Quest, "Use Cost Centre By Pay Point Order", M::Display,
                 "Use Cost Centre By Pay Point Order"),
        yesWhenY("cmbusedcount", "p7flag56", R::Param, "Used Count by Employee for Control Totals", M::Pay,
                 "If Yes then only adds 1 to allowance / dedn count as opposed to each instance"),
        yesWhenY("cmbdept", "p7flag2", R::Param, "Use Departments", M::Display, "Use Departments"),
        yesWhenY("cmbflag27", "p7flag27", R::Param, "Use Full Screen", M::Display, "Use Full Screen"),
        yesWhenY("cmbflag14", "p7flag14", R::Param, "Use Overtime for Automatic Rates", M::Pay,
                 "Add Overtime to Basic for Automatic Allowances"),
        yesWhenY("cmbxls", "p7flag109", R::Param, "Use XLS for Importing", M::Display,
                 "This should be set to Yes for clients with the latest version of Excel"),
        letters("cmbmcost", "p7flag43", R::Param, "Multiple Cost Centre Analysis", M::Pay,
                {{"None", "N"}, {"Monthly", "Y"}, {"Daily", "D"}, {"Weekly", "W"}}, "None", "None",
                "Set this to Yes if you want to record the labour costs for each cost centre by the Hour, Day or Week"),
        letters("cmbmagpreview", "p7flag116", R::Param, "Magnify Preview %age", M::Display, {{"100", "N"}, {"150", "H"}, {"200", "Y"}},
                "100", "100", "If Yes shows Preview at 200%"),
        letters("cmbnetovertime", "q1flag36", R::Quest, "Use Net Pay for Overtime and CILL", M::Pay,
                {{"No", "N"}, {"Specific Pay Point", "P"}, {"Yes", "Y"}}, "No", "No",
                "This allows you to enter a Net Pay and be given an approximate Basic Salary"),
        letters("cmbflag20", "p7flag20", R::Param, "Fixed %age for Service Allowance", M::Pay,
                {{"Fixed", "Y"}, {"Variable", "N"}, {"By Grade", "B"}}, "Variable", "Variable"),
        letters("cmbflag9", "p7flag9", R::Param, "Edit Box Colour", M::Display,
                {{"Yellow", "Y"}, {"Silver", "S"}, {"Fuchsia", "F"}, {"White", "W"}, {"Lime", "L"}}, "Yellow", "Yellow",
                "Select colour that will be shown when clicking on an Edit Box"),
        letters("cmbflag29", "p7flag29", R::Param, "Edit Box Background Colour", M::Display,
                {{"MoneyGreen", "G"}, {"Red", "R"}, {"Yellow", "Y"}, {"White", "W"}, {"LightGrey", "F"}, {"SkyBlue", "S"}},
                "MoneyGreen", "White", "Select colour for Edit boxes to display when not being amended"),
        yesWhenY("cmbservotime", "q1flag103", R::Quest, "Use Service Amount for Overtime + Leave", M::Pay,
                 "Do you want to add Service Allowance to Basic for Overtime and Leave calculations"),
        yesWhenY("cmbpenservice", "q1flag71", R::Quest, "Use Service Allowance for Pension", M::Pay),
        yesUnlessN("cmbassumenorm", "p7flag93", R::Param, "Split Costs - Assume Normal Hours", M::Pay),
        yesUnlessN("cmbnetarrears", "p7flag117", R::Param, "Pay Current Pay", M::Pay),
        // Never shown: filled from the stored value and written back through the same conversion.
        letters("cmbgratuity", "p7flag46", R::Param, "Automatically Calculate Gratuities", M::Pay,
                {{"No", "N"}, {"All", "A"}, {"Five Year", "F"}, {"Ten Year", "T"}}, "No", "No", "", true),
        yesWhenY("cmboutst", "p7flag76", R::Param, "Show Previous Outstanding Salary on Payslip", M::Pay,
                 "Special Option for Clients that are in arrears with their salaries payments", true),
        yesWhenY("cmbprsetup", "p7flag107", R::Param, "Use Printer Setup", M::Display, "", true),
        yesWhenY("cmbarrears", "p7flag114", R::Param, "Record Arrears in Wage Payments", M::Pay,
                 "Used by Companies that owe staff for unpaid Salaries or Wages", true),
        yesWhenY("cmbprintcurrency", "p7flag45", R::Param, "Print Currency Used on Payslips", M::Pay,
                 "Used when Multi Currencies in Effect", true),
        yesWhenY("cmbflag15", "p7flag15", R::Param, "Print Cents", M::Display,
                 "Print Cents used when Financial circumstances require them", true),
        yesWhenY("cmbsmallmenu", "p7flag72", R::Param, "Smaller Menu", M::Display,
                 "This will show a simpler initial System Menu for fewer options", true),
        yesUnlessN("cmbchkbank", "p7flag32", R::Param, "Verify Bank Account Number", M::Pay, "", true),
        yesWhenY("cmbapplemac", "p7flag121", R::Param, "Using AppleMac", M::Pay, "", true),
        yesWhenY("cmbautorate", "p7flag130", R::Param, "Include Automatic Allowances in Rate", M::Pay, "", true),
        yesWhenY("cmbtwousers", "q1flag64", R::Quest, "Multi User", M::Display, "", true),
    };
    return boxes;
}

const FlagBox* companyFlagBox(const QString& box)
{
    for (const FlagBox& b : companyFlagBoxes())
        if (b.box == box)
            return &b;
    // An unknown name gives null, so a caller that uses the result directly must ask for a box
    // that is in the catalogue.
    return nullptr;
}

QString flagShown(const FlagBox& b, const QString& stored)
{
    // The two yes/no kinds test for one letter each. A value that is neither "Y" nor "N", such as
    // an empty one, shows No for YesWhenY and Yes for YesUnlessN.
    switch (b.kind) {
    case FlagKind::YesWhenY: return stored == Y ? kYes : kNo;
    case FlagKind::YesUnlessN: return stored == N ? kNo : kYes;
    case FlagKind::Letters:
        for (const FlagChoice& ch : b.choices)
            if (ch.stored == stored)
                return ch.shown;
        // No choice has the stored letter: an empty p7flag29, for example, shows MoneyGreen.
        return b.otherShows;
    }
    // Reached only by a kind that has no case above.
    return kNo;
}

QString flagStored(const FlagBox& b, const QString& text)
{
    // Both yes/no kinds store alike, and any text but Yes stores "N". An empty value of a
    // YesUnlessN box is shown as Yes and so comes back as "Y" after one pass through the screen.
    if (b.kind != FlagKind::Letters)
        return text == kYes ? Y : N;
    for (const FlagChoice& ch : b.choices)
        if (ch.shown == text)
            return ch.stored;
    // A text that is no choice stores the letter of the typed default: for cmbflag29 "Blue"
    // becomes White and is stored as "W". The second call finds its text in the list, which ends
    // the recursion.
    return flagStored(b, b.typedDefault);
}

QString flagTyped(const FlagBox& b, const QString& text)
{
    // This corrects the text in the box, where flagStored gives the letter for the same text. Both
    // fall back to the same value, so box and stored letter agree.
    if (b.kind != FlagKind::Letters)
        return text == kYes || text == kNo ? text : kNo;
    for (const FlagChoice& ch : b.choices)
        if (ch.shown == text)
            return text;
    return b.typedDefault;
}

QString flagNext(const FlagBox& b, const QString& text)
{
    // Any text but Yes moves to Yes, so an empty box becomes Yes at the first step.
    if (b.kind != FlagKind::Letters)
        return text == kYes ? kNo : kYes;
    // The remainder brings the last choice back to the first: for cmbflag9 Lime is at index 4 of
    // 5, and (4 + 1) % 5 = 0 gives Yellow.
    for (int i = 0; i < b.choices.size(); ++i)
        if (b.choices[i].shown == text)
            return b.choices[(i + 1) % b.choices.size()].shown;
    // An unknown text starts again at the first choice, which requires a Letters box to have at
    // least one.
    return b.choices.first().shown;
}

PerformTexts performShown(const QString& c2useperform)
{
    // One letter feeds two boxes: "Y" sets both to Yes, "P" only the first, and "N" neither.
    if (is(c2useperform, "N"))
        return {kNo, kNo, false};
    if (is(c2useperform, "Y"))
        return {kYes, kYes, true};
    if (is(c2useperform, "P"))
        return {kYes, kNo, true};
    // A value that matched none of the letters shows the same texts as "N", but the third member
    // stays true.
    return {kNo, kNo, true};
}

// Period and year share one number, with the year in the last two digits: period 11 of 2021 gives
// 11 * 100 + 21 = 1121. This holds for the years 2000 to 2099 only, as a larger remainder would
// run into the period.
int arrearsStart(int period, int taxyear) { return period * 100 + (taxyear - 2000); }

void splitArrearsStart(int stored, int& period, int& taxyear)
{
    // Zero or less means that no start is stored. companyFlagsToScreen passes 0 on purpose to get
    // the current period and year.
    if (stored <= 0) {
        period = ctx().c2period;
        taxyear = ctx().c2taxyear;
        return;
    }
    // The reverse of arrearsStart: 1121 / 100 gives period 11, and the remainder 21 gives the year
    // 2021.
    period = stored / 100;
    taxyear = 2000 + stored % 100;
}

QString arrearsPayDay(int period, int taxyear)
{
    // The pay day comes from the company's calendar row of that year and period, and stays empty
    // when there is none.
    return dm()
        .ibquorin
        .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                {ctx().c2comp, taxyear, period})
        .toString()
        .trimmed();
}

bool takeArrearsStart(int period, int taxyear)
{
    // Tested before the context is touched, so a refused year leaves the earlier start in place.
    if (taxyear < 2017) {
        dialogs().message(QStringLiteral("Arrears cannot be recorded prior to 2017"));
        return false;
    }
    // Only the context is set here. saveCompanyFlags writes the column, and only while arrears are
    // recorded.
    ctx().p7startarr = arrearsStart(period, taxyear);
    return true;
}

// ---- load -------------------------------------------------------------------------------------

namespace {

// The parameter-row fields of the screen besides its switches.
const char* const kParamNumbers[] = {"p7font", "p7loanint", "p7servmaxyrs", "p7servpcent", "p7longaward", "p7intdedncode",
                                     "p7startarr", "p7catallow"};

} // namespace

void readCompanyFlags()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    {
        QSqlQuery q = db.exec(QStringLiteral("select c2sepaids, c2useperform, c2performname, c2showfirst, c2automedaid "
                                             "from qvcompany where c2comp = ?"),
                              {c.c2comp});
        // A missing company row leaves these context values as they were and the reading goes on;
        // foundflag reports on the parameter row alone.
        if (q.next()) {
            c.c2sepaids = q.value(0).toString().trimmed();
            c.c2useperform = q.value(1).toString().trimmed();
            c.c2performname = q.value(2).toString().trimmed().left(20);
            c.c2showfirst = q.value(3).toString().trimmed();
            c.c2automedaid = q.value(4).toString().trimmed();
        }
    }
    // This must follow the query above, which has just set the switch it tests.
    if (c.c2automedaid == Y)
        f372questvalues();

    QStringList cols;
    // p7flag50 is left out of the select, so cmbcillrate shows the value the context already
    // holds, and the save writes that value back with the other parameter switches.
    for (const FlagBox& b : companyFlagBoxes())
        if (b.row == FlagRow::Param && b.field != QLatin1String("p7flag50"))
            cols << b.field;
    cols << QStringLiteral("p7flag119") << QStringLiteral("p7fundcode");
    for (const char* n : kParamNumbers)
        cols << QString::fromLatin1(n);
    // The columns are joined in list order, so the index into the list is also the index into the
    // result. The loop below relies on this.
    QSqlQuery q = db.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from qvparam where p7comp = ?"),
                          {c.c2comp});
    // Without a parameter row its values in the context stay as they were; callers can tell by
    // foundflag.
    if (!q.next()) {
        c.foundflag = N;
        return;
    }
    c.foundflag = Y;
    // Each column goes to the context variable of its name, looked up first as a text, then as a
    // whole number, then as a decimal. The variable's type thus decides the conversion, and a null
    // column becomes an empty text or 0. A name that none of the lookups knows is passed over.
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant v = q.value(i);
        if (QString* t = contextText(cols[i]))
            *t = v.toString().trimmed();
        else if (int* n = contextInteger(cols[i]))
            *n = v.toInt();
        else if (double* d = contextNumber(cols[i]))
            *d = v.toDouble();
    }
    // This field is both switch and value: "N" means no categories, anything else is the highest
    // category as a text. An empty one is therefore settled as "N".
    if (c.p7flag119.isEmpty())
        c.p7flag119 = N;
    // A plain "Y" holds no maximum, so it is given one: edtcatmax shows this text as a number.
    if (c.p7flag119 == Y)
        c.p7flag119 = QStringLiteral("4");
    // 0 counts as not set. saveCompanyFlags puts in the same 4, so the default holds for a context
    // that was not loaded here too.
    if (c.p7intdedncode == 0)
        c.p7intdedncode = 4;
    // The font size has a lower limit of 8, which the save applies again.
    if (c.p7font < 8)
        c.p7font = 8;
}

FlagTexts companyFlagsToScreen()
{
    Context& c = ctx();
    FlagTexts t;
    // The hidden boxes get their texts as well. applyCompanyFlags reads every box back, and one
    // without a text would be stored as "N" or as its default letter, losing the stored value.
    for (const FlagBox& b : companyFlagBoxes())
        t[b.box] = flagShown(b, ctxText(b.field));
    const PerformTexts p = performShown(c.c2useperform);
    t[QStringLiteral("cmbuseperform")] = p.useperform;
    t[QStringLiteral("cmbnperform")] = p.nperform;
    t[QStringLiteral("edtperformname")] = c.c2performname.left(20);
    // One field fills two boxes: "7" shows Yes with a maximum of 7, "N" shows No and leaves the
    // category boxes empty.
    const bool cats = c.p7flag119 != N;
    t[QStringLiteral("cmbusecat")] = cats ? kYes : kNo;
    t[QStringLiteral("edtcatmax")] = cats ? c.p7flag119 : QString();
    // A code of 0 shows as an empty box, which applyCompanyFlags takes as the sign to put in its
    // default code.
    t[QStringLiteral("edtcatallow")] = cats && c.p7catallow > 0 ? QString::number(c.p7catallow) : QString();
    t[QStringLiteral("edtcatdesc")] = cats ? codeName("qvallow", "a1", "a1allow", c.p7catallow) : QString();
    t[QStringLiteral("edtloanint")] = pcent2(c.p7loanint);
    t[QStringLiteral("edtintdedncode")] = QString::number(c.p7intdedncode);
    t[QStringLiteral("lbldednname")] = codeName("qvdedn", "d1", "d1dedn", c.p7intdedncode);
    t[QStringLiteral("edtfundcode")] = c.p7fundcode.left(4);
    t[QStringLiteral("edtmaxmedaid")] = money0(c.q1maxmedaid);
    t[QStringLiteral("edtmaxmeddeps")] = QString::number(c.q1maxdeps);
    t[QStringLiteral("edtservallowcode")] = c.q1servallowcode > 0 ? QString::number(c.q1servallowcode) : QString();
    t[QStringLiteral("edtservdesc")] = codeName("qvallow", "a1", "a1allow", c.q1servallowcode);
    t[QStringLiteral("edtservmaxyrs")] = QString::number(c.p7servmaxyrs);
    t[QStringLiteral("edtservpcent")] = pcent2(c.p7servpcent);
    t[QStringLiteral("edtchgdedn")] = c.q1chgdedn > 0 ? QString::number(c.q1chgdedn) : QString();
    t[QStringLiteral("edtchgdesc")] = codeName("qvdedn", "d1", "d1dedn", c.q1chgdedn);
    int period = 0, year = 0;
    // The stored start counts only while arrears are recorded. Otherwise 0 is passed and the
    // current period and year are shown, whatever the row still holds.
    splitArrearsStart(c.p7flag114 == Y ? c.p7startarr : 0, period, year);
    t[QStringLiteral("edtfromperiod")] = QString::number(period);
    t[QStringLiteral("edtscryear")] = QString::number(year);
    t[QStringLiteral("edtfromdate")] = arrearsPayDay(period, year);
    return t;
}

FlagLayout applyCompanyFlags(FlagTexts& t)
{
    // Takes the screen texts into the context and works out which boxes are shown. The texts may
    // be changed on the way, where a rule forces a value or an empty category box gets its
    // default, so the caller's copy can differ afterwards.
    Context& c = ctx();
    FlagLayout l;
    // A later call for the same name replaces the earlier one. The service group below depends on
    // this: it is switched off first and then partly on again.
    auto show = [&l](const char* name, bool on) { l.shown[QString::fromLatin1(name)] = on; };
    // A box without a text reads as empty, which counts as not Yes.
    auto txt = [&t](const char* name) { return t.value(QString::fromLatin1(name)); };

    // Which boxes the company's kind offers.
    const bool farm = c.p7flag85 == Y;
    // Hiding a box affects the layout only. Its text is still taken into the context by the loop
    // further down, so a farm keeps what it has stored for these four.
    for (const char* n : {"cmbaddcosts", "cmboldmutual", "cmbclientopt", "cmbflag12"})
        show(n, !farm);
    show("cmbsepaids", c.c2country == QLatin1String("Zim"));
    show("edtfundcode", c.c2autopension != QLatin1String("Z"));
    show("cmbnetovertime", c.c2sw == QLatin1String("S"));
    for (const FlagBox& b : companyFlagBoxes())
        if (b.hidden)
            show(b.box.toLatin1().constData(), false);

    // Every switch into its copy; the kind of service allowance only while the group is on, so
    // that its stored value is kept while it is off.
    if (c.p7flag122 == QLatin1String("C"))
        t[QStringLiteral("cmbflag52")] = kNo;   // a percentage-of-gross company captures 10 allowances
    // From here on the tests on the context see the new values, so the parts below that depend on
    // a switch have to stay after this loop.
    for (const FlagBox& b : companyFlagBoxes()) {
        if (b.box == QLatin1String("cmbflag20"))
            continue;
        ctxText(b.field) = flagStored(b, t.value(b.box));
    }
    // p7flag89 follows the settings-row switch that the loop has just set. saveCompanyFlags tests
    // this copy to decide whether the run lock matters.
    c.p7flag89 = c.q1flag64;

    // Arrears.
    const bool arrears = c.p7flag114 == Y;
    // The start of the arrears and the choice to pay current pay make sense only while arrears are
    // recorded.
    for (const char* n : {"edtfromperiod", "edtfromdate", "edtscryear", "cmbnetarrears"})
        show(n, arrears);
    // Medical aid.
    show("edtmaxmedaid", c.c2automedaid == Y);
    // c2automedaid is not one of the boxes, so its value is the one already in the context.
    show("edtmaxmeddeps", c.c2automedaid == Y);
    // Service allowance.
    const bool service = txt("cmbflag12") == kYes;
    // The whole group is hidden first, so that switching the service allowance off leaves none of
    // its boxes behind.
    for (const char* n : {"cmbflag20", "edtservallowcode", "edtservdesc", "cmbpenservice", "cmbservotime", "edtservmaxyrs",
                          "edtservpcent"})
        show(n, false);
    if (service) {
        for (const char* n : {"cmbflag20", "edtservallowcode", "edtservdesc", "cmbpenservice", "cmbservotime"})
            show(n, true);
        // This is the box the loop passed over. The pointer can be used directly because cmbflag20
        // is in the catalogue.
        c.p7flag20 = flagStored(*companyFlagBox(QStringLiteral("cmbflag20")), txt("cmbflag20"));
        // The maximum years and the percentage belong to the "Fixed" and "By Grade" kinds; with
        // "Variable" they stay hidden.
        const bool fixedOrGrade = c.p7flag20 == Y || c.p7flag20 == QLatin1String("B");
        show("edtservmaxyrs", fixedOrGrade);
        show("edtservpcent", fixedOrGrade);
    }
    // Split costs.
    show("cmbassumenorm", c.p7flag43 != N);
    // Bank charges.
    show("edtchgdedn", c.q1flag32 == Y);
    // The description goes with the code box, so both follow the bank-charges switch.
    show("edtchgdesc", c.q1flag32 == Y);
    // Categories.
    const bool cats = txt("cmbusecat") == kYes;
    if (cats) {
        // Categories switched on without an allowance code start with code 5. Context, box and
        // description are set together so that they agree.
        if (txt("edtcatallow").isEmpty()) {
            c.p7catallow = 5;
            t[QStringLiteral("edtcatallow")] = QStringLiteral("5");
            t[QStringLiteral("edtcatdesc")] = codeName("qvallow", "a1", "a1allow", 5);
        }
        if (txt("edtcatmax").isEmpty())
            t[QStringLiteral("edtcatmax")] = QStringLiteral("5");
        // Taken after the default above, so switching categories on cannot leave the field empty,
        // which readCompanyFlags would turn back into "N".
        c.p7flag119 = txt("edtcatmax");
    } else {
        // Switching off replaces the maximum in the context. The allowance code stays there, and
        // saveCompanyFlags leaves its column alone.
        c.p7flag119 = N;
    }
    for (const char* n : {"edtcatallow", "edtcatdesc", "edtcatmax"})
        show(n, cats);
    // Loan interest.
    show("edtintdedncode", c.p7flag106 != N);
    show("lbldednname", c.p7flag106 != N);
    // Performance.
    show("cmbnperform", c.c2useperform != N);
    return l;
}

// ---- edits ------------------------------------------------------------------------------------

bool takeFlagEdit(const QString& edit, const QString& text, QString& shown)
{
    // A refused entry shows a message and returns false, with the context and `shown` untouched.
    // An accepted one is put into the context, and `shown` gets the text as it was really kept,
    // for the box to display.
    Context& c = ctx();
    auto number = [&](int decimals, double& value) {
        // The points are counted separately, so an entry such as "1.2.3" is refused whatever the
        // reading made of it. The value is handed over only on success.
        const AmountText a = readAmountText(text.trimmed(), decimals, true);
        if (!a.ok || text.count(QLatin1Char('.')) > 1)
            return false;
        value = double(a.value);
        return true;
    };
    auto whole = [&](int& value) {
        bool ok = false;
        QString s = text.trimmed();
        // Thousands commas are allowed: "1,000" is read as 1000.
        s.remove(QLatin1Char(','));
        value = s.isEmpty() ? 0 : s.toInt(&ok);
        // An empty entry is a valid 0. It needs its own test because no conversion ran and ok is
        // still false.
        return s.isEmpty() || ok;
    };
    const auto name = [&](const char* n) { return edit == QLatin1String(n); };
    if (name("edtperformname")) {
        // Cut to the 20 characters that the save writes, so the box shows at once what will be
        // kept.
        c.c2performname = text.left(20);
        shown = c.c2performname;
        return true;
    }
    if (name("edtfundcode")) {
        c.p7fundcode = text.left(4);
        shown = c.p7fundcode;
        return true;
    }
    if (name("edtloanint") || name("edtservpcent")) {
        double v = 0;
        // The reading comes first in the test, since the limits mean something only for a number
        // that was read. 0 and 50 are both allowed.
        if (!number(2, v) || v < 0 || v > 50) {
            dialogs().message(QStringLiteral("Invalid Percentage"));
            return false;
        }
        // Rounded to hundredths, so that the value kept is the one pcent2 shows.
        v = std::round(v * 100) / 100;
        (name("edtloanint") ? c.p7loanint : c.p7servpcent) = v;
        shown = pcent2(v);
        return true;
    }
    if (name("edtservmaxyrs")) {
        int v = 0;
        // An empty entry counts as 0 years and is accepted; 100 is the highest.
        if (!whole(v) || v < 0 || v > 100) {
            dialogs().message(QStringLiteral("Invalid Number of Years"));
            return false;
        }
        c.p7servmaxyrs = v;
        shown = QString::number(v);
        return true;
    }
    if (name("edtmaxmedaid")) {
        double v = 0;
        if (!number(2, v) || v < 0) {
            dialogs().message(QStringLiteral("Invalid Amount"));
            return false;
        }
        // The fraction is dropped and not rounded: 1500.75 is kept as 1500.
        c.q1maxmedaid = std::floor(v);
        shown = money0(c.q1maxmedaid);
        return true;
    }
    if (name("edtmaxmeddeps")) {
        int v = 0;
        // From 0 to 6 dependents are accepted, and an empty entry is 0.
        if (!whole(v) || v < 0 || v > 6) {
            dialogs().message(QStringLiteral("Invalid Number of Dependents"));
            return false;
        }
        c.q1maxdeps = v;
        shown = QString::number(v);
        return true;
    }
    if (name("edtcatmax")) {
        int v = 0;
        // This box corrects where the others refuse: an unreadable number, an empty box (read as
        // 0) or one outside 1 to 25, such as 30, becomes 6. The field thus receives a number and
        // cannot become "N" by typing.
        if (!whole(v) || v < 1 || v > 25)
            v = 6;
        c.p7flag119 = QString::number(v);
        shown = c.p7flag119;
        return true;
    }
    // Boxes with no rule here are accepted as typed, and nothing is put into the context for them.
    shown = text;
    return true;
}

// ---- save -------------------------------------------------------------------------------------

FlagSave saveCompanyFlags(bool settingsChanged)
{
    Context& c = ctx();
    // The lock is looked at only when p7flag89 is not "N"; an empty flag counts as set. It comes
    // first so that a refused save has changed neither the context nor a row.
    if (c.p7flag89 != N && majorRunLocked())
        return FlagSave::Refused;
    Database& db = dm().ibquorin;
    const QVariantList comp{c.c2comp};
    // Counted first because an update that finds no row raises no error, and the save would then
    // report success with part of the flags lost.
    const bool company = db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = ?"), comp).toInt() > 0;
    const bool param = db.scalar(QStringLiteral("select count(*) from qvparam where p7comp = ?"), comp).toInt() > 0;
    const bool quest =
        db.scalar(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), comp).toInt() > 0;
    if (!company || !param || !quest) {
        dialogs().error((!company ? QStringLiteral("The company record is missing")
                         : !param ? QStringLiteral("The company's parameter record is missing")
                                  : QStringLiteral("The company's settings record is missing"))
                        + QStringLiteral(": the company flags were not saved."));
        return FlagSave::Refused;
    }

    // What the save writes, settled before anything is written.
    c.c2performname = c.c2performname.left(20);
    c.p7loanname = c.p7loanname.left(20);
    c.p7pen2name = c.p7pen2name.left(20);
    // An empty field becomes a maximum of 4. As that is not "N", the category allowance code is
    // written below too.
    if (c.p7flag119.isEmpty())
        c.p7flag119 = QStringLiteral("4");
    // Without bank charges no deduction code is kept, so the settings row cannot hold one left
    // from before.
    if (c.q1flag32 == N)
        c.q1chgdedn = 0;
    // The same rule as in applyCompanyFlags, applied again so that the save does not depend on the
    // screen having been through it.
    if (c.p7flag122 == QLatin1String("C"))
        c.p7flag52 = N;
    c.p7flag89 = c.q1flag64;
    // The flag is changed in the context before the rows are written, so its old value is kept for
    // a save that fails.
    const QString salgenBefore = c.p7flag87;
    if (settingsChanged)
        c.p7flag87 = N;

    Tqvdtm& d = dm();
    for (Table* t : {&d.qvparamtbl, &d.qvquesttbl, &d.qvallowtbl, &d.qvdedntbl, &d.qvcompanytbl})
        t->close();
    try {
        RunTransaction run;
        // The individual PAYE calculation is cleared with it.
        db.exec(QStringLiteral("update qvcompany set c2performname = ?, c2useperform = ?, c2sepaids = ?, c2showfirst = ?, "
                               "c2indpaye = 'N', c2empltocalc = '' where c2comp = ?"),
                {c.c2performname, c.c2useperform, c.c2sepaids, c.c2showfirst, c.c2comp});

        // Allowance 90 carries the performance allowance's name.
        const QString shortName = c.c2performname.left(12);
        // After the save allowance 90 exists in either case. The insert gives only the key and the
        // two names and leaves the other columns to the table.
        if (db.scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = 90"), comp).toInt() > 0)
            db.exec(QStringLiteral("update qvallow set a1desc = ?, a1short = ? where a1comp = ? and a1allow = 90"),
                    {c.c2performname, shortName, c.c2comp});
        else
            db.exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short) values (?, 90, ?, ?)"),
                    {c.c2comp, c.c2performname, shortName});

        QStringList sets;
        QVariantList binds;
        // Column and value are added in one step, so the question marks and the bound values
        // cannot get out of order.
        auto set = [&](const QString& col, const QVariant& v) {
            sets << col + QStringLiteral(" = ?");
            binds << v;
        };
        // Only the parameter-row boxes belong in this statement. A column set by name below must
        // not be in the catalogue with that row as well, or it would stand twice in the update.
        for (const FlagBox& b : companyFlagBoxes())
            if (b.row == FlagRow::Param)
                set(b.field, ctxText(b.field));
        set(QStringLiteral("p7flag1"), N);
        set(QStringLiteral("p7flag89"), c.p7flag89);
        set(QStringLiteral("p7flag87"), c.p7flag87);
        set(QStringLiteral("p7flag94"), c.p7flag94);
        set(QStringLiteral("p7flag119"), c.p7flag119);
        set(QStringLiteral("p7font"), c.p7font < 8 ? 8 : c.p7font);
        set(QStringLiteral("p7loanint"), c.p7loanint);
        set(QStringLiteral("p7fundcode"), c.p7fundcode.left(4));
        set(QStringLiteral("p7servmaxyrs"), c.p7servmaxyrs);
        set(QStringLiteral("p7servpcent"), c.p7servpcent);
        set(QStringLiteral("p7longaward"), c.p7longaward);
        set(QStringLiteral("p7intdedncode"), c.p7intdedncode == 0 ? 4 : c.p7intdedncode);
        // While arrears are off the stored start is left as it is, because the screen then shows
        // the current period and not the stored one.
        if (c.p7flag114 == Y)
            set(QStringLiteral("p7startarr"), c.p7startarr);
        // In the same way the category allowance code in the row survives while categories are
        // off.
        if (c.p7flag119 != N)
            set(QStringLiteral("p7catallow"), c.p7catallow);
        // The company code must be added last, since its question mark in the where clause follows
        // all the columns.
        binds << c.c2comp;
        db.exec(QStringLiteral("update qvparam set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where p7comp = ?"), binds);

        // Deduction 98 carries the loan name.
        if (c.p7loanname != c.storedp7loanname)
            db.exec(QStringLiteral("update qvdedn set d1desc = ?, d1short = ? where d1comp = ? and d1dedn = 98"),
                    {c.p7loanname, loanShortName(c.p7loanname), c.c2comp});

        // These columns are listed by hand: every settings-row box of the catalogue has to appear
        // here, and the values have to keep the order of the columns.
        db.exec(QStringLiteral("update qvquest set q1maxmedaid = ?, q1maxdeps = ?, q1flag32 = ?, q1flag36 = ?, q1flag50 = ?, "
                               "q1flag64 = ?, q1chgdedn = ?, q1servallowcode = ?, q1servminecode = ?, q1flag71 = ?, "
                               "q1flag80 = ?, q1flag87 = ?, q1flag103 = ? where q1comp = ? and q1seq = '0'"),
                {c.q1maxmedaid, c.q1maxdeps, c.q1flag32, c.q1flag36, c.q1flag50, c.q1flag64, c.q1chgdedn, c.q1servallowcode,
                 c.q1servminecode, c.q1flag71, c.q1flag80, c.q1flag87, c.q1flag103, c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        // The rows were not changed, so the flag goes back to the value that the parameter row
        // still has.
        c.p7flag87 = salgenBefore;
        dialogs().error(QStringLiteral("The company flags were not saved: ") + e.message());
        return FlagSave::Failed;
    }
    // These two copies record what the rows now hold, so they are set only after the commit. The
    // next save compares the loan name with its copy and leaves deduction 98 alone when they are
    // equal.
    c.salgenread = c.p7flag87;
    c.storedp7loanname = c.p7loanname;
    // The context follows what was written.
    a003startup();
    // Run after the start-up step, so that the defaults set while reading, such as the smallest
    // font and the category maximum, are in the context at the end.
    readCompanyFlags();
    // Cleared only on success: after a refused or failed save the mark stays as it was.
    c.changed = N;
    return FlagSave::Written;
}

} // namespace qv
