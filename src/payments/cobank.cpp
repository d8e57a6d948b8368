/*
 * Loads one company's bank row into the context kept for the session, so later calls of cobank()
 * read the same values without another query. A table of column names, one row per paying account
 * set, lets a single loop fill all five sets. Test foundflag after each read, because a missing
 * row returns before anything is copied.
 */
#include "payments/cobank.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

// The columns of the five paying account sets, one row per set.
struct SetColumns {
    const char *bank, *branch, *sortcode, *recid, *senderid, *acnt, *oldacnt, *curr;
};
constexpr SetColumns kSets[5] = {
    {"B4BANK", "B4BRANCH", "B4SORTCODE", "B4RECID", "B4SENDERID", "B4ACNT", "B4ACNO", "B4CURR1"},
    {"B4BBANK", "B4BBRANCH", "B4BSORTCODE", "B4BRECID", "B4BSENDID", "B4BACNT", "B4BACNO", "B4CURR2"},
    {"B4CBANK", "B4CBRANCH", "B4CSORTCODE", "B4CRECID", "B4CSENDERID", "B4CACNT", "B4CACNO", "B4CURR3"},
    {"B4DBANK", "B4DBRANCH", "B4DSORTCODE", "B4DRECID", "B4DSENDERID", "B4DACNT", "B4DACNO", "B4CURR4"},
    {"B4EBANK", "B4EBRANCH", "B4ESORTCODE", "B4ERECID", "B4ESENDERID", "B4EACNT", "B4EACNO", "B4CURR5"},
};

QString text(const QSqlQuery& q, const char* column) { return q.value(QLatin1String(column)).toString().trimmed(); }
int number(const QSqlQuery& q, const char* column) { return q.value(QLatin1String(column)).toInt(); }

} // namespace

CompanyBank& cobank() { return currentSession().kept<CompanyBank>(); }

void f17readcobank()
{
    Context& c = ctx();
    CompanyBank& b = cobank();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcobank where b4comp = ?"), {c.c2comp});
    if (!q.next()) {
        c.foundflag = QStringLiteral("N");
        return;
    }
    c.foundflag = QStringLiteral("Y");
    b.preacnt = text(q, "B4PREACNT").left(8);
    b.bankname = text(q, "B4NAME");
    b.fileid = number(q, "B4FILEID");
    b.qemail = text(q, "B4QEMAIL");
    // tfrletter is read here, so a transfer run has to set it before this call for its US$ default
    // to apply.
    const bool usdDefault = c.p7flag122 == QLatin1String("A") || b.tfrletter == QLatin1String("J");
    for (int n = 1; n <= 5; ++n) {
        // kSets counts from 0 and sets from 1: n = 2 reads the B4B columns into sets[2], and
        // sets[0] is left alone.
        const SetColumns& k = kSets[n - 1];
        CompanyBank::PayingSet& s = b.sets[size_t(n)];
        s.bank = number(q, k.bank);
        s.branch = number(q, k.branch);
        s.sortcode = text(q, k.sortcode);
        s.recid = text(q, k.recid);
        s.senderid = text(q, k.senderid);
        s.acnt = text(q, k.acnt);
        const QString older = text(q, k.oldacnt);
        // This needs preacnt, read above: prefix "12" and older account "3456" give "123456".
        if (s.acnt.isEmpty() && !older.isEmpty()) s.acnt = b.preacnt + older;
        s.usdflag = text(q, k.curr);
        if (s.usdflag.isEmpty()) s.usdflag = usdDefault ? QStringLiteral("Y") : QStringLiteral("N");
    }
    c.companybank = b.sets[1].bank;
    c.companyacnt = b.sets[1].acnt;
}

} // namespace qv
