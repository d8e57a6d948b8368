// Saving a grade with the company-wide values beside it.
#include "codes/gradesave.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

#include <cmath>

namespace qv {

namespace {

using flagtext::kN;

// Read from the database because the context's p7flag97 changes only after the commit. A missing
// row, a blank or any letter but "R" counts as "S".
QString storedBasis()
{
    const QString b =
        dm().ibquorin.scalar(QStringLiteral("select p7flag97 from qvparam where p7comp = ?"), {ctx().c2comp}).toString().trimmed();
    return b == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S");
}

// The same rule as storedBasis, so the two results can be compared directly.
QString basisOf(const QString& b) { return b == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S"); }

} // namespace

// With a normal time of 180, a rate of 2.5 becomes a salary of 450.00. Rounding makes the way back
// inexact: a salary of 100 gives 0.5556, which converts back to 100.01.
std::optional<double> convertGradeAmount(double amount, const QString& from, const QString& to, double normaltime)
{
    if (basisOf(from) == basisOf(to)) return amount;
    // Checked after the equal-basis case, so a company without normal time can still save when the
    // basis stays the same. The negated test also catches a value that is not a number.
    if (!(normaltime > 0)) return std::nullopt;
    if (basisOf(to) == QLatin1String("S")) return double(b10cents((long double)amount * normaltime));
    return double(b09fourdec((long double)amount / normaltime));
}

QString gradeSaveRefusal(const GradeValues& grade, const GradeSettings& settings)
{
    if (grade.desc.trimmed().isEmpty()) return QStringLiteral("Please enter a Grade Description");
    // Asked before the save starts; writeGradeSave throws on the same condition only when there is
    // another grade to convert.
    if (basisOf(settings.basis) != storedBasis() && !(ctx().c2normaltime > 0))
        return QStringLiteral("The company's normal time is 0: the grades cannot be converted between Rate and Salary");
    return QString();
}

// Everything stored is read and compared before it is overwritten: the old basis first, then
// sector, pay date and switches. Moving an update of those values ahead of its read would hide the
// change and leave p7flag87 as it was.
int writeGradeSave(const GradeValues& grade, const GradeSettings& settings, bool changed, bool* payNotGenerated)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    const QString from = storedBasis();
    const QString to = basisOf(settings.basis);
    int converted = 0;
    if (from != to) {
        // Every other grade of the company into the new unit.
        static const char* const columns[] = {"g1newmin", "g1usdportion", "g1rtgsportion", "g1mining",
                                              "g1hortmin", "g1ourmin", "g1bonusrate"};
        // The selected amounts follow the order of `columns`, one place further on because the
        // code comes first. The grade being saved is left out: its amounts are already in the new
        // basis and would be converted twice.
        QSqlQuery q = db.exec(QStringLiteral("select g1grade, g1newmin, g1usdportion, g1rtgsportion, g1mining, g1hortmin, "
                                             "g1ourmin, g1bonusrate from qvgrade where g1comp = ? and g1grade <> ?"),
                              {c.c2comp, grade.code});
        struct Row {
            QString code;
            double v[7];
        };
        // The rows are collected before the first update, so the query is not being read while its
        // own table changes.
        std::vector<Row> rows;
        while (q.next()) {
            Row r;
            r.code = q.value(0).toString();
            for (int i = 0; i < 7; ++i) r.v[i] = q.value(i + 1).toDouble();
            rows.push_back(r);
        }
        for (const Row& r : rows) {
            QVariantList binds;
            for (int i = 0; i < 7; ++i) {
                const auto v = convertGradeAmount(r.v[i], from, to, c.c2normaltime);
                // Grades updated earlier in this loop are undone only by the caller's rollback.
                if (!v) throw DbError(QStringLiteral("The company's normal time is 0: the grades cannot be converted between Rate and Salary"));
                binds << *v;
            }
            // Binds go by position: seven amounts for the set list, then company and code for the
            // where clause.
            binds << c.c2comp << r.code;
            QString sets;
            for (const char* col : columns) sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(col) + QStringLiteral(" = ?");
            db.exec(QStringLiteral("update qvgrade set ") + sets + QStringLiteral(" where g1comp = ? and g1grade = ?"), binds);
            ++converted;
        }
    }
    // The order serves both the update and the insert below and must match their column lists. The
    // minimum keeps four decimals because it may be an hourly rate; any flag other than "Y" is
    // stored as "N".
    const QVariantList values{grade.desc.left(30), double(b09fourdec(grade.newmin)), double(b10cents(grade.nece)), grade.gcolaamt,
                              grade.usdportion, grade.rtgsportion, grade.mining, grade.hortmin, grade.ourmin, grade.bonusrate,
                              grade.exclude == QLatin1String("Y") ? QStringLiteral("Y") : kN,
                              grade.minflag == QLatin1String("Y") ? QStringLiteral("Y") : kN};
    // An exact comparison, so grade.code must already be in its stored, right-justified form.
    const int exists = db.scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ? and g1grade = ?"), {c.c2comp, grade.code}).toInt();
    if (exists) {
        QVariantList binds = values;
        binds << c.c2comp << grade.code;
        db.exec(QStringLiteral("update qvgrade set g1desc = ?, g1newmin = ?, g1nece = ?, g1gcolaamt = ?, g1usdportion = ?, "
                               "g1rtgsportion = ?, g1mining = ?, g1hortmin = ?, g1ourmin = ?, g1bonusrate = ?, g1exclude = ?, "
                               "g1minflag = ? where g1comp = ? and g1grade = ?"),
                binds);
    } else {
        // Company and code come first here, whereas the update binds them last.
        QVariantList binds{c.c2comp, grade.code};
        binds << values;
        db.exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1newmin, g1nece, g1gcolaamt, g1usdportion, "
                               "g1rtgsportion, g1mining, g1hortmin, g1ourmin, g1bonusrate, g1exclude, g1minflag) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                binds);
    }
    const QString storedSector =
        db.scalar(QStringLiteral("select p7sector from qvparam where p7comp = ?"), {c.c2comp}).toString().trimmed();
    const QString storedPayDate =
        db.scalar(QStringLiteral("select c2paydate from qvcompany where c2comp = ?"), {c.c2comp}).toString().trimmed();
    // The US$ switches are read by the pay run as well.
    bool usdChanged = false;
    QSqlQuery quest = db.exec(QStringLiteral("select q1flag61, q1flag73, q1flag86, q1pcentusd from qvquest where q1comp = ? and q1seq = ?"),
                              {c.c2comp, QStringLiteral("0")});
    // Without a row for sequence "0", usdChanged stays false. The percentage has a tolerance of
    // half a unit in the fourth decimal: 40 against 40.00004 is no change, 40 against 40.0001 is
    // one.
    if (quest.next())
        usdChanged = quest.value(0).toString().trimmed() != settings.q1flag61 ||
                     quest.value(1).toString().trimmed() != settings.q1flag73 ||
                     quest.value(2).toString().trimmed() != settings.q1flag86 ||
                     std::abs(quest.value(3).toDouble() - settings.q1pcentusd) > 0.00005;
    const bool notGenerated =
        changed || usdChanged || from != to || storedSector != settings.sector || storedPayDate != settings.paydate;
    db.exec(QStringLiteral("update qvparam set p7flag97 = ?, p7sector = ? where p7comp = ?"), {to, settings.sector, c.c2comp});
    // The flag is only ever set to "N" here; a save that changes nothing relevant leaves the
    // stored value alone.
    if (notGenerated) db.exec(QStringLiteral("update qvparam set p7flag87 = ? where p7comp = ?"), {kN, c.c2comp});
    db.exec(QStringLiteral("update qvquest set q1flag61 = ?, q1flag73 = ?, q1flag86 = ?, q1pcentusd = ? where q1comp = ? and q1seq = ?"),
            {settings.q1flag61, settings.q1flag73, settings.q1flag86, settings.q1pcentusd, c.c2comp, QStringLiteral("0")});
    // The pay date is kept twice: for the period given by viewyear and c2period here, and on the
    // company row below. Both must receive the same value.
    db.exec(QStringLiteral("update qvcodates set c3payday = ? where c3comp = ? and c3year = ? and c3period = ?"),
            {settings.paydate, c.c2comp, c.viewyear, c.c2period});
    db.exec(QStringLiteral("update qvcompany set c2paydate = ? where c2comp = ?"), {settings.paydate, c.c2comp});
    // The pointer may be null. The caller needs the value for applyGradeSettings after its commit.
    if (payNotGenerated) *payNotGenerated = notGenerated;
    return converted;
}

// Counts exact matches of the stored code, blanks included; the message shows it trimmed, for
// example "Cannot Delete Grade WGR1: it is used by 1 employee".
QString gradeInUse(const QString& code)
{
    const int n = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1grade = ?"),
                                       {ctx().c2comp, code}).toInt();
    if (!n) return QString();
    return QStringLiteral("Cannot Delete Grade %1: it is used by %2 %3")
        .arg(code.trimmed())
        .arg(n)
        .arg(n == 1 ? QStringLiteral("employee") : QStringLiteral("employees"));
}

// Call only after the commit: after a rollback the context would hold settings that the rows do
// not have. The basis is normalised just as writeGradeSave stores it.
void applyGradeSettings(const GradeSettings& settings, bool payNotGenerated)
{
    Context& c = ctx();
    c.p7flag97 = basisOf(settings.basis);
    c.p7sector = settings.sector;
    c.q1flag61 = settings.q1flag61;
    c.q1flag73 = settings.q1flag73;
    c.q1flag86 = settings.q1flag86;
    c.q1pcentusd = settings.q1pcentusd;
    c.c2paydate = settings.paydate;
    // Without the mark both flags keep their values; they are not set to "Y".
    if (payNotGenerated) {
        c.p7flag87 = kN;
        c.salgenread = kN;
    }
}

} // namespace qv
