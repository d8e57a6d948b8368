// The bank details and account number files: layouts of their own on the import frame.
#include "input/bankimport.h"

#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <map>
#include <memory>

namespace qv::import {

namespace {

// A field always cut at a comma (trimmed, quotes removed); the last field also without one.
QString commaFieldOrLast(LineFields& f)
{
    QString rest = f.rest();
    // Without a comma the whole rest is the field and f is left empty, so fields missing at the
    // end of a line read as empty: after Smith,12 the third read gives an empty text.
    int at = rest.indexOf(QLatin1Char(','));
    QString field = at < 0 ? rest : rest.left(at);
    field = field.trimmed();
    field.remove(QLatin1Char('"'));
    f = LineFields(at < 0 ? QString() : rest.mid(at + 1));
    return field;
}

// The company's first pay point (not 999): where an employee created by an import is placed.
QString firstPayPoint(const QString& comp)
{
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select first 1 P1PPT from QVPPT where P1COMP = ? and P1PPT <> '999' order by P1PPT"), {comp});
    // A company with no pay point besides 999 gets pay point 1, in its three-character form.
    return v.isValid() && !v.isNull() ? v.toString().left(3) : QStringLiteral("  1");
}

// Gives a new employee his rows in three tables. QVMASTER is a plain insert, so the caller must
// know the number is not there yet; the other two take over a row already present under the key.
// The surname is cut to 35 characters in one table and 25 in the other.
void createBankEmployee(Database& d, const QString& comp, const QString& number, const QString& surname, const QString& ppt)
{
    const QString minwage = ctx().p7flag85 == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    d.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1SEX, M1MINWAGE, M1ABSENT, M1EXEMP, M1CURRENT, "
                          "M1STARTYR, M1STARTDM, M1ENDYR, M1ENDDM, M1SALARY, M1RATE, M1DAYS, M1BANK, M1BRANCH) "
                          "values (?, ?, ?, ?, 'M', ?, 'N', 'N', 'Y', ?, 1, 0, 0, 0, 0, 0, 0, 0)"),
           {comp, number, surname.left(35), ppt, minwage, ctx().c2taxyear});
    d.exec(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ABSENT, P5EXEMP) values (?, ?, ?, ?, 'N', 'N') "
                          "matching (P5COMP, P5PPT, P5NUMBER)"),
           {comp, ppt, number, surname.left(25)});
    d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?) matching (M2COMP, M2NUMBER)"), {comp, number});
}

using importhelpers::kNotOnFile;

// Shared by the closures of one run. seen maps an employee to the line that first named him;
// pending, filled by the bank details only, holds by line number what the confirm step needs to
// create an employee.
struct BankState {
    QString ppt;
    QHash<QString, int> seen;
    struct Pending {
        QString number, surname;
        int bank, branch;
    };
    std::map<int, Pending> pending;
};

// An empty field gives no value, so a line without a bank or branch number is refused just like
// one that holds no whole number.
std::optional<int> wholeField(const QString& t) { return t.isEmpty() ? std::nullopt : plainWhole(t); }

} // namespace

QString createQuestion(const QString& number, const QString& surname, const QString& ppt)
{
    return QStringLiteral("Employee ") + number + QStringLiteral(" named ") + surname + QStringLiteral(" ppt ") + ppt
           + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ");
}

