/*
 * Holds a company's database connection, the table cursors opened over it and the data sources
 * that point at those cursors, all as plain members of one object. Control runs from the
 * connection down: each cursor is built on `ibquorin`, and each data source starts with the
 * address of a cursor in the same object. Callers either name a member directly or look one up by
 * its name as text. Because every cursor is handed the same connection, a commit or rollback made
 * for one concerns the pending work of the others too. Member order matters, since C++ builds
 * members from top to bottom and destroys them from bottom to top.
 */
#pragma once
// The data module: the connection `ibquorin` to the current company's database, its one
// transaction, and every table component (a qv::Table cursor) and data source through which the
// screens, reports and runs reach the company's tables. The components are set up from one table
// of definitions (qvdtmscr.cpp): table, index fields, master link, cached updates, declared fields,
// lookup fields and display labels. Nothing connects and no table opens when the module is made.
#include "db/database.h"
#include "db/table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// A data source: names the component whose current row a master link or a grid follows.
struct DataSource {
    // Points at the cursor without owning it: destroying a DataSource leaves the Table alone, and
    // the Table must outlive every use of the pointer. It is null only when nothing was given. The
    // member is public and can be reassigned, so code that reads through this source after a
    // change gets the new cursor, while a Table reference taken earlier still means the old one.
    Table* dataSet = nullptr;
    // Dereferences without testing, so dataSet must be set before the call; on a default-made
    // DataSource this is undefined behaviour. The const covers only the pointer held here: a
    // caller with a const DataSource still gets a Table it can move, edit or close.
    Table& table() const { return *dataSet; }
};

// Owns the connection and the cursors by value, so they share one lifetime and none needs
// deleting. Pointers and references to members stay good exactly as long as the module does; code
// that keeps a Table* or DataSource* must let go of it before the module is destroyed. The object
// is large, with well over a hundred cursors inside it, which makes it a poor fit for a small
// stack.
class Tqvdtm {
public:
    // connectionName: "ibquorin" for the session's instance (dm()); tests give their own.
    explicit Tqvdtm(const QString& connectionName = QStringLiteral("ibquorin"));
    // The destructor body runs while all members are still alive. After it they go in reverse
    // order of declaration: first the pointer list, then the data sources, then the cursors, and
    // `ibquorin` last, so a cursor that still needs its connection while being destroyed finds it
    // there.
    ~Tqvdtm();
    // A member-by-member copy would carry the old addresses along: in a copy b of a module a,
    // b.qvcostds.dataSet would still be &a.qvcosttbl, so b's sources would follow a's rows and
    // dangle once a was gone. Declaring the copy operations also keeps the compiler from adding
    // move operations, so the module stays where it was made and is passed by reference or
    // pointer.
    Tqvdtm(const Tqvdtm&) = delete;
    // Assignment would do the same damage to a module already in use, replacing its own cursor
    // addresses with those of the other module.
    Tqvdtm& operator=(const Tqvdtm&) = delete;

    // The login of the company connection, as it was opened: the server user, its password (in
    // memory only) and the server ("" when opened embedded).
    QString UserName() const { return ibquorin.openedUser(); }
    // Read from the connection at each call and not stored in the module, so the answer follows
    // what `ibquorin` holds at that moment. It is the password in readable form: keep it out of
    // logs and messages, and do not hold copies longer than needed.
    QString Pwd() const { return ibquorin.openedPassword(); }
    QString Server() const { return ibquorin.openedServer(); }

    // The connection and its transaction (the Database's own: commit / commitRetaining / rollback).
    Database ibquorin;
    // Returns the very object `ibquorin`, not a separate transaction: IBTransaction1().commit()
    // and ibquorin.commit() are the same call. Before ending the transaction from one screen,
    // consider that edits posted through other cursors of this module are settled with it.
    Database& IBTransaction1() { return ibquorin; }

