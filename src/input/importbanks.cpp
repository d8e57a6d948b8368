// The bank-detail and cost-centre imports: bank and branch numbers ("@"), cost centres ("V") and
// both bank accounts ("#"), each with a layout of its own.
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"

namespace qv::import {

namespace {


bool isPayPoint(const Job& job, const QString& ppt)
{
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and P1PPT = ?"), {job.comp, ppt}).toInt() > 0;
}

// A whole number field; an empty one reads 0. False (the line refused) when it is not one.
bool readBankWhole(LineFields& f, Plan& p, const QString& what, int& v)
{
    const QString t = f.next();
    if (t.isEmpty()) {
        v = 0;
        return true;
    }
    const auto n = plainWhole(t);
    if (!n) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is not a whole number"));
        return false;
    }
    v = *n;
    return true;
}

// The pay point of a line, which must be one of the company's; false when the line is decided.
bool readPayPoint(const Job& job, LineFields& f, Plan& p, const QString& numberField)
{
    const QString t = f.next();
    const auto ppt = justifiedCode(t, 3);
    if (!ppt || t.isEmpty() || !isPayPoint(job, *ppt)) {
        if (!numberField.isEmpty()) {
            p.employee = numberField;
            p.skip(QStringLiteral("pay point ") + quotedText(t) + QStringLiteral(" not found"));
        }
        return false;
    }
    return true;
}

// ---- bank and branch numbers ("@") ----

void lineBank(Job& job, LineFields& f, Plan& p)
{
    // The pay point decides whether the line is read at all; the employee's number is the field
    // after it, so peek at it for the skip message.
    LineFields ahead = f;
    ahead.next();
    if (!readPayPoint(job, f, p, ahead.next())) return;
    const Employee* e = lineEmployee(job, f.next(), p);
    if (!e) return;
    int bank = 0, branch = 0;
    if (!readBankWhole(f, p, QStringLiteral("bank"), bank) || !readBankWhole(f, p, QStringLiteral("branch"), branch)) return;
    Database& db = dm().ibquorin;
    const bool bankFound = db.scalar(QStringLiteral("select count(*) from QVBNK where B3COMP = ? and B3BANK = ?"), {job.comp, bank}).toInt() > 0;
    const bool branchFound = bankFound
                             && db.scalar(QStringLiteral("select count(*) from QVBRANCH where B1COMP = ? and B1BANK = ? and B1BRANCH = ?"),
                                          {job.comp, bank, branch})
                                        .toInt()
                                    > 0;
    if (!branchFound)
        return p.refuse(QStringLiteral("Invalid Bank ") + QString::number(bank) + QStringLiteral(" and / or Branch ") + QString::number(branch));
    const QString comp = job.comp, n = e->number;
    p.writes([=](Database& d) {
        d.exec(QStringLiteral("update QVMASTER set M1BANK = ?, M1BRANCH = ? where M1COMP = ? and M1NUMBER = ?"), {bank, branch, comp, n});
    });
}

// ---- cost centres ("V") ----

void lineCost(Job& job, LineFields& f, Plan& p)
{
    const QString code = f.next();
    const QString desc = f.next();
    if (code.isEmpty()) return;
    if (desc == QLatin1String("Cost Centres Printed")) return;   // the count line of the cost-centre listing
    const auto cost = justifiedCode(code, 6);
    if (!cost) return p.refuse(QStringLiteral("cost centre ") + quotedText(code) + QStringLiteral(" is longer than 6 characters"));
    p.key = QStringLiteral("cost centre ") + code;
    const QString comp = job.comp, c = *cost, d = desc.left(30);
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update or insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, ?, ?) matching (C1COMP, C1COST)"), {comp, c, d});
    });
}

// ---- both bank accounts ("#") ----

