// The allowances and deductions file: its own line layout on the import frame.
#include "input/alldedimport.h"

#include "common/context.h"
#include "common/text.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <memory>

namespace qv::import {

namespace {

// The confirm step finds the lines to ask about by comparing their reason with this exact text; a
// plan skipped under another wording raises no question.
const QString kNotFound = QStringLiteral("employee not found");

// A field always cut at a comma (trimmed, quotes removed), whatever the company's separator.
QString commaField(LineFields& f)
{
    QString rest = f.rest();
    const int at = rest.indexOf(QLatin1Char(','));
    // With no comma left the result is empty and f keeps its text, so the next read still sees it.
    if (at < 0) return QString();
    QString field = rest.left(at).trimmed();
    // Quotes go only after the cut, so they do not protect a comma: "A,B",5 gives A and leaves
    // B",5.
    field.remove(QLatin1Char('"'));
    f = LineFields(rest.mid(at + 1));
    return field;
}

// The amount in the last place of a line, also when no separator closes it.
bool lastAmount(LineFields& f, Plan& p, long double& v)
{
    const QChar sep = ctx().p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
    // A last value with nothing behind it is given a closing separator, so 250.00 is read as if a
    // comma followed. This is done on a copy; f itself does not move on.
    if (!f.rest().contains(sep) && !f.rest().trimmed().isEmpty()) {
        LineFields last(f.rest() + sep);
        return readAmount(last, p, v, true);
    }
    return readAmount(f, p, v, true);
}

// Held through a shared pointer because the prepare and line steps are separate closures that both
// work on it: prepare sets the limit, line counts up seq.
struct AllDedState {
    AllDedKind kind = AllDedKind::Earnings;
    QHash<QString, int> seq;   // employee -> last sequence number used
    int limit = 10;
};

} // namespace

QString notOnFileQuestion(const QString& number)
{
    return QStringLiteral("Employee ") + number + QStringLiteral(" not on file - do you want to continue? ");
}

ImportResult runAllowDednImport(AllDedKind kind, const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    auto st = std::make_shared<AllDedState>();
    st->kind = kind;
    const bool earnings = kind == AllDedKind::Earnings;
    TypeOps t;
    t.header = 1;
    t.prepare = [st, earnings](Job& job) -> QString {
        // Only earnings with the flag at Y get 20 lines per employee; deductions stay at 10
        // whatever the flag says.
        st->limit = earnings && ctx().p7flag52 == QLatin1String("Y") ? 20 : 10;
        Database& db = dm().ibquorin;
        QSqlQuery q = db.exec(QStringLiteral("select P1PPT from QVPPT where P1COMP = ?"), {job.comp});
        while (q.next()) job.ppts.insert(q.value(0).toString().left(3));
        // Deduction codes are kept as the decimal text of an int, the same form in which the line
        // step looks them up.
        if (!earnings) {
            QSqlQuery d = db.exec(QStringLiteral("select D1DEDN from QVDEDN where D1COMP = ?"), {job.comp});
            while (d.next()) job.keys.insert(QString::number(d.value(0).toInt()));
        }
        return QString();
    };
    t.line = [st, earnings](Job& job, LineFields& f, Plan& p) {
        const QString pptField = f.next();
        const QString numberField = f.next();
        const QString codeField = commaField(f);
        commaField(f);
        long double qty = 0, amount = 0;
        if (pptField.isEmpty() && numberField.isEmpty()) return;   // an empty line
        p.employee = numberField;
        const auto ppt = justifiedCode(pptField, 3);
        if (!ppt) return p.refuse(QStringLiteral("pay point ") + quotedText(pptField) + QStringLiteral(" is longer than 3 characters"));
        p.ppt = *ppt;
        const auto code = plainWhole(codeField);
        if (!code) return p.refuse(QStringLiteral("code ") + quotedText(codeField) + QStringLiteral(" is not a whole number"));
        // Quantity and amount are read before the pay point is looked up, so a line where this
        // fails ends here even if its pay point is not on file.
        if (earnings && !readAmount(f, p, qty, true)) return;
        if (!lastAmount(f, p, amount)) return;
        if (pptField.isEmpty() || !job.ppts.contains(*ppt))
            return p.skip(QStringLiteral("pay point ") + pptField + QStringLiteral(" not on file"));
        // Tested before the employee is looked up and counted, so a zero line uses no sequence
        // number.
        if (amount == 0) return p.skip(QStringLiteral("0 writes nothing"));
        const Employee* e = lineEmployee(job, numberField, p);
        if (!e) {
            if (p.verdict == Plan::Silent) p.skip(QStringLiteral("no employee number"));
            return;
        }
        // Counted before the deduction code is looked up. Codes 5, 77 and 8 for one employee, with
        // 77 not on file, are written as sequence 1 and 3, and 77 also counts towards the limit.
        const int seq = ++st->seq[e->number];
        if (seq > st->limit)
            return p.refuse(QStringLiteral("employee %1 has more than %2 lines").arg(e->number.trimmed()).arg(st->limit));
        if (!earnings && !job.keys.contains(QString::number(*code)))
            return p.skip(QStringLiteral("deduction code %1 not on file").arg(*code));
        // The write runs later, so it takes copies of the values instead of holding job or the
        // employee pointer.
        const QString comp = job.comp, number = e->number;
        const int c = *code;
        const double q = double(qty), a = double(amount);
        if (earnings)
            p.writes([=](Database& d) {
                d.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, ?, ?)"),
                       {comp, number, seq, c, q, a});
            });
        else
            p.writes([=](Database& d) {
                d.exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)"),
                       {comp, number, seq, c, a});
            });
    };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    // Asks once per matching plan and stops at the first No.
    t.confirm = [](Job&, std::vector<Plan>& plans) {
        for (const Plan& p : plans)
            if (p.verdict == Plan::Skip && p.reason == kNotFound && !dialogs().confirm(notOnFileQuestion(p.employee))) return false;
        return true;
    };
    // Empties the company's whole table of the chosen kind, so employees the file does not mention
    // lose their rows too.
    t.clear = [earnings](Job& job, Database& d) {
        if (earnings)
            d.exec(QStringLiteral("delete from QVEARN where E2COMP = ?"), {job.comp});
        else
            d.exec(QStringLiteral("delete from QVLESS where L1COMP = ?"), {job.comp});
    };
    ImportOptions o;
    o.entry = QStringLiteral("Earnings and Deductions");
    o.remove = true;
    o.afterWrite = std::move(afterWrite);
    return runImport(t, o, path, progress);
}

} // namespace qv::import
