#include "returns/zimra/zimrapayeimport.h"

#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "input/importfile.h"
#include "platform/spreadsheet.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <set>
#include <vector>

namespace qv::zimra {

namespace {

// An amount field: empty or a lone "-" is 0; otherwise a plain number or nothing.
std::optional<long double> amountOf(const QString& field)
{
    QString t = field.trimmed();
    // thousands commas inside a quoted field ("1,200.00"), in their places only
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (t.contains(QLatin1Char(','))) {
        if (!grouped.match(t).hasMatch())
            return std::nullopt;
        t.remove(QLatin1Char(','));
    }
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0.0L;
    return import::plainNumber(t);
}

} // namespace

PayeImportResult importZimraPaye(Database& db, const PayeImportOptions& o)
{
    PayeImportResult r;
    const import::FileText file = import::readImportFile(o.path);
    if (!file.refusal.isEmpty()) {
        r.failure = file.refusal;
        return r;
    }
    const bool both = o.choice == QLatin1String("Both");
    const bool usdOnly = o.choice == QLatin1String("US$");
    struct Line {
        QString number;
        long double zwg = 0, usd = 0;
    };
    std::vector<Line> lines;
    try {
        std::set<QString> onFile;
        QSqlQuery q = db.exec(QStringLiteral("select m1number from qvmaster where m1comp = ?"), {o.comp});
        while (q.next()) {
            QString n = q.value(0).toString();
            while (n.endsWith(QLatin1Char(' ')))   // the server pads the column
                n.chop(1);
            onFile.insert(n);
        }
        const std::vector<QStringList> rows = parseCsv(file.lines.join(QLatin1Char('\n')));
        for (size_t i = 1; i < rows.size(); ++i) {
            const int lineNo = int(i) + 1;
            const QStringList& f = rows[i];
            const QString tag = QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": ");
            const QString numberText = f.size() > 1 ? f[1].trimmed() : QString();
            if (numberText.isEmpty())
                continue;
            const std::optional<QString> number = import::employeeKey(numberText);
            if (!number) {
                r.refused << tag + QStringLiteral("employee number \"") + numberText + QStringLiteral("\" is too long");
                continue;
            }
            const QString first = f.size() > 2 ? f[2] : QString();
            const std::optional<long double> a = amountOf(first);
            if (!a) {
                r.refused << tag + QStringLiteral("\"") + first + QStringLiteral("\" Looks like First Field Invalid");
                continue;
            }
            Line l{*number, 0, 0};
            if (usdOnly) {
                l.usd = *a;
            } else {
                l.zwg = *a;
                if (both) {
                    const QString second = f.size() > 3 ? f[3] : QString();
                    const std::optional<long double> b = amountOf(second);
                    if (!b) {
                        r.refused << tag + QStringLiteral("\"") + second + QStringLiteral("\" Looks like Second Field Invalid");
                        continue;
                    }
                    l.usd = *b;
                }
            }
            if (!onFile.count(l.number)) {
                r.unknown << tag + QStringLiteral("employee ") + l.number.trimmed() + QStringLiteral(" is not on file");
                continue;
            }
            lines.push_back(l);
        }
        if (!r.refused.isEmpty())
            return r;
        RunTransaction tx(db);
        if (o.removeExisting)
            db.exec(QStringLiteral("update qvmoney set m2zwgadjust = 0, m2usdadjust = 0 where m2comp = ?"), {o.comp});
        for (const Line& l : lines) {
            QSqlQuery u = db.exec(QStringLiteral("update qvmoney set m2zwgadjust = ?, m2usdadjust = ? where m2comp = ? and "
                                                 "m2number = ?"),
                                  {double(l.zwg), double(l.usd), o.comp, l.number});
            if (u.numRowsAffected() < 1)
                throw DbError(QStringLiteral("Employee ") + l.number.trimmed() + QStringLiteral(" has no monetary details record"));
            ++r.written;
        }
        tx.commit();
    } catch (const std::exception& e) {
        r.failure = failureCause(e);
        if (const auto* d = dynamic_cast<const DbError*>(&e))
            r.failure = d->message();
        r.written = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv::zimra
