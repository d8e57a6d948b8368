#include "payroll/records/paymasterrecord.h"

#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "common/session.h"
#include "db/columnvalue.h"
#include "db/nullvalue.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/rowinsert.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::trimmedIs;
bool nonzero(long double v) { return v != 0; }
QString yn(bool b) { return b ? kY : kN; }

QString capitalCut(const QString& text, int width)
{
    QString out;
    a79capname(text.trimmed(), out, width);
    return out;
}


// The pay-master rows as a full run writes them: by their key, without a cursor. The keys of the
// table are read once (per transaction) and kept, each under its text without case and trailing
// blanks as a locate without regard to case compares them; a run's rows then cost one UPDATE or
// INSERT each, and the run holds none of them. A key stored in capitals (as the program writes
// them) is found again by its text's own parts (the engine compares strings without regard to
// trailing blanks): only a key stored otherwise keeps its stored form.
struct PayMasterKeys {
    bool loaded = false;
    quint64 epoch = 0;
    QHash<QString, QVariantList> stored;   // key text -> the key as stored; empty: the text's parts
};

constexpr QChar kKeySeparator(0x1f);

QString keyText(const QVariant& comp, const QVariant& ppt, const QVariant& number)
{
    const auto part = [](const QVariant& v) {
        QString s = v.toString();
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
            --end;
        s.truncate(end);
        return s.toUpper();
    };
    return part(comp) + kKeySeparator + part(ppt) + kKeySeparator + part(number);
}

// What to keep of a key stored as `key` under `text`.
QVariantList storedForm(const QString& text, const QVariantList& key)
{
    for (const QVariant& v : key) {
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return key;
        const QString s = v.toString();
        if (s.contains(kKeySeparator) || s != s.toUpper())
            return key;
    }
    return key.size() == 3 && keyText(key[0], key[1], key[2]) == text ? QVariantList() : key;
}

// The key to find a stored row by.
QVariantList storedKey(const QString& text, const QVariantList& kept)
{
    if (!kept.isEmpty())
        return kept;
    QVariantList key;
    for (const QString& part : text.split(kKeySeparator))
        key << part;
    return key;
}

PayMasterKeys& runKeys()
{
    Database& db = dm().ibquorin;
    PayMasterKeys& k = currentSession().kept<PayMasterKeys>();
    if (!k.loaded || k.epoch != db.statementEpoch()) {
        k.stored.clear();
        QSqlQuery q = db.exec(QStringLiteral("select p5comp, p5ppt, p5number from qvpmaster"));
        while (q.next()) {
            const QVariantList key{q.value(0), q.value(1), q.value(2)};
            const QString text = keyText(key[0], key[1], key[2]);
            k.stored.insert(text, storedForm(text, key));
        }
        k.loaded = true;
        k.epoch = db.statementEpoch();
    }
    return k;
}

