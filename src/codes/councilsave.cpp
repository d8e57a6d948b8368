// Saving and deleting industry councils.
#include "codes/councilsave.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// The comparison is exact: "y" is not in {"C", "Y"} and gives the fallback.
QString oneOf(const QString& v, std::initializer_list<const char*> allowed, const QString& otherwise)
{
    for (const char* a : allowed)
        if (v == QLatin1String(a)) return v;
    return otherwise;
}

} // namespace

// `out` is assigned only after the whole row has been read, so it keeps its former content when
// the council does not exist.
bool readCouncil(const QString& code, CouncilValues& out)
{
    // The values are fetched by position, so the column list and the numbers below must change
    // together. A column added in the middle would shift those after it.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select n2nec, n2name, n2phone, n2cell, n2wcif, n2fixedamt, n2epcent, n2cpcent, n2maxsal, n2maxnec, "
                       "n2maxusdnec, n2maxallows, n2fflag, n2allcompany, n2dedsal, n2hardship, n2cola, n2colallow, "
                       "n2colanec, n2colaunion, n2nstflag, n2usenecrates, n2useminwage, n2unionpcent, n2minnec, n2minnssa "
                       "from qvnec where n2nec = ?"),
        {code});
    if (!q.next()) return false;
    auto s = [&](int i) { return q.value(i).toString().trimmed(); };
    // A null number reads as 0.
    auto d = [&](int i) { return q.value(i).toDouble(); };
    CouncilValues v;
    // The code is the one text left untrimmed, because it is the key that a later write or delete
    // compares with the stored row.
    v.code = q.value(0).toString();
    v.name = s(1);
    v.phone = s(2);
    v.cell = s(3);
    v.wcif = d(4);
    v.fixedamt = d(5);
    v.epcent = d(6);
    v.cpcent = d(7);
    v.maxsal = d(8);
    v.maxnec = d(9);
    v.maxusdnec = d(10);
    v.maxallows = d(11);
    v.fflag = oneOf(s(12), {"C", "Y"}, QStringLiteral("P"));
    v.allcompany = s(13) == kY ? kY : kN;
    v.dedsal = s(14) == kY ? kY : kN;
    v.hardship = s(15) == kY ? kY : kN;
    v.cola = s(16) == kY ? kY : kN;
    v.colallow = q.value(17).toInt();
    v.colanec = q.value(18).toInt();
    v.colaunion = q.value(19).toInt();
    // An empty currency flag is the local currency, as the council count reads it.
    v.nstflag = oneOf(s(20), {"Y", "B"}, kN);
    v.usenecrates = s(21) == kY ? kY : kN;
    // The fallback is "Y" here, while the plain yes/no flags fall back to "N".
    v.useminwage = oneOf(s(22), {"N", "G"}, kY);
    v.unionpcent = d(23);
    v.minnec = d(24);
    v.minnssa = d(25);
    out = v;
    return true;
}

QString councilSaveRefusal(const CouncilValues& council)
{
    // A name of blanks counts as no name.
    if (council.name.trimmed().isEmpty()) return QStringLiteral("Please enter an NEC Name");
    return QString();
}

void writeCouncil(const CouncilValues& v, bool mustBeNew)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // The existence test chooses between update and insert. A refusal is thrown before anything
    // has been written.
    const bool exists = db.scalar(QStringLiteral("select count(*) from qvnec where n2nec = ?"), {v.code}).toInt() > 0;
    if (exists && mustBeNew) throw DbError(QStringLiteral("Record already exists"));
    // One list serves both statements, so its order must match the columns of each; the key goes
    // last for the update and first for the insert. Texts are cut to 30 or 12 characters, amounts
    // and the WCIF percentage are rounded to cents, and the two levy percentages to three
    // decimals. The fixed amount survives only with fflag "C": with "P" an entered 15.00 is stored
    // as 0.
    const QVariantList values{v.name.left(30), v.phone.left(12), v.cell.left(12), double(b10cents(v.wcif)),
                              v.fflag == QLatin1String("C") ? double(b10cents(v.fixedamt)) : 0.0,
                              v.allcompany, double(b11threedec(v.epcent)), double(b11threedec(v.cpcent)),
                              double(b10cents(v.maxsal)), double(b10cents(v.maxnec)), double(b10cents(v.maxusdnec)),
                              double(b10cents(v.maxallows)), v.fflag, v.dedsal, v.hardship, v.cola, v.colallow,
                              v.colanec, v.colaunion, v.nstflag, v.usenecrates, v.useminwage, v.unionpcent,
                              v.minnec, v.minnssa, c.q1flag11 == kY ? kY : kN};
    if (exists) {
        QVariantList binds = values;
        binds << v.code;
        db.exec(QStringLiteral("update qvnec set n2name = ?, n2phone = ?, n2cell = ?, n2wcif = ?, n2fixedamt = ?, "
                               "n2allcompany = ?, n2epcent = ?, n2cpcent = ?, n2maxsal = ?, n2maxnec = ?, n2maxusdnec = ?, "
                               "n2maxallows = ?, n2fflag = ?, n2dedsal = ?, n2hardship = ?, n2cola = ?, n2colallow = ?, "
                               "n2colanec = ?, n2colaunion = ?, n2nstflag = ?, n2usenecrates = ?, n2useminwage = ?, "
                               "n2unionpcent = ?, n2minnec = ?, n2minnssa = ?, n2progrates = ? where n2nec = ?"),
                binds);
    } else {
        QVariantList binds{v.code};
        binds << values;
        db.exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2phone, n2cell, n2wcif, n2fixedamt, n2allcompany, "
                               "n2epcent, n2cpcent, n2maxsal, n2maxnec, n2maxusdnec, n2maxallows, n2fflag, n2dedsal, "
                               "n2hardship, n2cola, n2colallow, n2colanec, n2colaunion, n2nstflag, n2usenecrates, "
                               "n2useminwage, n2unionpcent, n2minnec, n2minnssa, n2progrates) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                binds);
    }
    // This follows both branches, so a changed council marks the pay as much as a new one does. It
    // relies on c2comp being the company at work.
    db.exec(QStringLiteral("update qvparam set p7flag87 = ? where p7comp = ?"), {kN, c.c2comp});
}

QString councilInUse(const QString& code)
{
    Database& db = dm().ibquorin;
    // Each entry pairs a count with the singular and plural words for its message.
    struct Use {
        const char* sql;
        const char* one;
        const char* many;
    } uses[] = {
        {"select count(*) from qvmaster where m1nec = ?", "employee", "employees"},
        {"select count(*) from qvppt where p1nec = ?", "pay point", "pay points"},
        {"select count(*) from qvcompany where c2nec = ?", "company", "companies"},
    };
    // The first count above zero ends the search, so the message names one kind of use only. With
    // 1 employee and 3 pay points it reads "used by 1 employee", and the pay points show up once
    // the employee has been moved.
    for (const Use& u : uses)
        if (const int n = db.scalar(QString::fromLatin1(u.sql), {code}).toInt())
            return QStringLiteral("Cannot Delete NEC %1: it is used by %2 %3")
                .arg(code.trimmed())
                .arg(n)
                .arg(QLatin1String(n == 1 ? u.one : u.many));
    // Reached only when all three counts are zero.
    return QString();
}

} // namespace qv
