/*
 * Supplies the lists and code ranges an allowance screen works with, and writes an edited
 * allowance to the database. The type words and their letters both come from one ordered string of
 * letters passed through allowTypeCaption, so the two directions cannot drift apart. Saving has
 * two halves: writeAllowanceRow fills fields of a row the caller has already put in edit or
 * insert, and writeAllowanceOther runs the updates on other tables. Company, code, posting and the
 * transaction are left to the caller.
 */
#include "codes/allowcodesave.h"

#include "codes/allowcodes.h"
#include "codes/codehelpers.h"
#include "db/qvdtmscr.h"
#include "db/table.h"

namespace qv {

namespace {

constexpr const char* kTypeOrder = "TOBPRCIMGLFNDVSEUXQ";

struct BuiltIn {
    const char* desc;
    const char* shortName;
};
// Indexed directly by allowance code, so the position of an entry is its code: entry 12 is
// "Backpay". Inserting or removing one would rename every code after it, and the bound of 20 in
// the lookups below must match the last index.
constexpr BuiltIn kBuiltIn[] = {
    {"Net Salary", "  Net Salary"},         {"Overtime Time & Half", " Time & Half"}, {"Double Time", " Double Time"},
    {"Commission", "  Commission"},         {"Xmas Bonus", "  Xmas Bonus"},          {"Production Bonus", "Prod Bonus"},
    {"Transport", "   Transport"},          {"Leave Pay", "   Leave Pay"},          {"Cash-in-lieu Leave", "  CILL Leave"},
    {"Savings Withdrawal", "Draw Savings"}, {"Car Benefit", " Car Benefit"},        {"Travel", "      Travel"},
    {"Backpay", "     Backpay"},            {"Backpay (Manual)", "     Backpay"},   {"Housing Allowance", " House Allow"},
    {"Housing Benefit", " Housing Ben"},    {"Car Allowance", "   Car Allow"},      {"Fuel", "        Fuel"},
    {"Leave Advance", "Lve Advance"},       {"Sick Pay", "    Sick Pay"},           {"Unpaid Basic", "Unpaid Basic"}};

using codehelpers::carriesRate;

} // namespace

QStringList h71earntypes()
{
    QStringList words;
    for (const char* p = kTypeOrder; *p; ++p) words << allowTypeCaption(QString(QLatin1Char(*p)));
    return words;
}

// Walks the same letters as h71earntypes and compares captions exactly, so case matters. If two
// letters shared a caption, the earlier one would be returned.
QString earnTypeLetter(const QString& word)
{
    for (const char* p = kTypeOrder; *p; ++p)
        if (allowTypeCaption(QString(QLatin1Char(*p))) == word) return QString(QLatin1Char(*p));
    return QString();
}

QString builtInAllowDesc(int code)
{
    return code >= 0 && code <= 20 ? QString::fromLatin1(kBuiltIn[code].desc) : QString();
}
QString builtInAllowShort(int code)
{
    return code >= 0 && code <= 20 ? QString::fromLatin1(kBuiltIn[code].shortName) : QString();
}

bool allowCodeShown(int code) { return (code > 0 && code < 100) || (code > 120 && code < 181); }
bool allowCodeNew(int code) { return (code >= 21 && code <= 80) || (code >= 121 && code <= 180); }
bool allowCodeDeletable(int code) { return code >= 21 && code <= 80; }

void writeAllowanceRow(Table& t, const AllowanceRow& r)
{
    QString desc = r.desc.left(20), shortName = r.shortName.left(12);
    // One empty name replaces both: code 7 with a description but no abbreviation is stored as
    // "Leave Pay" and "   Leave Pay". Above code 20 an empty name is written as it is.
    if (r.code <= 20 && (desc.isEmpty() || shortName.isEmpty())) {
        desc = builtInAllowDesc(r.code);
        shortName = builtInAllowShort(r.code);
    }
    // Grade rates "G" and "I" store 0 whatever was typed, as does a type without a rate. The
    // result goes to both a1bigrate and a1rate, which must stay equal.
    const double rate =
        (r.graderate == QLatin1String("G") || r.graderate == QLatin1String("I") || !carriesRate(r.type)) ? 0 : r.rate;
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    t.field("a1desc").setString(desc);
    t.field("a1short").setString(shortName);
    t.field("a1type").setString(r.type);
    t.field("a1tdesc").setString(allowTypeCaption(r.type).left(15));
    t.field("a1reg").setString(r.reg);
    t.field("a1rdesc").setString(r.reg == QLatin1String("Y") ? yes : no);
    t.field("a1clear").setString(r.clear);
    t.field("a1cdesc").setString(r.clear == QLatin1String("Y") ? yes : no);
    t.field("a1bigrate").setFloat(rate);
    t.field("a1rate").setFloat(rate);
    t.field("a1nstflag").setString(r.nstflag);
    t.field("a1nstpcent").setFloat(r.nstpcent);
    t.field("a1mayflag").setString(r.mayflag);
    t.field("a1useforrate").setString(r.useforrate);
    t.field("a1grossup").setString(r.grossup);
    t.field("a1allxmas").setString(r.allxmas);
    t.field("a1backpaycode").setInteger(r.backpaycode);
    t.field("a1graderate").setString(r.graderate);
    t.field("a1bentype").setString(r.bentype);
    t.field("a1lvetype").setString(r.lvetype.left(2));
    t.field("a1necflag").setString(r.necflag);
}

void writeAllowanceOther(const QString& comp, const AllowanceRow& r)
{
    Database& db = dm().ibquorin;
    if (r.code == 90)
        db.exec(QStringLiteral("update QVCOMPANY set C2PERFORMNAME = ? where C2COMP = ?"), {r.desc.left(20), comp});
    // Runs for every saved code, not just 90.
    db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {comp});
}

} // namespace qv
