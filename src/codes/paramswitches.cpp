// The company switches of the Company Parameters screen: catalogue, rules, read and write.
#include "codes/paramswitches.h"

#include "codes/taxyears.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paramrec.h"
#include "common/paymethods.h"
#include "common/questrec.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
// Screen texts, compared exactly and with their case; the letters Y and N are what the record
// stores.
const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");

using K = SwitchKind;
using M = SwitchMarks;
using G = SwitchGroup;

// Builds the part that every box has. The box name is the key of the box in SwitchTexts, and the
// field name must be one that contextText knows, because text() looks the switch up by it.
SwitchBox yn(const char* box, const char* field, const char* caption, G group, K kind, M marks, bool hidden = false,
             const char* hint = "")
{
    SwitchBox b;
    b.box = QString::fromLatin1(box);
    b.field = QString::fromLatin1(field);
    b.caption = QString::fromLatin1(caption);
    b.group = group;
    b.kind = kind;
    b.marks = marks;
    b.hidden = hidden;
    b.hint = QString::fromLatin1(hint);
    return b;
}

// Adds the choices to a box made by yn. emptyShows is the text for a stored letter that matches no
// choice; typedDefault replaces a typed text that matches none. The two may differ.
SwitchBox letters(const char* box, const char* field, const char* caption, G group, M marks,
                  QList<SwitchChoice> choices, const char* emptyShows, const char* typedDefault, bool hidden = false)
{
    SwitchBox b = yn(box, field, caption, group, K::Letters, marks, hidden);
    b.choices = std::move(choices);
    b.emptyShows = QString::fromLatin1(emptyShows);
    b.typedDefault = QString::fromLatin1(typedDefault);
    return b;
}