// The values of one pay-master row, converted as a cursor converts assigned values.
class PayMasterValues {
public:
    explicit PayMasterValues(Database& db)
        : meta_(db.meta(QStringLiteral("QVPMASTER"))), known_(currentSession().kept<Positions>().position)
    {
        values_.resize(meta_.columns.size());
        assigned_.assign(meta_.columns.size(), false);
    }
    void set(const char* name, const QVariant& v)
    {
        // Column positions by the literal's address: found once per session.
        int k = rememberedColumn(known_, meta_.columns, name);
        if (k < 0) {
            k = meta_.find(QLatin1String(name));
            if (k < 0)
                throw DbError(QStringLiteral("qvpmastertbl: Field '%1' not found").arg(QLatin1String(name)));
            known_.insert(name, {k, meta_.columns[size_t(k)].name});
        }
        // The name serves only the text of a refusal: made from the literal only when the value is
        // refused, not for every value set.
        const ColumnMeta& column = meta_.columns[size_t(k)];
        try {
            values_[size_t(k)] = valueForColumn(column, v, column.name);
        } catch (const DbError&) {
            values_[size_t(k)] = valueForColumn(column, v, QString(QLatin1String(name)));
        }
        assigned_[size_t(k)] = true;
    }
    // Edits the row stored under `key`; false when there is none.
    bool update(Database& db, const QVariantList& key) const
    {
        std::string shape(values_.size() + 1, '0');
        shape[0] = 'U';
        for (size_t k = 0; k < values_.size(); ++k)
            if (assigned_[k]) shape[k + 1] = '1';
        QSqlQuery& q = db.prepared(statementText(db, shape, [this] {
            QStringList sets;
            for (size_t k = 0; k < values_.size(); ++k)
                if (assigned_[k]) sets << meta_.columns[k].name + QStringLiteral(" = ?");
            return QStringLiteral("UPDATE QVPMASTER SET %1 WHERE P5COMP = ? AND P5PPT = ? AND P5NUMBER = ?").arg(sets.join(QStringLiteral(", ")));
        }));
        int i = 0;
        for (size_t k = 0; k < values_.size(); ++k)
            if (assigned_[k]) q.bindValue(i++, values_[k]);
        for (const QVariant& v : key)
            q.bindValue(i++, v);
        if (!q.exec())
            throw queryError(q, QStringLiteral("qvpmastertbl"));
        const int n = q.numRowsAffected();
        q.finish();
        return n > 0;
    }
    void insert(Database& db) const
    {
        const auto written = [this](size_t k) { return assigned_[k] && !isNullValue(values_[k]); };
        std::string shape(values_.size() + 1, '0');
        shape[0] = 'I';
        for (size_t k = 0; k < values_.size(); ++k)
            if (written(k)) shape[k + 1] = '1';
        QSqlQuery& q = db.prepared(statementText(db, shape, [this, &written] {
            QStringList names, marks;
            for (size_t k = 0; k < values_.size(); ++k)
                if (written(k)) {
                    names << meta_.columns[k].name;
                    marks << QStringLiteral("?");
                }
            return QStringLiteral("INSERT INTO QVPMASTER (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }));
        int i = 0;
        for (size_t k = 0; k < values_.size(); ++k)
            if (written(k)) q.bindValue(i++, values_[k]);
        if (!q.exec())
            throw queryError(q, QStringLiteral("qvpmastertbl"));
        q.finish();
    }
    QVariantList key() const
    {
        return {value("p5comp"), value("p5ppt"), value("p5number")};
    }

private:
    struct Positions {
        LiteralColumns position;
    };
    // The statement texts by their shape (kind, then per column whether it is written), made once
    // per transaction: the table's columns cannot change inside one.
    struct Texts {
        quint64 epoch = 0;
        std::unordered_map<std::string, QString> byShape;
    };
    static const QString& statementText(Database& db, const std::string& shape, const std::function<QString()>& make)
    {
        Texts& t = currentSession().kept<Texts>();
        if (t.epoch != db.statementEpoch()) {
            t.byShape.clear();
            t.epoch = db.statementEpoch();
        }
        QString& text = t.byShape[shape];
        if (text.isEmpty())
            text = make();
        return text;
    }
    QVariant value(const char* name) const
    {
        const int k = meta_.find(QLatin1String(name));
        return k < 0 ? QVariant() : values_[size_t(k)];
    }
    const TableMeta& meta_;
    LiteralColumns& known_;   // the session's positions of literal names
    std::vector<QVariant> values_;
    std::vector<bool> assigned_;
};

// Writes the row of a full run by its key: the row stored under the same key without regard to
// case is edited, else the row is inserted. The cursor over the table, when open, reads it afresh
// when next used.
void writeByKey(const PayMasterValues& row, const QString& comp, const QString& ppt, const QString& number)
{
    Database& db = dm().ibquorin;
    PayMasterKeys& keys = runKeys();
    const QString text = keyText(comp, ppt, number);
    const auto it = keys.stored.constFind(text);
    if (it == keys.stored.constEnd() || !row.update(db, storedKey(text, *it))) {
        try {
            row.insert(db);
        } catch (const DbError&) {
            // A row written since the keys were read (by another step, through the cursor):
            // found as the cursor would find it, and edited.
            QSqlQuery q = db.exec(QStringLiteral("select p5comp, p5ppt, p5number from qvpmaster where upper(p5comp) = ? "
                                                 "and upper(p5ppt) = ? and upper(p5number) = ?"),
                                  {comp.toUpper(), ppt.toUpper(), number.toUpper()});
            if (!q.next() || !row.update(db, {q.value(0), q.value(1), q.value(2)}))
                throw;
        }
    }
    keys.stored.insert(text, storedForm(text, row.key()));
    Table& cursor = dm().qvpmastertbl;
    if (cursor.isActive() && cursor.state() == TableState::Browse)
        cursor.close();
}
} // namespace

double medicalaidpaid()
{
    const Context& c = ctx();
    return double(b10cents((long double)c.m2medaide + c.m2medaidc + c.m2medaiddep));
}

void readlastgross()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    int year = c.c2taxyear, period = c.yearupdates;
    if (period <= 0) {
        year = c.c2taxyear - 1;
        period = 0;
    }
    Table& t = dm().qvtrantbl.ensureOpen();
    if (!t.locate(QStringLiteral("t1comp;t1number;t1year;t1period"), {c.c2comp, c.m1number, year, period}))
        return;
    if (trimmedIs(c.c2country, "Zam"))
        e.lastgross = t.field("t1gross").asFloat();
    e.lastsalary = t.field("t1salary").asFloat();
}

bool writepaymaster()
{
    Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    const bool rebuild = g.callmode == QLatin1String("XX");
    Table& m = dm().qvmastertbl.ensureOpen();
    const bool masterrow = !m.eof() && m.field("m1number").asString() == c.m1number;
    auto mtext = [&](const char* f) { return masterrow ? m.field(f).asString().trimmed() : QString(); };
    auto mamt = [&](const char* f) { return masterrow ? m.field(f).asFloat() : 0.0; };

    d90convertdate();
    a182fullname();

    // The period's pay: the run's own figures, or in the rebuild the ones the master row holds.
    const double gross = rebuild ? mamt("m1gross") : g.gross;
    const double paye = rebuild ? mamt("m1paye") : g.paye;
    const double usdpaye = rebuild ? mamt("m1nstpaye") : double(e.p2nstpaye);
    const double net = rebuild ? mamt("m1net") : g.netpay;
    const double dedns = rebuild ? mamt("m1dedns") : g.dedns;
    const double odedns = rebuild ? mamt("m1odedns") : g.otherdedns;
    const double totdedns = rebuild ? mamt("m1totdedns") : g.totaldedns;
    const double cashpd = rebuild ? mamt("m1cashpd") : g.cashpaid;
    const QString herenow = rebuild ? mtext("m1herenow") : yn(c.m1current == kY && g.currentpay == kY);
    const bool current = c.m1current == kY;
    const bool ordinary = trimmedIs(c.c3finalfds, "N") || c.c3finalfds.trimmed().isEmpty();
    const bool separate = isSeparateAllowanceRun(c.c2f6);

    const QString failed = kPmasterPostError + c.m1number;
    // A full run and the rebuild (which empties the table first) write the row by its key; the
    // one-employee run through the cursor, whose new rows go at its end (one put in the middle
    // would move every later row's place in the locate index).
    const bool byKey = g.fullrun || rebuild;
    Table& p = byKey ? dm().qvpmastertbl : dm().qvpmastertbl.ensureOpen();
    std::optional<PayMasterValues> row;
    try {
        if (byKey)
            row.emplace(dm().ibquorin);
        else if (p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number}, Locate::CaseInsensitive))
            p.edit();
        else
            p.append();
        auto set = [&p, &row](const char* f, const QVariant& v) {
            if (row)
                row->set(f, v);
            else
                p.field(f).set(v);
        };
        set("p5comp", c.c2comp);
        set("p5number", c.m1number);
        set("p5ppt", c.m1ppt);
        set("p5name", capitalCut(c.m1name, 25));
        set("p5firstname", capitalCut(c.m1first, 20));
        set("p5fullname", c.fullnametext);
        set("p5cost", c.m1cost);
        set("p5grade", a22rightjustify(c.m1grade, 6));
        set("p5exemp", c.m1exemp);
        set("p5absent", c.m1absent);
        set("p5bank", c.m1bank);
        set("p5branch", c.m1branch);
        set("p5acnt", c.payacnt.trimmed().isEmpty() ? c.m1acnt : c.payacnt);
        set("p5pmethod", c.m1pmethod);
        set("p5nstpmethod", c.m1nstpmethod);
        set("p5oldnumber", rebuild ? mtext("m1oldnumber") : g.m1oldnumber);
        set("p5nickname", c.m1nickname);
        set("p5skilled", c.m1skilled);
        set("p5anyrtgs", e.zwgearn);
        // An employee paid wholly in US$ is paid in US$ lines alone, his salary with them: the
        // payslips of such a company are chosen by this mark.
        set("p5anynts", c.usdmode ? kY : e.usdearn);
        set("p5gross", gross);
        set("p5paye", paye);
        set("p5nstpaye", usdpaye);
        set("p5zwgadjust", double(e.m2zwgadjust));
        set("p5usdadjust", double(e.m2usdadjust));
        set("p5net", net);
        set("p5dedns", dedns);
        set("p5odedns", odedns);
        set("p5totdedns", totdedns);
        if (current && ordinary && !rebuild) {
            set("p5rate", c.m1rate);
            set("p5days", double(b10cents(c.m1days)));
            set("p5salary", c.m1salary);
            set("p5stamt", c.bothmode ? double(e.totshortamt) : c.m1stamt);
            set("p5netsal", e.netsalary);
            set("p5cashallow", g.cashallow);
            set("p5ben", e.p2ben);
            set("p5mnet", double(e.zwgnet));
        }
        set("p5cashpd", cashpd);
        set("p5lastgross", g.basicfromnet && trimmedIs(c.c2country, "Zam") ? e.lastgross : 0.0);
        set("p5herenow", herenow);
        set("p5current", c.m1current);

        // Deduction-present flags: all "N", then "Y" for what the period deducted.
        const char* flags[] = {"p5fsave", "p5floan", "p5fmedical", "p5fmedexp", "p5fmedaid", "p5fnssa",
                               "p5fpension", "p5fpen2", "p5fpenu", "p5fnec", "p5funion"};
        for (const char* f : flags)
            set(f, kN);
        if (current && ordinary && !separate && !rebuild) {
            if (e.anyloans == kY)
                set("p5floan", kY);
            if (nonzero(e.p2cmedexp))
                set("p5fmedexp", kY);
            if (nonzero(c.m2medaide))
                set("p5fmedaid", kY);
            if (nonzero(medicalaidpaid()) || nonzero(c.m2nstmedaide) || nonzero(c.m2nstmedaidc))
                set("p5fmedical", kY);
            set("p5fnssa", yn(nonzero(e.m2nssae) || nonzero(e.m2nssac) || nonzero(e.m2nssaue) || nonzero(e.m2nssauc)));
            if (nonzero(e.m2pensione) || nonzero(e.m2pensionc))
                set("p5fpension", kY);
            if (nonzero(e.pension2e) || nonzero(e.pension2c))
                set("p5fpen2", kY);
            if (nonzero(e.m2penue) || nonzero(e.m2penuc))
                set("p5fpenu", kY);
            if (nonzero(e.m2nece) || nonzero(e.m2necc) || nonzero(e.m2usdnece) || nonzero(e.m2usdnecc))
                set("p5fnec", kY);
            if (nonzero(e.m2union) || nonzero(e.m2usdunion) || nonzero(e.m2zunionb) || nonzero(e.m2uunionb))
                set("p5funion", kY);
        }
        set("p5sepbonus", e.sepbonusmark);
        set("p5empmedaid", g.m1medaid.isEmpty() ? c.m1medaid : g.m1medaid);
        set("p5empnec", c.m1nec);
        set("p5endyr", c.endyr);
        set("p5enddm", c.enddm);
        set("p5startyr", c.startyr);
        set("p5startdm", c.startdm);
        set("p5pmethod", c.m1pmethod);
        set("p5pslip", mtext("m1pslip"));
        set("p5longid", c.m1idno);
        set("p5idno", c.m1idno.trimmed().left(12));
        set("p5tinno", c.m1tinno);
        if (row)
            writeByKey(*row, c.c2comp, c.m1ppt, c.m1number);
        else
            p.post();
    } catch (const std::exception&) {
        if (!row)
            p.cancel();
        noteRunFailure(c.m1number, failed);
        return false;
    }
    return true;
}

} // namespace qv
