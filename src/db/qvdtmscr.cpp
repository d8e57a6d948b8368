/*
 * Sets up a data module that holds one Table object for each use of a database table, driven by
 * two static lists instead of by code per table. The constructor walks the first list to give each
 * component its table name, columns, ordering, master link and headings, then walks the second to
 * add lookup fields, which need the table names set by the first walk. The walk also records the
 * components in components_, and that vector is the shared state behind the search by name and the
 * closing, which runs from its end to its start. Data sources are found through a separate map
 * from lower-case names to members. Code outside a module reaches the session's instance through
 * dm().
 */
#include "db/qvdtmscr.h"

#include "db/dbsession.h"
#include "db/schema.h"

#include <QHash>
#include <memory>

namespace qv {

namespace {

// One table component: its table, ordering, master link and cached updates. Every component
// declares the columns of its table as the schema lists them.
struct ComponentDef {
    // A pointer to member, not an address, so that this one constant list serves any number of
    // modules; the constructor turns it into a real Table with this->*component.
    Table Tqvdtm::*component;
    // Passed to schema::table() for the column definitions as well as to the component, so it has
    // to be spelled as the schema spells it. Several components may name the same table: QVTRAN
    // appears four times, with different masters, orderings or lookup fields.
    const char* table;
    // Column names separated by semicolons, in order of significance. For a detail the leading
    // names are the ones that face masterFields, so reordering them changes the link to the master
    // as well as the sort order. The entries with an empty list have no master.
    const char* indexFields;        // "" for none
    // Names the data source and not the master table itself; the constructor follows it to its
    // dataSet. A null pointer to member must not be applied with ->*, so it is tested before use.
    DataSource Tqvdtm::*master;     // nullptr for none
    // Columns of the master, paired by position with the start of indexFields. For QVDEPT, C1COMP
    // faces D5COMP and C1COST faces D5COST, while the third index column, D5CODE, has no partner
    // and is left to order the rows of one cost code. The list may be shorter than indexFields but
    // has to follow the same order.
    const char* masterFields;
    // True for the three components qvcytdcosttbl, qvcallowtbl and qvcdedntbl, which also form a
    // chain: the first hangs on qvcostds, and the other two hang on qvcytdcostds by company and
    // code.
    bool cached;
};

// The order of the entries becomes the order of components_, and so the reverse of the order in
// which tables are closed. A component that is missing here gets no table name or columns, is not
// found by component() and is not closed by closeAll() or the destructor. To add a use of a table
// that is already listed, add a new member with its own entry; changing the master or index of an
// existing one alters what its present users see.
const ComponentDef kComponents[] = {
    {&Tqvdtm::qvcompanytbl, "QVCOMPANY", "C2COMP", nullptr, "", false},
    {&Tqvdtm::qvcosttbl, "QVCOST", "C1COMP;C1COST", nullptr, "", false},
    {&Tqvdtm::qvallowtbl, "QVALLOW", "A1COMP;A1ALLOW", nullptr, "", false},
    {&Tqvdtm::qvgradetbl, "QVGRADE", "G1COMP;G1GRADE", nullptr, "", false},
    {&Tqvdtm::qvdedntbl, "QVDEDN", "D1COMP;D1DEDN", nullptr, "", false},
    {&Tqvdtm::qvmedaidtbl, "QVMEDAID", "M4COMP;M4MEDAID", nullptr, "", false},
    {&Tqvdtm::qvmoneytbl, "QVMONEY", "M2COMP;M2NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvlvetypetbl, "QVLVETYPE", "L2COMP;L2LVETYPE", nullptr, "", false},
    {&Tqvdtm::qvmastertbl, "QVMASTER", "M1COMP;M1IDNO", nullptr, "", false},
    {&Tqvdtm::qvdatestbl, "QVDATES", "D3COMP;D3NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvcodatestbl, "QVCODATES", "C3COMP;C3YEAR;C3PERIOD", nullptr, "", false},
    {&Tqvdtm::qvpaydedntbl, "QVPAYDEDN", "P4COMP;P4NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvpayallowtbl, "QVPAYALLOW", "P3COMP;P3NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmtdtbl, "QVMTD", "M3COMP;M3NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvbnktbl, "QVBNK", "B3COMP;B3BANK", nullptr, "", false},
    {&Tqvdtm::qvbranchtbl, "QVBRANCH", "B1COMP;B1BANK;B1BRANCH", &Tqvdtm::qvbnkds, "B3COMP;B3BANK", false},
    {&Tqvdtm::qvcointbl, "QVCOIN", "C4COMP;C4NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvtaxtbl, "QVTAX", "T2TAXYEAR;T2SEMESTER", nullptr, "", false},
    {&Tqvdtm::qvnectbl, "QVNEC", "N2NEC", nullptr, "", false},
    {&Tqvdtm::qvpmastertbl, "QVPMASTER", "P5COMP;P5PPT;P5NUMBER", nullptr, "", false},
    {&Tqvdtm::qvuniformtbl, "QVUNIFORM", "U1COMP;U1NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvcobanktbl, "QVCOBANK", "B4COMP", nullptr, "", false},
    {&Tqvdtm::qvcodetbl, "QVCODE", "C9COMP;C9ALLDED;C9PCODE", nullptr, "", false},
    {&Tqvdtm::qvppttbl, "QVPPT", "P1COMP;P1PPT", nullptr, "", false},
    {&Tqvdtm::qvremarkstbl, "QVREMARKS", "R1COMP;R1NUMBER;R1TAXYEAR;R1PERIOD;R1ALLDED;R1CODE", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvflagstbl, "QVFLAGS", "F1COMP", nullptr, "", false},
    {&Tqvdtm::qvpaylinetbl, "QVPAYLINE", "P7COMP;P7NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvnecengtbl, "QVNECENG", "N2COMP;N2GRADE", nullptr, "", false},
    {&Tqvdtm::qvallptbl, "QVALLP", "A3COMP;A3ALLOW;A3PPT;A3NUMBER;A3SEQ", nullptr, "", false},
    {&Tqvdtm::qvdepttbl, "QVDEPT", "D5COMP;D5COST;D5CODE", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvytdcosttbl, "QVYTDCOST", "Y9COMP;Y9COST;Y9CODE", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvdcomptbl, "QVDCOMP", "D6COMP;D6CODE", nullptr, "", false},
    {&Tqvdtm::qvoldmutualtbl, "QVOLDMUTUAL", "M7COMP;M7NUMBER", nullptr, "", false},
    {&Tqvdtm::qvytdtotalstbl, "QVYTDTOTALS", "Y10COMP;Y10NUMBER;Y10SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvparamtbl, "QVPARAM", "P7COMP", nullptr, "", false},
    {&Tqvdtm::qvtranptbl, "QVTRAN", "T1COMP;T1NUMBER;T1YEAR;T1PERIOD", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvpersonaltbl, "QVPERSONAL", "P6COMP;P6NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvcototstbl, "QVCOTOTS", "C7COMP;C7PPT;C7TAXYEAR;C7PERIOD", nullptr, "", false},
    {&Tqvdtm::qvcontroltbl, "QVCONTROL", "C6COMP;C6PPT;C6TAXYEAR;C6PERIOD;C6SEQ", nullptr, "", false},
    {&Tqvdtm::qvcntrtbl, "QVCNTR", "C8COMP;C8COST;C8TAXYEAR;C8PERIOD", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvytdallowtbl, "QVYTDALLOW", "Y1COMP;Y1NUMBER;Y1YEAR;Y1PERIOD;Y1SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvytdcallowtbl, "QVYTDCALLOW", "Y6COMP;Y6YEAR;Y6ALLOW", nullptr, "", false},
    {&Tqvdtm::qvytdcdedntbl, "QVYTDCDEDN", "Y7COMP;Y7YEAR;Y7DEDN", nullptr, "", false},
    {&Tqvdtm::qvytdcomptbl, "QVYTDCOMP", "Y4COMP;Y4YEAR", nullptr, "", false},
    {&Tqvdtm::qvytddedntbl, "QVYTDDEDN", "Y2COMP;Y2NUMBER;Y2YEAR;Y2PERIOD;Y2SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvytdearntbl, "QVYTDEARN", "Y7COMP;Y7NUMBER;Y7YEAR;Y7ALLOW", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvytdlesstbl, "QVYTDLESS", "Y8COMP;Y8NUMBER;Y8YEAR;Y8DEDN", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvytdmoneytbl, "QVYTDMONEY", "Y3COMP;Y3NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvnormtbl, "QVNORM", "N1COMP;N1NUMBER;N1TAXYEAR;N1PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvpayetbl, "QVPAYE", "P2COMP;P2NUMBER;P2TAXYEAR;P2PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmedexptbl, "QVMEDEXP", "M5COMP;M5NUMBER;M5YEAR;M5PERIOD;M5DATE;M5REFER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvlntrantbl, "QVLNTRAN", "L5COMP;L5NUMBER;L5LOANNO", &Tqvdtm::qvloands, "L6COMP;L6NUMBER;L6LOANNO", false},
    {&Tqvdtm::qvltrantbl, "QVLTRAN", "L3COMP;L3NUMBER;L3TAXYEAR;L3PERIOD;L3LVETYPE;L3TTYPE;L3FROM", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvloantbl, "QVLOAN", "L6COMP;L6NUMBER;L6LOANNO", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvtrantbl, "QVTRAN", "T1COMP;T1NUMBER;T1YEAR;T1PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvp6tbl, "QVP6", "P8COMP;P8PPT;P8NUMBER;P8YEAR", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvlesstbl, "QVLESS", "L1COMP;L1NUMBER;L1SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvearntbl, "QVEARN", "E2COMP;E2NUMBER;E2SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvjournaltbl, "QVJOURNAL", "J1COMP;J1ACNT", nullptr, "", false},
    {&Tqvdtm::qvacnotbl, "QVACNO", "A4COMP;A4ACNT", nullptr, "", false},
    {&Tqvdtm::qvdeparttbl, "QVDEPART", "D7COMP;D7DEPT", nullptr, "", false},
    {&Tqvdtm::qvjnltbl, "QVJNL", "J2COMP;J2ACNO;J2NUMBER", nullptr, "", false},
    {&Tqvdtm::qvsubstbl, "QVSUBS", "S1COMP;S1NUMBER;S1YEAR;S1PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvxbanktbl, "QVXBANK", "X1COMP;X1NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvzimpaytbl, "QVZIMPAY", "Z1COMP;Z1NUMBER;Z1TAXYEAR;Z1PERIOD;Z1REFER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvcntrcomptbl, "QVCNTR", "C8COMP;C8COST;C8TAXYEAR;C8PERIOD", nullptr, "", false},
    {&Tqvdtm::qvreporttbl, "QVREPORT", "R2COMP;R2REPNO", nullptr, "", false},
    {&Tqvdtm::qvamastertbl, "QVAMASTER", "A7COMP;A7ALPHA", nullptr, "", false},
    {&Tqvdtm::qvidmastertbl, "QVIDMASTER", "I1COMP;I1IDNO", nullptr, "", false},
    {&Tqvdtm::qvmulttbl, "QVMCOST", "C10COMP;C10NUMBER;C10COST", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmcosttbl, "QVMCOST", "C10COMP;C10NUMBER;C10COST", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvwarningtbl, "QVWARNING", "W1COMP;W1NUMBER;W1YEAR;W1PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvservicetbl, "QVSERVICE", "S2COMP;S2NUMBER;S2YEAR;S2PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmcostctbl, "QVMCOST", "C10COMP;C10NUMBER;C10COST", nullptr, "", false},
    {&Tqvdtm::qvcytdcosttbl, "QVYTDCOST", "Y9COMP;Y9COST;Y9CODE", &Tqvdtm::qvcostds, "C1COMP;C1COST", true},
    {&Tqvdtm::qvcallowtbl, "QVALLOW", "A1COMP;A1ALLOW", &Tqvdtm::qvcytdcostds, "Y9COMP;Y9CODE", true},
    {&Tqvdtm::qvcdedntbl, "QVDEDN", "D1COMP;D1DEDN", &Tqvdtm::qvcytdcostds, "Y9COMP;Y9CODE", true},
    {&Tqvdtm::qvmasterptbl, "QVMASTER", "M1COMP;M1NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvmtdptbl, "QVMTD", "M3COMP;M3NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvpersonalptbl, "QVPERSONAL", "P6COMP;P6NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvtitletbl, "QVTITLE", "T3COMP;T3TYPE;T3CODE", nullptr, "", false},
    {&Tqvdtm::qvacnttbl, "QVACNT", "A2COMP;A2COST;A2AD;A2CODE", &Tqvdtm::qvdepartds, "D7COMP;D7DEPT", false},
    {&Tqvdtm::qvnewnotbl, "QVNEWNO", "N3COMP;N3OLDNO", nullptr, "", false},
    {&Tqvdtm::qvtranctbl, "QVTRAN", "T1COMP;T1NUMBER;T1YEAR;T1PERIOD", nullptr, "", false},
    {&Tqvdtm::qvloancomptbl, "QVLOAN", "L6COMP;L6NUMBER;L6LOANNO", nullptr, "", false},
    {&Tqvdtm::qvcmastertbl, "QVCMASTER", "E3COMP;E3COST;E3NUMBER", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvmedmastertbl, "QVMEDMASTER", "M7COMP;M7MEDAID;M7MSCHEME;M7NUMBER", &Tqvdtm::qvmschemeds, "M6COMP;M6MEDAID;M6SCHEME", false},
    {&Tqvdtm::qvmsmmastertbl, "QVMSMMASTER", "M8COMP;M8MEDAID;M8MSCHEME;M8MEDAIDNO", &Tqvdtm::qvmedaidds, "M4COMP;M4MEDAID", false},
    {&Tqvdtm::qvmschemetbl, "QVMSCHEME", "M6COMP;M6MEDAID;M6SCHEME", &Tqvdtm::qvmedaidds, "M4COMP;M4MEDAID", false},
    {&Tqvdtm::qvpmasterctbl, "QVPMASTER", "P5COMP;P5COST", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvjsagetbl, "QVJSAGE", "J3COMP;J3ACNT", nullptr, "", false},
    {&Tqvdtm::qvidnumbertbl, "QVIDNUMBER", "I2COMP;I2IDNO;I2SEQ", nullptr, "", false},
    {&Tqvdtm::qvbankacnotbl, "QVBANKACNO", "B6COMP;B6BANK;B6BRANCH;B6ACNO;B6SEQ", nullptr, "", false},
    {&Tqvdtm::qvdedptbl, "QVDEDP", "D4COMP;D4DEDN;D4PPT;D4NUMBER;D4SEQ", nullptr, "", false},
    {&Tqvdtm::qvdatesctbl, "QVDATES", "D3COMP;D3NUMBER", nullptr, "", false},
    {&Tqvdtm::qvastdtbl, "QVASTD", "A7COMP;A7PPT;A7NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvastdptbl, "QVASTD", "A7COMP;A7PPT;A7NUMBER", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvusizetbl, "QVUSIZE", "U2COMP;U2ITEM;U2SIZE", nullptr, "", false},
    {&Tqvdtm::qvstoretbl, "QVSTORE", "S3COMP;S3NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvstcodetbl, "QVSTCODE", "S4COMP;S4ITEM", nullptr, "", false},
    {&Tqvdtm::qvfmastertbl, "QVFMASTER", "A8COMP;A8ALPHA;A8SEQ", nullptr, "", false},
    {&Tqvdtm::qvcstoretbl, "QVSTORE", "S3COMP;S3NUMBER", nullptr, "", false},
    {&Tqvdtm::qvdailytbl, "QVDAILY", "D2COMP;D2NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmtdctbl, "QVMTD", "M3COMP;M3NUMBER", nullptr, "", false},
    {&Tqvdtm::qvxmastertbl, "QVXMASTER", "X2COMP;X2NUMBER", nullptr, "", false},
    {&Tqvdtm::qvxtrantbl, "QVXTRAN", "X4COMP;X4NUMBER;X4TAXYEAR;X4PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvdaycosttbl, "QVDAYCOST", "D8COMP;D8COST;D8NUMBER;D8DAY", &Tqvdtm::qvcostds, "C1COMP;C1COST", false},
    {&Tqvdtm::qvdaymantbl, "QVDAYMAN", "D9COMP;D9NUMBER;D9DAY;D9COST", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvxpmastertbl, "QVXPMASTER", "X3COMP;X3PPT;X3NUMBER", nullptr, "", false},
    {&Tqvdtm::qvxtranctbl, "QVXTRAN", "X4COMP;X4NUMBER;X4TAXYEAR;X4PERIOD", nullptr, "", false},
    {&Tqvdtm::qvxtranmtbl, "QVXTRAN", "X4COMP;X4NUMBER;X4TAXYEAR;X4PERIOD", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvbtransfertbl, "QVBTRANSFER", "B7COMP;B7NUMBER;B7BANK;B7BRANCH;B7ACNT;B7NST", nullptr, "", false},
    {&Tqvdtm::qvdcosttbl, "QVDCOST", "D2COMP;D2NUMBER", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvxpayetbl, "QVPAYE", "P2COMP;P2NUMBER;P2TAXYEAR;P2PERIOD", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvtmastertbl, "QVTMASTER", "T6COMP;T6PPT;T6NUMBER", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvcattbl, "QVCAT", "C11COMP;C11GRADE;C11CAT", nullptr, "", false},
    {&Tqvdtm::qvtpmastertbl, "QVTPMASTER", "T7COMP;T7PPT;T7NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5PPT;P5NUMBER", false},
    {&Tqvdtm::qvtpcmastertbl, "QVTPMASTER", "T7COMP;T7PPT;T7NUMBER", nullptr, "", false},
    {&Tqvdtm::qvalphatbl, "QVALPHA", "", nullptr, "", false},
    {&Tqvdtm::qvmsmcmastertbl, "QVMSMMASTER", "", nullptr, "", false},
    {&Tqvdtm::qvtempctbl, "QVTEMP", "T4COMP;T4NUMBER;T4SEQ", nullptr, "", false},
    {&Tqvdtm::qvtempptbl, "QVTEMP", "T4COMP;T4NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvmedcmastertbl, "QVMEDMASTER", "", nullptr, "", false},
    {&Tqvdtm::qvlogittbl, "QVLOGIT", "", nullptr, "", false},
    {&Tqvdtm::qvyallowctbl, "QVYTDALLOW", "Y1COMP;Y1NUMBER;Y1YEAR;Y1PERIOD;Y1SEQ", nullptr, "", false},
    {&Tqvdtm::qvquesttbl, "QVQUEST", "Q1COMP;Q1SEQ", nullptr, "", false},
    {&Tqvdtm::qvemailtbl, "QVEMAIL", "", nullptr, "", false},
    {&Tqvdtm::qvxytdlesstbl, "QVXYTDLESS", "X5COMP;X5NUMBER;X5TAXYEAR;X5DEDN", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvxytdearntbl, "QVXYTDEARN", "X3COMP;X3NUMBER;X3TAXYEAR;X3ALLOW", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvtimetbl, "QVTIME", "T5COMP;T5NUMBER;T5DATE", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvlocationtbl, "QVLOCATION", "", nullptr, "", false},
    {&Tqvdtm::qvydednctbl, "QVYTDDEDN", "", nullptr, "", false},
    {&Tqvdtm::qvcashtbl, "QVCASH", "C5COMP", nullptr, "", false},
    {&Tqvdtm::qvearnctbl, "QVEARN", "E2COMP;E2NUMBER;E2SEQ", nullptr, "", false},
    {&Tqvdtm::qvlessctbl, "QVLESS", "L1COMP;L1NUMBER;L1SEQ", nullptr, "", false},
    {&Tqvdtm::qvtranpptbl, "QVTRAN", "T1COMP;T1CURRPPT", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvdatesttbl, "QVDATES", "D3COMP;D3NUMBER", nullptr, "", false},
    {&Tqvdtm::qvdatesptbl, "QVDATES", "D3COMP;D3NUMBER", &Tqvdtm::qvmasterpds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvmasterttbl, "QVMASTER", "M1COMP;M1IDNO", &Tqvdtm::qvtranppds, "T1COMP;T1NUMBER", false},
    {&Tqvdtm::qvpersonalttbl, "QVPERSONAL", "P6COMP;P6NUMBER", &Tqvdtm::qvmastertds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvpmasterttbl, "QVPMASTER", "P5COMP;P5PPT;P5NUMBER", &Tqvdtm::qvtranppds, "T1COMP;T1PPT", false},
    {&Tqvdtm::qvtemptbl, "QVTEMP", "T4COMP;T4NUMBER;T4SEQ", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvytddednctbl, "QVYTDDEDN", "Y2COMP;Y2NUMBER;Y2YEAR;Y2PERIOD;Y2SEQ", nullptr, "", false},
    {&Tqvdtm::qvusagetbl, "QVUSAGE", "U2COMP;U2OPTION;U2YEAR", nullptr, "", false},
    {&Tqvdtm::qvqpmastertbl, "QVQPMASTER", "Q2COMP;Q2PPT;Q2NUMBER", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvqpcmastertbl, "QVQPMASTER", "Q2COMP;Q2PPT;Q2NUMBER", nullptr, "", false},
    {&Tqvdtm::qvuserstbl, "QVUSERS", "", nullptr, "", false},
    {&Tqvdtm::qvytdallowttbl, "QVYTDALLOW", "Y1COMP;Y1NUMBER;Y1YEAR;Y1PERIOD", &Tqvdtm::qvtrancds, "T1COMP;T1NUMBER;T1YEAR;T1PERIOD", false},
    {&Tqvdtm::qvloanctbl, "QVLOAN", "L6COMP;L6NUMBER;L6LOANNO", nullptr, "", false},
    {&Tqvdtm::qvtptmastertbl, "QVTPMASTER", "T7COMP;T7PPT;T7NUMBER", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvxytdcearntbl, "QVXYTDEARN", "X3COMP;X3NUMBER;X3TAXYEAR;X3ALLOW", nullptr, "", false},
    {&Tqvdtm::qvxytdclesstbl, "QVXYTDLESS", "X5COMP;X5NUMBER;X5TAXYEAR;X5DEDN", nullptr, "", false},
    {&Tqvdtm::qvxytddedntbl, "QVXYTDDEDN", "X8COMP;X8NUMBER;X8TAXYEAR;X8PERIOD", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvxytdallowtbl, "QVXYTDALLOW", "X7COMP;X7NUMBER;X7TAXYEAR;X7PERIOD", &Tqvdtm::qvxmasterds, "X2COMP;X2NUMBER", false},
    {&Tqvdtm::qvxmydedntbl, "QVXYTDDEDN", "X8COMP;X8NUMBER;X8TAXYEAR;X8PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvxmytdalltbl, "QVXYTDALLOW", "X7COMP;X7NUMBER;X7TAXYEAR;X7PERIOD", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvxcydedntbl, "QVXYTDDEDN", "X8COMP;X8NUMBER;X8TAXYEAR;X8PERIOD", nullptr, "", false},
    {&Tqvdtm::qvearnptbl, "QVEARN", "E2COMP;E2NUMBER", &Tqvdtm::qvpmasterpds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvcostptbl, "QVCOST", "C1COMP;C1PPT", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvpmasterpctbl, "QVPMASTER", "P5COMP;P5PPT;P5COST", &Tqvdtm::qvcostpds, "C1COMP;C1PPT;C1COST", false},
    {&Tqvdtm::qvmtdpctbl, "QVMTD", "M3COMP;M3NUMBER", &Tqvdtm::qvpmasterpcds, "P5COMP;P5NUMBER", false},
    {&Tqvdtm::qvpmasterptbl, "QVPMASTER", "P5COMP;P5PPT;P5NUMBER", &Tqvdtm::qvpptds, "P1COMP;P1PPT", false},
    {&Tqvdtm::qvearnatbl, "QVEARN", "E2COMP;E2NUMBER;E2SEQ", &Tqvdtm::qvallowds, "A1COMP;A1ALLOW", false},
    {&Tqvdtm::qvytdaallowtbl, "QVYTDALLOW", "Y1COMP;Y1ALLOW", &Tqvdtm::qvallowds, "A1COMP;A1ALLOW", false},
    {&Tqvdtm::qvzimrataxtbl, "QVZIMRATAX", "Z2COMP;Z2NUMBER;Z2YEAR;Z2MONTH", &Tqvdtm::qvmasterds, "M1COMP;M1NUMBER", false},
    {&Tqvdtm::qvzimractaxtbl, "QVZIMRATAX", "Z2COMP;Z2NUMBER;Z2YEAR;Z2MONTH", nullptr, "", false},
};

// A lookup field: shows `result` of the row of `lookup` whose `lookupKey` equals this component's
// `keyField`. The company columns of both tables are matched too (see companyColumn).
struct LookupFieldDef {
    // The component that receives the field. Two components on the same table do not share lookup
    // fields: qvearntbl and qvearnptbl both read QVEARN, and each has its own four entries.
    Table Tqvdtm::*component;
    // Any mix of case will do, because the constructor lower-cases it: "E2TYPE" is added as
    // "e2type" and "z2Surname" as "z2surname". The name has to be unique within its component
    // only, so five different components can each have a "Desc".
    const char* name;
    // A component of the same module, not a table name, so the lookup goes through that very Table
    // object. One component can be the source of many fields; qvallowtbl serves descriptions,
    // types and flags to several owners.
    Table Tqvdtm::*lookup;
    // Columns of the lookup table, paired by position with keyField. Both lists need the same
    // number of names; the branch entry has two on each side, B1BANK with M1BANK and B1BRANCH with
    // M1BRANCH.
    const char* lookupKey;
    // Columns of the owning component that hold the code to look up. One owner may use the same
    // source through different columns: y10a1desc goes by Y10A1CODE and y10a2desc by Y10A2CODE,
    // both into qvallowtbl.
    const char* keyField;
    // The column of the lookup table whose value is shown. Fields that look alike may take
    // different columns: e2desc shows A1SHORT, while y1desc shows A1DESC.
    const char* result;
};

// Company columns are left out on purpose, since the constructor puts them in front of both key
// lists; writing one here would name it twice. As an example, a QVEARN row with some code in
// E2ALLOW gets e2desc, e2type, e2nstflag and e2reg from the QVALLOW row of the same company whose
// A1ALLOW equals that code. Each component named here, as owner or as source, must also have an
// entry in kComponents, because its table name is read from there to find the company column.
const LookupFieldDef kLookupFields[] = {
    {&Tqvdtm::qvmastertbl, "m1bankname", &Tqvdtm::qvbnktbl, "B3BANK", "M1BANK", "B3NAME"},
    // A branch number is only unique within its bank.
    {&Tqvdtm::qvmastertbl, "m1brname", &Tqvdtm::qvbranchtbl, "B1BANK;B1BRANCH", "M1BANK;M1BRANCH", "B1NAME"},
    {&Tqvdtm::qvmastertbl, "m1pname", &Tqvdtm::qvppttbl, "P1PPT", "M1PPT", "P1DESC"},
    {&Tqvdtm::qvmastertbl, "m1cname", &Tqvdtm::qvcosttbl, "C1COST", "M1COST", "C1DESC"},
    {&Tqvdtm::qvmastertbl, "m1gname", &Tqvdtm::qvgradetbl, "G1GRADE", "M1GRADE", "G1DESC"},
    {&Tqvdtm::qvdatestbl, "d3name", &Tqvdtm::qvpmastertbl, "P5NUMBER", "D3NUMBER", "P5NAME"},
    {&Tqvdtm::qvdatesctbl, "d3name", &Tqvdtm::qvpmastertbl, "P5NUMBER", "D3NUMBER", "P5NAME"},
    {&Tqvdtm::qvallptbl, "a3name", &Tqvdtm::qvpmastertbl, "P5NUMBER", "A3NUMBER", "P5NAME"},
    {&Tqvdtm::qvytdtotalstbl, "y10a1desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y10A1CODE", "A1SHORT"},
    {&Tqvdtm::qvytdtotalstbl, "y10a2desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y10A2CODE", "A1SHORT"},
    {&Tqvdtm::qvytdtotalstbl, "y10d1desc", &Tqvdtm::qvdedntbl, "D1DEDN", "Y10D1CODE", "D1DESC"},
    {&Tqvdtm::qvytdtotalstbl, "y10d2desc", &Tqvdtm::qvdedntbl, "D1DEDN", "Y10D2CODE", "D1DESC"},
    {&Tqvdtm::qvtranptbl, "t1rate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "T1PERIOD", "C3CROSSRATE"},
    {&Tqvdtm::qvtrantbl, "t1rel", &Tqvdtm::qvcototstbl, "C7PERIOD", "T1PERIOD", "C7REL"},
    {&Tqvdtm::qvtrantbl, "t1currency", &Tqvdtm::qvcodatestbl, "C3PERIOD", "T1PERIOD", "C3CURRENCY"},
    {&Tqvdtm::qvtrantbl, "t1rate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "T1PERIOD", "C3CROSSRATE"},
    {&Tqvdtm::qvtrantbl, "t1pdaysleft", &Tqvdtm::qvcototstbl, "C7PERIOD", "T1PERIOD", "C7PDAYSLEFT"},
    {&Tqvdtm::qvtranctbl, "t1rel", &Tqvdtm::qvcototstbl, "C7PERIOD", "T1PERIOD", "C7REL"},
    {&Tqvdtm::qvtranctbl, "t1currency", &Tqvdtm::qvcodatestbl, "C3PERIOD", "T1PERIOD", "C3CURRENCY"},
    {&Tqvdtm::qvtranctbl, "t1rate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "T1PERIOD", "C3CROSSRATE"},
    {&Tqvdtm::qvtranctbl, "t1pdaysleft", &Tqvdtm::qvcototstbl, "C7PERIOD", "T1PERIOD", "C7PDAYSLEFT"},
    {&Tqvdtm::qvcototstbl, "c7paydate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "C7PERIOD", "C3PAYDAY"},
    {&Tqvdtm::qvcontroltbl, "c6adesc", &Tqvdtm::qvallowtbl, "A1ALLOW", "C6ACODE", "A1DESC"},
    {&Tqvdtm::qvcontroltbl, "c6ddesc", &Tqvdtm::qvdedntbl, "D1DEDN", "C6DCODE", "D1DESC"},
    {&Tqvdtm::qvytdallowtbl, "y1desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1DESC"},
    {&Tqvdtm::qvytdallowtbl, "y1rel", &Tqvdtm::qvcototstbl, "C7PERIOD", "Y1PERIOD", "C7REL"},
    {&Tqvdtm::qvytdallowtbl, "y1paydate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "Y1PERIOD", "C3PAYDAY"},
    {&Tqvdtm::qvytdallowtbl, "y1nstflag", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1NSTFLAG"},
    {&Tqvdtm::qvytdallowtbl, "y1reg", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1REG"},
    {&Tqvdtm::qvytdallowtbl, "y1backpay", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1BACKPAYCODE"},
    {&Tqvdtm::qvytdaallowtbl, "y1desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1DESC"},
    {&Tqvdtm::qvytdaallowtbl, "y1rel", &Tqvdtm::qvcototstbl, "C7PERIOD", "Y1PERIOD", "C7REL"},
    {&Tqvdtm::qvytdaallowtbl, "y1paydate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "Y1PERIOD", "C3PAYDAY"},
    {&Tqvdtm::qvytdaallowtbl, "y1nstflag", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1NSTFLAG"},
    {&Tqvdtm::qvytdaallowtbl, "y1reg", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1REG"},
    {&Tqvdtm::qvytdaallowtbl, "y1backpay", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y1ALLOW", "A1BACKPAYCODE"},
    {&Tqvdtm::qvytdcallowtbl, "y6desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y6ALLOW", "A1DESC"},
    {&Tqvdtm::qvytdcdedntbl, "y7desc", &Tqvdtm::qvdedntbl, "D1DEDN", "Y7DEDN", "D1DESC"},
    {&Tqvdtm::qvytddedntbl, "y2desc", &Tqvdtm::qvdedntbl, "D1DEDN", "Y2DEDN", "D1DESC"},
    {&Tqvdtm::qvytddedntbl, "y2rel", &Tqvdtm::qvcototstbl, "C7PERIOD", "Y2PERIOD", "C7REL"},
    {&Tqvdtm::qvytddedntbl, "y2paydate", &Tqvdtm::qvcodatestbl, "C3PERIOD", "Y2PERIOD", "C3PAYDAY"},
    {&Tqvdtm::qvytddedntbl, "y2nstflag", &Tqvdtm::qvdedntbl, "D1DEDN", "Y2DEDN", "D1NSTFLAG"},
    {&Tqvdtm::qvytdearntbl, "y7desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y7ALLOW", "A1DESC"},
    {&Tqvdtm::qvytdearntbl, "y7type", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y7ALLOW", "A1TYPE"},
    {&Tqvdtm::qvytdearntbl, "y7currency", &Tqvdtm::qvallowtbl, "A1ALLOW", "Y7ALLOW", "A1NSTFLAG"},
    {&Tqvdtm::qvytdlesstbl, "y8desc", &Tqvdtm::qvdedntbl, "D1DEDN", "Y8DEDN", "D1DESC"},
    {&Tqvdtm::qvpayetbl, "p2versionused", &Tqvdtm::qvcototstbl, "C7PERIOD", "P2PERIOD", "C7REL"},
    {&Tqvdtm::qvmedexptbl, "m5mdesc", &Tqvdtm::qvmedaidtbl, "M4MEDAID", "M5MEDAID", "M4NAME"},
    {&Tqvdtm::qvlesstbl, "l1desc", &Tqvdtm::qvdedntbl, "D1DEDN", "L1DEDN", "D1DESC"},
    {&Tqvdtm::qvlesstbl, "l1usd", &Tqvdtm::qvdedntbl, "D1DEDN", "L1DEDN", "D1NSTFLAG"},
    {&Tqvdtm::qvearntbl, "e2desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1SHORT"},
    {&Tqvdtm::qvearntbl, "E2TYPE", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1TYPE"},
    {&Tqvdtm::qvearntbl, "E2NSTFLAG", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1NSTFLAG"},
    {&Tqvdtm::qvearntbl, "E2REG", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1REG"},
    {&Tqvdtm::qvearnptbl, "e2desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1SHORT"},
    {&Tqvdtm::qvearnptbl, "E2TYPE", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1TYPE"},
    {&Tqvdtm::qvearnptbl, "E2NSTFLAG", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1NSTFLAG"},
    {&Tqvdtm::qvearnptbl, "E2REG", &Tqvdtm::qvallowtbl, "A1ALLOW", "E2ALLOW", "A1REG"},
    {&Tqvdtm::qvdaymantbl, "c9cdesc", &Tqvdtm::qvcosttbl, "C1COST", "D9COST", "C1DESC"},
    {&Tqvdtm::qvxytddedntbl, "Desc", &Tqvdtm::qvdedntbl, "D1DEDN", "X8DEDN", "D1DESC"},
    {&Tqvdtm::qvxmydedntbl, "Desc", &Tqvdtm::qvdedntbl, "D1DEDN", "X8DEDN", "D1DESC"},
    {&Tqvdtm::qvxcydedntbl, "Desc", &Tqvdtm::qvdedntbl, "D1DEDN", "X8DEDN", "D1DESC"},
    {&Tqvdtm::qvxytdallowtbl, "Desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "X7ALLOW", "A1DESC"},
    {&Tqvdtm::qvxmytdalltbl, "Desc", &Tqvdtm::qvallowtbl, "A1ALLOW", "X7ALLOW", "A1DESC"},
    {&Tqvdtm::qvzimractaxtbl, "z2Surname", &Tqvdtm::qvmastertbl, "M1NUMBER", "Z2NUMBER", "M1NAME"},
    {&Tqvdtm::qvzimractaxtbl, "z2firstname", &Tqvdtm::qvmastertbl, "M1NUMBER", "Z2NUMBER", "M1FIRST"},
    {&Tqvdtm::qvzimractaxtbl, "z2ppt", &Tqvdtm::qvmastertbl, "M1NUMBER", "Z2NUMBER", "M1PPT"},
};

// The company column of a table: its first key column named "...COMP" ("" when it has none).
QString companyColumn(const schema::TableDef& t)
{
    // The test is on the end of the name and is case-sensitive, so the different prefixes of the
    // tables do not matter: a key of M1COMP and M1NUMBER gives M1COMP. Key columns are tried in
    // the order of the key and the first match wins. A company column that is not part of the
    // primary key is not found.
    for (const QString& k : t.primaryKey())
        if (k.endsWith(QLatin1String("COMP"))) return k;
    // An empty result is a normal answer and not an error: it tells the constructor to leave the
    // lookup keys of that pair of tables as they are written in the list.
    return QString();
}

// Used for the names of lookup fields, so that they have one spelling however the list writes
// them. The input is read as Latin-1, which is enough for the plain ASCII names in the list, and
// must not be null.
QString lower(const char* s) { return QString::fromLatin1(s).toLower(); }

} // namespace

// The base class is built first, with the connection name, and the member tables and data sources
// exist before the body starts. The body reads the dataSet of the master data sources but does not
// set it, so those links have to be in place by then. Nothing in the body calls open() on a table;
// it describes the components and leaves opening to their users.
Tqvdtm::Tqvdtm(const QString& connectionName) : ibquorin(connectionName)
{
    // Avoids regrowth while the list is filled. What is kept are addresses of the module's own
    // tables, not copies, so they hold only while this object stays where it is: a module that was
    // moved or copied would carry pointers into the old one.
    components_.reserve(std::size(kComponents));
    // The steps for one component depend on its own entry and on the data source it names, so the
    // list need not put masters before details; qvmoneytbl, linked to qvmasterds, stands before
    // qvmastertbl.
    for (const ComponentDef& d : kComponents) {
        // Binds the entry to this module's own Table. From here on the settings go to that object,
        // so two modules built from the same list do not share table state.
        Table& t = this->*d.component;
        // The schema is the one source for column names and headings. A column added to the schema
        // therefore reaches each component of that table without a change to the lists here.
        const schema::TableDef& def = schema::table(QString::fromLatin1(d.table));
        // Besides naming the table for the component, this is what the second loop reads back
        // through tableName() to find the company column, so it has to happen before any lookup
        // field is built.
        t.setTableName(QString::fromLatin1(d.table));
        // Declares the columns as the schema has them and not as the database reports them. The
        // database thus has to be at a version that has these columns before the component is used
        // on it.
        t.setDeclaredFields(def.columnNames());
        // Set even when the list is empty, so a component without an ordering, such as qvalphatbl,
        // is given an empty string and is not skipped.
        t.setIndexFieldNames(QString::fromLatin1(d.indexFields));
        // Passes on the dataSet that the data source has at this moment, not the data source
        // itself. For qvmoneytbl this links M2COMP and M2NUMBER to M1COMP and M1NUMBER of the data
        // set behind qvmasterds, so that the money rows go with the current master row.
        if (d.master) t.setMasterSource((this->*d.master).dataSet, QString::fromLatin1(d.masterFields));
        // Called just for the entries that ask for it; the others keep the setting a Table starts
        // with.
        if (d.cached) t.setCachedUpdates(true);
        // Goes through the columns of the table and not through the lookup fields, which are added
        // later and get no heading here.
        for (const schema::Column& c : def.cols())
            if (*c.heading) t.setFieldDisplay(QString::fromLatin1(c.name), QString::fromUtf8(c.heading));
        // Registers the component for component(), closeAll() and the destructor. The vector does
        // not own the table; it is a member of the module and is destroyed with it.
        components_.push_back(&t);
    }
    // A second loop, not part of the first, because a lookup may point to a component further down
    // the list: qvmastertbl looks up in qvbnktbl, whose entry comes later and whose table name
    // would still be unset. By now the first loop has been through all of them.
    for (const LookupFieldDef& l : kLookupFields) {
        // Owner and source are taken from the same module, so a lookup never reaches into the
        // tables of another session's module.
        Table& owner = this->*l.component;
        Table& source = this->*l.lookup;
        // Local copies, because the company column may be put in front of them below while the
        // constant list stays unchanged for the next module.
        QString lookupKeys = QString::fromLatin1(l.lookupKey);
        QString keyFields = QString::fromLatin1(l.keyField);
        // A description is always that of the row's own company.
        const QString ownComp = companyColumn(schema::table(owner.tableName()));
        // Found separately for each side because the column names differ by table; the value is
        // the same company number under two names, for instance M1COMP on one side and B1COMP on
        // the other.
        const QString sourceComp = companyColumn(schema::table(source.tableName()));
        // Both lists get the extra column or neither does. They are paired by position, so a
        // prefix on one side alone would shift the pairs and compare a company with a code. When
        // either table has no company column in its key, the match is on the listed columns alone.
        if (!ownComp.isEmpty() && !sourceComp.isEmpty()) {
            // Put in front so that the company leads both lists. For m1brname, with B1COMP and
            // M1COMP as the company columns, the result is "B1COMP;B1BANK;B1BRANCH" against
            // "M1COMP;M1BANK;M1BRANCH": the same branch number at another bank or in another
            // company does not match.
            lookupKeys = sourceComp + QLatin1Char(';') + lookupKeys;
            keyFields = ownComp + QLatin1Char(';') + keyFields;
        }
        // A fresh definition for each field, so nothing set for one lookup carries over to the
        // next.
        LookupDef def;
        // The lower-case form is the name the field is added under; the result column and the keys
        // keep the spelling of the list.
        def.name = lower(l.name);
        // The address of a table in this same module, so it stays valid for as long as the owner
        // that uses it.
        def.lookupTable = &source;
        def.lookupKeys = lookupKeys;
        def.keyFields = keyFields;
        def.resultField = QString::fromLatin1(l.result);
        // Fields are added to a component in the order of the list. For qvmastertbl that is
        // m1bankname, m1brname, m1pname, m1cname and m1gname.
        owner.addLookupField(def);
    }
}

// The body runs while the member tables and the base class still exist, which is why closing
// belongs here: once it ends, the members go first and the base after them. The walk is the
// reverse of the list, from qvzimractaxtbl back to qvcompanytbl.
Tqvdtm::~Tqvdtm()
{
    // Details first: every table leaves before the connection goes.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        // The try block is inside the loop so that a table that fails to close does not keep the
        // others open. The exception is dropped because one that left a destructor would end the
        // program. Code that needs to know of a failed close has to call closeAll() before the
        // module is destroyed.
        try {
            (*it)->close();
        } catch (...) {
        }
    }
}

// Finds a component by its own name, such as "qvmastertbl", and not by the name of its table,
// which several components may share. The result points to a member of this module: the caller
// must not delete it or keep it longer than the module. It can be modified although the method is
// const.
Table* Tqvdtm::component(const QString& name) const
{
    // The argument is lowered once, before the loop, and compared with name() as it stands. The
    // search therefore ignores the caller's case but counts on components having lower-case names.
    const QString want = name.toLower();
    // A plain search through the list from its start, which is fine for a lookup now and then;
    // code that runs once per row should keep the pointer.
    for (Table* t : components_)
        if (t->name() == want) return t;
    // An unknown name gives a null pointer and no exception, so the caller has to check before
    // using the result.
    return nullptr;
}

// The counterpart of component() for data sources. It goes by a map because the constructor keeps
// no list of data sources; a new one has to be added here by hand before it can be found by name.
// The master links do not depend on this map, as they use the members directly.
DataSource* Tqvdtm::dataSource(const QString& name)
{
    // Built once, at the first call, and shared by all modules. That works because the values are
    // pointers to members and hold no address of a particular module. Keys have to be written in
    // lower case, since the name is lowered before the search. They do not always follow from the
    // table's component name: qvmcostctbl goes with qvmcostcds, but qvdcosttbl stands beside
    // qvdcostdds.
    static const QHash<QString, DataSource Tqvdtm::*> sources = {
        {QStringLiteral("qvcompanyds"), &Tqvdtm::qvcompanyds},
        {QStringLiteral("qvcostds"), &Tqvdtm::qvcostds},
        {QStringLiteral("qvcostpds"), &Tqvdtm::qvcostpds},
        {QStringLiteral("qvallowds"), &Tqvdtm::qvallowds},
        {QStringLiteral("qvgradeds"), &Tqvdtm::qvgradeds},
        {QStringLiteral("qvdednds"), &Tqvdtm::qvdednds},
        {QStringLiteral("qvmedaidds"), &Tqvdtm::qvmedaidds},
        {QStringLiteral("qvmoneyds"), &Tqvdtm::qvmoneyds},
        {QStringLiteral("qvlvetypeds"), &Tqvdtm::qvlvetypeds},
        {QStringLiteral("qvmasterds"), &Tqvdtm::qvmasterds},
        {QStringLiteral("qvdatesds"), &Tqvdtm::qvdatesds},
        {QStringLiteral("qvcodatesds"), &Tqvdtm::qvcodatesds},
        {QStringLiteral("qvpaydednds"), &Tqvdtm::qvpaydednds},
        {QStringLiteral("qvpayallowds"), &Tqvdtm::qvpayallowds},
        {QStringLiteral("qvmtdds"), &Tqvdtm::qvmtdds},
        {QStringLiteral("qvbnkds"), &Tqvdtm::qvbnkds},
        {QStringLiteral("qvbranchds"), &Tqvdtm::qvbranchds},
        {QStringLiteral("qvcoinds"), &Tqvdtm::qvcoinds},
        {QStringLiteral("qvtaxds"), &Tqvdtm::qvtaxds},
        {QStringLiteral("qvnecds"), &Tqvdtm::qvnecds},
        {QStringLiteral("qvpmasterds"), &Tqvdtm::qvpmasterds},
        {QStringLiteral("qvpmastertds"), &Tqvdtm::qvpmastertds},
        {QStringLiteral("qvuniformds"), &Tqvdtm::qvuniformds},
        {QStringLiteral("qvcobankds"), &Tqvdtm::qvcobankds},
        {QStringLiteral("qvcodeds"), &Tqvdtm::qvcodeds},
        {QStringLiteral("qvpptds"), &Tqvdtm::qvpptds},
        {QStringLiteral("qvremarksds"), &Tqvdtm::qvremarksds},
        {QStringLiteral("qvflagsds"), &Tqvdtm::qvflagsds},
        {QStringLiteral("qvpaylineds"), &Tqvdtm::qvpaylineds},
        {QStringLiteral("qvnecengds"), &Tqvdtm::qvnecengds},
        {QStringLiteral("qvallpds"), &Tqvdtm::qvallpds},
        {QStringLiteral("qvdeptds"), &Tqvdtm::qvdeptds},
        {QStringLiteral("qvytdcostds"), &Tqvdtm::qvytdcostds},
        {QStringLiteral("qvdcompds"), &Tqvdtm::qvdcompds},
        {QStringLiteral("qvoldmutualds"), &Tqvdtm::qvoldmutualds},
        {QStringLiteral("qvytdtotalsds"), &Tqvdtm::qvytdtotalsds},
        {QStringLiteral("qvparamds"), &Tqvdtm::qvparamds},
        {QStringLiteral("qvtranpds"), &Tqvdtm::qvtranpds},
        {QStringLiteral("qvpersonalds"), &Tqvdtm::qvpersonalds},
        {QStringLiteral("qvpersonaltds"), &Tqvdtm::qvpersonaltds},
        {QStringLiteral("qvcototsds"), &Tqvdtm::qvcototsds},
        {QStringLiteral("qvcontrolds"), &Tqvdtm::qvcontrolds},
        {QStringLiteral("qvcntrds"), &Tqvdtm::qvcntrds},
        {QStringLiteral("qvytdallowds"), &Tqvdtm::qvytdallowds},
        {QStringLiteral("qvytdcallowds"), &Tqvdtm::qvytdcallowds},
        {QStringLiteral("qvytdcdednds"), &Tqvdtm::qvytdcdednds},
        {QStringLiteral("qvytdcompds"), &Tqvdtm::qvytdcompds},
        {QStringLiteral("qvytddednds"), &Tqvdtm::qvytddednds},
        {QStringLiteral("qvydedncds"), &Tqvdtm::qvydedncds},
        {QStringLiteral("qvytdearnds"), &Tqvdtm::qvytdearnds},
        {QStringLiteral("qvytdlessds"), &Tqvdtm::qvytdlessds},
        {QStringLiteral("qvytdmoneyds"), &Tqvdtm::qvytdmoneyds},
        {QStringLiteral("qvnormds"), &Tqvdtm::qvnormds},
        {QStringLiteral("qvpayeds"), &Tqvdtm::qvpayeds},
        {QStringLiteral("qvmedexpds"), &Tqvdtm::qvmedexpds},
        {QStringLiteral("qvlntrands"), &Tqvdtm::qvlntrands},
        {QStringLiteral("qvltrands"), &Tqvdtm::qvltrands},
        {QStringLiteral("qvloands"), &Tqvdtm::qvloands},
        {QStringLiteral("qvtrands"), &Tqvdtm::qvtrands},
        {QStringLiteral("qvp6ds"), &Tqvdtm::qvp6ds},
        {QStringLiteral("qvlessds"), &Tqvdtm::qvlessds},
        {QStringLiteral("qvearnds"), &Tqvdtm::qvearnds},
        {QStringLiteral("qvjournalds"), &Tqvdtm::qvjournalds},
        {QStringLiteral("qvacnods"), &Tqvdtm::qvacnods},
        {QStringLiteral("qvdepartds"), &Tqvdtm::qvdepartds},
        {QStringLiteral("qvjnlds"), &Tqvdtm::qvjnlds},
        {QStringLiteral("qvsubsds"), &Tqvdtm::qvsubsds},
        {QStringLiteral("qvxbankds"), &Tqvdtm::qvxbankds},
        {QStringLiteral("qvzimpayds"), &Tqvdtm::qvzimpayds},
        {QStringLiteral("qvcntrcompds"), &Tqvdtm::qvcntrcompds},
        {QStringLiteral("qvreportds"), &Tqvdtm::qvreportds},
        {QStringLiteral("qvamasterds"), &Tqvdtm::qvamasterds},
        {QStringLiteral("qvidmasterds"), &Tqvdtm::qvidmasterds},
        {QStringLiteral("qvmultds"), &Tqvdtm::qvmultds},
        {QStringLiteral("qvmcostds"), &Tqvdtm::qvmcostds},
        {QStringLiteral("qvwarningds"), &Tqvdtm::qvwarningds},
        {QStringLiteral("qvserviceds"), &Tqvdtm::qvserviceds},
        {QStringLiteral("qvmcostcds"), &Tqvdtm::qvmcostcds},
        {QStringLiteral("qvcytdcostds"), &Tqvdtm::qvcytdcostds},
        {QStringLiteral("qvcallowds"), &Tqvdtm::qvcallowds},
        {QStringLiteral("qvcdednds"), &Tqvdtm::qvcdednds},
        {QStringLiteral("qvmasterpds"), &Tqvdtm::qvmasterpds},
        {QStringLiteral("qvmtdpds"), &Tqvdtm::qvmtdpds},
        {QStringLiteral("qvpersonalpds"), &Tqvdtm::qvpersonalpds},
        {QStringLiteral("qvtitleds"), &Tqvdtm::qvtitleds},
        {QStringLiteral("qvacntds"), &Tqvdtm::qvacntds},
        {QStringLiteral("qvnewnods"), &Tqvdtm::qvnewnods},
        {QStringLiteral("qvtrancds"), &Tqvdtm::qvtrancds},
        {QStringLiteral("qvloancompds"), &Tqvdtm::qvloancompds},
        {QStringLiteral("qvcmasterds"), &Tqvdtm::qvcmasterds},
        {QStringLiteral("qvmedmasterds"), &Tqvdtm::qvmedmasterds},
        {QStringLiteral("qvmsmmasterds"), &Tqvdtm::qvmsmmasterds},
        {QStringLiteral("qvmschemeds"), &Tqvdtm::qvmschemeds},
        {QStringLiteral("qvpmastercds"), &Tqvdtm::qvpmastercds},
        {QStringLiteral("qvjsageds"), &Tqvdtm::qvjsageds},
        {QStringLiteral("qvidnumberds"), &Tqvdtm::qvidnumberds},
        {QStringLiteral("qvbankacnods"), &Tqvdtm::qvbankacnods},
        {QStringLiteral("qvdedpds"), &Tqvdtm::qvdedpds},
        {QStringLiteral("qvdatescds"), &Tqvdtm::qvdatescds},
        {QStringLiteral("qvastdds"), &Tqvdtm::qvastdds},
        {QStringLiteral("qvastdpds"), &Tqvdtm::qvastdpds},
        {QStringLiteral("qvusizeds"), &Tqvdtm::qvusizeds},
        {QStringLiteral("qvstoreds"), &Tqvdtm::qvstoreds},
        {QStringLiteral("qvstcodeds"), &Tqvdtm::qvstcodeds},
        {QStringLiteral("qvtpcmasterds"), &Tqvdtm::qvtpcmasterds},
        {QStringLiteral("qvfmasterds"), &Tqvdtm::qvfmasterds},
        {QStringLiteral("qvcstoreds"), &Tqvdtm::qvcstoreds},
        {QStringLiteral("qvdailyds"), &Tqvdtm::qvdailyds},
        {QStringLiteral("qvmtdcds"), &Tqvdtm::qvmtdcds},
        {QStringLiteral("qvxmasterds"), &Tqvdtm::qvxmasterds},
        {QStringLiteral("qvxtrands"), &Tqvdtm::qvxtrands},
        {QStringLiteral("qvdaycostds"), &Tqvdtm::qvdaycostds},
        {QStringLiteral("qvdaymands"), &Tqvdtm::qvdaymands},
        {QStringLiteral("qvxpmasterds"), &Tqvdtm::qvxpmasterds},
        {QStringLiteral("qvxtrancds"), &Tqvdtm::qvxtrancds},
        {QStringLiteral("qvxtranmds"), &Tqvdtm::qvxtranmds},
        {QStringLiteral("qvbtransferds"), &Tqvdtm::qvbtransferds},
        {QStringLiteral("qvdcostdds"), &Tqvdtm::qvdcostdds},
        {QStringLiteral("qvxpayeds"), &Tqvdtm::qvxpayeds},
        {QStringLiteral("qvtmasterds"), &Tqvdtm::qvtmasterds},
        {QStringLiteral("qvcatds"), &Tqvdtm::qvcatds},
        {QStringLiteral("qvtpmasterds"), &Tqvdtm::qvtpmasterds},
        {QStringLiteral("qvalphads"), &Tqvdtm::qvalphads},
        {QStringLiteral("qvmsmcmasterds"), &Tqvdtm::qvmsmcmasterds},
        {QStringLiteral("qvtempcds"), &Tqvdtm::qvtempcds},
        {QStringLiteral("qvtemppds"), &Tqvdtm::qvtemppds},
        {QStringLiteral("qvmedcmasterds"), &Tqvdtm::qvmedcmasterds},
        {QStringLiteral("qvlogitds"), &Tqvdtm::qvlogitds},
        {QStringLiteral("qvyallowcds"), &Tqvdtm::qvyallowcds},
        {QStringLiteral("qvquestds"), &Tqvdtm::qvquestds},
        {QStringLiteral("qvemailds"), &Tqvdtm::qvemailds},
        {QStringLiteral("qvxytdlessds"), &Tqvdtm::qvxytdlessds},
        {QStringLiteral("qvxytdearnds"), &Tqvdtm::qvxytdearnds},
        {QStringLiteral("qvtimeds"), &Tqvdtm::qvtimeds},
        {QStringLiteral("qvlocationds"), &Tqvdtm::qvlocationds},
        {QStringLiteral("qvcashds"), &Tqvdtm::qvcashds},
        {QStringLiteral("qvearncds"), &Tqvdtm::qvearncds},
        {QStringLiteral("qvlesscds"), &Tqvdtm::qvlesscds},
        {QStringLiteral("qvtranppds"), &Tqvdtm::qvtranppds},
        {QStringLiteral("qvdatestds"), &Tqvdtm::qvdatestds},
        {QStringLiteral("qvdatespds"), &Tqvdtm::qvdatespds},
        {QStringLiteral("qvmastertds"), &Tqvdtm::qvmastertds},
        {QStringLiteral("qvtempds"), &Tqvdtm::qvtempds},
        {QStringLiteral("qvytddedncds"), &Tqvdtm::qvytddedncds},
        {QStringLiteral("qvusageds"), &Tqvdtm::qvusageds},
        {QStringLiteral("qvqpmasterds"), &Tqvdtm::qvqpmasterds},
        {QStringLiteral("qvqpcmasterds"), &Tqvdtm::qvqpcmasterds},
        {QStringLiteral("qvusersds"), &Tqvdtm::qvusersds},
        {QStringLiteral("qvytdallowtds"), &Tqvdtm::qvytdallowtds},
        {QStringLiteral("qvloancds"), &Tqvdtm::qvloancds},
        {QStringLiteral("qvtptmasterds"), &Tqvdtm::qvtptmasterds},
        {QStringLiteral("qvxytdcearnds"), &Tqvdtm::qvxytdcearnds},
        {QStringLiteral("qvxytdclessds"), &Tqvdtm::qvxytdclessds},
        {QStringLiteral("qvxytddednds"), &Tqvdtm::qvxytddednds},
        {QStringLiteral("qvxytdallowds"), &Tqvdtm::qvxytdallowds},
        {QStringLiteral("qvxmydednds"), &Tqvdtm::qvxmydednds},
        {QStringLiteral("qvxmytdallds"), &Tqvdtm::qvxmytdallds},
        {QStringLiteral("qvxcydednds"), &Tqvdtm::qvxcydednds},
        {QStringLiteral("qvearnpds"), &Tqvdtm::qvearnpds},
        {QStringLiteral("qvpmasterpcds"), &Tqvdtm::qvpmasterpcds},
        {QStringLiteral("qvmtdpcds"), &Tqvdtm::qvmtdpcds},
        {QStringLiteral("qvpmasterpds"), &Tqvdtm::qvpmasterpds},
        {QStringLiteral("qvearnads"), &Tqvdtm::qvearnads},
        {QStringLiteral("qvytdaallowds"), &Tqvdtm::qvytdaallowds},
        {QStringLiteral("qvzimrataxds"), &Tqvdtm::qvzimrataxds},
        {QStringLiteral("qvzimractaxds"), &Tqvdtm::qvzimractaxds},
    };
    // Looks the name up without regard to the caller's case. constFind leaves the shared map
    // untouched, so an unknown name does not add an entry to it.
    auto it = sources.constFind(name.toLower());
    // The member pointer found is applied to this object, so the same name gives a different
    // DataSource in each module. An unknown name gives a null pointer, as in component().
    return it == sources.constEnd() ? nullptr : &(this->*it.value());
}

// Closes the tables but keeps the module usable: components_, the links and the lookup fields are
// left in place, so this code need not set anything up again before a table is reopened.
void Tqvdtm::closeAll()
{
    // Same reverse order as in the destructor, but nothing is caught here. An exception from one
    // close() goes to the caller and ends the loop, so the tables that stand earlier in the list
    // have not been reached at that point.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->close();
}

// Asks dbSession() at each call and keeps nothing itself, so the result is the module of whatever
// session that returns at the time. The reference belongs to the session; a caller that holds on
// to it does not follow a later change of session.
Tqvdtm& dm() { return dbSession().dataModule(); }

} // namespace qv
