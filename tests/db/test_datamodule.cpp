// The data module: its 166 components as listed in data/data-module-components.tsv, each opening
// on a new company database and writing and reading a row; master links, lookup fields and the
// failure of a component whose table lacks a declared column.
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "db/walkonce.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// One line of the tab-separated list, its members in the order of the file's columns. The member
// other is free text, searched for the word "cached".
struct ListedComponent {
    QString component, table, indexFields, masterSource, masterFields, dataSources, other;
};

const std::vector<ListedComponent>& listedComponents()
{
    // Read once and kept for the run. A file that does not open gives an empty list, not an error;
    // the size check in ComponentsAreThoseOfTheList is what reports it.
    static const std::vector<ListedComponent> list = [] {
        std::vector<ListedComponent> out;
        QFile f(QDir(QStringLiteral(QUORIN_TEST_AREA_DIR)).filePath(QStringLiteral("data/data-module-components.tsv")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
        QTextStream in(&f);
        // Drops the heading line.
        in.readLine();
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty()) continue;
            // Trailing columns may be left out of a line; the padding to seven keeps the indexes
            // up to c[6] valid.
            QStringList c = line.split(QLatin1Char('\t'));
            while (c.size() < 7) c << QString();
            if (c[2] == QLatin1String("(none)")) c[2].clear();
            out.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
        }
        return out;
    }();
    return list;
}

// An empty string gives an empty list, so a component without index or master fields adds no
// column names.
QStringList split(const QString& s) { return s.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// The value a test row gives a column: key-like columns 1 (so that masters and details agree
// whatever their types), the others a number of their own.
QVariant sampleValue(const qv::schema::Column& c, int position, bool keyLike)
{
    const QString type = QString::fromLatin1(c.type);
    // The fourth column, position 3, gets 103, or 103.5 where the type is neither text nor
    // INTEGER. Different numbers for each column show up a value written to the wrong one.
    const int n = keyLike ? 1 : 100 + position;
    if (type.startsWith(QLatin1String("CHAR(")) || type.startsWith(QLatin1String("VARCHAR(")))
        return QString::number(n);
    if (type == QLatin1String("INTEGER")) return n;
    // The invalid QVariant is the sign to pass the column over, and both writeSampleRow and the
    // reading back check for it.
    if (type.contains(QLatin1Char('['))) return {};  // array column: not written through a cursor
    return keyLike ? 1.0 : n + 0.5;
}

// The table belongs to the data module, so a link must not outlive it. The names in keyLike are
// compared with the schema's spelling, which is why those from index and master fields are put in
// upper case.
struct ChainLink {
    qv::Table* table;
    QSet<QString> keyLike;
};

// The component and its masters, the top master first, with the columns of each that must agree.
std::vector<ChainLink> masterChain(qv::Table* t)
{
    std::vector<ChainLink> chain;
    // The masterFields of a detail name columns of its master, so they are carried one step up the
    // walk. If a detail links by A;B, then A and B become key-like in the master and get the value
    // 1, the same as the detail's own index fields.
    QStringList linkedFromBelow;
    for (qv::Table* cur = t; cur; cur = cur->masterSource()) {
        ChainLink l{cur, {}};
        for (const QString& k : qv::schema::table(cur->tableName()).primaryKey()) l.keyLike.insert(k);
        for (const QString& k : split(cur->indexFieldNames())) l.keyLike.insert(k.toUpper());
        for (const QString& k : linkedFromBelow) l.keyLike.insert(k.toUpper());
        linkedFromBelow = split(cur->masterFields());
        // The walk goes from the detail upwards, so each master is put in front. Callers can then
        // open and write in list order, and chain.back() is the component asked for.
        chain.insert(chain.begin(), l);
        // The walk ends at eleven links, one more than OpensAndWritesAndReadsARow accepts.
        if (chain.size() > 10) break;  // a loop of masters: the test below reports it
    }
    return chain;
}

void writeSampleRow(const ChainLink& l)
{
    qv::Table& t = *l.table;
    const qv::schema::TableDef& def = qv::schema::table(t.tableName());
    t.append();
    int i = 0;
    for (const qv::schema::Column& c : def.cols()) {
        // The position advances for skipped columns too. The reading back counts in the same way;
        // if the two differed, the expected numbers would shift.
        const QVariant v = sampleValue(c, i++, l.keyLike.contains(QString::fromLatin1(c.name)));
        if (v.isValid()) t.field(QString::fromLatin1(c.name)).set(v);
    }
    t.post();
    // With cached updates post() only keeps the row in memory, and the commit that follows would
    // not store it.
    if (t.cachedUpdates()) t.applyUpdates();
}

// The parameter is an index into dm.components().
class EveryComponent : public ::testing::TestWithParam<int> {};

} // namespace

