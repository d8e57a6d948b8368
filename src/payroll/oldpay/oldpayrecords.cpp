// The old pay generation's money record (QVMONEY) and pay-master record (QVPMASTER) of an employee.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/oldpay/oldpaytotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeenames.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>
#include <vector>

namespace qv::oldpay {

namespace {

// The pay-master keys of the company as stored, by pay point (case and blanks aside) and number:
// read once while the run's statements stand, so that each employee's row is edited by its own
// stored key (one statement) or inserted.
struct PmasterKeys {
    QString comp;
    quint64 epoch = 0;
    bool loaded = false;
    QHash<QString, QString> ppt;   // "PPT|number" -> the stored pay point
};
QString pmasterKey(const QString& ppt, const QString& number) { return ppt.trimmed().toUpper() + QLatin1Char('|') + number.trimmed(); }
PmasterKeys& pmasterkeys();

} // namespace

void forgetpmasterkeys() { pmasterkeys() = PmasterKeys{}; }

namespace {

PmasterKeys& pmasterkeys()
{
    Database& db = dm().ibquorin;
    PmasterKeys& k = currentSession().kept<PmasterKeys>();
    const Context& c = ctx();
    if (!k.loaded || k.epoch != db.statementEpoch() || k.comp != c.c2comp) {
        k.ppt.clear();
        QSqlQuery q = db.exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = ?"), {c.c2comp});
        while (q.next())
            k.ppt.insert(pmasterKey(q.value(0).toString(), q.value(1).toString()), q.value(0).toString());
        k.loaded = true;
        k.epoch = db.statementEpoch();
        k.comp = c.c2comp;
    }
    return k;
}

using oldhelp::is;

long double three(long double v) { return b11threedec(v); }

[[noreturn]] void failed(const QString& message, const std::exception& err)
{
    // A run commits whole or not at all.
    throw std::runtime_error((message + ctx().m1number + QStringLiteral(": ") + QString::fromUtf8(err.what())).toStdString());
}

} // namespace

void postmoney()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool normal = is(c.c2f6, "N") && !finalfds;
    const bool anypay = is(w.anypay, "Y");
    // By the columns' literal names: the cursor finds those without a name made for each.
    std::vector<std::pair<const char*, QVariant>> f;
    f.reserve(96);
    auto amt = [&f](const char* col, long double v) { f.emplace_back(col, double(v)); };
    auto txt = [&f](const char* col, const QString& v) { f.emplace_back(col, v); };
    auto cents = [](long double v) { return b10cents(v); };
    amt("m2lvedue", three(e.m2lvedue));
    amt("m2lvebf", three(e.m2lvebf));
    amt("m2lvetaken", three(e.m2lvetaken));
    amt("m2cashlieu", three(w.cashlieudays));
    amt("m2leavejnl", three(payrun().lvejournals));
    amt("m2lveval", cents(r.leavevalue));
    amt("m2ltakenval", cents(e.leavevalue));
    amt("m2aids", w.payesplit.levy);
    if (normal) {
        amt("m2saveback", cents(e.m2savings));
        txt("m2autopension", g.m1autopen);
        amt("m2medaide", cents(c.m2medaide));
        amt("m2medaidc", cents(c.m2medaidc));
        amt("m2medaiddep", cents(c.m2medaiddep));
        amt("m2medaidtot", cents(w.medaidtotal));
        amt("m2nstmedaide", cents(c.m2nstmedaide));
        amt("m2nstmedaidc", cents(c.m2nstmedaidc));
        amt("m2umedaiddep", cents(c.m2umedaiddep));
        amt("m2nece", cents(e.m2nece));
        amt("m2necc", cents(e.m2necc));
        amt("m2usdnece", cents(e.m2usdnece));
        amt("m2usdnecc", cents(e.m2usdnecc));
        amt("m2union", cents(e.m2union));
        amt("m2usdunion", cents(e.m2usdunion));
        amt("m2zunionb", cents(e.m2zunionb));
        amt("m2uunionb", cents(e.m2uunionb));
        amt("m2pensione", cents(e.m2pensione));
        amt("m2pensionc", cents(e.m2pensionc));
        amt("m2penue", cents(e.m2penue));
        amt("m2penuc", cents(e.m2penuc));
        amt("m2gratuity", cents(e.m2gratuity));
        amt("m2taxable", cents(e.m2taxable));
        amt("m2fune", cents(e.m2fune));
        amt("m2func", cents(e.m2func));
        amt("m2wcif", w.wcif);
        amt("m2wcifamt", w.wcifamt);
        amt("m2nssae", cents(e.m2nssae));
        amt("m2nssac", cents(e.m2nssac));
        // The NSSA's insurable earnings are those the NSSA was worked on (none for an employee
        // who pays none); the insurable gross of the net salary is kept apart, in m2wgross.
        amt("m2nssai", cents(e.m2nssai));
        amt("m2rtnssae", cents(e.m2rtnssae));
        amt("m2rtnssac", cents(e.m2rtnssac));
        amt("m2rtnssai", cents(e.m2rtnssai));
    }
    amt("m2wgross", cents(w.insurable));
    if (normal && anypay) {
        amt("m2roundall", w.roundall);
        if (c.bothmode || c.pcentmode)
            amt("m2uroundall", w.uroundall);
    }
    amt("m2negall", w.net.m2negall);
    amt("m2nstnegall", w.net.m3nstnegall);
    if (anypay) {
        amt("m2nstnegbf", cents(e.m2nstnegbf));
        amt("m2negbf", cents(e.m2negbf));
    }
    amt("m2loanbal", cents(e.loanbaltotal));
    amt("m2loanamt", cents(e.loanrepaytotal));
    amt("m2cdedns", cents(w.m3cdedns));
    txt("m2lveflag", c.p7flag34);
    txt("m2returnlve", g.m1returnlve);
    amt("m2nstpaye", w.payesplit.nstpaye);
    if (!finalfds) {
        amt("m2nstgross", w.t1nstgross);
        amt("m2nstearn", w.t1nstearn + w.p2nstirreg);
        amt("m2nstsalary", c.m1nstsal);
        amt("m2rtsalary", w.net.m3netsal);
        amt("m2rtearn", w.net.m3earnings);
        amt("m2rtben", w.net.m3ben);
        amt("m2rtgross", w.net.m3gross);
        amt("m2nstodedns", w.usdotherdedns);
        amt("m2rtodedns", w.net.p5odedns);
        amt("m2nstben", w.p2nstgr);
        amt("m2nssaue", cents(e.m2nssaue));
        amt("m2nssauc", cents(e.m2nssauc));
    }
    amt("m2nstdedns", w.net.usddedns);
    amt("m2nstnet", w.net.p2nstnet);
    amt("m2nstallpaye", w.payesplit.usdtotal);
    amt("m2nstportion", w.p2nstprata);
    amt("m2rtdedns", w.net.p5dedns);
    amt("m2rtpaye", w.payesplit.zpaye);
    amt("m2rtnet", w.net.m3net);
    amt("M2TOTRTGS", w.totrtgs);
    txt("m2cost", c.m1cost);
    txt("m2curr", r.m2curr);
    txt("m2zimorusd", c.taxcurrency);
    if (is(c.m1taxind, "D")) {
        amt("m2taxamt", 0);
        amt("m2nsttaxamt", 0);
    }
    // His row through the money cursor, as the pay generation writes it: the cursor stays in step
    // with what is written and the run's read-ahead of the table holds (a statement of its own would
    // have the cursor read his rows again, and the next employees' singly). No row: one is inserted.
    Table& t = dm().qvmoneytbl.ensureOpen();
    try {
        // An edit left pending on the cursor is not his record's: dropped, never posted by the move.
        if (t.state() == TableState::Edit || t.state() == TableState::Insert)
            t.cancel();
        if (locatemoney()) {
            t.edit();
            for (const auto& [column, value] : f)
                t.field(column).set(value);
            t.post();
        } else {
            RowFields named;
            named.reserve(f.size());
            for (const auto& [column, value] : f)
                named.emplace_back(QString::fromLatin1(column), value);
            writeemployeerow(QStringLiteral("QVMONEY"), QStringLiteral("M2"), named, &dm().qvmoneytbl);
        }
        // His row carries its mark now: the clearing of the marks after the walk passes it by.
        oldrun().moneywritten.insert(c.m1number.trimmed());
    } catch (const std::exception& err) {
        if (t.isActive() && (t.state() == TableState::Edit || t.state() == TableState::Insert))
            t.cancel();
        failed(QStringLiteral("Qvmoney Posting Error Employee Number "), err);
    }
}