// Each box ties a screen control to one context field. Reading and writing the record go by
// paramTextFields and questFields, not by this list, so the field of a new box has to be in one of
// those as well or the save does not write it.
QList<SwitchBox> makeCatalogue()
{
    QList<SwitchBox> l;
    // Common flags
    l << letters("cmbautocill", "p7flag82", "Automatic CILL ", G::CommonFlags, M::Regen,
                 {{"None", "N"}, {"Specific Pay Point", "P"}, {"All Staff", "Y"}}, "None", "None");
    l << yn("cmbprorataleave", "p7flag81", "Farmers Pro Rata Leave", G::CommonFlags, K::YesKind, M::Regen);
    l << yn("cmbmandev", "p7flag37", "Manpower Development Fund (Mandev)", G::CommonFlags, K::NoKind, M::Regen);
    l << yn("cmbotherjob", "q1flag7", "Other Job Flag -  Auto Program Override", G::CommonFlags, K::NoKind,
            M::RegenOnChange);
    l << yn("cmbresethrs", "p7flag44", "Reset Days  to zero in Pay Update", G::CommonFlags, K::YesKind,
            M::RegenOnChange);
    l << yn("cmbstds", "p7flag57", "Standards Levy", G::CommonFlags, K::NoKind, M::Regen);
    l << yn("cmbindividual", "q1flag74", "Stds / Mandev by Individual", G::CommonFlags, K::YesKind, M::Plain);
    // Here "Yes" is stored as "A" and not "Y", which is why coParamSave tests p7flag24 for "A".
    l << letters("cmbmonthlypdf", "p7flag24", "Save PDF Files by Month", G::CommonFlags, M::Plain,
                 {{"Yes", "A"}, {"No", "N"}}, "No", "No");
    l << yn("cmbshowstores", "p7flag102", "Stores Options to be Shown", G::CommonFlags, K::YesKind, M::Regen);
    // Other options
    l << yn("cmbseeleave", "p7flag108", "Always Show Leave in Monetary Details", G::OtherOptions, K::SalariedKind,
            M::Plain);
    l << letters("cmbirregway", "q1flag95", "Irregular PAYE Method", G::OtherOptions, M::RegenOnDoubleClick,
                 {{"Zimra Way", "Z"}, {"Top Tax Band", "T"}}, "Top Tax Band", "Top Tax Band", true);
    l << yn("cmbflag17", "p7flag17", "Backup Prompt on Exit from Menu", G::OtherOptions, K::NoKind, M::Plain);
    l << yn("cmbflag30", "p7flag30", "Deduct Short Time for Expected Gross", G::OtherOptions, K::YesKind, M::Regen,
            true);
    l << yn("cmbfresh", "p7flag61", "Default New Page For Pay Point Change", G::OtherOptions, K::NoKind, M::Plain);
    l << yn("cmbflag6", "p7flag6", "First Period of Tax Year", G::OtherOptions, K::YesKind, M::Regen, false,
            "The Other Employment Flag is automatically reset to No in the First Pay Period of the Year");
    l << yn("cmbhdrflag", "p7flag84", "Print Pay Point Name in Report Headings", G::OtherOptions, K::NoKind, M::Plain);
    l << yn("cmbautonext", "q1flag40", "Read Next Employee after Update", G::OtherOptions, K::NoKind, M::Regen);
    l << yn("cmbroundcash", "q1flag17", "Rounding only for Cash Payments", G::OtherOptions, K::YesKind,
            M::RegenOnChange);
    l << yn("cmbshowidno", "q1flag21", "Show ID Number in Grids", G::OtherOptions, K::YesKind, M::Plain);
    l << yn("cmbshowfullname", "q1flag101", "Show Full Names in Employee Screens", G::OtherOptions, K::YesKind,
            M::Plain);
    // The two defaults differ: an empty stored letter shows "Unique Id No", while a typed text
    // that is no choice turns into "Ignore" and is stored as "I".
    l << letters("cmbidflag", "p7flag39", "Store Index for ID Numbers", G::OtherOptions, M::Regen,
                 {{"Ignore", "I"}, {"Allow Duplicates", "D"}, {"Unique Id No", "U"}}, "Unique Id No", "Ignore");
    l << yn("cmbemailsets", "q1flag8", "Use Brelcove Settings for Emailing Backup", G::OtherOptions, K::NoKind,
            M::Plain);
    l << yn("cmbthreerates", "q1flag42", "Use Three Rates - Agr, Hort and In-house", G::OtherOptions, K::YesKind,
            M::Plain);
    // Banking details
    l << yn("cmbcellacnt", "p7flag100", "Use Cell Phone for Account Number", G::BankingDetails, K::NoKind, M::Regen);
    l << yn("cmbjointacnts", "p7flag99", "Allow Joint Bank Accounts", G::BankingDetails, K::YesKind, M::Regen);
    l << yn("cmbdual", "p7flag112", "Pay by Bank Transfer and Cash/EcoCash", G::BankingDetails, K::YesKind, M::Plain);
    l << letters("cmbdualmethod", "p7flag113", "Dual Payment to Cash or EcoCash", G::BankingDetails,
                 M::RegenOnDoubleClick, {{"Cash", "C"}, {"EcoCash", "E"}}, "EcoCash", "EcoCash");
    l << yn("cmbflag28", "p7flag28", "Company Header on Bank Letter", G::BankingDetails, K::NoKind, M::Plain, false,
            "Set to Yes if you use the Bank Transfer letter");
    // With a single choice, switchNext comes back to the same text, and any stored letter shows as
    // "Yes". screentoswitches sets the flag to "Y" anyway.
    l << letters("cmbcombine", "p7flag105", "Combine Joint Account Amounts", G::BankingDetails, M::Regen,
                 {{"Yes", "Y"}}, "Yes", "Yes", true);
    l << yn("cmbbankppts", "p7flag60", "Separate Bank Accounts by Pay Point", G::BankingDetails, K::YesKind, M::Regen);
    l << yn("cmblayouts", "q1flag19", "Use Defined Bank Transfer Layouts", G::BankingDetails, K::YesKind, M::Plain,
            true);
    // Payslip options
    l << yn("cmbblankcomment", "p7flag96", "Comment on Blank Payslip", G::PayslipOptions, K::YesKind, M::Plain, true);
    l << yn("cmbben", "p7flag55", "Print \"Benefit\" on Payslip Allowances", G::PayslipOptions, K::YesKind, M::Regen);
    l << yn("cmbleftstime", "p7flag62", "\"Short Time\" on Payslip Allowances", G::PayslipOptions, K::NoKind,
            M::Regen);
    l << yn("cmbprintsign", "p7flag58", "Signature on Payroll Summary", G::PayslipOptions, K::NoKind, M::Plain);
    l << yn("cmbsigncontrol", "p7flag66", "Signature on Control Totals", G::PayslipOptions, K::YesKind, M::Plain);
    l << yn("cmbsignlogo", "p7flag67", "Signatures on Logo Payslip", G::PayslipOptions, K::YesKind, M::Plain);
    l << yn("cmbprcodes", "q1flag9", "Print Code Numbers on Payslips", G::PayslipOptions, K::NoKind, M::Plain);
    l << yn("cmbgcola", "q1flag26", "Cost of Living Allowance", G::PayslipOptions, K::YesKind, M::Plain);
    l << yn("cmbgradecola", "q1flag29", "Read Grade for Cost of Living Amount", G::PayslipOptions, K::NoKind,
            M::Plain);
    l << yn("cmbcolapen", "q1flag30", "Use COL for Pension Calculation", G::PayslipOptions, K::NoKind, M::Plain);
    // Third column
    l << yn("cmbsepsem", "q1flag31", "", G::ThirdColumn, K::YesKind, M::Regen, false,
            "Enter Yes if PAYE Separate for 2nd Semester");
    l << letters("cmbhighnote", "p7flag69", "Highest Cash Note", G::ThirdColumn, M::Regen,
                 {{"$100", "A"}, {"$50", "B"}, {"$20", "C"}}, "$100", "$100");
    l << letters("cmbnickname", "p7flag74", "Use Nickname on Payslip", G::ThirdColumn, M::Plain,
                 {{"Firstname", "N"}, {"Nickname", "Y"}}, "Firstname", "Firstname");
    l << yn("cmbprintloanname", "q1flag46", "Print Loan Code Name", G::ThirdColumn, K::YesKind, M::Regen);
    l << yn("cmbflag5", "p7flag5", "Use Company Logo", G::ThirdColumn, K::YesKind, M::Plain);
    l << letters("cmbgridstyle", "p7flag40", "Grid Style", G::ThirdColumn, M::Plain,
                 {{"Bold Italic", "T"}, {"Italic", "I"}, {"Bold", "B"}}, "Bold Italic", "Bold Italic", true);
    l << yn("cmbusesetwage", "q1flag73", "Use Set NEC Rates for Grades", G::ThirdColumn, K::NoKind, M::Regen);
    l << yn("cmbmaxpdays", "q1flag51", "Assume 12 Periods Worked for Company", G::ThirdColumn, K::YesKind, M::Plain);
    SwitchBox autolog = letters("cmbautolog", "q1flag20", "Automatic Log Files", G::ThirdColumn, M::Plain,
                                {{"Excel & PDF Summary", "B"}, {"Just Excel Summary", "E"}, {"Both Plus Payslip", "A"},
                                 {"No Summaries", "N"}},
                                "Excel & PDF Summary", "Excel & PDF Summary", true);
    // A text outside the four choices stays on the screen as typed, and switchStored then keeps
    // the letter already in the context.
    autolog.keepUnknown = true;
    l << autolog;
    return l;
}