TEST(DataModule, ComponentsAreThoseOfTheList)
{
    const auto& listed = listedComponents();
    // Fatal, because the loop below indexes both lists by the same number and an empty or short
    // list would make the comparison worthless.
    ASSERT_EQ(listed.size(), 166u);
    qv::Tqvdtm dm(qvtest::uniqueConnectionName(QStringLiteral("list")));
    ASSERT_EQ(dm.components().size(), 166u);
    QSet<QString> names;
    int cached = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const ListedComponent& l = listed[i];
        SCOPED_TRACE(l.component.toStdString());
        qv::Table* t = dm.component(l.component);
        ASSERT_NE(t, nullptr);
        // The order has to agree as well as the names: EveryComponent takes the component from the
        // module and the name of the case from the list, both by the same index.
        EXPECT_EQ(dm.components()[i], t);
        names.insert(t->name());
        EXPECT_EQ(t->name(), l.component);
        EXPECT_EQ(t->tableName(), l.table);
        EXPECT_EQ(t->indexFieldNames(), l.indexFields);
        if (l.masterSource.isEmpty()) {
            EXPECT_EQ(t->masterSource(), nullptr);
        } else {
            qv::DataSource* ds = dm.dataSource(l.masterSource);
            ASSERT_NE(ds, nullptr) << l.masterSource.toStdString();
            // The list names a data source, while masterSource() gives the table behind it, so the
            // comparison goes through dataSet.
            EXPECT_EQ(t->masterSource(), ds->dataSet);
            EXPECT_EQ(t->masterFields(), l.masterFields);
        }
        // One component may feed several data sources, separated by commas; trimmed() allows a
        // blank after each comma.
        for (const QString& d : l.dataSources.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            qv::DataSource* ds = dm.dataSource(d.trimmed());
            ASSERT_NE(ds, nullptr) << d.toStdString();
            EXPECT_EQ(ds->dataSet, t) << d.toStdString();
        }
        EXPECT_EQ(t->cachedUpdates(), l.other.contains(QLatin1String("cached")));
        // Adds 1 for each true, to be compared with the total of 3 after the loop.
        cached += t->cachedUpdates();
        // Every component declares the columns of its table.
        EXPECT_EQ(t->declaredFields(), qv::schema::table(l.table).columnNames());
    }
    // A set drops duplicates, so 166 names here means that no two components share one.
    EXPECT_EQ(names.size(), 166);
    EXPECT_EQ(cached, 3);
    // Members by their names, and a data source bound to a component of another name.
    EXPECT_EQ(&dm.qvmastertbl, dm.component(QStringLiteral("QVMASTERTBL")));
    EXPECT_EQ(dm.qvmasterds.dataSet, &dm.qvmastertbl);
    EXPECT_EQ(dm.qvpersonaltds.dataSet, &dm.qvpersonaltbl);
    EXPECT_EQ(dm.qvtpcmasterds.dataSet, &dm.qvstcodetbl);
    // An unknown name gives a null pointer and no exception, so callers must check the result.
    EXPECT_EQ(dm.component(QStringLiteral("qvnosuchtbl")), nullptr);
    EXPECT_EQ(dm.dataSource(QStringLiteral("qvnosuchds")), nullptr);
}

TEST(DataModule, MadeWithoutADatabaseConnectsNothing)
{
    qv::Tqvdtm dm(qvtest::uniqueConnectionName(QStringLiteral("none")));
    EXPECT_FALSE(dm.ibquorin.isOpen());
    for (qv::Table* t : dm.components()) EXPECT_FALSE(t->isActive()) << t->name().toStdString();
    // The transaction and the database are one object here: a commit through either name is the
    // same commit.
    EXPECT_EQ(&dm.IBTransaction1(), &dm.ibquorin);
}

