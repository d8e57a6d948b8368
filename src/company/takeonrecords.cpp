// The default reference records of a new company.
#include "company/takeonrecords.h"

#include "common/amounts.h"
#include "common/context.h"
#include "company/takeonrows.h"

namespace qv {

namespace {

// Creates the default reference records of a new company: the totals employee, leave types, pay
// points, cost centres, grades and medical-aid societies with their schemes. Company, country and
// farm switch are read from the shared context and must be set first. Some writers replace a row,
// some update it and some insert it only when missing, which decides what survives in a row
// already there. Societies must be written before schemes. Codes of grades and cost centres are
// padded on the left to six characters, so "10" becomes "    10"; a longer code would stay whole.
QString right(const QString& code, int width) { return code.rightJustified(width, QLatin1Char(' ')); }
bool farming() { return ctx().p7flag85 == QLatin1String("Y"); }
QVariant comp() { return ctx().c2comp; }

} // namespace

// The totals employee needs a row in three tables, tied together by the number 99999. The pay
// point is part of the key in QVPMASTER but an ordinary column in QVMASTER, so both must use the
// same padded "  1", the code that writepaypoints gives the first pay point.
void writetotalsemployee()
{
    const QString number = QStringLiteral("99999");
    const QString ppt = QStringLiteral("  1");
    takeon::replaceRow(QStringLiteral("QVMASTER"), {{QStringLiteral("M1COMP"), comp()}, {QStringLiteral("M1NUMBER"), number}},
                       {{QStringLiteral("M1PPT"), ppt},
                        {QStringLiteral("M1NAME"), QStringLiteral("Company Totals")},
                        {QStringLiteral("M1ABSENT"), QStringLiteral("Y")},
                        {QStringLiteral("M1EXEMP"), QStringLiteral("Y")}});
    takeon::replaceRow(QStringLiteral("QVPMASTER"),
                       {{QStringLiteral("P5COMP"), comp()}, {QStringLiteral("P5PPT"), ppt}, {QStringLiteral("P5NUMBER"), number}},
                       {{QStringLiteral("P5GRADE"), QStringLiteral("99999")},
                        {QStringLiteral("P5NAME"), QStringLiteral("Company Totals")},
                        {QStringLiteral("P5ABSENT"), QStringLiteral("Y")},
                        {QStringLiteral("P5EXEMP"), QStringLiteral("Y")}});
    takeon::replaceRow(QStringLiteral("QVDATES"), {{QStringLiteral("D3COMP"), comp()}, {QStringLiteral("D3NUMBER"), number}},
                       {{QStringLiteral("D3END"), QStringLiteral("01/01/2016")}});
}

// Replaces the whole leave type, so an allowance or maximum changed earlier is lost. The caller
// passes each code together with its text, and nothing here checks that they agree.
void writeleavetype(const QString& type, const QString& desc, const QString& accum, const QString& adesc,
                    const QString& reset, const QString& rdesc, double allow, double max)
{
    // The two amounts are rounded by different functions: the allowance needs finer decimals, as
    // in 1.833, than the maximum.
    takeon::replaceRow(QStringLiteral("QVLVETYPE"), {{QStringLiteral("L2COMP"), comp()}, {QStringLiteral("L2LVETYPE"), type}},
                       {{QStringLiteral("L2DESC"), desc},
                        {QStringLiteral("L2ACCUM"), accum},
                        {QStringLiteral("L2ADESC"), adesc},
                        {QStringLiteral("L2RESET"), reset},
                        {QStringLiteral("L2RDESC"), rdesc},
                        {QStringLiteral("L2LVEALLOW"), double(b11threedec(allow))},
                        {QStringLiteral("L2MAX"), double(b10cents(max))}});
}

void writeleavetypes()
{
    const QString M = QStringLiteral("M"), N = QStringLiteral("N"), A = QStringLiteral("A"), Y = QStringLiteral("Y");
    const QString monthly = QStringLiteral("Monthly"), never = QStringLiteral("Never"), annually = QStringLiteral("Annually");
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    // The allowance is monthly: 2.5 x 12 = 30 days a year for farming, and 1.833 x 12 = 21.996,
    // about 22 days, for others.
    writeleavetype(QStringLiteral("LE"), QStringLiteral("Normal Leave"), M, monthly, N, no, farming() ? 2.5 : 1.833, 0);
    writeleavetype(QStringLiteral("SP"), QStringLiteral("Special Leave"), N, never, Y, yes, 12, 12);
    writeleavetype(QStringLiteral("FU"), QStringLiteral("Funerals"), N, never, Y, yes, 12, 12);
    writeleavetype(QStringLiteral("ST"), QStringLiteral("Study Leave"), A, annually, Y, yes, 22, 0);
    writeleavetype(QStringLiteral("SI"), QStringLiteral("Sick Leave"), N, never, Y, yes, 66, 0);
    // Paternity leave is written for Zambia alone; the other types go to every country.
    if (ctx().c2country == QLatin1String("Zam"))
        writeleavetype(QStringLiteral("PA"), QStringLiteral("Paternity Leave"), A, annually, N, yes, 22, 0);
    writeleavetype(QStringLiteral("MA"), QStringLiteral("Maternity Leave"), A, annually, N, yes, 66, 0);
    writeleavetype(QStringLiteral("TR"), QStringLiteral("Training"), N, never, Y, yes, 66, 12);
}

// Works in two steps so that a new and an existing pay point end with the same bank, branch and
// autocill values.
void writepaypoint(const QString& code, const QString& name, const QString& autocill)
{
    const QVariantMap key{{QStringLiteral("P1COMP"), comp()}, {QStringLiteral("P1PPT"), code}};
    // Must come before the update, which sets the remaining columns on the row that this makes
    // sure of.
    takeon::insertIfMissing(QStringLiteral("QVPPT"), key, {{QStringLiteral("P1DESC"), name}});
    // An existing pay point keeps its name.
    takeon::updateRow(QStringLiteral("QVPPT"), key,
                      {{QStringLiteral("P1BANK"), 1}, {QStringLiteral("P1BRANCH"), 1}, {QStringLiteral("P1AUTOCILL"), autocill}});
}

// Writes the totals pay point 999 for every company, then three staff groups for farming or a
// single town for others. Codes are three characters wide, with spaces in front.
void writepaypoints(const QString& district)
{
    Context& c = ctx();
    writepaypoint(QStringLiteral("999"), QStringLiteral("Company Totals"), QStringLiteral("N"));
    // The district is only placed in the context here; no row written by this function holds it.
    c.p7district = takeon::cut(district, 20);
    if (farming()) {
        writepaypoint(QStringLiteral("  1"), QStringLiteral("Permanents"), QStringLiteral("N"));
        writepaypoint(QStringLiteral("  2"), QStringLiteral("Contractors"), QStringLiteral("Y"));
        writepaypoint(QStringLiteral("  3"), QStringLiteral("Casuals"), QStringLiteral("Y"));
    } else {
        const QString town = c.c2country == QLatin1String("Zim")   ? QStringLiteral("Harare")
                             : c.c2country == QLatin1String("Bot") ? QStringLiteral("Francistown")
                                                                   : QStringLiteral("Lusaka");
        writepaypoint(QStringLiteral("  1"), town, QStringLiteral("N"));
    }
}

// Inserts only the missing cost centres, so running it again neither renames a centre nor sets its
// current, month and year amounts back to zero.
void writecostcentres()
{
    std::vector<std::pair<QString, QString>> centres = {{QStringLiteral("1"), QStringLiteral("Admin")},
                                                        {QStringLiteral("2"), QStringLiteral("Accounts")},
                                                        {QStringLiteral("3"), QStringLiteral("Management")},
                                                        {QStringLiteral("4"), QStringLiteral("Workshops")}};
    // The farm centres are added before the total, which keeps the total last in the list.
    if (farming()) {
        centres.emplace_back(QStringLiteral("5"), QStringLiteral("Tobacco"));
        centres.emplace_back(QStringLiteral("6"), QStringLiteral("Cattle"));
        centres.emplace_back(QStringLiteral("7"), QStringLiteral("Mealies"));
    }
    // Already six characters long, so it gets no padding. In ASCII order it comes after the
    // space-padded numbers.
    centres.emplace_back(QStringLiteral("zzzzzz"), QStringLiteral("Total Costs"));
    for (const auto& [code, desc] : centres)
        takeon::insertIfMissing(QStringLiteral("QVCOST"), {{QStringLiteral("C1COMP"), comp()}, {QStringLiteral("C1COST"), right(code, 6)}},
                                {{QStringLiteral("C1DESC"), desc},
                                 {QStringLiteral("C1CURR"), 0.0},
                                 {QStringLiteral("C1MTD"), 0.0},
                                 {QStringLiteral("C1YTD"), 0.0}});
}

// Needs g1nece and g1necc in the context beforehand, because every grade takes its NEC values from
// there and not from a parameter. The minimum wage fills both G1MINWAGE and G1NEWMIN, so the two
// start equal.
void writegrade(const QString& grade, const QString& desc, double minwage)
{
    const Context& c = ctx();
    takeon::upsertRow(QStringLiteral("QVGRADE"), {{QStringLiteral("G1COMP"), comp()}, {QStringLiteral("G1GRADE"), right(grade, 6)}},
                      {{QStringLiteral("G1DESC"), desc},
                       {QStringLiteral("G1MINWAGE"), minwage},
                       {QStringLiteral("G1NEWMIN"), minwage},
                       {QStringLiteral("G1NECE"), c.g1nece},
                       {QStringLiteral("G1NECC"), c.g1necc}});
}

void writecommercialgrades()
{
    const std::pair<const char*, double> grades[] = {{"1a", 200}, {"1b", 207}, {"2", 213}, {"3", 220}, {"4", 229},
                                                     {"5", 237},  {"6", 247},  {"7", 253}, {"8", 260}, {"9", 276},
                                                     {"10", 302}, {"11", 324}, {"12", 373}};
    // The code is padded for the key but not in the description: "1a" is stored as "    1a" with
    // the text "Grade 1a". For the plain numbers the padding keeps 9 ahead of 10 in text order.
    for (const auto& [code, wage] : grades)
        writegrade(QString::fromLatin1(code), QStringLiteral("Grade ") + QString::fromLatin1(code), wage);
}

// A society already present keeps its name. These codes are the ones that writeschemes refers to,
// so a code changed here must be changed there as well, or its schemes are skipped without a
// message.
void writemedaids()
{
    const std::pair<const char*, const char*> societies[] = {
        {"CIM", "Cimas"}, {"MAS", "Masca"}, {"BUP", "BUPA"}, {"PSM", "PSMAS"}, {"ENG", "Engineering"}};
    for (const auto& [code, name] : societies)
        takeon::insertIfMissing(QStringLiteral("QVMEDAID"),
                                {{QStringLiteral("M4COMP"), comp()}, {QStringLiteral("M4MEDAID"), QString::fromLatin1(code)}},
                                {{QStringLiteral("M4NAME"), QString::fromLatin1(name)}});
}

void writescheme(const QString& society, const QString& scheme, const QString& desc)
{
    // A society that is not there skips its schemes.
    if (!takeon::rowExists(QStringLiteral("QVMEDAID"), {{QStringLiteral("M4COMP"), comp()}, {QStringLiteral("M4MEDAID"), society}}))
        return;
    // The society is part of the key because scheme letters repeat: "P" is used by CIM, ENG, PSM
    // and MAS with different descriptions.
    takeon::upsertRow(QStringLiteral("QVMSCHEME"),
                      {{QStringLiteral("M6COMP"), comp()}, {QStringLiteral("M6MEDAID"), society}, {QStringLiteral("M6SCHEME"), scheme}},
                      {{QStringLiteral("M6DESC"), desc}});
}

// Call it after writemedaids; on a company without societies it would write nothing. Each entry
// holds society, scheme letter and description, and the pair of the first two must be unique.
void writeschemes()
{
    const char* const schemes[][3] = {
        {"CIM", "P", "Private Hospital"}, {"CIM", "G", "General"},           {"CIM", "M", "Med Exec"},
        {"CIM", "B", "Basic Care"},       {"CIM", "C", "Primary"},           {"CIM", "I", "Private Individual"},
        {"ENG", "P", "Private"},          {"PSM", "P", "Pinnacle"},          {"PSM", "S", "Select"},
        {"PSM", "V", "Premier Value Plan"}, {"PSM", "E", "Excel"},           {"PSM", "L", "Link"},
        {"MAS", "C", "Hospital & Clinic"}, {"MAS", "T", "Select"},           {"MAS", "D", "Standard"},
        {"MAS", "P", "Principal Chronic"}, {"MAS", "G", "Principal Family"}, {"MAS", "S", "Super Masca"},
        {"BUP", "E", "Essential Health"}};
    for (const auto& s : schemes)
        writescheme(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2]));
}

} // namespace qv
