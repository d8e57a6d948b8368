// Saves and deletes of the medical-aid societies and schemes.
#include "codes/medicalaidsave.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "db/table.h"

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// Blanks around the letter are ignored but its case counts: " Y" gives "Y", while "y" and an empty
// text give "N".
QString yOrN(const QString& flag) { return flag.trimmed() == kY ? kY : kN; }

int countRows(const QString& sql, const QVariantList& binds) { return dm().ibquorin.scalar(sql, binds).toInt(); }

QString employees(int n) { return n == 1 ? QStringLiteral("1 employee") : QString::number(n) + QStringLiteral(" employees"); }

} // namespace

// An empty result means the text is not a number, which is different from 0: "," and blanks give
// 0, "abc" gives no value. Commas are dropped wherever they stand, so "1,2,50" is read as 1250.
std::optional<double> contributionValue(const QString& typed)
{
    QString t = typed;
    t.remove(QLatin1Char(','));
    if (t.trimmed().isEmpty()) return 0.0;
    const std::optional<long double> v = textToFloat(t);
    if (!v) return std::nullopt;
    // Kept as it is shown: to the cent.
    const std::optional<long double> cents = textToFloat(formatFloat(*v, QStringLiteral("0.00")));
    return cents ? std::optional<double>(double(*cents)) : std::nullopt;
}

QString contributionText(double value) { return formatFloat(value, QStringLiteral("##,###,###,##0.00")); }

QString contributionTotalText(double employee, double company)
{
    // One side is widened before the addition, so the sum is made in long double and not first
    // rounded to a double.
    return formatFloat(static_cast<long double>(employee) + company, QStringLiteral("##,###,###,##0.##"));
}

bool writeSocietyRow(Table& t, const MedicalAidSociety& s)
{
    // The old flag has to be read before the field is overwritten below. A row in insert has no
    // old flag and counts as "N", so a new society with "Y" returns true and one with "N" returns
    // false.
    const QString before = t.state() == TableState::Edit ? yOrN(t.field("m4usdflag").asString()) : kN;
    const QString after = yOrN(s.usdflag);
    t.field("m4name").setString(s.name.left(30));
    t.field("m4phone").setString(s.phone.left(12));
    t.field("m4usdflag").setString(after);
    return before != after;
}

void writeSchemeRow(Table& t, const MedicalAidScheme& s)
{
    t.field("m6desc").setString(s.desc.left(30));
    t.field("m6self").setFloat(s.self);
    t.field("m6spouse").setFloat(s.spouse);
    t.field("m6kids").setFloat(s.kids);
    t.field("m6deps").setFloat(s.deps);
    t.field("m6cself").setFloat(s.cself);
    t.field("m6cspouse").setFloat(s.cspouse);
    t.field("m6ckids").setFloat(s.ckids);
    t.field("m6cdeps").setFloat(s.cdeps);
    t.field("m6medcode").setString(s.medcode.left(7));
    t.field("m6curr").setString(yOrN(s.curr));
}

void markPayNotGenerated(const QString& comp)
{
    dm().ibquorin.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {comp});
}

// Kept apart from the table update because memory does not follow a rollback: set too early, the
// context would say "N" while the row still held its former flag.
void payNotGeneratedApplied()
{
    Context& c = ctx();
    c.p7flag87 = kN;
    c.salgenread = kN;
}

// Gives the first reason found: the fixed society, then employees' own society, then their
// spouse's. The code is trimmed for the comparison and the message only; the queries bind it as
// passed, so it must come in its stored form.
QString societyUndeletable(const QString& code)
{
    if (code.trimmed() == kCimasCode) return QStringLiteral("Cannot Remove Cimas");
    const QString comp = ctx().c2comp;
    const QString what = QStringLiteral("Cannot Delete Medical Aid ") + code.trimmed() + QStringLiteral(": it is used by ");
    // A count of zero makes the condition false, so control falls through to the spouse check.
    if (const int n = countRows(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1MEDAID = ?"), {comp, code}))
        return what + employees(n);
    if (const int n = countRows(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1MEDAIDWIFE = ?"), {comp, code}))
        return what + employees(n) + QStringLiteral(" for their spouse");
    return QString();
}

// A scheme code has a meaning only within its society, so both queries test the society too. Rows
// are counted, so an employee who has the scheme in both slots counts once.
QString schemeUndeletable(const QString& society, const QString& scheme)
{
    const QString comp = ctx().c2comp;
    const QString what = QStringLiteral("Cannot Delete Scheme ") + scheme.trimmed() + QStringLiteral(" of Medical Aid ")
                         + society.trimmed() + QStringLiteral(": it is used by ");
    if (const int n = countRows(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1MEDAID = ? "
                                           "and (M1MSCHEME = ? or M1MSCHEME2 = ?)"),
                            {comp, society, scheme, scheme}))
        return what + employees(n);
    if (const int n = countRows(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1MEDAIDWIFE = ? "
                                           "and M1MSCHEMEWIFE = ?"),
                            {comp, society, scheme}))
        return what + employees(n) + QStringLiteral(" for their spouse");
    return QString();
}

} // namespace qv