TEST(DataModule, ProgramInstanceUsesTheConnectionIbquorin)
{
    EXPECT_EQ(qv::dm().ibquorin.connectionName(), QStringLiteral("ibquorin"));
    EXPECT_EQ(&qv::dm(), &qv::dm());
    // This holds only as long as nothing else in the process has opened the shared instance, which
    // is why the tests that need data use a TempCompany with a module of its own.
    EXPECT_FALSE(qv::dm().ibquorin.isOpen());
}

TEST_P(EveryComponent, OpensAndWritesAndReadsARow)
{
    // A new company for each component, so no row from another case can disturb the counts of 0
    // and 1 below.
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    qv::Table* t = dm.components()[size_t(GetParam())];
    SCOPED_TRACE(t->name().toStdString());
    const std::vector<ChainLink> chain = masterChain(t);
    // Must come before the chain is opened or written, since a looped chain would contain the same
    // table more than once.
    ASSERT_LE(chain.size(), 10u) << "masters loop";

    // Opens: its declared fields are all there.
    for (const ChainLink& l : chain) l.table->open();
    for (const QString& col : t->declaredFields()) EXPECT_TRUE(t->hasField(col)) << col.toStdString();
    EXPECT_TRUE(t->isEmpty());

    // A row for each master, then for the component itself, and made durable.
    for (const ChainLink& l : chain) writeSampleRow(l);
    // The rows went in from the top master down, so each detail was appended while its master
    // stood on a matching row. This commit also closes the tables, so what follows is read from
    // the database and not from rows still held in memory.
    dm.ibquorin.commit();
    EXPECT_FALSE(t->isActive());

    for (const ChainLink& l : chain) {
        // Masters are opened and placed on their row first, as a detail shows only the rows that
        // match its master's current one.
        l.table->open();
        l.table->first();
    }
    // One row proves that the link columns agree: had master and detail been given different keys,
    // the detail would be empty here.
    ASSERT_EQ(t->recordCount(), 1);
    const ChainLink& own = chain.back();
    // Starts at 0 and counts all columns, as in writeSampleRow, so that sampleValue gives the same
    // numbers again.
    int i = 0;
    for (const qv::schema::Column& c : qv::schema::table(t->tableName()).cols()) {
        const QString name = QString::fromLatin1(c.name);
        const QVariant want = sampleValue(c, i++, own.keyLike.contains(name));
        if (!want.isValid()) continue;
        qv::Field f = t->field(name);
        if (want.typeId() == QMetaType::QString) {
            const int size = f.size();
            // A text longer than its column is expected back cut to size: "104" in a field of size
            // 2 must read "10". A size of 0 sets no limit, and the whole text is compared.
            EXPECT_EQ(f.asString(), size > 0 ? want.toString().left(size) : want.toString()) << name.toStdString();
        } else {
            // Integers are compared as doubles too; the small values used here are exact in that
            // type.
            EXPECT_DOUBLE_EQ(f.asFloat(), want.toDouble()) << name.toStdString();
        }
    }
}

// The range is written out because the parameters are fixed before a test runs; it has to change
// together with the list and the two counts of 166 above.
INSTANTIATE_TEST_SUITE_P(DataModule, EveryComponent, ::testing::Range(0, 166),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const auto& l = listedComponents();
                             // Cases are named while they are being registered, before the list's
                             // size is checked. With a missing or short list the number serves as
                             // the name, so the run still starts and the size check can fail
                             // properly.
                             return size_t(info.param) < l.size() ? l[size_t(info.param)].component.toStdString()
                                                                  : std::to_string(info.param);
                         });

namespace {

// Appends through the component and only posts, so the caller has to commit. Bank, branch and cost
// are left unset when empty, which keeps them null instead of blank.
void addEmployee(qv::Tqvdtm& dm, const QString& comp, const QString& number, const QString& bank = QString(),
                 const QString& branch = QString(), const QString& cost = QString())
{
    dm.qvmastertbl.open();
    dm.qvmastertbl.append();
    dm.qvmastertbl.field("M1COMP").set(comp);
    dm.qvmastertbl.field("M1NUMBER").set(number);
    dm.qvmastertbl.field("M1IDNO").set(QStringLiteral("ID") + number);
    dm.qvmastertbl.field("M1NAME").set(QStringLiteral("Name ") + number);
    if (!bank.isEmpty()) dm.qvmastertbl.field("M1BANK").set(bank);
    if (!branch.isEmpty()) dm.qvmastertbl.field("M1BRANCH").set(branch);
    if (!cost.isEmpty()) dm.qvmastertbl.field("M1COST").set(cost);
    dm.qvmastertbl.post();
}

// Writes by SQL, past the components, so the tests call it before they open the tables that are to
// show the row.
void addTran(qv::Tqvdtm& dm, const QString& comp, const QString& number, int year, int period)
{
    // Bare keys for the table links to follow: the database layer's tests link no pay run.
    dm.ibquorin.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) VALUES (?, ?, ?, ?)"),
                     {comp, number, year, period});
}