// Works in two stages: line plans the update of employees on file and sets the others aside as
// skipped, then confirm gives a write to those the operator accepts.
ImportResult runBankDetailsImport(const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    auto st = std::make_shared<BankState>();
    TypeOps t;
    t.header = 1;
    t.allEmployees = true;
    t.prepare = [st](Job& job) {
        st->ppt = firstPayPoint(job.comp);
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) {
        const QString numberField = f.next();
        const QString surname = commaFieldOrLast(f), bankField = commaFieldOrLast(f), branchField = commaFieldOrLast(f);
        if (numberField.isEmpty() || surname.isEmpty()) return;   // passed over without a word
        p.employee = numberField;
        const auto key = employeeKey(numberField);
        if (!key) return p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
        p.employee = *key;
        // Bank and branch are tested before the employee is looked up, so a bad number refuses the
        // file even for an employee not on file.
        const auto bank = wholeField(bankField);
        if (!bank) return p.refuse(QStringLiteral("Invalid Bank Number ") + bankField);
        const auto branch = wholeField(branchField);
        if (!branch) return p.refuse(QStringLiteral("Invalid Bank Branch Number ") + branchField);
        // Leaves before pending is filled, so this number is never offered for creation.
        if (*key == QLatin1String("99999")) return p.skip(QStringLiteral("employee not found"));
        const Employee* e = findEmployee(job, *key);
        const QString number = e ? e->number : *key;
        p.employee = number;
        if (st->seen.contains(number))
            return p.refuse(QStringLiteral("employee %1 is on line %2 already").arg(number.trimmed()).arg(st->seen.value(number)));
        st->seen.insert(number, p.lineNo);
        const QString comp = job.comp;
        const int b = *bank, br = *branch;
        if (!e) {
            p.skip(kNotOnFile);
            st->pending[p.lineNo] = {number, surname, b, br};
            return;
        }
        // The account number is emptied together with the change of bank, so account numbers
        // imported before this run have to be imported again.
        p.writes([=](Database& d) {
            d.exec(QStringLiteral("update QVMASTER set M1BANK = ?, M1BRANCH = ?, M1ACNO = '' where M1COMP = ? and M1NUMBER = ?"), {b, br, comp, number});
        });
    };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    t.confirm = [st](Job& job, std::vector<Plan>& plans) {
        for (Plan& p : plans) {
            auto it = st->pending.find(p.lineNo);
            if (it == st->pending.end()) continue;
            const BankState::Pending n = it->second;
            // A No leaves only this employee out; unlike in the allowances import, the run goes on
            // with the others.
            if (!dialogs().confirm(createQuestion(n.number.trimmed(), n.surname, st->ppt.trimmed()))) continue;
            const QString comp = job.comp, ppt = st->ppt;
            p.writes([=](Database& d) {
                // The record has to exist first, or the update below would match no row.
                createBankEmployee(d, comp, n.number, n.surname, ppt);
                d.exec(QStringLiteral("update QVMASTER set M1BANK = ?, M1BRANCH = ?, M1ACNO = '' where M1COMP = ? and M1NUMBER = ?"),
                       {n.bank, n.branch, comp, n.number});
            });
        }
        return true;
    };
    ImportOptions o;
    o.entry = QStringLiteral("Bank Details");
    o.afterWrite = std::move(afterWrite);
    return runImport(t, o, path, progress);
}

// Employees not on file are created without a question and with an empty name; fields after the
// account number are not read.
ImportResult runAccountNumberImport(int headerLines, const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    auto st = std::make_shared<BankState>();
    TypeOps t;
    // A negative count is taken as 0, here and in the options below.
    t.header = std::max(headerLines, 0);
    t.allEmployees = true;
    t.prepare = [st](Job& job) {
        st->ppt = firstPayPoint(job.comp);
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) {
        const QString numberField = f.next();
        if (numberField.isEmpty()) return;
        const QString account = commaFieldOrLast(f);
        p.employee = numberField;
        const auto key = employeeKey(numberField);
        if (!key) return p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
        p.employee = *key;
        if (account.size() > 15) return p.refuse(QStringLiteral("account number ") + quotedText(account) + QStringLiteral(" is longer than 15 characters"));
        if (*key == QLatin1String("99999")) return p.skip(QStringLiteral("employee not found"));
        const Employee* e = findEmployee(job, *key);
        const QString number = e ? e->number : *key;
        p.employee = number;
        if (st->seen.contains(number))
            return p.refuse(QStringLiteral("employee %1 is on line %2 already").arg(number.trimmed()).arg(st->seen.value(number)));
        st->seen.insert(number, p.lineNo);
        const QString comp = job.comp, ppt = st->ppt;
        const bool create = !e;
        // An empty account passes over an employee on file, but one not on file is still created,
        // without an account. The line is in seen by now, so a second one for him refuses the
        // file.
        if (!create && account.isEmpty()) return p.skip(QStringLiteral("no account number"));
        p.writes([=](Database& d) {
            if (create) createBankEmployee(d, comp, number, QString(), ppt);
            if (!account.isEmpty())
                d.exec(QStringLiteral("update QVMASTER set M1ACNO = ?, M1ACNT = '' where M1COMP = ? and M1NUMBER = ?"), {account, comp, number});
        });
    };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions o;
    o.entry = QStringLiteral("Account Numbers");
    o.headerLines = std::max(headerLines, 0);
    o.afterWrite = std::move(afterWrite);
    return runImport(t, o, path, progress);
}

} // namespace qv::import