// Returns a reference into the context, so an assignment through it changes the live switch at
// once. The assertion is absent from release builds, where an unknown field name would dereference
// a null pointer.
QString& text(const QString& field)
{
    QString* p = contextText(field);
    Q_ASSERT(p);
    return *p;
}

// The payslip kinds: name and letter.
struct Kind {
    const char* name;
    const char* code;
};
// Letters that may be shown by name. "D", "P" and "R" are only in the second table, so payslipName
// turns them into "Bordered" although payslipCode still accepts their names.
constexpr Kind kPayslipNames[] = {
    {"Alphabetic", "A"}, {"Bordered", "B"}, {"Cost Centre", "C"}, {"Blank", "K"}, {"Logo", "L"},
    {"Mini", "M"},       {"Payroll Analysis", "N"}, {"Twenty Allowances", "T"}, {"Small", "Y"},
};
constexpr Kind kPayslipCodes[] = {
    {"Alphabetic", "A"}, {"Bordered", "B"},   {"Cost Centre", "C"},       {"Dot Matrix", "D"},
    {"Blank", "K"},      {"Logo", "L"},       {"Mini", "M"},              {"Payroll Analysis", "N"},
    {"PrePrinted", "P"}, {"Nostra", "R"},     {"Twenty Allowances", "T"}, {"Small", "Y"},
};

// The fields of the parameter record that the screen reads and writes (texts).
const QStringList& paramTextFields()
{
    static const QStringList f = [] {
        QStringList l{QStringLiteral("p7flag5"), QStringLiteral("p7flag6"), QStringLiteral("p7flag7"),
                      QStringLiteral("p7logo"), QStringLiteral("p7flag17")};
        for (int n : {23, 24, 28, 30, 37, 39, 40, 44, 52, 55, 57, 58, 60, 61, 62, 66, 67, 68, 69, 74, 77, 81, 82, 83,
                      84, 96, 98, 99, 100, 102, 103, 104, 105, 108, 112, 113, 122, 123})
            l << QStringLiteral("p7flag%1").arg(n);
        l << QStringLiteral("p7penname") << QStringLiteral("p7pen2name") << QStringLiteral("p7stimename")
          << QStringLiteral("p7funname") << QStringLiteral("p7loanname") << QStringLiteral("p7unionname");
        return l;
    }();
    return f;
}

// The settings fields that the save writes, besides q1gcola.
const QStringList& questFields()
{
    static const QStringList f = [] {
        QStringList l;
        for (int n : {1, 7, 8, 9, 10, 16, 17, 19, 20, 21, 22, 25, 26, 27, 29, 30, 31, 34, 40, 41, 42, 46, 51, 56, 57,
                      60, 61, 63, 65, 66, 73, 74, 95, 101})
            l << QStringLiteral("q1flag%1").arg(n);
        return l;
    }();
    return f;
}

bool paysliprecheckRegen(const QString& before, const QString& after)
{
    return payslipChangeMarksPay(before, after);
}

} // namespace