// Moves the table's own cursor and leaves it at the end. A caller that needs a certain row
// afterwards must go to it again, and on a master the details would follow the walk.
QStringList column(qv::Table& t, const char* field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next()) out << t.field(field).asString();
    return out;
}

} // namespace

TEST(DataModule, DetailsFollowTheCurrentEmployee)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    addEmployee(dm, QStringLiteral("ABC"), QStringLiteral("00001"));
    addEmployee(dm, QStringLiteral("ABC"), QStringLiteral("00002"));
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 1);
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 2);
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00002"), 2024, 1);
    dm.ibquorin.exec(QStringLiteral("INSERT INTO QVMONEY (M2COMP, M2NUMBER) VALUES ('ABC', '00002')"));
    dm.ibquorin.exec(QStringLiteral("INSERT INTO QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW) VALUES ('ABC', '00001', 1, 10)"));
    // Unlike commit(), which closes the open components, this makes the rows durable and keeps the
    // transaction's context.
    dm.ibquorin.commitRetaining();

    dm.qvmastertbl.open();
    dm.qvtrantbl.open();
    dm.qvmoneytbl.open();
    dm.qvearntbl.open();
    dm.qvtranctbl.open();  // no master: sees every row

    // Moving the master is all that is done: the details are not reopened or refreshed by hand.
    // Employee 00001 has two pay rows, no money row and one earnings row.
    ASSERT_TRUE(dm.qvmastertbl.locate("M1COMP;M1NUMBER", {QStringLiteral("ABC"), QStringLiteral("00001")}));
    EXPECT_EQ(dm.qvtrantbl.recordCount(), 2);
    EXPECT_EQ(column(dm.qvtrantbl, "T1PERIOD"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(dm.qvmoneytbl.isEmpty());
    EXPECT_EQ(dm.qvearntbl.recordCount(), 1);

    // The counts turn round for 00002: one pay row, one money row and no earnings, so a detail
    // that stayed on the old employee would fail.
    ASSERT_TRUE(dm.qvmastertbl.locate("M1COMP;M1NUMBER", {QStringLiteral("ABC"), QStringLiteral("00002")}));
    EXPECT_EQ(dm.qvtrantbl.recordCount(), 1);
    EXPECT_EQ(dm.qvmoneytbl.recordCount(), 1);
    EXPECT_TRUE(dm.qvearntbl.isEmpty());
    // Still all three rows, as this component has no master to follow.
    EXPECT_EQ(dm.qvtranctbl.recordCount(), 3);

    // A row inserted through the detail takes the employee's key.
    dm.qvtrantbl.append();
    // Only year and period are set; company and number have to come from the master, which stands
    // on 00002.
    dm.qvtrantbl.field("T1YEAR").set(2024);
    dm.qvtrantbl.field("T1PERIOD").set(5);
    dm.qvtrantbl.post();
    // Counted by SQL, not through the detail, so the key is seen as it was stored. Period 5 occurs
    // in no other row.
    EXPECT_EQ(dm.ibquorin.scalar(QStringLiteral("SELECT COUNT(*) FROM QVTRAN WHERE T1NUMBER = '00002' AND T1PERIOD = 5")).toInt(), 1);
}

TEST(DataModule, TwoLevelMasterLinksFollowEachOther)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    qv::Database& db = dm.ibquorin;
    for (const char* cost : {"C1", "C2"}) db.exec(QStringLiteral("INSERT INTO QVCOST (C1COMP, C1COST) VALUES ('ABC', ?)"), {QString::fromLatin1(cost)});
    // Bare keys of each cost centre for the links to follow (the database layer's tests link no
    // pay run) ...
    db.exec(QStringLiteral("INSERT INTO QVYTDCOST (Y9COMP, Y9COST, Y9CODE) VALUES ('ABC', 'C1', 10)"));
    // ... and of the second one.
    db.exec(QStringLiteral("INSERT INTO QVYTDCOST (Y9COMP, Y9COST, Y9CODE) VALUES ('ABC', 'C2', 20)"));
    for (int a : {10, 20}) db.exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1DESC) VALUES ('ABC', ?, ?)"), {a, QStringLiteral("Allow %1").arg(a)});
    db.commitRetaining();

    dm.qvcosttbl.open();
    dm.qvcytdcosttbl.open();
    dm.qvcallowtbl.open();
    // Only the top table is moved. C2 selects the year-to-date row with code 20, and that row in
    // turn selects allowance 20.
    ASSERT_TRUE(dm.qvcosttbl.locate("C1COMP;C1COST", {QStringLiteral("ABC"), QStringLiteral("C2")}));
    ASSERT_EQ(dm.qvcytdcosttbl.recordCount(), 1);
    EXPECT_EQ(dm.qvcytdcosttbl.field("Y9CODE").asInteger(), 20);
    ASSERT_EQ(dm.qvcallowtbl.recordCount(), 1);
    EXPECT_EQ(dm.qvcallowtbl.field("A1DESC").asString(), QStringLiteral("Allow 20"));

    ASSERT_TRUE(dm.qvcosttbl.locate("C1COMP;C1COST", {QStringLiteral("ABC"), QStringLiteral("C1")}));
    // The second level has moved with the first, although the middle table was not touched: C1
    // leads to code 10 and so to "Allow 10".
    EXPECT_EQ(dm.qvcallowtbl.field("A1DESC").asString(), QStringLiteral("Allow 10"));

    // A cached component keeps its changes until they are applied.
    dm.qvcallowtbl.edit();
    dm.qvcallowtbl.field("A1DESC").set(QStringLiteral("Changed"));
    dm.qvcallowtbl.post();
    // Read by SQL, past the component, so it shows what the database holds after post(): still the
    // old text. trimmed() leaves any padding out of the comparison.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT A1DESC FROM QVALLOW WHERE A1ALLOW = 10")).toString().trimmed(), QStringLiteral("Allow 10"));
    dm.qvcallowtbl.applyUpdates();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT A1DESC FROM QVALLOW WHERE A1ALLOW = 10")).toString().trimmed(), QStringLiteral("Changed"));
}