bool readAccount(LineFields& f, Plan& p, QString& acnt)
{
    acnt = f.next();
    if (acnt.size() > 16) {
        p.refuse(QStringLiteral("account ") + quotedText(acnt) + QStringLiteral(" is longer than 16 characters"));
        return false;
    }
    return true;
}

// The payment method of an account: "B" when there is an account, else the file's letter ("C"
// when it gives none). False (refused) for a letter that is not a payment method.
bool accountPayMethod(const QString& field, const QString& acnt, Plan& p, QString& method)
{
    if (!acnt.isEmpty()) {
        method = QStringLiteral("B");
        return true;
    }
    method = field.isEmpty() ? QStringLiteral("C") : field.toUpper();
    if (method != QLatin1String("B") && method != QLatin1String("C") && method != QLatin1String("Q") && method != QLatin1String("P")) {
        p.refuse(QStringLiteral("payment method ") + quotedText(field) + QStringLiteral(" is not B, C, Q or P"));
        return false;
    }
    return true;
}

void lineBothAccounts(Job& job, LineFields& f, Plan& p)
{
    if (f.next() == QLatin1String("Company")) return;   // a heading
    f.next();
    const Employee* e = lineEmployee(job, f.next(), p);
    if (!e) return;
    f.next();   // the name
    f.next();
    int bank = 0, branch = 0, nstBank = 0, nstBranch = 0;
    if (!readBankWhole(f, p, QStringLiteral("bank"), bank)) return;
    f.next();
    if (!readBankWhole(f, p, QStringLiteral("branch"), branch)) return;
    QString acnt, nstAcnt, method, nstMethod;
    if (!readAccount(f, p, acnt)) return;
    const QString methodField = f.next();
    if (!readBankWhole(f, p, QStringLiteral("US$ bank"), nstBank)) return;
    f.next();
    if (!readBankWhole(f, p, QStringLiteral("US$ branch"), nstBranch)) return;
    f.next();
    if (!readAccount(f, p, nstAcnt)) return;
    const QString nstMethodField = f.next();
    if (acnt.isEmpty() && nstAcnt.isEmpty()) return p.skip(QStringLiteral("no account number"));
    if (!accountPayMethod(methodField, acnt, p, method) || !accountPayMethod(nstMethodField, nstAcnt, p, nstMethod)) return;
    const QString comp = job.comp, n = e->number;
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update QVMASTER set M1BANK = ?, M1BRANCH = ?, M1ACNT = ?, M1PMETHOD = ?, M1NSTBANK = ?, M1NSTBRANCH = ?, "
                               "M1NSTACNT = ?, M1NSTPMETHOD = ? where M1COMP = ? and M1NUMBER = ?"),
                {bank, branch, acnt, method, nstBank, nstBranch, nstAcnt, nstMethod, comp, n});
    });
}

void clearBothAccounts(Job& job, Database& db)
{
    for (const Employee& e : job.list)
        db.exec(QStringLiteral("update QVMASTER set M1NSTACNT = '', M1NSTPMETHOD = 'C', M1NSTBANK = 0, M1NSTBRANCH = 0, M1BANK = 0, "
                               "M1BRANCH = 0 where M1COMP = ? and M1NUMBER = ?"),
                {job.comp, e.number});
}

} // namespace

const TypeOps* bankTypeOps(QChar letter)
{
    static const TypeOps bank = [] {
        TypeOps t;
        t.line = lineBank;
        t.oneLineEach = true;
        return t;
    }();
    static const TypeOps cost = [] {
        TypeOps t;
        t.line = lineCost;
        t.oneLineEach = true;   // a cost centre named twice would take the second description
        return t;
    }();
    static const TypeOps both = [] {
        TypeOps t;
        t.line = lineBothAccounts;
        t.clear = clearBothAccounts;
        t.oneLineEach = true;
        t.header = 2;
        return t;
    }();
    switch (letter.unicode()) {
    case '@': return &bank;
    case 'V': return &cost;
    case '#': return &both;
    default: return nullptr;
    }
}

} // namespace qv::import