    // Every table component, in the order of their definitions.
    const std::vector<Table*>& components() const { return components_; }
    // The component of that name (case-insensitive), or nullptr.
    Table* component(const QString& name) const;
    // The data source of that name (case-insensitive), or nullptr.
    DataSource* dataSource(const QString& name);
    // Closes every table component (the connection stays as it is).
    void closeAll();

    // ---- table components ----
    Table qvcompanytbl{ibquorin, QStringLiteral("qvcompanytbl")};
    // The cursors take `ibquorin` in their initialisers, so they must stay declared below it;
    // moved above, they would be handed a connection not yet constructed. The order here fixes
    // construction order only. components() follows the order of the definitions, so do not work
    // out a position in that list from a position in this one.
    Table qvcosttbl{ibquorin, QStringLiteral("qvcosttbl")};
    Table qvallowtbl{ibquorin, QStringLiteral("qvallowtbl")};
    // The text handed to each cursor repeats its member name. The compiler does not compare the
    // two, so renaming a member means changing its text as well, along with any place that looks
    // the component up by name.
    Table qvgradetbl{ibquorin, QStringLiteral("qvgradetbl")};
    Table qvdedntbl{ibquorin, QStringLiteral("qvdedntbl")};
    Table qvmedaidtbl{ibquorin, QStringLiteral("qvmedaidtbl")};
    Table qvmoneytbl{ibquorin, QStringLiteral("qvmoneytbl")};
    Table qvlvetypetbl{ibquorin, QStringLiteral("qvlvetypetbl")};
    Table qvmastertbl{ibquorin, QStringLiteral("qvmastertbl")};
    Table qvdatestbl{ibquorin, QStringLiteral("qvdatestbl")};
    Table qvcodatestbl{ibquorin, QStringLiteral("qvcodatestbl")};
    Table qvpaydedntbl{ibquorin, QStringLiteral("qvpaydedntbl")};
    Table qvpayallowtbl{ibquorin, QStringLiteral("qvpayallowtbl")};
    Table qvmtdtbl{ibquorin, QStringLiteral("qvmtdtbl")};
    Table qvbnktbl{ibquorin, QStringLiteral("qvbnktbl")};
    Table qvbranchtbl{ibquorin, QStringLiteral("qvbranchtbl")};
    Table qvcointbl{ibquorin, QStringLiteral("qvcointbl")};
    Table qvtaxtbl{ibquorin, QStringLiteral("qvtaxtbl")};
    Table qvnectbl{ibquorin, QStringLiteral("qvnectbl")};
    Table qvpmastertbl{ibquorin, QStringLiteral("qvpmastertbl")};
    Table qvuniformtbl{ibquorin, QStringLiteral("qvuniformtbl")};
    Table qvcobanktbl{ibquorin, QStringLiteral("qvcobanktbl")};
    Table qvcodetbl{ibquorin, QStringLiteral("qvcodetbl")};
    Table qvppttbl{ibquorin, QStringLiteral("qvppttbl")};
    Table qvremarkstbl{ibquorin, QStringLiteral("qvremarkstbl")};
    Table qvflagstbl{ibquorin, QStringLiteral("qvflagstbl")};
    Table qvpaylinetbl{ibquorin, QStringLiteral("qvpaylinetbl")};
    Table qvnecengtbl{ibquorin, QStringLiteral("qvnecengtbl")};
    Table qvallptbl{ibquorin, QStringLiteral("qvallptbl")};
    Table qvdepttbl{ibquorin, QStringLiteral("qvdepttbl")};
    Table qvytdcosttbl{ibquorin, QStringLiteral("qvytdcosttbl")};
    Table qvdcomptbl{ibquorin, QStringLiteral("qvdcomptbl")};
    Table qvoldmutualtbl{ibquorin, QStringLiteral("qvoldmutualtbl")};
    Table qvytdtotalstbl{ibquorin, QStringLiteral("qvytdtotalstbl")};
    Table qvparamtbl{ibquorin, QStringLiteral("qvparamtbl")};
    Table qvtranptbl{ibquorin, QStringLiteral("qvtranptbl")};
    Table qvpersonaltbl{ibquorin, QStringLiteral("qvpersonaltbl")};
    Table qvcototstbl{ibquorin, QStringLiteral("qvcototstbl")};
    Table qvcontroltbl{ibquorin, QStringLiteral("qvcontroltbl")};
    Table qvcntrtbl{ibquorin, QStringLiteral("qvcntrtbl")};
    Table qvytdallowtbl{ibquorin, QStringLiteral("qvytdallowtbl")};
    Table qvytdcallowtbl{ibquorin, QStringLiteral("qvytdcallowtbl")};
    Table qvytdcdedntbl{ibquorin, QStringLiteral("qvytdcdedntbl")};
    Table qvytdcomptbl{ibquorin, QStringLiteral("qvytdcomptbl")};
    Table qvytddedntbl{ibquorin, QStringLiteral("qvytddedntbl")};
    Table qvytdearntbl{ibquorin, QStringLiteral("qvytdearntbl")};
    Table qvytdlesstbl{ibquorin, QStringLiteral("qvytdlesstbl")};
    Table qvytdmoneytbl{ibquorin, QStringLiteral("qvytdmoneytbl")};
    Table qvnormtbl{ibquorin, QStringLiteral("qvnormtbl")};
    Table qvpayetbl{ibquorin, QStringLiteral("qvpayetbl")};
    Table qvmedexptbl{ibquorin, QStringLiteral("qvmedexptbl")};
    Table qvlntrantbl{ibquorin, QStringLiteral("qvlntrantbl")};
    Table qvltrantbl{ibquorin, QStringLiteral("qvltrantbl")};
    Table qvloantbl{ibquorin, QStringLiteral("qvloantbl")};
    Table qvtrantbl{ibquorin, QStringLiteral("qvtrantbl")};
    Table qvp6tbl{ibquorin, QStringLiteral("qvp6tbl")};
    Table qvlesstbl{ibquorin, QStringLiteral("qvlesstbl")};
    Table qvearntbl{ibquorin, QStringLiteral("qvearntbl")};
    Table qvjournaltbl{ibquorin, QStringLiteral("qvjournaltbl")};
    Table qvacnotbl{ibquorin, QStringLiteral("qvacnotbl")};
    Table qvdeparttbl{ibquorin, QStringLiteral("qvdeparttbl")};
    Table qvjnltbl{ibquorin, QStringLiteral("qvjnltbl")};
    Table qvsubstbl{ibquorin, QStringLiteral("qvsubstbl")};
    Table qvxbanktbl{ibquorin, QStringLiteral("qvxbanktbl")};
    Table qvzimpaytbl{ibquorin, QStringLiteral("qvzimpaytbl")};
    Table qvcntrcomptbl{ibquorin, QStringLiteral("qvcntrcomptbl")};
    Table qvreporttbl{ibquorin, QStringLiteral("qvreporttbl")};
    Table qvamastertbl{ibquorin, QStringLiteral("qvamastertbl")};
    Table qvidmastertbl{ibquorin, QStringLiteral("qvidmastertbl")};
    Table qvmulttbl{ibquorin, QStringLiteral("qvmulttbl")};
    Table qvmcosttbl{ibquorin, QStringLiteral("qvmcosttbl")};
    Table qvwarningtbl{ibquorin, QStringLiteral("qvwarningtbl")};
    Table qvservicetbl{ibquorin, QStringLiteral("qvservicetbl")};
    Table qvmcostctbl{ibquorin, QStringLiteral("qvmcostctbl")};
    Table qvcytdcosttbl{ibquorin, QStringLiteral("qvcytdcosttbl")};
    Table qvcallowtbl{ibquorin, QStringLiteral("qvcallowtbl")};
    Table qvcdedntbl{ibquorin, QStringLiteral("qvcdedntbl")};
    // A cursor of its own beside qvmastertbl, with its own current row. Finding an employee in one
    // does not by itself move the other; only a master link set in the definitions can tie them.
    // Code that needs a second position can therefore use such a cursor without disturbing the row
    // a screen is showing on the first.
    Table qvmasterptbl{ibquorin, QStringLiteral("qvmasterptbl")};
    Table qvmtdptbl{ibquorin, QStringLiteral("qvmtdptbl")};
    Table qvpersonalptbl{ibquorin, QStringLiteral("qvpersonalptbl")};
    Table qvtitletbl{ibquorin, QStringLiteral("qvtitletbl")};
    Table qvacnttbl{ibquorin, QStringLiteral("qvacnttbl")};
    Table qvnewnotbl{ibquorin, QStringLiteral("qvnewnotbl")};
    Table qvtranctbl{ibquorin, QStringLiteral("qvtranctbl")};
    Table qvloancomptbl{ibquorin, QStringLiteral("qvloancomptbl")};
    Table qvcmastertbl{ibquorin, QStringLiteral("qvcmastertbl")};
    Table qvmedmastertbl{ibquorin, QStringLiteral("qvmedmastertbl")};
    Table qvmsmmastertbl{ibquorin, QStringLiteral("qvmsmmastertbl")};
    Table qvmschemetbl{ibquorin, QStringLiteral("qvmschemetbl")};
    Table qvpmasterctbl{ibquorin, QStringLiteral("qvpmasterctbl")};
    Table qvjsagetbl{ibquorin, QStringLiteral("qvjsagetbl")};
    Table qvidnumbertbl{ibquorin, QStringLiteral("qvidnumbertbl")};
    Table qvbankacnotbl{ibquorin, QStringLiteral("qvbankacnotbl")};
    Table qvdedptbl{ibquorin, QStringLiteral("qvdedptbl")};
    Table qvdatesctbl{ibquorin, QStringLiteral("qvdatesctbl")};
    Table qvastdtbl{ibquorin, QStringLiteral("qvastdtbl")};
    Table qvastdptbl{ibquorin, QStringLiteral("qvastdptbl")};
    Table qvusizetbl{ibquorin, QStringLiteral("qvusizetbl")};
    Table qvstoretbl{ibquorin, QStringLiteral("qvstoretbl")};
    Table qvstcodetbl{ibquorin, QStringLiteral("qvstcodetbl")};
    Table qvfmastertbl{ibquorin, QStringLiteral("qvfmastertbl")};
    Table qvcstoretbl{ibquorin, QStringLiteral("qvcstoretbl")};
    Table qvdailytbl{ibquorin, QStringLiteral("qvdailytbl")};
    Table qvmtdctbl{ibquorin, QStringLiteral("qvmtdctbl")};
    Table qvxmastertbl{ibquorin, QStringLiteral("qvxmastertbl")};
    Table qvxtrantbl{ibquorin, QStringLiteral("qvxtrantbl")};
    Table qvdaycosttbl{ibquorin, QStringLiteral("qvdaycosttbl")};
    Table qvdaymantbl{ibquorin, QStringLiteral("qvdaymantbl")};
    Table qvxpmastertbl{ibquorin, QStringLiteral("qvxpmastertbl")};
    Table qvxtranctbl{ibquorin, QStringLiteral("qvxtranctbl")};
    Table qvxtranmtbl{ibquorin, QStringLiteral("qvxtranmtbl")};
    Table qvbtransfertbl{ibquorin, QStringLiteral("qvbtransfertbl")};
    Table qvdcosttbl{ibquorin, QStringLiteral("qvdcosttbl")};
    Table qvxpayetbl{ibquorin, QStringLiteral("qvxpayetbl")};
    Table qvtmastertbl{ibquorin, QStringLiteral("qvtmastertbl")};
    Table qvcattbl{ibquorin, QStringLiteral("qvcattbl")};
    Table qvtpmastertbl{ibquorin, QStringLiteral("qvtpmastertbl")};
    Table qvtpcmastertbl{ibquorin, QStringLiteral("qvtpcmastertbl")};
    Table qvalphatbl{ibquorin, QStringLiteral("qvalphatbl")};
    Table qvmsmcmastertbl{ibquorin, QStringLiteral("qvmsmcmastertbl")};
    Table qvtempctbl{ibquorin, QStringLiteral("qvtempctbl")};
    Table qvtempptbl{ibquorin, QStringLiteral("qvtempptbl")};
    Table qvmedcmastertbl{ibquorin, QStringLiteral("qvmedcmastertbl")};
    Table qvlogittbl{ibquorin, QStringLiteral("qvlogittbl")};
    Table qvyallowctbl{ibquorin, QStringLiteral("qvyallowctbl")};
    Table qvquesttbl{ibquorin, QStringLiteral("qvquesttbl")};
    Table qvemailtbl{ibquorin, QStringLiteral("qvemailtbl")};
    // Differs from qvytdlesstbl by a single x. All these members have the same type, so naming the
    // wrong one compiles without a warning and simply works on another cursor; the same holds for
    // the other near-identical names in this list.
    Table qvxytdlesstbl{ibquorin, QStringLiteral("qvxytdlesstbl")};
    Table qvxytdearntbl{ibquorin, QStringLiteral("qvxytdearntbl")};
    Table qvtimetbl{ibquorin, QStringLiteral("qvtimetbl")};
    Table qvlocationtbl{ibquorin, QStringLiteral("qvlocationtbl")};
    Table qvydednctbl{ibquorin, QStringLiteral("qvydednctbl")};
    Table qvcashtbl{ibquorin, QStringLiteral("qvcashtbl")};
    Table qvearnctbl{ibquorin, QStringLiteral("qvearnctbl")};
    Table qvlessctbl{ibquorin, QStringLiteral("qvlessctbl")};
    Table qvtranpptbl{ibquorin, QStringLiteral("qvtranpptbl")};
    Table qvdatesttbl{ibquorin, QStringLiteral("qvdatesttbl")};
    Table qvdatesptbl{ibquorin, QStringLiteral("qvdatesptbl")};
    Table qvmasterttbl{ibquorin, QStringLiteral("qvmasterttbl")};
    // No data source below starts out on this cursor or on qvpmasterttbl. Code reaches them
    // through the Table itself, or by assigning their address to some source's dataSet.
    Table qvpersonalttbl{ibquorin, QStringLiteral("qvpersonalttbl")};
    Table qvpmasterttbl{ibquorin, QStringLiteral("qvpmasterttbl")};
    Table qvtemptbl{ibquorin, QStringLiteral("qvtemptbl")};
    Table qvytddednctbl{ibquorin, QStringLiteral("qvytddednctbl")};
    Table qvusagetbl{ibquorin, QStringLiteral("qvusagetbl")};
    Table qvqpmastertbl{ibquorin, QStringLiteral("qvqpmastertbl")};
    Table qvqpcmastertbl{ibquorin, QStringLiteral("qvqpcmastertbl")};
    Table qvuserstbl{ibquorin, QStringLiteral("qvuserstbl")};
    Table qvytdallowttbl{ibquorin, QStringLiteral("qvytdallowttbl")};
    Table qvloanctbl{ibquorin, QStringLiteral("qvloanctbl")};
    Table qvtptmastertbl{ibquorin, QStringLiteral("qvtptmastertbl")};
    Table qvxytdcearntbl{ibquorin, QStringLiteral("qvxytdcearntbl")};
    Table qvxytdclesstbl{ibquorin, QStringLiteral("qvxytdclesstbl")};
    Table qvxytddedntbl{ibquorin, QStringLiteral("qvxytddedntbl")};
    Table qvxytdallowtbl{ibquorin, QStringLiteral("qvxytdallowtbl")};
    Table qvxmydedntbl{ibquorin, QStringLiteral("qvxmydedntbl")};
    Table qvxmytdalltbl{ibquorin, QStringLiteral("qvxmytdalltbl")};
    Table qvxcydedntbl{ibquorin, QStringLiteral("qvxcydedntbl")};
    Table qvearnptbl{ibquorin, QStringLiteral("qvearnptbl")};
    Table qvcostptbl{ibquorin, QStringLiteral("qvcostptbl")};
    Table qvpmasterpctbl{ibquorin, QStringLiteral("qvpmasterpctbl")};
    Table qvmtdpctbl{ibquorin, QStringLiteral("qvmtdpctbl")};
    Table qvpmasterptbl{ibquorin, QStringLiteral("qvpmasterptbl")};
    Table qvearnatbl{ibquorin, QStringLiteral("qvearnatbl")};
    Table qvytdaallowtbl{ibquorin, QStringLiteral("qvytdaallowtbl")};
    Table qvzimrataxtbl{ibquorin, QStringLiteral("qvzimrataxtbl")};
    Table qvzimractaxtbl{ibquorin, QStringLiteral("qvzimractaxtbl")};