TEST(DataModule, LookupFieldsShowTheirDescriptions)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    qv::Database& db = dm.ibquorin;
    db.exec(QStringLiteral("INSERT INTO QVBNK (B3COMP, B3BANK, B3NAME) VALUES ('ABC', 1, 'First Bank')"));
    db.exec(QStringLiteral("INSERT INTO QVBNK (B3COMP, B3BANK, B3NAME) VALUES ('ABC', 2, 'Second Bank')"));
    // The same branch number at two banks.
    db.exec(QStringLiteral("INSERT INTO QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) VALUES ('ABC', 1, 7, 'First Branch')"));
    db.exec(QStringLiteral("INSERT INTO QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) VALUES ('ABC', 2, 7, 'Second Branch')"));
    // The same cost centre in two companies of one database.
    db.exec(QStringLiteral("INSERT INTO QVCOST (C1COMP, C1COST, C1DESC) VALUES ('AAA', 'C1', 'Other company')"));
    // The two companies share the code C1, so a lookup by cost centre alone could show "Other
    // company" for this employee.
    db.exec(QStringLiteral("INSERT INTO QVCOST (C1COMP, C1COST, C1DESC) VALUES ('ABC', 'C1', 'Workshop')"));
    db.exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1DESC, A1SHORT, A1TYPE) VALUES ('ABC', 10, 'Overtime', 'O/T', 'T')"));
    db.commitRetaining();
    addEmployee(dm, QStringLiteral("ABC"), QStringLiteral("00001"), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("C1"));
    db.exec(QStringLiteral("INSERT INTO QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW) VALUES ('ABC', '00001', 1, 10)"));
    // Code 99 is not in QVALLOW; this row is the case of a lookup that finds nothing.
    db.exec(QStringLiteral("INSERT INTO QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW) VALUES ('ABC', '00001', 2, 99)"));
    db.commitRetaining();

    // The tables that the lookups read are opened first, so that they can be searched when the
    // employee's fields are asked for.
    dm.qvbnktbl.open();
    dm.qvbranchtbl.open();
    dm.qvcosttbl.open();
    dm.qvallowtbl.open();
    dm.qvmastertbl.open();
    dm.qvearntbl.open();
    ASSERT_TRUE(dm.qvmastertbl.locate("M1COMP;M1NUMBER", {QStringLiteral("ABC"), QStringLiteral("00001")}));
    EXPECT_TRUE(dm.qvmastertbl.field("m1bankname").isLookup());
    // The employee holds bank 2, so the row of bank 1, though stored first, must not be the one
    // shown.
    EXPECT_EQ(dm.qvmastertbl.field("m1bankname").asString(), QStringLiteral("Second Bank"));
    EXPECT_EQ(dm.qvmastertbl.field("m1cname").asString(), QStringLiteral("Workshop"));
    // The branch lookup reads the branches of the bank that qvbnktbl stands on.
    ASSERT_TRUE(dm.qvbnktbl.locate("B3COMP;B3BANK", {QStringLiteral("ABC"), 2}));
    EXPECT_EQ(dm.qvmastertbl.field("m1brname").asString(), QStringLiteral("Second Branch"));
    EXPECT_EQ(dm.qvmastertbl.field("m1gname").asString(), QString());  // no grade: empty

    dm.qvearntbl.first();
    // The description shown is the short text A1SHORT, "O/T", and not A1DESC, which holds
    // "Overtime".
    EXPECT_EQ(dm.qvearntbl.field("e2desc").asString(), QStringLiteral("O/T"));
    EXPECT_EQ(dm.qvearntbl.field("E2TYPE").asString(), QStringLiteral("T"));
    // Goes on to the row with code 99, where the lookup gives an empty string and does not throw.
    dm.qvearntbl.next();
    EXPECT_EQ(dm.qvearntbl.field("e2desc").asString(), QString());  // unknown code
}