long double lastGrossOf(const QString& comp, const QString& number, int taxyear, int period, const QString& country)
{
    // The employee's own gross of the last updated period (none: 0; none kept for "Zam").
    if (period < 1 || is(country, "Zam"))
        return 0;
    return dm().ibquorin.scalar(QStringLiteral("select t1gross from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                                {comp, number, taxyear, period})
        .toDouble();
}

namespace {

// The update and insert of a pay-master row with the columns `cols` (by their names' literals, in
// order): an employee's row has one of a few shapes, so the texts are made once per shape.
struct PmasterTexts {
    std::vector<const char*> cols;
    QString update, insert;
};

const PmasterTexts& pmasterTexts(const std::vector<const char*>& cols)
{
    static std::vector<PmasterTexts> shapes;
    for (const PmasterTexts& t : shapes)
        if (t.cols == cols)
            return t;
    PmasterTexts t;
    t.cols = cols;
    QStringList sets, names{QStringLiteral("p5comp"), QStringLiteral("p5ppt"), QStringLiteral("p5number")},
        marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (const char* col : cols) {
        sets << QLatin1String(col) + QStringLiteral(" = ?");
        names << QString::fromLatin1(col);
        marks << QStringLiteral("?");
    }
    t.update = QStringLiteral("update qvpmaster set ") + sets.join(QStringLiteral(", "))
               + QStringLiteral(" where p5comp = ? and p5ppt = ? and p5number = ?");
    t.insert = QStringLiteral("insert into qvpmaster (%1) values (%2)").arg(names.join(','), marks.join(','));
    if (shapes.size() >= 16)
        shapes.clear();
    shapes.push_back(std::move(t));
    return shapes.back();
}

} // namespace

void postpmaster()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    const OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    QString surname, first;
    a79capname(c.m1name, surname, 25);
    a79capname(c.m1first, first, 20);
    if (!r.fullrun || c.m1number.trimmed() == QLatin1String("99999"))
        return;
    const bool current = is(c.m1current, "Y");
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool normal = is(c.c2f6, "N") && !finalfds;
    std::vector<const char*> cols;
    cols.reserve(64);
    QVariantList vals;
    vals.reserve(64);
    auto set = [&](const char* col, const QVariant& v) {
        cols.push_back(col);
        vals << v;
    };
    auto amt = [&](const char* col, long double v) { set(col, double(v)); };
    auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    set("p5name", surname);
    set("p5firstname", first);
    set("p5fullname", c.fullnametext.left(30));
    set("p5cost", c.m1cost);
    // His grade, as every reader of the row prints it.
    set("p5grade", c.m1grade);
    set("p5exemp", c.m1exemp);
    set("p5absent", c.m1absent);
    set("p5bank", c.paybank);
    set("p5branch", c.paybranch);
    set("p5acnt", c.m1acnt);
    set("p5pmethod", c.m1pmethod);
    set("p5oldnumber", g.m1oldnumber);
    set("p5nickname", c.m1nickname);
    set("p5skilled", c.m1skilled);
    set("p5anyrtgs", yn(current && w.localpayment));
    set("p5anynts", yn(current && w.usdpayment));
    amt("p5gross", w.net.m3gross);
    amt("p5paye", w.net.p5paye);
    amt("p5net", w.net.m3net);
    amt("p5dedns", w.net.p5dedns);
    amt("p5odedns", w.net.p5odedns);
    amt("p5totdedns", w.net.p5totdedns);
    if (current && !finalfds) {
        amt("p5rate", c.m1rate);
        amt("p5days", b10cents(c.m1days));
        amt("p5salary", c.m1salary);
        amt("p5stamt", c.bothmode ? w.m3nststamt : w.t1stamt);
        amt("p5netsal", w.net.m3netsal);
        amt("p5cashallow", w.net.m3earnings);
        amt("p5ben", w.p2ben);
        amt("p5mnet", w.net.p5mnet);
    }
    amt("p5cashpd", w.cashpaid);
    amt("p5lastgross", lastGrossOf(c.c2comp, c.m1number, c.c2taxyear, c.yearupdates, c.c2country));
    set("p5herenow", r.currentpost);
    set("p5current", c.m1current);
    const bool marks = current && normal;
    set("p5fsave", QStringLiteral("N"));
    set("p5floan", yn(marks && is(e.anyloans, "Y")));
    set("p5fmedical", yn(marks && (w.medaiddedn != 0 || c.m2medaidc != 0 || c.m2nstmedaidc != 0)));
    set("p5fmedexp", yn(marks && w.medexp.cmedexp != 0));
    set("p5fmedaid", yn(marks && w.medaiddedn != 0));
    set("p5fnssa", yn(marks && (e.m2nssae != 0 || e.m2nssac != 0 || e.m2nssaue != 0 || e.m2nssauc != 0)));
    set("p5fpension", yn(marks && (e.m2pensione != 0 || e.m2pensionc != 0)));
    set("p5fpen2", yn(marks && (e.m2gratuity != 0 || e.m2taxable != 0)));
    set("p5fpenu", yn(marks && (e.m2penue != 0 || e.m2penuc != 0)));
    set("p5fnec", yn(marks && (e.m2nece != 0 || e.m2necc != 0 || e.m2usdnece != 0 || e.m2usdnecc != 0)));
    set("p5funion", yn(marks && (e.m2union != 0 || e.m2usdunion != 0)));
    set("P5sepbonus", yn(!is(c.c2f6, "N") && w.separateaward()));
    set("p5empmedaid", g.m1medaid);
    set("p5empnec", c.m1nec);
    set("p5endyr", c.endyr);
    set("p5enddm", c.enddm);
    set("p5startyr", c.startyr);
    set("p5startdm", c.startdm);
    set("p5pslip", w.payslipkind);
    set("p5longid", c.m1idno);
    try {
        const PmasterTexts& texts = pmasterTexts(cols);
        // By the row's stored key (its pay point whatever its case and blanks, from the company's
        // keys read at the first employee and kept with every row inserted since); a row the keys
        // do not know is inserted straight (the keys are looser than the engine's comparison, so a
        // row the update could find is among them; a wrong guess shows as a duplicate key).
        // Each shape's statements are prepared once for the run (the connection keeps them).
        PmasterKeys& keys = pmasterkeys();
        const QString key = pmasterKey(c.m1ppt, c.m1number);
        const auto it = keys.ppt.constFind(key);
        Database& db = dm().ibquorin;
        int n = 0;
        if (it != keys.ppt.constEnd()) {
            QSqlQuery& q = db.prepared(texts.update);
            int at = 0;
            for (const QVariant& v : std::as_const(vals))
                q.bindValue(at++, v);
            q.bindValue(at++, c.c2comp);
            q.bindValue(at++, *it);
            q.bindValue(at++, c.m1number);
            if (!q.exec())
                throw queryError(q, texts.update);
            n = q.numRowsAffected();
            q.finish();
        }
        if (n <= 0) {
            QSqlQuery& q = db.prepared(texts.insert);
            int at = 0;
            q.bindValue(at++, c.c2comp);
            q.bindValue(at++, c.m1ppt);
            q.bindValue(at++, c.m1number);
            for (const QVariant& v : std::as_const(vals))
                q.bindValue(at++, v);
            if (!q.exec())
                throw queryError(q, texts.insert);
            q.finish();
            keys.ppt.insert(key, c.m1ppt);
        }
    } catch (const std::exception& err) {
        failed(QStringLiteral("Qvpmaster Posting Error Employee Number "), err);
    }
    // The cursor reads the rows afresh when it is next used (never the whole table per employee).
    Table& t = dm().qvpmastertbl;
    if (t.isActive())
        t.close();
}

} // namespace qv::oldpay