// The catalogue is built on the first call and stays unchanged, so references and pointers into it
// remain valid for the rest of the run.
const QList<SwitchBox>& switchBoxes()
{
    static const QList<SwitchBox> l = makeCatalogue();
    return l;
}

// Compares the name with its case and gives a null pointer for an unknown box, which the caller
// has to test.
const SwitchBox* switchBox(const QString& box)
{
    for (const SwitchBox& b : switchBoxes())
        if (b.box == box)
            return &b;
    return nullptr;
}

// The kind decides what a letter that is neither "Y" nor "N" shows: an empty flag reads "No" for
// YesKind and "Yes" for NoKind. For SalariedKind it follows the company, "Yes" when c2sw is "S".
QString switchShown(const SwitchBox& b, const QString& stored)
{
    switch (b.kind) {
    case K::YesKind:
        return stored == Y ? Yes : No;
    case K::NoKind:
        return stored == N ? No : Yes;
    case K::SalariedKind:
        if (stored == Y) return Yes;
        if (stored == N) return No;
        return ctx().c2sw == QLatin1String("S") ? Yes : No;
    case K::Letters:
        for (const SwitchChoice& c : b.choices)
            if (c.stored == stored)
                return c.shown;
        return b.emptyShows;
    }
    return No;
}

// Corrects a typed text to one the box can show. For yes/no boxes anything but exactly "Yes"
// becomes "No", so "yes" does too.
QString switchTyped(const SwitchBox& b, const QString& t)
{
    if (b.kind != K::Letters)
        return t == Yes ? Yes : No;
    for (const SwitchChoice& c : b.choices)
        if (c.shown == t)
            return t;
    return b.keepUnknown ? t : b.typedDefault;
}

QString switchNext(const SwitchBox& b, const QString& t)
{
    if (b.kind != K::Letters)
        return t == Yes ? No : Yes;
    // Steps through the choices and wraps at the end: for the highest cash note, "$50" leads to
    // "$20" and "$20" back to "$100". A text that is no choice starts from typedDefault.
    for (int i = 0; i < b.choices.size(); ++i)
        if (b.choices[i].shown == t)
            return b.choices[(i + 1) % b.choices.size()].shown;
    return b.typedDefault;
}

// Yes/no boxes store "Y" or "N", so an empty flag that was only shown by its default gets a
// definite letter on the first save. Letter boxes store the letter of the matching choice.
QString switchStored(const SwitchBox& b, const QString& t, const QString& current)
{
    if (b.kind != K::Letters)
        return t == Yes ? Y : N;
    for (const SwitchChoice& c : b.choices)
        if (c.shown == t)
            return c.stored;
    if (b.keepUnknown)
        return current;
    // An unknown text is stored as the default's letter, the same outcome as if switchTyped had
    // corrected it first.
    for (const SwitchChoice& c : b.choices)
        if (c.shown == b.typedDefault)
            return c.stored;
    return current;
}

// The kinds offered for choice are fewer than those the tables know. "Twenty Allowances" is
// missing because p7flag52 brings it about, not the payslip box.
QStringList payslipKinds()
{
    return {QStringLiteral("Bordered"), QStringLiteral("Cost Centre"), QStringLiteral("Blank"), QStringLiteral("Logo"),
            QStringLiteral("Mini"), QStringLiteral("Payroll Analysis"), QStringLiteral("Small")};
}

// Accepts more names than payslipKinds offers; an unknown or empty name gives "B".
QString payslipCode(const QString& name)
{
    for (const Kind& k : kPayslipCodes)
        if (name == QLatin1String(k.name))
            return QString::fromLatin1(k.code);
    return QStringLiteral("B");
}

QString payslipName(const QString& code)
{
    for (const Kind& k : kPayslipNames)
        if (code == QLatin1String(k.code))
            return QString::fromLatin1(k.name);
    return QStringLiteral("Bordered");
}

// The letters "D" and "P" use the layout of "B". Any other letter is returned trimmed, so an empty
// one stays empty.
QString payslipLayoutLetter(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t == QLatin1String("D") || t == QLatin1String("P"))
        return QStringLiteral("B");
    return t;
}

// A change is harmless only between the listed letters: "L" to "C" gives false. "M" is missing
// from the second list, so "M" to "L" gives false but "L" to "M" gives true. Equal letters are not
// treated apart, so "M" to "M" is true as well and the caller must first test for a change.
bool payslipChangeMarksPay(const QString& oldCode, const QString& newCode)
{
    static const QStringList from{"A", "B", "C", "K", "L", "M", "N"};
    static const QStringList to{"A", "B", "C", "K", "L", "N"};
    return !(from.contains(oldCode) && to.contains(newCode));
}