TEST(DataModule, DisplayLabelsComeFromTheColumnHeadings)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    dm.qvcompanytbl.open();
    // The label is a text for the reader and differs from the column's name, which stays the key
    // for field().
    EXPECT_EQ(dm.qvcompanytbl.field("C2COMP").displayLabel(), QStringLiteral("Code"));
    EXPECT_EQ(dm.qvcompanytbl.field("C2NAME").displayLabel(), QStringLiteral("Company Name"));
    dm.qvcodatestbl.open();
    EXPECT_EQ(dm.qvcodatestbl.field("C3CROSSRATE").displayLabel(), QStringLiteral("Cross Rate"));
}

TEST(DataModule, ComponentWhoseTableLacksADeclaredFieldFailsToOpen)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    dm.ibquorin.exec(QStringLiteral("ALTER TABLE QVGRADE DROP G1DESC"));
    // The drop takes effect in the database only with the commit, so it has to come before the
    // component is opened.
    dm.ibquorin.commit();
    dm.ibquorin.forgetMeta();
    // Written out instead of EXPECT_THROW because the message is checked as well. FAIL() returns
    // from the test and throws nothing, so the handler below cannot swallow it.
    try {
        dm.qvgradetbl.open();
        FAIL() << "qvgradetbl opened without G1DESC";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("qvgradetbl"))) << e.message().toStdString();
        // The message must name the missing column as well as the component; the case of the
        // letters is left open.
        EXPECT_TRUE(e.message().contains(QStringLiteral("g1desc"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // A failed open must not leave the component half open.
    EXPECT_FALSE(dm.qvgradetbl.isActive());
    // Other components are not affected.
    EXPECT_NO_THROW(dm.qvcosttbl.open());
    // A field that a component does not declare cannot be reached through it.
    EXPECT_THROW(dm.qvcosttbl.field("C1NOSUCH"), qv::DbError);
}

TEST(DataModule, TwoComponentsOverOneTableAreIndependent)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 1);
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00002"), 2024, 1);
    addTran(dm, QStringLiteral("ABC"), QStringLiteral("00003"), 2024, 2);
    dm.ibquorin.commitRetaining();
    dm.qvtranctbl.open();
    dm.qvtranptbl.open();  // master qvpmasterpds is closed: the whole table
    // The filter is set first and switched on by the next call; setFiltered(false) further down
    // brings the rows back without clearing the text.
    dm.qvtranctbl.setFilter(QStringLiteral("T1PERIOD = 2"));
    dm.qvtranctbl.setFiltered(true);
    // Only 00003 is in period 2, so the filtered component sees one row while the other still sees
    // three.
    EXPECT_EQ(dm.qvtranctbl.recordCount(), 1);
    EXPECT_EQ(dm.qvtranptbl.recordCount(), 3);
    dm.qvtranptbl.last();
    EXPECT_EQ(dm.qvtranptbl.field("T1NUMBER").asString(), QStringLiteral("00003"));
    dm.qvtranctbl.setFiltered(false);
    dm.qvtranctbl.first();
    // One component has gone to the first row and the other must still be on its last, which shows
    // that each keeps its own position over the shared table.
    EXPECT_EQ(dm.qvtranctbl.field("T1NUMBER").asString(), QStringLiteral("00001"));
    EXPECT_EQ(dm.qvtranptbl.field("T1NUMBER").asString(), QStringLiteral("00003"));
}