    // ---- data sources ----
    DataSource qvcompanyds{&qvcompanytbl};
    // From here on each member is a bare pointer to a cursor declared above. Being declared after
    // the cursors, the sources are destroyed before them, so none is left pointing at a dead Table
    // during teardown. Making a source opens nothing; it only records an address.
    DataSource qvcostds{&qvcosttbl};
    // Follows the same cursor as qvcostds, so the two always agree while both keep their starting
    // value: if code moves qvcosttbl to another row, whatever follows either source sees that row.
    // Setting dataSet on one leaves the other where it was.
    DataSource qvcostpds{&qvcosttbl};
    DataSource qvallowds{&qvallowtbl};
    DataSource qvgradeds{&qvgradetbl};
    DataSource qvdednds{&qvdedntbl};
    DataSource qvmedaidds{&qvmedaidtbl};
    DataSource qvmoneyds{&qvmoneytbl};
    DataSource qvlvetypeds{&qvlvetypetbl};
    DataSource qvmasterds{&qvmastertbl};
    DataSource qvdatesds{&qvdatestbl};
    DataSource qvcodatesds{&qvcodatestbl};
    DataSource qvpaydednds{&qvpaydedntbl};
    DataSource qvpayallowds{&qvpayallowtbl};
    DataSource qvmtdds{&qvmtdtbl};
    DataSource qvbnkds{&qvbnktbl};
    DataSource qvbranchds{&qvbranchtbl};
    DataSource qvcoinds{&qvcointbl};
    DataSource qvtaxds{&qvtaxtbl};
    DataSource qvnecds{&qvnectbl};
    DataSource qvpmasterds{&qvpmastertbl};
    // Shares qvpmastertbl with qvpmasterds, so there is one current row and one open or closed
    // state behind both names.
    DataSource qvpmastertds{&qvpmastertbl};
    DataSource qvuniformds{&qvuniformtbl};
    DataSource qvcobankds{&qvcobanktbl};
    DataSource qvcodeds{&qvcodetbl};
    DataSource qvpptds{&qvppttbl};
    DataSource qvremarksds{&qvremarkstbl};
    DataSource qvflagsds{&qvflagstbl};
    DataSource qvpaylineds{&qvpaylinetbl};
    DataSource qvnecengds{&qvnecengtbl};
    DataSource qvallpds{&qvallptbl};
    DataSource qvdeptds{&qvdepttbl};
    DataSource qvytdcostds{&qvytdcosttbl};
    DataSource qvdcompds{&qvdcomptbl};
    DataSource qvoldmutualds{&qvoldmutualtbl};
    DataSource qvytdtotalsds{&qvytdtotalstbl};
    DataSource qvparamds{&qvparamtbl};
    DataSource qvtranpds{&qvtranptbl};
    DataSource qvpersonalds{&qvpersonaltbl};
    // Shares qvpersonaltbl with qvpersonalds; closing that cursor affects the followers of both
    // sources.
    DataSource qvpersonaltds{&qvpersonaltbl};
    DataSource qvcototsds{&qvcototstbl};
    DataSource qvcontrolds{&qvcontroltbl};
    DataSource qvcntrds{&qvcntrtbl};
    DataSource qvytdallowds{&qvytdallowtbl};
    DataSource qvytdcallowds{&qvytdcallowtbl};
    DataSource qvytdcdednds{&qvytdcdedntbl};
    DataSource qvytdcompds{&qvytdcomptbl};
    DataSource qvytddednds{&qvytddedntbl};
    DataSource qvydedncds{&qvytddedntbl};
    DataSource qvytdearnds{&qvytdearntbl};
    DataSource qvytdlessds{&qvytdlesstbl};
    DataSource qvytdmoneyds{&qvytdmoneytbl};
    DataSource qvnormds{&qvnormtbl};
    DataSource qvpayeds{&qvpayetbl};
    DataSource qvmedexpds{&qvmedexptbl};
    DataSource qvlntrands{&qvlntrantbl};
    DataSource qvltrands{&qvltrantbl};
    DataSource qvloands{&qvloantbl};
    DataSource qvtrands{&qvtrantbl};
    DataSource qvp6ds{&qvp6tbl};
    DataSource qvlessds{&qvlesstbl};
    DataSource qvearnds{&qvearntbl};
    DataSource qvjournalds{&qvjournaltbl};
    DataSource qvacnods{&qvacnotbl};
    DataSource qvdepartds{&qvdeparttbl};
    DataSource qvjnlds{&qvjnltbl};
    DataSource qvsubsds{&qvsubstbl};
    DataSource qvxbankds{&qvxbanktbl};
    DataSource qvzimpayds{&qvzimpaytbl};
    DataSource qvcntrcompds{&qvcntrcomptbl};
    DataSource qvreportds{&qvreporttbl};
    DataSource qvamasterds{&qvamastertbl};
    DataSource qvidmasterds{&qvidmastertbl};
    DataSource qvmultds{&qvmulttbl};
    DataSource qvmcostds{&qvmcosttbl};
    DataSource qvwarningds{&qvwarningtbl};
    DataSource qvserviceds{&qvservicetbl};
    DataSource qvmcostcds{&qvmcostctbl};
    DataSource qvcytdcostds{&qvcytdcosttbl};
    DataSource qvcallowds{&qvcallowtbl};
    DataSource qvcdednds{&qvcdedntbl};
    DataSource qvmasterpds{&qvmasterptbl};
    DataSource qvmtdpds{&qvmtdptbl};
    DataSource qvpersonalpds{&qvpersonalptbl};
    DataSource qvtitleds{&qvtitletbl};
    DataSource qvacntds{&qvacnttbl};
    DataSource qvnewnods{&qvnewnotbl};
    DataSource qvtrancds{&qvtranctbl};
    DataSource qvloancompds{&qvloancomptbl};
    DataSource qvcmasterds{&qvcmastertbl};
    DataSource qvmedmasterds{&qvmedmastertbl};
    DataSource qvmsmmasterds{&qvmsmmastertbl};
    DataSource qvmschemeds{&qvmschemetbl};
    DataSource qvpmastercds{&qvpmasterctbl};
    DataSource qvjsageds{&qvjsagetbl};
    DataSource qvidnumberds{&qvidnumbertbl};
    DataSource qvbankacnods{&qvbankacnotbl};
    DataSource qvdedpds{&qvdedptbl};
    DataSource qvdatescds{&qvdatesctbl};
    DataSource qvastdds{&qvastdtbl};
    DataSource qvastdpds{&qvastdptbl};
    DataSource qvusizeds{&qvusizetbl};
    DataSource qvstoreds{&qvstoretbl};
    DataSource qvstcodeds{&qvstcodetbl};
    DataSource qvtpcmasterds{&qvstcodetbl};
    DataSource qvfmasterds{&qvfmastertbl};
    DataSource qvcstoreds{&qvcstoretbl};
    DataSource qvdailyds{&qvdailytbl};
    DataSource qvmtdcds{&qvmtdctbl};
    DataSource qvxmasterds{&qvxmastertbl};
    DataSource qvxtrands{&qvxtrantbl};
    DataSource qvdaycostds{&qvdaycosttbl};
    DataSource qvdaymands{&qvdaymantbl};
    DataSource qvxpmasterds{&qvxpmastertbl};
    DataSource qvxtrancds{&qvxtranctbl};
    DataSource qvxtranmds{&qvxtranmtbl};
    DataSource qvbtransferds{&qvbtransfertbl};
    // The pairing is set by the address in the braces, not by the spelling of the name: qvdcosttbl
    // is followed by qvdcostdds, with a second d. Read the initialiser before relying on which
    // cursor a source follows.
    DataSource qvdcostdds{&qvdcosttbl};
    DataSource qvxpayeds{&qvxpayetbl};
    DataSource qvtmasterds{&qvtmastertbl};
    DataSource qvcatds{&qvcattbl};
    DataSource qvtpmasterds{&qvtpmastertbl};
    DataSource qvalphads{&qvalphatbl};
    DataSource qvmsmcmasterds{&qvmsmcmastertbl};
    DataSource qvtempcds{&qvtempctbl};
    DataSource qvtemppds{&qvtempptbl};
    DataSource qvmedcmasterds{&qvmedcmastertbl};
    DataSource qvlogitds{&qvlogittbl};
    DataSource qvyallowcds{&qvyallowctbl};
    DataSource qvquestds{&qvquesttbl};
    DataSource qvemailds{&qvemailtbl};
    DataSource qvxytdlessds{&qvxytdlesstbl};
    DataSource qvxytdearnds{&qvxytdearntbl};
    DataSource qvtimeds{&qvtimetbl};
    DataSource qvlocationds{&qvlocationtbl};
    DataSource qvcashds{&qvcashtbl};
    DataSource qvearncds{&qvearnctbl};
    DataSource qvlesscds{&qvlessctbl};
    DataSource qvtranppds{&qvtranpptbl};
    DataSource qvdatestds{&qvdatesttbl};
    DataSource qvdatespds{&qvdatesptbl};
    // Starts on a separate cursor, qvmasterttbl, so it does not share a row with qvmasterds,
    // unlike qvpersonaltds, which shares one with qvpersonalds.
    DataSource qvmastertds{&qvmasterttbl};
    DataSource qvtempds{&qvtemptbl};
    DataSource qvytddedncds{&qvytddednctbl};
    DataSource qvusageds{&qvusagetbl};
    DataSource qvqpmasterds{&qvqpmastertbl};
    DataSource qvqpcmasterds{&qvqpcmastertbl};
    DataSource qvusersds{&qvuserstbl};
    DataSource qvytdallowtds{&qvytdallowttbl};
    DataSource qvloancds{&qvloanctbl};
    DataSource qvtptmasterds{&qvtptmastertbl};
    DataSource qvxytdcearnds{&qvxytdcearntbl};
    DataSource qvxytdclessds{&qvxytdclesstbl};
    DataSource qvxytddednds{&qvxytddedntbl};
    DataSource qvxytdallowds{&qvxytdallowtbl};
    DataSource qvxmydednds{&qvxmydedntbl};
    DataSource qvxmytdallds{&qvxmytdalltbl};
    DataSource qvxcydednds{&qvxcydedntbl};
    DataSource qvearnpds{&qvearnptbl};
    DataSource qvpmasterpcds{&qvpmasterpctbl};
    DataSource qvmtdpcds{&qvmtdpctbl};
    DataSource qvpmasterpds{&qvpmasterptbl};
    DataSource qvearnads{&qvearnatbl};
    DataSource qvytdaallowds{&qvytdaallowtbl};
    DataSource qvzimrataxds{&qvzimrataxtbl};
    DataSource qvzimractaxds{&qvzimrataxtbl};

private:
    // Borrowed addresses of the cursor members above, never to be deleted through this list.
    // components() hands the vector out by const reference: callers cannot add or remove entries,
    // but the pointers are to non-const Tables, so they can still open, move or close each cursor.
    std::vector<Table*> components_;
};

// The data module of the current session (db/dbsession.h), made on first use; its connection is
// "ibquorin" (another name only while a second session exists beside the first).
Tqvdtm& dm();

} // namespace qv