QStringList standardMethods()
{
    return {QStringLiteral("Cash"),     QStringLiteral("Cheque"), QStringLiteral("Transfer"), QStringLiteral("EcoCash"),
            QStringLiteral("TxtaCash"), QStringLiteral("ZB Bank"), QStringLiteral("MyCash")};
}

QString standardMethodTyped(const QString& t)
{
    return standardMethods().contains(t) ? t : QStringLiteral("Transfer");
}

// A text outside the cycle is returned unchanged, whereas switchNext would fall back to a default.
QString standardMethodNext(const QString& t)
{
    static const QStringList cycle{"Cash", "Cheque", "Transfer", "EcoCash", "TxtaCash", "MyCash", "IceCash", "ZB Bank"};
    const int i = cycle.indexOf(t);
    return i < 0 ? t : cycle[(i + 1) % cycle.size()];
}

QString standardMethodCode(const QString& t)
{
    // The fixed payment-method list (n89savepmethods), searched from its second entry.
    Context& c = ctx();
    // The list is filled on first use, and both lookups rely on that. Its positions count from 1.
    if (c.pmethodcount == 0)
        n89savepmethods();
    // "Bank Transfer" is searched under its list name "Transfer". "All" is answered without the
    // list, because the search starts at the second entry. A name that is not found gives "B".
    const QString name = t == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : t;
    if (name == QLatin1String("All"))
        return QStringLiteral("A");
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].name == name)
            return c.pmethodlist[size_t(i)].code;
    return QStringLiteral("B");
}

// The reverse of standardMethodCode, with "Transfer" for a code that the list does not hold from
// its second entry on.
QString standardMethodName(const QString& code)
{
    Context& c = ctx();
    if (c.pmethodcount == 0)
        n89savepmethods();
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].code == code)
            return c.pmethodlist[size_t(i)].name;
    return QStringLiteral("Transfer");
}

QString fontTyped(const QString& t)
{
    return t == QLatin1String("8") || t == QLatin1String("9") || t == QLatin1String("10") ? t : QStringLiteral("10");
}

// Goes 8, 9, 10 and back to 8; any other text also leads to 8.
QString fontNext(const QString& t)
{
    if (t == QLatin1String("8")) return QStringLiteral("9");
    if (t == QLatin1String("9")) return QStringLiteral("10");
    return QStringLiteral("8");
}

QString loanShortName(const QString& loanName)
{
    // The cut comes before the blanks are removed, so the result can be shorter than 12: "Staff
    // Housing Loan" is cut to "Staff Housin" and becomes "StaffHousin".
    QString s = loanName.left(12);
    s.remove(QLatin1Char(' '));
    return s;
}

// The position of a caption is its meaning: orderLetter turns 0, 1 and 2 into "N", "S" and "F".
// The suffix changes with the number of pay points but the positions do not.
QStringList printOrderCaptions(bool one)
{
    const QString suffix = one ? QString() : QStringLiteral(" by Ppt");
    return {QStringLiteral("Number") + suffix, QStringLiteral("Surname") + suffix, QStringLiteral("First Name") + suffix};
}

QStringList screenOrderCaptions(bool one, bool nicknames)
{
    const QString suffix = one ? QString() : QStringLiteral(" by Ppt");
    QStringList l{QStringLiteral("Number") + suffix, QStringLiteral("Surname") + suffix,
                  (nicknames ? QStringLiteral("Nickname") : QStringLiteral("First Name")) + suffix};
    // With several pay points three orders without the suffix follow, at positions 3 to 5, which
    // orderLetter stores as "A", "B" and "C". "Surname by Ppt" is thus "S" and plain "Surname" is
    // "B", while with one pay point plain "Surname" is "S".
    if (!one)
        l << QStringLiteral("Number") << QStringLiteral("Surname")
          << (nicknames ? QStringLiteral("Nick Name") : QStringLiteral("First Name"));
    return l;
}

// This list and the one in orderIndex must stay the same, or a saved order would come back as
// another one. A position out of range gives "N".
QString orderLetter(int index)
{
    static const QStringList letters{"N", "S", "F", "A", "B", "C", "D", "I"};
    return index >= 0 && index < letters.size() ? letters[index] : QStringLiteral("N");
}

int orderIndex(const QString& letter)
{
    static const QStringList letters{"N", "S", "F", "A", "B", "C", "D", "I"};
    // indexOf gives -1 for an unknown letter, which is raised to 0, the number order.
    return std::max(0, int(letters.indexOf(letter)));
}

// Pay point '999' is left out of the count. A company with no other pay point gets false, the same
// as one with several. Each call runs a query, so callers keep the answer in a local.
bool onePayPoint()
{
    return dm().ibquorin
               .scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and P1PPT <> '999'"), {ctx().c2comp})
               .toInt()
           == 1;
}

bool otherJobYear(int year) { return year >= 2020 && hasTaxTables(year); }