TEST(DataModule, CommitClosesTheOpenComponents)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    dm.qvcompanytbl.open();
    dm.qvparamtbl.open();
    dm.ibquorin.commit();
    // Code that commits has to open its components again before it reads on; commitRetaining() is
    // the call that avoids this.
    EXPECT_FALSE(dm.qvcompanytbl.isActive());
    EXPECT_FALSE(dm.qvparamtbl.isActive());
    // A closed component can be opened again at once. It is empty because this test stores no
    // company row.
    dm.qvcompanytbl.open();
    EXPECT_TRUE(dm.qvcompanytbl.isEmpty());
}

// The employees in ID-number order (the master component's own order, the order of the pay run):
// the engine walks QVMASTER's index in that order instead of sorting the rows, and employees with
// equal, blank or no ID numbers come in number order, whatever order they were stored in.
TEST(DataModule, EmployeesComeInIdOrderWithTiesInNumberOrder)
{
    qvtest::TempCompany company;
    qv::Tqvdtm& dm = company.dm();
    // The numbers are padded on the left to five characters, so their order as text is their order
    // as numbers: "    8" comes before "   12". QVariant() stands for no ID number and QString()
    // for a blank one.
    const std::vector<std::pair<const char*, QVariant>> stored = {
        {"   40", QString()},         {"    7", QStringLiteral("63-1")}, {"   12", QString()},
        {"    3", QStringLiteral("63-1")}, {"   25", QStringLiteral("10-9")}, {"   33", QVariant()},
        {"    1", QString()},         {"   99", QStringLiteral("63-1")}, {"    5", QString()},
        {"    8", QVariant()},
    };
    for (const auto& [number, id] : stored)
        dm.ibquorin.exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1IDNO) VALUES ('ABC', ?, ?)"), {QString::fromLatin1(number), id});
    // An employee of another company, whom the filter on m1comp has to keep out of the result.
    dm.ibquorin.exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1IDNO) VALUES ('XYZ', '    2', '')"));
    dm.ibquorin.commitRetaining();
    // No ID comes first (8, 33), then blank (1, 5, 12, 40), then "10-9" (25), then "63-1" (3, 7,
    // 99), with rising numbers inside each group. None of the groups was stored in this order.
    const QStringList expected = {"    8", "   33", "    1", "    5", "   12", "   40", "   25", "    3", "    7", "   99"};

    qv::Table& t = dm.qvmastertbl;
    // The index fields name only company and ID number. The order among equal IDs is therefore not
    // spelled out here, and the expected list is what pins it down.
    ASSERT_EQ(t.indexFieldNames(), QStringLiteral("M1COMP;M1IDNO"));
    t.applyFilter(QStringLiteral("m1comp = 'ABC'"));
    EXPECT_EQ(column(t, "M1NUMBER"), expected);
    t.close();
    {
        // Made before the table is opened, so that the open happens under it, and kept to this
        // block so that it ends with the walk.
        const qv::WalkOnce walk(t);
        t.open();
        EXPECT_FALSE(qv::WalkOnce::sortedWhole(t));   // the index's order, not a sort
        // column() calls first() and then only next(), one pass forwards, and must give the same
        // order as the ordinary reading above.
        EXPECT_EQ(column(t, "M1NUMBER"), expected);
    }
}