// Fills the texts of the screen from the context. It also corrects p7flag68 and sets pslipname, so
// the call changes state and is more than a read.
SwitchTexts switchestoscreen()
{
    Context& c = ctx();
    SwitchTexts t;
    for (const SwitchBox& b : switchBoxes())
        t[b.box] = switchShown(b, text(b.field));

    // The payslip kind as the shared name routine shows it (the letter is corrected with it).
    if (c.p7flag52 == Y) {
        c.p7flag68 = QStringLiteral("T");
    } else {
        // Under "E" or "C" in p7flag122 every kind but "Y" falls back to "B". This branch runs
        // only when p7flag52 is not "Y", since that flag takes precedence and gives "T".
        if ((c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")) && c.p7flag68 != Y)
            c.p7flag68 = QStringLiteral("B");
        if (c.p7flag52 == N && c.p7flag68 == QLatin1String("T"))
            c.p7flag68 = QStringLiteral("B");
    }
    const QString name = payslipName(c.p7flag68);
    // payslipName also answers "Bordered" for letters it does not know, so a stored "D" is set to
    // "B" here to agree with what is shown.
    if (name == QLatin1String("Bordered"))
        c.p7flag68 = QStringLiteral("B");
    c.pslipname = name;
    t[QStringLiteral("cmbpayslipflag")] = name;

    t[QStringLiteral("cmbstdpmethod")] = standardMethodName(c.p7flag83);
    t[QStringLiteral("cmbfont")] = QString::number(c.p7font < 8 ? 8 : c.p7font);
    const bool one = onePayPoint();
    // orderIndex can return up to 7 but there are only three print captions, so a letter such as
    // "A" shows the first caption.
    t[QStringLiteral("cmbprintsort")] = printOrderCaptions(one).value(orderIndex(c.q1flag16), printOrderCaptions(one)[0]);
    const QStringList screens = screenOrderCaptions(one, c.p7flag74 == Y);
    t[QStringLiteral("cmbsort")] = screens.value(orderIndex(c.p7flag103), screens[0]);

    // The default goes to the screen only. The context keeps its blank name until screentoswitches
    // takes the text over.
    auto orDefault = [](const QString& v, const char* d) { return v.trimmed().isEmpty() ? QString::fromLatin1(d) : v; };
    t[QStringLiteral("edtloanname")] = orDefault(c.p7loanname, "Loan");
    t[QStringLiteral("edtstimename")] = orDefault(c.p7stimename, "Short Time");
    t[QStringLiteral("edtpenname")] = c.p7penname;
    t[QStringLiteral("edtpen2name")] = c.p7pen2name;
    t[QStringLiteral("edtfunname")] = orDefault(c.p7funname, "Funeral");
    t[QStringLiteral("edtunionname")] = orDefault(c.p7unionname, "Union");
    t[QStringLiteral("edtlogo")] = c.p7logo;
    t[QStringLiteral("edtminbank")] = formatFloat(c.p7minbank, QStringLiteral("###,##0.00"));
    // An allowance of zero or less shows as an empty box, not as "0".
    t[QStringLiteral("edtgcolallow")] = c.q1gcola > 0 ? QString::number(c.q1gcola) : QString();
    return t;
}

// Carries the screen's texts into the context and returns which rows the screen shows. The boxes
// are copied first and the rules after them, because the rules override single switches. Texts
// that a rule changes are written back into t, so the screen must be refreshed from it. This works
// on the context alone; coParamSave does the storing.
SwitchLayout screentoswitches(SwitchTexts& t)
{
    Context& c = ctx();
    SwitchLayout l;
    l.otherJobEnabled = otherJobYear(c.viewyear);
    for (const SwitchBox& b : switchBoxes()) {
        if (b.field == QLatin1String("q1flag7") && !l.otherJobEnabled)
            continue;   // the box is disabled outside those years; the switch stays as it is
        // A box without a text leaves its switch alone, so a caller may pass only some of the
        // boxes.
        if (!t.contains(b.box))
            continue;
        // The reference is both target and last argument: switchStored needs the present letter to
        // give it back when a text is to be ignored.
        QString& f = text(b.field);
        f = switchStored(b, t.value(b.box), f);
    }

    // Payslip kind: the twenty-allowances payslip forces its own kind.
    if (c.p7flag122 == QLatin1String("C"))
        c.p7flag52 = N;
    if (c.p7flag52 == Y) {
        c.p7flag68 = QStringLiteral("T");
        // The text is changed together with the letter, because the row rules below go by the
        // text.
        t[QStringLiteral("cmbpayslipflag")] = payslipName(c.p7flag68);
        l.payslipEnabled = false;
    } else if (t.contains(QStringLiteral("cmbpayslipflag"))) {
        c.p7flag68 = payslipCode(t.value(QStringLiteral("cmbpayslipflag")));
    }

    l.levyRows = c.c2country == QLatin1String("Zim");

    // The rows that belong to the payslip kind.
    const QString kind = t.value(QStringLiteral("cmbpayslipflag"));
    l.blankCommentRow = false;
    l.logoSignatureRow = false;
    l.codeNumbersRow = false;
    // "Small" shows none of these rows and "Blank" only the code numbers. For "Blank" the benefit
    // and short-time rows keep the initial values of SwitchLayout. A missing kind text counts as
    // neither and shows all three.
    if (kind != QLatin1String("Small")) {
        l.codeNumbersRow = true;
        if (kind != QLatin1String("Blank")) {
            l.benefitRow = true;
            l.shortTimeRow = true;
        }
    } else {
        l.benefitRow = false;
        l.shortTimeRow = false;
    }
    if (kind == QLatin1String("Logo"))
        l.logoSignatureRow = true;

    // Joint accounts are always combined.
    l.jointAccountsRow = true;
    c.p7flag105 = Y;
    t[QStringLiteral("cmbcombine")] = Yes;

    // Split payment between a bank and cash or mobile money.
    l.dualMethodRow = false;
    const bool oneCurrency = c.periodmode == QLatin1String("A") || c.periodmode == QLatin1String("N");
    // Split payment is offered only when joint accounts and cell phone account numbers are both
    // off and the period mode is "A" or "N".
    l.dualRow = t.value(QStringLiteral("cmbjointacnts")) != Yes && t.value(QStringLiteral("cmbcellacnt")) != Yes && oneCurrency;
    if (l.dualRow) {
        l.dualMethodRow = t.value(QStringLiteral("cmbdual")) == Yes;
    } else {
        // Text and flag are both reset, so a choice made earlier cannot stay in force once its row
        // is hidden. The chosen method in p7flag113 is kept.
        t[QStringLiteral("cmbdual")] = No;
        c.p7flag112 = N;
    }

    // Every save leaves the split-salary US$ mode off.
    c.q1flag41 = N;
    c.q1flag57 = N;

    // Cost of living.
    if (t.value(QStringLiteral("cmbgcola")) == Yes) {
        c.q1flag26 = Y;
        l.colaRows = true;
    } else {
        c.q1flag26 = N;
        l.colaRows = false;
    }

    if (t.contains(QStringLiteral("cmbstdpmethod")))
        c.p7flag83 = standardMethodCode(t.value(QStringLiteral("cmbstdpmethod")));
    if (t.contains(QStringLiteral("cmbfont")))
        c.p7font = fontTyped(t.value(QStringLiteral("cmbfont"))).toInt();
    const bool one = onePayPoint();
    if (t.contains(QStringLiteral("cmbprintsort"))) {
        const int i = printOrderCaptions(one).indexOf(t.value(QStringLiteral("cmbprintsort")));
        // A caption that is not found leaves the stored order as it was. Passing -1 on to
        // orderLetter would reset the order to "N".
        if (i >= 0)
            c.q1flag16 = orderLetter(i);
    }
    if (t.contains(QStringLiteral("cmbsort"))) {
        // p7flag74 already holds the new choice from the loop above, so the captions are those of
        // the new setting. If the text still reads "First Name" after a change to nicknames, it is
        // not found and the order stays.
        const int i = screenOrderCaptions(one, c.p7flag74 == Y).indexOf(t.value(QStringLiteral("cmbsort")));
        if (i >= 0)
            c.p7flag103 = orderLetter(i);
    }
    // Copies a name as typed, even when empty. The lengths are cut and the loan name is checked in
    // coParamSave.
    auto take = [&](const char* box, QString& field) {
        const QString key = QString::fromLatin1(box);
        if (t.contains(key))
            field = t.value(key);
    };
    take("edtloanname", c.p7loanname);
    take("edtstimename", c.p7stimename);
    take("edtpenname", c.p7penname);
    take("edtpen2name", c.p7pen2name);
    take("edtfunname", c.p7funname);
    take("edtunionname", c.p7unionname);
    take("edtlogo", c.p7logo);

    // "Z" in c2autopension or p7autofun takes the matching name rows off the screen; the names
    // themselves are still taken over above.
    l.pensionNames = c.c2autopension != QLatin1String("Z");
    l.funeralName = c.p7autofun != QLatin1String("Z");
    return l;
}

// Loads the parameter row and notes the values that the save compares against, so it has to run
// before the operator edits anything. Without a row for the company foundflag is "N" and the text
// switches keep what the context held.
void readCoParams()
{
    Context& c = ctx();
    Table& t = dm().qvparamtbl;
    t.setFiltered(false);
    t.ensureOpen();
    c.foundflag = N;
    if (t.locate(QStringLiteral("p7comp"), {c.c2comp})) {
        c.foundflag = Y;
        for (const QString& f : paramTextFields())
            text(f) = t.field(f).asString();
        c.p7font = t.field("p7font").asInteger();
        c.p7nstamt = t.field("p7nstamt").asFloat();
        c.p7minbank = t.field("p7minbank").asFloat();
    }
    // Taken from the letter as stored. If switchestoscreen later corrects it, say from "D" to "B",
    // the save sees a changed kind and marks the pay.
    c.pslipatload = c.p7flag68;
    if (c.p7font < 8)
        c.p7font = 8;
    // An amount counts only while the allowance is switched on, so a leftover amount behind an "N"
    // is dropped.
    if (c.q1gcola <= 0 || c.q1flag26 != Y)
        c.q1gcola = 0;
    c.loannameatload = c.p7loanname;
    c.showidatload = c.q1flag21;
}

void renameloancode()
{
    Context& c = ctx();
    Table& t = dm().qvdedntbl;
    t.setFiltered(false);
    t.ensureOpen();
    // Loan code 98 carries the company's own loan name. A company without that code has nothing to
    // rename.
    if (!t.locate(QStringLiteral("d1comp;d1dedn"), {c.c2comp, 98}))
        return;
    t.edit();
    t.field("d1desc").setString(c.p7loanname);
    t.field("d1short").setString(loanShortName(c.p7loanname));
    t.post();
}

// Refusals come first, before anything is changed. The context is then brought into its final
// form, the rows are written in one transaction, and the settings and colours are refreshed only
// after the commit.
CoParamSave coParamSave()
{
    Context& c = ctx();
    if (c.p7loanname.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a Description for the Loan Name"));
        return CoParamSave::NoLoanName;
    }
    if (majorRunLocked())
        return CoParamSave::RunLocked;

    // A change of payslip kind can mark the pay for regeneration.
    if (c.pslipatload != c.p7flag68 && paysliprecheckRegen(c.pslipatload, c.p7flag68))
        c.regenflag = Y;
    if (c.regenflag == Y)
        c.p7flag87 = N;   // written when the screen closes

    // The names are cut in the context and not only on writing, so memory and row agree. The loan
    // name is cut before it is compared with loannameatload.
    c.p7penname = c.p7penname.left(20);
    c.p7pen2name = c.p7pen2name.left(20);
    c.p7loanname = c.p7loanname.left(20);
    c.p7funname = c.p7funname.left(12);
    c.p7unionname = c.p7unionname.left(20);
    c.p7stimename = c.p7stimename.isEmpty() ? QStringLiteral("Short Time") : c.p7stimename.left(20);
    c.p7flag104 = Y;
    c.p7flag105 = Y;
    c.q1flag41 = N;
    c.q1flag57 = N;
    // An allowance without an amount is switched off, in line with how readCoParams treats the
    // pair.
    if (c.q1gcola == 0)
        c.q1flag26 = N;

    if (c.p7flag24 == QLatin1String("A"))
        b57pdffolder();

    try {
        // The parameter row, the loan code's name and the settings row belong together: an
        // exception in any of them skips the commit for all three.
        RunTransaction run;
        Table& p = dm().qvparamtbl;
        p.setFiltered(false);
        p.ensureOpen();
        if (p.locate(QStringLiteral("p7comp"), {c.c2comp})) {
            p.edit();
            for (const QString& f : paramTextFields()) {
                if (f == QLatin1String("p7flag52") || f == QLatin1String("p7flag98"))
                    continue;   // read for the rules only
                p.field(f).setString(text(f));
            }
            p.field("p7font").setInteger(c.p7font);
            p.field("p7nstamt").setFloat(c.p7nstamt);
            p.field("p7minbank").setFloat(c.p7minbank);
            p.post();
        }
        // The loan code is touched only when the name really changed, so a save of other switches
        // leaves its description and abbreviation alone.
        if (c.p7loanname != c.loannameatload)
            renameloancode();
        Table& q = dm().qvquesttbl;
        q.setFiltered(false);
        q.ensureOpen();
        if (q.locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, QStringLiteral("0")})) {
            q.edit();
            for (const QString& f : questFields())
                q.field(f).setString(text(f));
            q.field("q1gcola").setInteger(c.q1gcola);
            q.post();
        }
        run.commit();
        // Reopened only after the commit, so that the table shows the committed rows.
        q.close();
        q.open();
    } catch (const DbError& e) {
        dialogs().error(QStringLiteral("The company parameters were not saved: ") + e.message());
        // The context keeps the values set above, and changed is not reset, so the edits still
        // count as unsaved.
        return CoParamSave::Failed;
    }

    if (c.q1flag16.isEmpty())
        c.q1flag16 = N;
    a33rdquest();
    a29editcolour();
    a28backcolour();
    c.changed = N;
    return CoParamSave::Written;
}

} // namespace qv
