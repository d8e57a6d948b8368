/*
 * Connects Qt's SQL classes to a Firebird database through the engine's C API. FbDriver holds the
 * attachment and one shared transaction; FbResult prepares, binds, runs and fetches a statement in
 * it, or in a transaction of its own when none is open; FbRows reads a result's column buffers
 * directly where it can. A serial number that grows when the shared transaction ends tells results
 * whether their cursor and handle still belong to it. Prepared handles are kept by text within a
 * transaction, and plain inserts can be held in blocks, which go out before a statement that names
 * their table runs or fetches.
 */
#include "db/fbdriver.h"
#include "db/fbrows.h"
#include "db/nullvalue.h"
#include "db/plainvariant.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <ibase.h>

// Handles travel through FbDriver as unsigned int and are turned back into the engine's type
// (keepStatement, takeStatement, sendHeld), which loses nothing only while both have the same
// width.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned int), "Firebird handles are 32-bit on this platform");

namespace qv {

namespace {

constexpr int kStatusSize = ISC_STATUS_LENGTH;

// fb_interpret writes one message per call, moves p on to the next and returns 0 at the end, so a
// stack of errors becomes one text with blanks between the messages.
QString interpret(const ISC_STATUS* status)
{
    QString text;
    char buf[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += QString::fromUtf8(buf);
    }
    return text;
}

// The engine's main error code: the first isc_arg_gds entry of the status vector.
ISC_STATUS mainCode(const ISC_STATUS* status)
{
    return status[0] == isc_arg_gds ? status[1] : 0;
}

// True when the status vector holds the error code `code` at any depth.
bool holdsCode(const ISC_STATUS* status, ISC_STATUS code)
{
    // The vector is a row of kinds with their arguments. For gds, A, string, pointer, gds, B, end
    // the loop compares A, steps over the pointer and then finds B; without the step a pointer
    // could be taken for a kind.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds && *p == code) return true;
        // every argument kind takes one value, except a counted string (length, then pointer)
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

// The code an error is known by: the main code, except where the engine puts the reason that
// matters below a general one (an I/O error because another program holds the file).
ISC_STATUS reportedCode(const ISC_STATUS* status)
{
    // isInUseElsewhereCode sees nothing but the one reported number, so the nested code has to be
    // lifted here to be recognised there.
    if (holdsCode(status, isc_already_opened)) return isc_already_opened;
    return mainCode(status);
}

const QDate& baseDate()
{
    static const QDate d(1858, 11, 17);   // day 0 of the engine's dates
    return d;
}

// Day 40587 is 1 January 1970; a date before the base date gives a negative day number.
QDate toQDate(ISC_DATE d) { return baseDate().addDays(d); }
ISC_DATE fromQDate(const QDate& d) { return ISC_DATE(baseDate().daysTo(d)); }
// ISC_TIME counts 1/10000 of a second since midnight.
QTime toQTime(ISC_TIME t) { return QTime(0, 0).addMSecs(int(t / 10)); }
// 08:30:00.250 is 30600250 ms after midnight and becomes 306002500. The way back divides by 10, so
// a part finer than a millisecond is dropped when reading.
ISC_TIME fromQTime(const QTime& t) { return ISC_TIME(QTime(0, 0).msecsTo(t)) * 10; }

// A value of type T from the engine's column buffer (which need not be aligned for T).
template <class T>
T rawAt(const char* d)
{
    T x;
    std::memcpy(&x, d, sizeof x);
    return x;
}

// A bound value as a double: read in place for the numbers a run binds, else as the library
// converts it.
double asDouble(const QVariant& val)
{
    if (holds<double>(val)) return heldValue<double>(val);
    if (holds<int>(val)) return double(heldValue<int>(val));
    if (holds<qlonglong>(val)) return double(heldValue<qlonglong>(val));
    return val.toDouble();
}

// Callers pass the negated scale of a scaled column: a scale of -2 gives 100. An n of 0 or less
// gives 1, and 18 is the largest n whose result fits 64 bits.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// The low bit of sqltype just says that the column may be null and is masked off before comparing.
// Whole numbers with a scale are given as doubles, so a NUMERIC stored as 1999 with scale -2 has
// the type of 19.99. applyShape builds the null values from these types, so a null and a value of
// one column agree in type as long as readColumn follows the same choice.
QMetaType metaTypeOf(const XSQLVAR& v)
{
    const int t = v.sqltype & ~1;
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING: return QMetaType(QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64: return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QMetaType(QMetaType::Double);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_BLOB: return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN: return QMetaType(QMetaType::Bool);
    default: return QMetaType(QMetaType::QString);
    }
}

// An XSQLDA with room for n columns.
struct Sqlda {
    std::unique_ptr<char[]> mem;
    XSQLDA* da = nullptr;
    // Replaces the area by a zeroed one; the descriptions in the old area and pointers into it are
    // gone afterwards. A count below 1 still gets room for one entry, so the engine is handed a
    // usable area even for a statement without columns or parameters. sqln tells the engine the
    // room there is; it answers in sqld how many entries it needs.
    void resize(int n)
    {
        if (n < 1) n = 1;
        mem.reset(new char[XSQLDA_LENGTH(n)]);
        std::memset(mem.get(), 0, XSQLDA_LENGTH(n));
        da = reinterpret_cast<XSQLDA*>(mem.get());
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }
};

} // namespace

// The description of a prepared statement as the engine gave it, before any buffer is set.
struct StatementShape {
    int type = 0;
    std::vector<XSQLVAR> out;
    std::vector<XSQLVAR> in;
    // The words of the text (upper case, sorted, once each; quoted texts left out) and, for a plain
    // "INSERT INTO <table> (...) VALUES (...)", the table: read when first wanted.
    mutable bool wordsRead = false;
    mutable std::vector<QByteArray> words;
    mutable QByteArray insertTable;
    // For a plain insert whose values are all bound ("VALUES (?, ?, ...)"), its columns in the
    // order of its parameters (upper case); empty otherwise.
    mutable std::vector<QByteArray> insertColumns;
};

namespace {

// Splits the text into words once per shape and recognises the inserts that may be held. From
// "INSERT INTO PAY (EMP, AMOUNT) VALUES (?, ?)" come insertTable PAY and insertColumns EMP,
// AMOUNT. The fields are mutable because a shape is shared as const by results, kept statements
// and held rows, and whichever needs the words first reads them for the others.
void readWords(const StatementShape& shape, const QByteArray& text)
{
    shape.wordsRead = true;
    std::vector<QByteArray> inOrder;
    const char* p = text.constData();
    const char* end = p + text.size();
    const auto wordChar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; };
    bool quoted = false;   // a quoted name: the statement is not one to hold
    while (p < end) {
        const char c = *p;
        if (c == '\'' || c == '"') {
            if (c == '"') quoted = true;
            // Skips to the closing mark. A doubled mark inside a text, as in 'it''s', is read as
            // two texts side by side, which passes over the same characters.
            const char* q = p + 1;
            while (q < end && *q != c) ++q;
            p = q < end ? q + 1 : end;
            continue;
        }
        if (wordChar(c) && !(c >= '0' && c <= '9')) {
            const char* q = p;
            while (q < end && wordChar(*q)) ++q;
            inOrder.push_back(QByteArray(p, q - p).toUpper());
            p = q;
            continue;
        }
        // A number is passed over together with letters that follow it directly, so that 1E5 does
        // not leave a word E5 behind.
        if (c >= '0' && c <= '9') {
            while (p < end && wordChar(*p)) ++p;
            continue;
        }
        ++p;
    }
    // The four words are INSERT, INTO, the table and VALUES. A quoted name is not collected as a
    // word, so with one in the text the third word need not be the table; such a statement is left
    // out.
    if (!quoted && shape.type == isc_info_sql_stmt_insert && inOrder.size() >= 4 && inOrder[0] == "INSERT" && inOrder[1] == "INTO") {
        // A held insert is answered before the engine has seen it. One that reads through SELECT,
        // gives values back or advances a generator has to run at once, so its words rule it out.
        bool plain = true;
        for (const QByteArray& w : inOrder)
            if (w == "SELECT" || w == "RETURNING" || w == "MATCHING" || w == "GEN_ID" || w == "NEXT" || w == "DEFAULT") plain = false;
        const auto values = std::find(inOrder.begin(), inOrder.end(), QByteArray("VALUES"));
        if (plain && values != inOrder.end()) {
            shape.insertTable = inOrder[2];
            // The columns, when every value is a parameter: then the n-th column takes the n-th.
            // (the last "VALUES": a list of parameters alone holds no other)
            const qsizetype at = text.toUpper().lastIndexOf("VALUES");
            // 6 is the length of "VALUES"; what follows is compared without its blanks and line
            // breaks, so the layout of the parameter list does not matter.
            QByteArray marks = at >= 0 ? text.mid(at + 6) : QByteArray();
            marks.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\t', QByteArray()).replace('\r', QByteArray());
            // The 3 stands for INSERT, INTO and the table; the words between them and VALUES are
            // the columns. An insert without a column list gives 0 and so gets no insertColumns.
            const qsizetype columns = values - inOrder.begin() - 3;
            // For two columns the marks must read "(?,?)": 2 * 2 + 1 = 5 characters, a '?' at 1
            // and 3, a ',' at 2 and the ')' at 4. A literal or an expression breaks the pattern;
            // then insertColumns stays empty, the rows can still be held, but takeHeldRow passes
            // over them.
            bool bound = columns > 0 && marks.size() == 2 * columns + 1 && marks.front() == '(' && marks.back() == ')';
            for (qsizetype k = 0; bound && k < columns; ++k)
                bound = marks[1 + 2 * k] == '?' && marks[2 + 2 * k] == (k + 1 == columns ? ')' : ',');
            if (bound) shape.insertColumns.assign(inOrder.begin() + 3, values);
        }
    }
    // Sorted last, because the checks above depend on the order of the text. sendHeldNamed finds a
    // table among these words by binary search and needs them sorted.
    std::sort(inOrder.begin(), inOrder.end());
    inOrder.erase(std::unique(inOrder.begin(), inOrder.end()), inOrder.end());
    shape.words = std::move(inOrder);
}

int confirmShutdown(const int reason, const int /*mask*/, void* /*arg*/)
{
    // Non-zero refuses: a signal ends the program through its own handler, which closes the
    // connections properly.
    return reason == fb_shutrsn_signal ? 1 : 0;
}
} // namespace

// Registers confirmShutdown for the whole process; the flag makes later calls return at once.
void refuseEngineShutdownOnSignal()
{
    static bool done = false;
    if (done) return;
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, confirmShutdown, fb_shut_confirmation, nullptr);
    done = true;
}

// Reads back the decimal number that makeError stored as the native code; a text that is no number
// gives false. A transaction that does not wait and one whose wait ran out get different codes
// from the engine, and deadlocks and update conflicts have their own, so all four count as a
// conflict.
bool isLockConflictCode(const QString& nativeCode)
{
    bool ok = false;
    const qlonglong c = nativeCode.toLongLong(&ok);
    if (!ok) return false;
    return c == isc_lock_conflict || c == isc_lock_timeout || c == isc_deadlock || c == isc_update_conflict;
}

bool isInUseElsewhereCode(const QString& nativeCode)
{
    bool ok = false;
    const qlonglong c = nativeCode.toLongLong(&ok);
    return ok && c == isc_already_opened;
}

// The context becomes the driver's text, the engine's joined messages the database text, and the
// reported code the native code in decimal, the form in which the two checks above read it.
QSqlError FbDriver::makeError(const QString& context, const intptr_t* status, QSqlError::ErrorType type)
{
    const ISC_STATUS* s = reinterpret_cast<const ISC_STATUS*>(status);
    return QSqlError(context, interpret(s), type, QString::number(qlonglong(reportedCode(s))));
}

// ---------------------------------------------------------------------------------------------
class FbResult : public QSqlResult {
public:
    explicit FbResult(const FbDriver* driver) : QSqlResult(driver) {}
    ~FbResult() override { freeStatement(); }

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    // -1 tells Qt that the number of rows is unknown: it is not known before the cursor has been
    // read to its end. hasFeature does not offer the query size either.
    int size() override { return -1; }
    QSqlRecord record() const override;
    QVariant handle() const override { return QVariant::fromValue<quintptr>(stmt_); }
    int numRowsAffected() override;
    // Ends the reading but keeps the prepared handle, so the query can be executed again without
    // preparing.
    void detachFromResultSet() override { closeCursor(); }
    // Positional values go straight into the list the statement runs with: the base class keeps a
    // placeholder name per position for named binding, which costs a formatted text and a hash
    // look-up for every value bound, and this driver binds by position only.
    void bindValue(int pos, const QVariant& val, QSql::ParamType type) override;
    using QSqlResult::bindValue;
    // A text without a ':' has no named placeholder to turn into '?': it is prepared as it is,
    // without the base class's scan and copy of it.
    bool savePrepare(const QString& query) override;

private:
    FbDriver* drv() const { return const_cast<FbDriver*>(static_cast<const FbDriver*>(driver())); }
    isc_db_handle* dbh() const { return static_cast<isc_db_handle*>(drv()->dbHandle()); }
    // Its own transaction comes first as long as the statement has one, even if the shared one has
    // been started meanwhile; endOwnTransaction clears the handle, and after that the shared one
    // is used.
    isc_tr_handle* activeTr() { return ownTr_ ? &ownTr_ : static_cast<isc_tr_handle*>(drv()->trHandle()); }
    bool fail(const QString& what, QSqlError::ErrorType type = QSqlError::StatementError)
    {
        setLastError(FbDriver::makeError(what, status_, type));
        return false;
    }
    void freeStatement();
    void closeCursor();
    void endOwnTransaction(bool commit);
    bool describe();
    void applyShape();
    bool bindParameters(const QVariantList& values);
    // The words of the statement and the table of a plain insert (StatementShape).
    const StatementShape& words()
    {
        // shape_ must be set here. The words are read at the first call and then stay with the
        // shape.
        if (!shape_->wordsRead) readWords(*shape_, text_);
        return *shape_;
    }
    // Before this statement runs or its cursor fetches: the held rows of the tables it names are
    // sent (all of them for a statement that is not a plain SELECT, INSERT, UPDATE or DELETE).
    void sendHeldItNames()
    {
        FbDriver* d = drv();
        // The epoch moves when a table without held rows gets one (holdRow). While it stands
        // still, a statement that has been here before has nothing left to send, so a fetch loop
        // compares two numbers per row instead of searching the words again.
        if (d->heldCount_ == 0 || clearOfHeldAt_ == d->heldEpoch()) return;
        const bool plain = stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd
                           || stmtType_ == isc_info_sql_stmt_insert || stmtType_ == isc_info_sql_stmt_update
                           || stmtType_ == isc_info_sql_stmt_delete;
        d->sendHeldNamed(plain && shape_ ? &words().words : nullptr);
        clearOfHeldAt_ = d->heldEpoch();
    }
    // One held row sent to the engine with `statement` (this result serves as the connection's
    // sender: it owns no statement of its own): false (lastError set) when refused.
    bool sendHeld(unsigned int statement, const std::shared_ptr<const StatementShape>& shape, const QVariantList& values);
    friend class FbDriver;
    bool fetchRow(QVariantList& row);
    QVariant readColumn(const XSQLVAR& v);
    void readColumnInto(int i, QVariant& cell);
    // FbRows' fetch: the next row into the column buffers alone (1), the end (0) or a failure (-1).
    friend class FbRows;
    int fetchRaw();
    // The raw reader sees just the buffers of the last fetch. Rows in cache_, such as those of a
    // scrollable query or the row of a procedure, would be missed, so a result with cached rows is
    // refused.
    bool rawReadable() const { return isForwardOnly() && cache_.empty() && isSelect(); }
    const XSQLVAR& column(int i) const { return out_.da->sqlvar[i]; }
    int columnCount() const { return out_.da ? out_.da->sqld : 0; }
    QByteArray readBlob(const ISC_QUAD& id);
    bool writeBlob(const QByteArray& bytes, ISC_QUAD& id);
    void countRows();

    ISC_STATUS status_[kStatusSize] = {};
    isc_stmt_handle stmt_ = 0;
    QByteArray text_;                  // the statement's text, the key it is kept under
    bool reusable_ = false;            // prepared in the connection's transaction; may be kept
    quint64 preparedSerial_ = 0;       // the transaction it was prepared in
    isc_tr_handle ownTr_ = 0;          // a statement's own transaction, when none was open
    int stmtType_ = 0;
    bool cursorOpen_ = false;
    quint64 cursorSerial_ = 0;
    int rowsAffected_ = -1;
    bool rowsCounted_ = true;          // rowsAffected_ holds the count (else asked of the engine when wanted)
    // Shared with the driver's kept statements and with held rows, which may outlive this result.
    std::shared_ptr<const StatementShape> shape_;
    Sqlda out_, in_;
    std::vector<char> outBuf_;         // every column's room, each at an 8-byte boundary
    std::vector<short> outInd_;
    struct Declared {
        short type, len, scale, subtype;
    };
    std::vector<Declared> inDeclared_;   // parameters as described; binding changes them
    std::vector<std::vector<char>> inBuf_;   // text and null values, each in room kept from run to run
    std::vector<qint64> inFixed_;            // numbers, dates, times, blob ids: 8 bytes each
    std::vector<short> inInd_;
    QVariantList* bound_ = nullptr;    // the base class's bound values
    quint64 clearOfHeldAt_ = ~quint64(0);   // names none of the held tables as of this epoch
    std::vector<QVariant> nullOf_;      // each column's null value (of the column's type)
    QVariantList current_;
    std::vector<QVariantList> cache_;   // every row read, when the cursor is not forward-only
};

void FbResult::bindValue(int pos, const QVariant& val, QSql::ParamType type)
{
    // Output parameters and invalid positions are left to the base class; the short cut below is
    // for plain input values.
    if (type != QSql::In || pos < 0) {
        QSqlResult::bindValue(pos, val, type);
        return;
    }
    // The base class's list lives as long as this result: asked for once.
    if (!bound_) bound_ = &boundValues();
    QList<QVariant>& values = *bound_;
    // The list grows to take the position and is not shrunk here. bindParameters reads as many
    // values from its start as the statement has parameters, so surplus ones do no harm;
    // savePrepare's clear() empties the list for a new text.
    if (values.size() <= pos) values.resize(pos + 1);
    // Numbers and dates (most of what a run binds) are copied as bytes, without the library's
    // assignment.
    assignVariant(values[pos], val);
}

bool FbResult::savePrepare(const QString& query)
{
    // A ':' within a quoted text takes the longer way too. The base class turns named placeholders
    // into '?' and calls prepare() itself.
    if (query.contains(QLatin1Char(':'))) return QSqlResult::savePrepare(query);
    if (!driver()) return false;
    clear();
    setQuery(query);
    return prepare(query);
}

void FbResult::freeStatement()
{
    // Closed before the handle is handed on, so that a kept statement has no open cursor when
    // another result takes it.
    closeCursor();
    if (stmt_) {
        FbDriver* d = driver() ? drv() : nullptr;
        // The handle goes back to the driver's store just when the shared transaction it was
        // prepared in is still the open one, which the equal serial shows. In other cases it is
        // dropped.
        if (reusable_ && !ownTr_ && d && d->isOpen() && d->inTransaction() && preparedSerial_ == d->transactionSerial()) {
            d->keepStatement(text_, stmt_, shape_);
        } else {
            if (d) d->beforeDrop(stmt_);
            ISC_STATUS_ARRAY st{};
            isc_dsql_free_statement(st, &stmt_, DSQL_drop);
        }
        stmt_ = 0;
    }
    shape_.reset();
    reusable_ = false;
    rowsCounted_ = true;
    // After the handle is gone, the statement's own transaction has nothing more to serve.
    endOwnTransaction(true);
}

void FbResult::closeCursor()
{
    if (cursorOpen_ && stmt_) {
        // After the end of its transaction the engine has closed the cursor itself.
        if (cursorSerial_ == drv()->transactionSerial() || ownTr_) {
            ISC_STATUS_ARRAY st{};
            isc_dsql_free_statement(st, &stmt_, DSQL_close);
        }
    }
    cursorOpen_ = false;
    // For a select outside the shared transaction the end of the cursor is the end of its
    // transaction, so none stays open behind a query that has been read through. exec() starts
    // another one when the query runs again.
    if (ownTr_ && stmtType_ == isc_info_sql_stmt_select) endOwnTransaction(true);
}

void FbResult::endOwnTransaction(bool commit)
{
    if (!ownTr_) return;
    ISC_STATUS_ARRAY st{};
    if (commit) {
        // A commit that fails leaves the handle valid; the rollback then releases the transaction.
        if (isc_commit_transaction(st, &ownTr_)) {
            ISC_STATUS_ARRAY st2{};
            isc_rollback_transaction(st2, &ownTr_);
        }
    } else {
        isc_rollback_transaction(st, &ownTr_);
    }
    ownTr_ = 0;
}

bool FbResult::reset(const QString& query)
{
    if (!prepare(query)) return false;
    return exec();
}

// Gets a handle in one of three ways, tried in turn: a kept one with its shape, which needs no
// call to the engine; a kept one without a shape, which is described again; or a new one that the
// engine prepares. What the earlier statement left behind, its rows and its position included, is
// cleared first, so a failed prepare does not leave old rows readable.
bool FbResult::prepare(const QString& query)
{
    freeStatement();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    cache_.clear();
    current_.clear();
    rowsAffected_ = -1;
    rowsCounted_ = true;
    if (!driver() || !driver()->isOpen()) {
        setLastError(QSqlError(QStringLiteral("Not connected"), QString(), QSqlError::ConnectionError));
        return false;
    }
    QByteArray text = query.toUtf8();
    // The same text prepared earlier in this transaction and done with: described afresh.
    if (drv()->inTransaction()) {
        // The kept statement's own copy of the text, so that a text a one-off query runs again and
        // again stays one buffer (those who remember statements by their text's buffer keep one).
        const auto known = drv()->kept_.constFind(text);
        if (known != drv()->kept_.cend()) text = known.key();
        std::shared_ptr<const StatementShape> shape;
        // takeStatement removes the handle from the store, so two live queries of the same text do
        // not share one cursor.
        stmt_ = drv()->takeStatement(text, &shape);
        if (stmt_ && shape) {
            shape_ = std::move(shape);
            applyShape();
            text_ = text;
            reusable_ = true;
            preparedSerial_ = drv()->transactionSerial();
            setSelect(stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd);
            return true;
        }
        if (stmt_) {
            out_.resize(1);
            if (!isc_dsql_describe(status_, &stmt_, SQL_DIALECT_V6, out_.da) && describe()) {
                text_ = text;
                reusable_ = true;
                preparedSerial_ = drv()->transactionSerial();
                setSelect(stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd);
                return true;
            }
            // The kept handle could not be described: it is dropped, and the code below prepares
            // the text afresh.
            shape_.reset();
            drv()->beforeDrop(stmt_);
            ISC_STATUS_ARRAY st{};
            isc_dsql_free_statement(st, &stmt_, DSQL_drop);
            stmt_ = 0;
        }
    }
    if (isc_dsql_allocate_statement(status_, dbh(), &stmt_)) return fail(QStringLiteral("Could not allocate statement"));
    // Preparing needs a transaction; outside one, the statement gets one of its own.
    if (!drv()->inTransaction() && !drv()->startTransaction(&ownTr_)) {
        setLastError(drv()->lastError());
        return false;
    }
    // Room for one column is enough to begin with: the engine reports the real number in sqld, and
    // describe() enlarges the area and asks again.
    out_.resize(1);
    drv()->countPrepared();
    // Length 0 tells the engine that the text ends at its null byte, which QByteArray keeps behind
    // its data.
    if (isc_dsql_prepare(status_, activeTr(), &stmt_, 0, text.constData(), SQL_DIALECT_V6, out_.da)) {
        const bool r = fail(QStringLiteral("Could not prepare statement"));
        endOwnTransaction(false);
        return r;
    }
    if (!describe()) {
        endOwnTransaction(false);
        return false;
    }
    setSelect(stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd);
    // A schema change may alter or drop what the kept statements read: they go before it runs.
    if (stmtType_ == isc_info_sql_stmt_ddl)
        drv()->dropKeptStatements();
    // The kinds of statement whose handle may be kept for the next query of the same text. A
    // statement with a transaction of its own is excluded, since the store holds handles of the
    // shared transaction alone.
    switch (stmtType_) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
        reusable_ = !ownTr_;
        break;
    default:
        reusable_ = false;
    }
    text_ = text;
    preparedSerial_ = drv()->transactionSerial();
    return true;
}

// Asks the engine for the statement's type, columns and parameters and stores the answer in a new
// shape. The copy is taken before applyShape sets buffer pointers, so the shape holds nothing of
// this result and can serve others.
bool FbResult::describe()
{
    char item = isc_info_sql_stmt_type;
    char buf[16] = {};
    if (isc_dsql_sql_info(status_, &stmt_, 1, &item, sizeof buf, buf)) return fail(QStringLiteral("Could not describe statement"));
    auto shape = std::make_shared<StatementShape>();
    if (buf[0] == isc_info_sql_stmt_type) {
        // The answer is the item code, a length in two bytes (low byte first) and the value: with
        // a length of 4 the type lies in the bytes 3 to 6.
        const short len = short(isc_vax_integer(buf + 1, 2));
        shape->type = int(isc_vax_integer(buf + 3, len));
    }
    // Output columns.
    if (out_.da->sqld > out_.da->sqln) {
        const int n = out_.da->sqld;
        out_.resize(n);
        if (isc_dsql_describe(status_, &stmt_, SQL_DIALECT_V6, out_.da)) return fail(QStringLiteral("Could not describe columns"));
    }
    shape->out.assign(out_.da->sqlvar, out_.da->sqlvar + out_.da->sqld);
    // Parameters.
    in_.resize(1);
    if (isc_dsql_describe_bind(status_, &stmt_, SQL_DIALECT_V6, in_.da)) return fail(QStringLiteral("Could not describe parameters"));
    // The same two steps as for the columns: enlarge and ask again.
    if (in_.da->sqld > in_.da->sqln) {
        const int n = in_.da->sqld;
        in_.resize(n);
        if (isc_dsql_describe_bind(status_, &stmt_, SQL_DIALECT_V6, in_.da)) return fail(QStringLiteral("Could not describe parameters"));
    }
    shape->in.assign(in_.da->sqlvar, in_.da->sqlvar + in_.da->sqld);
    shape_ = std::move(shape);
    applyShape();
    return true;
}

// Sets the column and parameter areas up from shape_: buffers for every column, the parameters as
// declared (binding changes their types).
void FbResult::applyShape()
{
    // An area is enlarged when the shape needs more room and otherwise reused with its sqln
    // unchanged; sqld says how many entries are in use.
    const StatementShape& s = *shape_;
    stmtType_ = s.type;
    const int nOut = int(s.out.size());
    if (out_.da == nullptr || out_.da->sqln < nOut) out_.resize(nOut);
    out_.da->sqld = short(nOut);
    std::copy(s.out.begin(), s.out.end(), out_.da->sqlvar);
    // Sized before the loop below takes addresses into it, as is outBuf_. Resizing either of them
    // later would leave sqlind and sqldata pointing at freed memory.
    outInd_.assign(size_t(nOut), 0);
    nullOf_.clear();
    nullOf_.reserve(size_t(nOut));
    for (const XSQLVAR& v : s.out) nullOf_.emplace_back(metaTypeOf(v));
    // One block for the columns rather than one allocation each (a wide row has hundreds).
    const auto room = [](const XSQLVAR& v) {
        // The column's bytes, two more for the length in front of a VARCHAR and one spare, rounded
        // up to a multiple of 8. A VARCHAR of 80 bytes takes 80 + 2 + 1 = 83 and so 88; an INTEGER
        // of 4 bytes takes 8; a double takes 16.
        size_t len = size_t(v.sqllen);
        if ((v.sqltype & ~1) == SQL_VARYING) len += sizeof(short);
        return (len + 1 + 7) & ~size_t(7);
    };
    size_t total = 0;
    for (int i = 0; i < nOut; ++i) total += room(out_.da->sqlvar[i]);
    outBuf_.assign(total, 0);
    size_t at = 0;
    for (int i = 0; i < nOut; ++i) {
        XSQLVAR& v = out_.da->sqlvar[i];
        v.sqldata = outBuf_.data() + at;
        at += room(v);
        v.sqlind = &outInd_[size_t(i)];
        v.sqltype |= 1;   // every column may be null
    }
    const int nIn = int(s.in.size());
    if (in_.da == nullptr || in_.da->sqln < nIn) in_.resize(nIn);
    in_.da->sqld = short(nIn);
    std::copy(s.in.begin(), s.in.end(), in_.da->sqlvar);
    inDeclared_.clear();
    for (const XSQLVAR& v : s.in) inDeclared_.push_back({v.sqltype, v.sqllen, v.sqlscale, v.sqlsubtype});
}

// Writes the bytes as a new blob in the statement's transaction; `id` is what the parameter then
// carries. The length of a segment is an unsigned short, so the bytes go in pieces of at most
// 32000: 70000 bytes become 32000, 32000 and 6000. An empty array gives an empty blob, not a null.
// When a piece fails, the unfinished blob is cancelled.
bool FbResult::writeBlob(const QByteArray& bytes, ISC_QUAD& id)
{
    isc_blob_handle blob = 0;
    if (isc_create_blob2(status_, dbh(), activeTr(), &blob, &id, 0, nullptr)) return fail(QStringLiteral("Could not create blob"));
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const unsigned short chunk = static_cast<unsigned short>(qMin<qsizetype>(32000, bytes.size() - pos));
        if (isc_put_segment(status_, &blob, chunk, bytes.constData() + pos)) {
            ISC_STATUS_ARRAY st{};
            isc_cancel_blob(st, &blob);
            return fail(QStringLiteral("Could not write blob"));
        }
        pos += chunk;
    }
    if (isc_close_blob(status_, &blob)) return fail(QStringLiteral("Could not close blob"));
    return true;
}

// Fills the parameter area from the values by position. A value is sent in a form chosen by the
// declared type, often a wider one than declared, and the engine converts it to the column's type.
// Fewer values than parameters is an error. sendHeld uses this as well, with the values a held row
// has kept.
bool FbResult::bindParameters(const QVariantList& values)
{
    const int n = in_.da->sqld;
    if (values.size() < n) {
        setLastError(QSqlError(QStringLiteral("Parameter count mismatch"),
                               QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(n),
                               QSqlError::StatementError));
        return false;
    }
    // The buffers of the last run are reused (assign keeps their room); a value of fixed size goes
    // into its own 8-byte slot, without a buffer of its own.
    inBuf_.resize(size_t(n));
    // Sized before the loop, because sqldata and sqlind point into these vectors until the
    // statement has run; a resize within the loop would break the pointers already set.
    inFixed_.assign(size_t(n), 0);
    inInd_.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = in_.da->sqlvar[i];
        const Declared& decl = inDeclared_[size_t(i)];
        // Back to the declaration first: the last run may have turned this parameter into text or
        // a 64-bit number, and the switch below has to choose by what the statement declares.
        v.sqltype = decl.type;
        v.sqllen = decl.len;
        v.sqlscale = decl.scale;
        v.sqlsubtype = decl.subtype;
        std::vector<char>& buf = inBuf_[size_t(i)];
        short& ind = inInd_[size_t(i)];
        const QVariant& val = values[i];
        v.sqlind = &ind;
        const int declared = v.sqltype & ~1;
        if (isNullValue(val)) {
            // An indicator of -1 makes the value null, and the type needs its low bit set for the
            // indicator to count. The engine still gets a zeroed buffer of the declared size, with
            // room for the length of a VARCHAR.
            ind = -1;
            v.sqltype = short(declared | 1);
            buf.assign(size_t(qMax<short>(v.sqllen, 8)) + sizeof(short), 0);
            v.sqldata = buf.data();
            continue;
        }
        ind = 0;
        char* fixed = reinterpret_cast<char*>(&inFixed_[size_t(i)]);
        switch (declared) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            // Whole and scaled numbers go as a 64-bit whole number at the declared scale.
            qint64 x;
            // 19.99 for a column of scale -2 is multiplied to 1998.9999999999998 in binary
            // arithmetic; rounding makes it 1999, where cutting off would store 19.98.
            if (v.sqlscale < 0) x = qint64(std::llround(asDouble(val) * double(pow10(-v.sqlscale))));
            else if (holds<double>(val)) x = qint64(std::llround(heldValue<double>(val)));
            else if (holds<int>(val)) x = heldValue<int>(val);
            else if (holds<qlonglong>(val)) x = heldValue<qlonglong>(val);
            else if (val.typeId() == QMetaType::Double || val.typeId() == QMetaType::Float) x = qint64(std::llround(val.toDouble()));
            else if (val.typeId() == QMetaType::QString) {
                // "12" is read directly; "12.6" is no whole number, so it goes through a double
                // and is rounded to 13. A text that is no number ends as 0.
                bool ok = false;
                x = val.toLongLong(&ok);
                if (!ok) x = qint64(std::llround(val.toDouble()));
            } else x = val.toLongLong();
            std::memcpy(fixed, &x, sizeof x);
            // Sent as 64 bits whatever the declared width. sqlscale keeps its declared value, so
            // 1999 at scale -2 reaches the engine as 19.99.
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof(qint64);
            v.sqldata = fixed;
            continue;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            const double d = asDouble(val);
            std::memcpy(fixed, &d, sizeof d);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = sizeof d;
            v.sqlscale = 0;
            v.sqldata = fixed;
            continue;
        }
        case SQL_TYPE_DATE: {
            QDate d = holds<QDate>(val) ? heldValue<QDate>(val)
                      : val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqldata = fixed;
            // A value that yields no valid date is sent as null; times and timestamps below follow
            // the same rule. The type and the buffer are set before this exit, so the parameter is
            // complete either way.
            if (!d.isValid()) {
                ind = -1;
                continue;
            }
            const ISC_DATE x = fromQDate(d);
            std::memcpy(fixed, &x, sizeof x);
            v.sqllen = sizeof x;
            continue;
        }
        case SQL_TYPE_TIME: {
            const QTime t = val.typeId() == QMetaType::QDateTime ? val.toDateTime().time() : val.toTime();
            const ISC_TIME x = t.isValid() ? fromQTime(t) : 0;
            if (!t.isValid()) ind = -1;
            std::memcpy(fixed, &x, sizeof x);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof x;
            v.sqldata = fixed;
            continue;
        }
        case SQL_TIMESTAMP: {
            // A bare date becomes the start of that day.
            QDateTime dt = val.typeId() == QMetaType::QDate ? val.toDate().startOfDay() : val.toDateTime();
            ISC_TIMESTAMP x{};
            if (!dt.isValid()) ind = -1;
            else {
                x.timestamp_date = fromQDate(dt.date());
                x.timestamp_time = fromQTime(dt.time());
            }
            std::memcpy(fixed, &x, sizeof x);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof x;
            v.sqldata = fixed;
            continue;
        }
        case SQL_BLOB: {
            const QByteArray bytes = val.typeId() == QMetaType::QByteArray ? val.toByteArray() : val.toString().toUtf8();
            ISC_QUAD id{};
            // The blob is written now, before the statement runs and in the same transaction; the
            // parameter itself carries no more than the 8-byte id. Text is stored as UTF-8.
            if (!writeBlob(bytes, id)) return false;
            std::memcpy(fixed, &id, sizeof id);
            v.sqltype = SQL_BLOB | 1;
            v.sqllen = sizeof id;
            v.sqldata = fixed;
            continue;
        }
        case SQL_BOOLEAN: {
            *reinterpret_cast<char*>(fixed) = val.toBool() ? 1 : 0;
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
            v.sqldata = fixed;
            continue;
        }
        default: {
            // Text: sent as it is, cut at the declared length (at a character boundary) as the
            // cursor layer cuts text longer than its column.
            if (holds<QString>(val) || val.typeId() == QMetaType::QString) {
                // The common case, plain ASCII text: copied straight into the buffer (its UTF-8 is
                // itself, one byte a character), cut as below.
                const QString& s = *static_cast<const QString*>(val.constData());
                const QChar* u = s.constData();
                const qsizetype len = s.size();
                qsizetype k = 0;
                while (k < len && u[k].unicode() < 0x80) ++k;
                if (k == len) {
                    qsizetype keep = len;
                    if (declared == SQL_TEXT || declared == SQL_VARYING) {
                        // The low byte of the subtype names the character set, and sqllen counts
                        // bytes. For 10 characters at four bytes each sqllen is 40, so `keep` is
                        // limited to 40 / 4 = 10, not to 40.
                        const int charset = v.sqlsubtype & 0xff;
                        const int perChar = charset == 4 ? 4 : charset == 3 ? 3 : 1;
                        if (perChar > 1 && keep > v.sqllen / perChar) keep = v.sqllen / perChar;
                        if (keep > v.sqllen) keep = v.sqllen;
                    }
                    // The buffer grows but does not shrink. Bytes of a longer earlier value may
                    // remain behind the end; sqllen keeps them from being sent.
                    if (buf.size() < size_t(keep) + 1) buf.resize(size_t(keep) + 1);
                    char* out = buf.data();
                    for (qsizetype j = 0; j < keep; ++j) out[j] = char(u[j].unicode());
                    out[keep] = 0;
                    if (declared != SQL_TEXT && declared != SQL_VARYING) v.sqlsubtype = 0;
                    v.sqltype = SQL_TEXT | 1;
                    v.sqllen = short(keep);
                    break;
                }
            }
            QByteArray bytes;
            // Other types are written as text: dates in ISO form and doubles with 15 significant
            // digits, so that 0.1 + 0.2 goes out as 0.3 and not with the noise of its last binary
            // digits.
            if (val.typeId() == QMetaType::QDate) bytes = val.toDate().toString(Qt::ISODate).toUtf8();
            else if (val.typeId() == QMetaType::QDateTime) bytes = val.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            else if (val.typeId() == QMetaType::Double) bytes = QByteArray::number(val.toDouble(), 'g', 15);
            else if (val.typeId() == QMetaType::Bool) bytes = val.toBool() ? "1" : "0";
            else bytes = val.toString().toUtf8();
            if (declared == SQL_TEXT || declared == SQL_VARYING) {
                // The declared length is in bytes: characters times the bytes of the character set.
                const int charset = v.sqlsubtype & 0xff;
                const int perChar = charset == 4 ? 4 : charset == 3 ? 3 : 1;
                // A column of 5 characters at four bytes each has sqllen 20 and maxChars 5.
                // "Müller" has 7 bytes, more than 5, so its characters are counted: 6, and it is
                // cut to "Mülle". The limit in bytes alone would have let it through.
                const int maxChars = v.sqllen / perChar;
                // A text of no more bytes than the characters allowed has no more characters either.
                if (perChar > 1 && bytes.size() > maxChars) {
                    const QString text = QString::fromUtf8(bytes);
                    if (text.size() > maxChars) bytes = text.left(maxChars).toUtf8();
                }
                if (bytes.size() > v.sqllen) {
                    // Steps back from the middle of a character: bytes of the form 10xxxxxx
                    // continue one. With room for 5 bytes, "abcdü" has 6; the byte at 5 continues
                    // the "ü", the one at 4 begins it, so the text is cut to the 4 bytes "abcd".
                    qsizetype cut = v.sqllen;
                    while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80) --cut;
                    bytes.truncate(cut);
                }
            }
            buf.assign(size_t(bytes.size()) + 1, 0);
            std::memcpy(buf.data(), bytes.constData(), size_t(bytes.size()));
            if (declared != SQL_TEXT && declared != SQL_VARYING) v.sqlsubtype = 0;
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(bytes.size());
            break;
        }
        }
        v.sqldata = buf.data();
    }
    return true;
}

// Runs the prepared statement in one of two ways. A plain insert into a table whose rows are being
// held is put aside and reported as done; anything else first sends the held rows it depends on,
// then binds and executes. A select leaves its cursor open for the fetches, while another
// statement with its own transaction commits it here.
bool FbResult::exec()
{
    if (!stmt_) {
        setLastError(QSqlError(QStringLiteral("No statement prepared"), QString(), QSqlError::StatementError));
        return false;
    }
    // The engine refuses to execute a select whose cursor is still open, so the last run's cursor
    // goes first.
    closeCursor();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    cache_.clear();
    // The last run's row keeps its room for this run's first (the values are not read before a
    // row is fetched: the position is before the first row until then).
    rowsAffected_ = -1;
    rowsCounted_ = true;
    // closeCursor() above ends a select's own transaction, even the one it was prepared in, so
    // outside the shared transaction a select starts a new one here for this run.
    if (!drv()->inTransaction() && !ownTr_ && !drv()->startTransaction(&ownTr_)) {
        setLastError(drv()->lastError());
        return false;
    }
    FbDriver* d = drv();
    // A held row is sent later by its handle in the shared transaction. The handle must therefore
    // belong to the transaction open now, which rules out a statement with its own one or from an
    // earlier serial.
    if (d->holding_ && !ownTr_ && in_.da->sqld > 0 && shape_ && preparedSerial_ == d->transactionSerial()
        && d->holds(words().insertTable)) {
        // A plain insert while the connection holds them: kept, answered as one row written.
        const QVariantList& values = boundValues();
        // With too few values the insert takes the normal way, where bindParameters reports the
        // mismatch.
        if (values.size() >= in_.da->sqld) {
            // Noted at this point, because sendHeld runs the row later without noting it.
            d->noteExecute(text_, false);
            d->holdRow(stmt_, shape_, shape_->insertTable, values);
            // rowsCounted_ is still true from above, so numRowsAffected() answers 1 without asking
            // the engine about a statement that has not run yet.
            rowsAffected_ = 1;
            setActive(true);
            return true;
        }
    }
    // Sent before the statement runs, so that it meets the rows that earlier inserts have been
    // told are written.
    sendHeldItNames();
    if (in_.da->sqld > 0 && !bindParameters(boundValues())) {
        endOwnTransaction(false);
        return false;
    }
    XSQLDA* in = in_.da->sqld > 0 ? in_.da : nullptr;
    const bool select = isSelect();
    d->noteExecute(text_, select);
    // A procedure that returns values delivers its one row with the execution itself, into the
    // output area and without a cursor; that takes isc_dsql_execute2.
    const bool procedureRow = stmtType_ == isc_info_sql_stmt_exec_procedure && out_.da->sqld > 0;
    ISC_STATUS r = procedureRow ? isc_dsql_execute2(status_, activeTr(), &stmt_, SQL_DIALECT_V6, in, out_.da)
                                : isc_dsql_execute(status_, activeTr(), &stmt_, SQL_DIALECT_V6, in);
    if (r) {
        const bool res = fail(QStringLiteral("Could not execute statement"));
        endOwnTransaction(false);
        return res;
    }
    if (select) {
        cursorOpen_ = true;
        cursorSerial_ = drv()->transactionSerial();
    } else {
        // The count of rows changed is asked of the engine only when someone wants it; a
        // statement of its own transaction counts now, while that transaction is still there.
        rowsCounted_ = false;
        if (ownTr_) countRows();
        if (procedureRow) {
            QVariantList row;
            for (int i = 0; i < out_.da->sqld; ++i) row << readColumn(out_.da->sqlvar[i]);
            cache_.push_back(row);
            setSelect(true);
        }
        endOwnTransaction(true);
    }
    setActive(true);
    return true;
}

// The sender borrows the row's handle and shape. Its own stmt_ stays 0, so destroying the sender
// does not free a handle that a query or the driver's store still owns.
bool FbResult::sendHeld(unsigned int statement, const std::shared_ptr<const StatementShape>& shape, const QVariantList& values)
{
    // Neighbouring rows of a block often come from one statement; the areas are set up again just
    // when the shape changes.
    if (shape_ != shape) {
        shape_ = shape;
        applyShape();
    }
    if (!bindParameters(values)) return false;
    isc_stmt_handle h = statement;
    if (isc_dsql_execute(status_, static_cast<isc_tr_handle*>(drv()->trHandle()), &h, SQL_DIALECT_V6, in_.da))
        return fail(QStringLiteral("Could not execute statement"));
    return true;
}

int FbResult::numRowsAffected()
{
    if (!rowsCounted_ && stmt_) countRows();
    return rowsAffected_;
}

void FbResult::countRows()
{
    // Set before asking, so the question is put once; when the engine gives no answer,
    // rowsAffected_ keeps the -1 that exec() set.
    rowsCounted_ = true;
    char item = isc_info_sql_records;
    char buf[64] = {};
    ISC_STATUS_ARRAY st{};
    if (isc_dsql_sql_info(st, &stmt_, 1, &item, sizeof buf, buf) || buf[0] != isc_info_sql_records) return;
    int total = 0;
    // Behind the item code and its two-byte length come groups of a tag, a two-byte length and a
    // count. The engine also counts rows read; that group is stepped over, so an update that reads
    // 10 rows and changes 3 gives 3.
    const char* p = buf + 3;
    const char* end = buf + sizeof buf;
    while (p < end && *p != isc_info_end) {
        const char tag = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int value = int(isc_vax_integer(p, len));
        p += len;
        if (tag == isc_info_req_insert_count || tag == isc_info_req_update_count || tag == isc_info_req_delete_count)
            total += value;
    }
    rowsAffected_ = total;
}

QByteArray FbResult::readBlob(const ISC_QUAD& idIn)
{
    ISC_QUAD id = idIn;
    isc_blob_handle blob = 0;
    QByteArray out;
    ISC_STATUS_ARRAY st{};
    if (isc_open_blob2(st, dbh(), activeTr(), &blob, &id, 0, nullptr)) return out;
    char seg[8192];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS r = isc_get_segment(st, &blob, &got, sizeof seg, seg);
        // isc_segment means that the segment is longer than the buffer and goes on with the next
        // call. A segment of 20000 bytes arrives as 8192, 8192 and 3616, the first two with that
        // code. Other codes, the end of the blob among them, end the loop.
        if (r != 0 && st[1] != isc_segment) break;
        out.append(seg, got);
    }
    ISC_STATUS_ARRAY st2{};
    isc_close_blob(st2, &blob);
    return out;
}

// Builds a variant from the column's buffer. For a blob the buffer holds an id, and the bytes are
// read here, so the transaction of the statement must still be open.
QVariant FbResult::readColumn(const XSQLVAR& v)
{
    if (v.sqlind && *v.sqlind == -1) {
        // The column's place in the area gives its prepared null value, which carries the column's
        // type; building one from the description is the way for an entry without one.
        const qsizetype i = &v - out_.da->sqlvar;
        if (i >= 0 && size_t(i) < nullOf_.size()) return nullOf_[size_t(i)];
        return QVariant(metaTypeOf(v));
    }
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    // A CHAR column arrives padded with blanks to its full length, and the padding is kept here.
    case SQL_TEXT: return QString::fromUtf8(d, v.sqllen);
    case SQL_VARYING: {
        // A VARCHAR begins with its length in two bytes; the text follows directly.
        short len;
        std::memcpy(&len, d, sizeof len);
        return QString::fromUtf8(d + sizeof(short), len);
    }
    case SQL_SHORT: {
        const short x = rawAt<short>(d);
        if (v.sqlscale < 0) return double(x) / double(pow10(-v.sqlscale));
        return int(x);
    }
    case SQL_LONG: {
        const ISC_LONG x = rawAt<ISC_LONG>(d);
        if (v.sqlscale < 0) return double(x) / double(pow10(-v.sqlscale));
        return int(x);
    }
    case SQL_INT64: {
        const ISC_INT64 x = rawAt<ISC_INT64>(d);
        if (v.sqlscale < 0) return double(x) / double(pow10(-v.sqlscale));
        return qlonglong(x);
    }
    case SQL_FLOAT: {
        const float x = rawAt<float>(d);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double x = rawAt<double>(d);
        return x;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE x = rawAt<ISC_DATE>(d);
        return toQDate(x);
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME x = rawAt<ISC_TIME>(d);
        return toQTime(x);
    }
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP x = rawAt<ISC_TIMESTAMP>(d);
        return QDateTime(toQDate(x.timestamp_date), toQTime(x.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, d, sizeof id);
        return readBlob(id);
    }
    case SQL_BOOLEAN: return *d != 0;
    default: return QVariant();
    }
}

// Fetches the next row into `row`. It returns false at the end as well as on a failure;
// lastError() tells the two apart, and the cursor is closed in both cases.
bool FbResult::fetchRow(QVariantList& row)
{
    if (!cursorOpen_) return false;
    if (!ownTr_ && cursorSerial_ != drv()->transactionSerial()) {
        // The transaction of this cursor has ended: its rows are gone.
        cursorOpen_ = false;
        setLastError(QSqlError(QStringLiteral("Could not fetch next item"),
                               QStringLiteral("The transaction of the statement has ended"), QSqlError::StatementError));
        return false;
    }
    // Needed before a fetch as well as before the run, because inserts may have been held since
    // the cursor was opened.
    sendHeldItNames();
    const ISC_STATUS r = isc_dsql_fetch(status_, &stmt_, SQL_DIALECT_V6, out_.da);
    // 100 is the engine's answer after the last row, not an error. The cursor is closed at once,
    // which also ends a select's own transaction.
    if (r == 100) {
        closeCursor();
        return false;
    }
    if (r) {
        fail(QStringLiteral("Could not fetch next item"));
        closeCursor();
        return false;
    }
    const int n = out_.da->sqld;
    if (row.size() == n) {
        // The row of the cursor's last fetch: each value is set in place, a null or a number
        // without building a variant when the place already holds one of its type.
        QVariant* cells = row.data();
        for (int i = 0; i < n; ++i) readColumnInto(i, cells[i]);
        return true;
    }
    row.clear();
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << readColumn(out_.da->sqlvar[i]);
    return true;
}

// Does the work of readColumn but writes into an existing variant, so that a long cursor reuses
// the storage of its row. Both must give the same value and type for a column: a row's first read
// may go through one and the later reads through the other.
void FbResult::readColumnInto(int i, QVariant& cell)
{
    const XSQLVAR& v = out_.da->sqlvar[i];
    if (v.sqlind && *v.sqlind == -1) {
        const QVariant& null = nullOf_[size_t(i)];
        const QVariant::Private& d = cell.data_ptr();
        // A cell that is already null and of the column's type is left alone.
        if (!(d.is_null && d.typeInterface() == null.data_ptr().typeInterface())) assignVariant(cell, null);
        return;
    }
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        const short x = rawAt<short>(d);
        if (v.sqlscale < 0) setVariant(cell, double(x) / double(pow10(-v.sqlscale)));
        else setVariant(cell, int(x));
        return;
    }
    case SQL_LONG: {
        const ISC_LONG x = rawAt<ISC_LONG>(d);
        if (v.sqlscale < 0) setVariant(cell, double(x) / double(pow10(-v.sqlscale)));
        else setVariant(cell, int(x));
        return;
    }
    case SQL_INT64: {
        const ISC_INT64 x = rawAt<ISC_INT64>(d);
        if (v.sqlscale < 0) setVariant(cell, double(x) / double(pow10(-v.sqlscale)));
        else setVariant(cell, qlonglong(x));
        return;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: setVariant(cell, rawAt<double>(d)); return;
    case SQL_FLOAT: setVariant(cell, double(rawAt<float>(d))); return;
    case SQL_TEXT:
    case SQL_VARYING: {
        const char* text = d;
        qsizetype len = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short n;
            std::memcpy(&n, d, sizeof n);
            text = d + sizeof(short);
            len = n;
        }
        QVariant::Private& p = cell.data_ptr();
        // The string is replaced in place when the variant holds a QString in its own storage. A
        // shared one is not touched, since other variants may see the same string; the plain
        // assignment below gives the cell a new one.
        if (!p.is_shared && p.typeInterface() == QMetaType::fromType<QString>().iface()) {
            *static_cast<QString*>(const_cast<void*>(p.storage())) = QString::fromUtf8(text, len);
            // Cleared by hand, because writing into the storage does not tell the variant that a
            // null has become a value.
            p.is_null = false;
        } else {
            cell = QString::fromUtf8(text, len);
        }
        return;
    }
    default: cell = readColumn(v); return;
    }
}

// Like fetchRow, but the values stay in the column buffers until a reader asks for them; the next
// fetch overwrites them. It also moves the position, which fetchRow leaves to its callers.
int FbResult::fetchRaw()
{
    // The values of the query's last row are not kept for value() while the reader reads.
    current_.clear();
    if (!cursorOpen_) return 0;
    if (!ownTr_ && cursorSerial_ != drv()->transactionSerial()) {
        cursorOpen_ = false;
        setLastError(QSqlError(QStringLiteral("Could not fetch next item"),
                               QStringLiteral("The transaction of the statement has ended"), QSqlError::StatementError));
        setAt(QSql::AfterLastRow);
        return -1;
    }
    sendHeldItNames();
    const ISC_STATUS r = isc_dsql_fetch(status_, &stmt_, SQL_DIALECT_V6, out_.da);
    if (r == 100) {
        closeCursor();
        setAt(QSql::AfterLastRow);
        return 0;
    }
    if (r) {
        fail(QStringLiteral("Could not fetch next item"));
        closeCursor();
        setAt(QSql::AfterLastRow);
        return -1;
    }
    // The position is negative before the first row, so the first fetch makes it row 0.
    setAt(at() < 0 ? 0 : at() + 1);
    return 1;
}

bool FbResult::fetchNext()
{
    // A scrollable query, or one with rows in cache_, is served by fetch(), which reads from the
    // cache and adds to it as needed.
    if (!isForwardOnly() || !cache_.empty()) return fetch(at() < 0 ? 0 : at() + 1);
    // Read into the current row, whose storage then serves every row of the cursor (a failed
    // fetch leaves it as it was).
    if (!fetchRow(current_)) {
        setAt(QSql::AfterLastRow);
        return false;
    }
    setAt(at() < 0 ? 0 : at() + 1);
    return true;
}

bool FbResult::fetch(int i)
{
    if (i < 0) return false;
    if (isForwardOnly() && cache_.empty()) {
        // A forward-only cursor cannot go back. The current row itself is still there, so asking
        // for it again succeeds without a fetch; from row 0 to row 3 the loop fetches three times.
        if (i < at()) return false;
        while (at() < i || at() < 0) {
            if (!fetchNext()) return false;
        }
        return true;
    }
    // With 2 rows cached, asking for row 5 reads four more. When the cursor ends before that, the
    // rows read so far stay in the cache and the position goes behind the last one.
    while (int(cache_.size()) <= i) {
        QVariantList row;
        if (!fetchRow(row)) {
            setAt(QSql::AfterLastRow);
            return false;
        }
        cache_.push_back(std::move(row));
    }
    current_ = cache_[size_t(i)];
    setAt(i);
    return true;
}

bool FbResult::fetchFirst()
{
    if (isForwardOnly() && cache_.empty()) {
        // Once the cursor has moved, this succeeds just while it still stands on row 0.
        if (at() != QSql::BeforeFirstRow) return at() == 0;
        return fetchNext();
    }
    return fetch(0);
}

bool FbResult::fetchLast()
{
    if (isForwardOnly() && cache_.empty()) {
        bool any = false;
        while (fetchNext()) any = true;
        return any;
    }
    // The last row is known only after the cursor has been read to its end, so the remaining rows
    // go into the cache first.
    while (true) {
        QVariantList row;
        if (!fetchRow(row)) break;
        cache_.push_back(std::move(row));
    }
    if (cache_.empty()) return false;
    return fetch(int(cache_.size()) - 1);
}

QVariant FbResult::data(int i)
{
    if (i < 0 || i >= current_.size()) return QVariant();
    return current_[i];
}

bool FbResult::isNull(int i)
{
    if (i < 0 || i >= current_.size()) return true;
    return current_[i].isNull();
}

// Made from the statement's description, so the columns are known before a row is fetched. The
// name is the alias: "SELECT A AS B" gives a field B. Without a prepared statement the record is
// empty.
QSqlRecord FbResult::record() const
{
    QSqlRecord rec;
    if (!stmt_ || !out_.da) return rec;
    for (int i = 0; i < out_.da->sqld; ++i) {
        const XSQLVAR& v = out_.da->sqlvar[i];
        const QString name = QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed();
        QSqlField f(name, metaTypeOf(v), QString::fromUtf8(v.relname, v.relname_length).trimmed());
        f.setLength(v.sqllen);
        f.setPrecision(qAbs(v.sqlscale));
        rec.append(f);
    }
    return rec;
}

// ---------------------------------------------------------------------------------------------
FbDriver::FbDriver(QObject* parent) : QSqlDriver(parent) {}

FbDriver::~FbDriver()
{
    if (isOpen()) close();
    // Deleted within this body, while the driver that the result refers to during its clean-up
    // still exists.
    delete sender_;
}

// Named placeholders are not offered, so Qt rewrites them to '?' before it calls prepare(); see
// savePrepare.
bool FbDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

// Attaches to the database with a parameter block of user, password and character set. An open
// attachment is closed first. On failure db_ is not set and the driver stays closed, with the
// engine's reason as the last error.
bool FbDriver::open(const QString& dbName, const QString& user, const QString& password, const QString& host, int port,
                    const QString& /*connOpts*/)
{
    if (isOpen()) close();
    QByteArray dpb;
    // An entry is a tag, one byte of length and the value. The length has just that one byte, so a
    // longer value is cut at 255.
    auto add = [&dpb](char tag, const QByteArray& v) {
        dpb.append(tag);
        dpb.append(char(qMin<qsizetype>(v.size(), 255)));
        dpb.append(v.left(255));
    };
    dpb.append(char(isc_dpb_version1));
    if (!user.isEmpty()) add(isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty()) add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    // An entry without a value (length 0) that tells the engine to read the file name passed below
    // as UTF-8.
    dpb.append(char(isc_dpb_utf8_filename));
    dpb.append(char(0));
    QString name = dbName;
    // A server is written in front of the path, with the port when one is given: "host/3050:path",
    // or "host:path" without one. With no host the path stands alone.
    if (!host.isEmpty()) name = host + (port > 0 ? QStringLiteral("/%1").arg(port) : QString()) + QLatin1Char(':') + dbName;
    const QByteArray file = name.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(file.size()), file.constData(), &db, short(dpb.size()), dpb.constData())) {
        setLastError(makeError(QStringLiteral("Error opening database"), status, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    db_ = db;
    setOpen(true);
    setOpenError(false);
    return true;
}

// Hands out the handle kept last under this text and forgets it, so the caller owns it from then
// on; 0 when there is none. An emptied entry is removed from the hash.
unsigned int FbDriver::takeStatement(const QByteArray& text, std::shared_ptr<const StatementShape>* shape)
{
    auto it = kept_.find(text);
    if (it == kept_.end() || it->empty()) return 0;
    Kept k = std::move(it->back());
    it->pop_back();
    if (it->empty()) kept_.erase(it);
    --keptCount_;
    if (shape) *shape = std::move(k.shape);
    return k.statement;
}

void FbDriver::keepStatement(const QByteArray& text, unsigned int statement, std::shared_ptr<const StatementShape> shape)
{
    // When the store is full, the handle offered is dropped and the older ones stay.
    if (keptCount_ >= keptLimit_) {
        beforeDrop(statement);
        ISC_STATUS_ARRAY st{};
        isc_stmt_handle h = statement;
        isc_dsql_free_statement(st, &h, DSQL_drop);
        return;
    }
    // One text may have several handles: queries of the same text that were alive together each
    // bring back their own.
    kept_[text].push_back(Kept{statement, std::move(shape)});
    ++keptCount_;
}

void FbDriver::dropKeptStatements()
{
    // Held rows are sent by handles that may be among those dropped below, so they go first.
    // close() and rollbackTransaction() discard the held rows before they call this, and nothing
    // is sent there.
    if (heldCount_ > 0) sendHeldRows();
    // Raised even when no statement was kept, as a sign that handles remembered from before may no
    // longer be used.
    ++epoch_;
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        for (const Kept& k : it.value()) {
            ISC_STATUS_ARRAY st{};
            isc_stmt_handle h = k.statement;
            isc_dsql_free_statement(st, &h, DSQL_drop);
        }
    kept_.clear();
    keptCount_ = 0;
}

void FbDriver::close()
{
    if (!isOpen()) return;
    // The open transaction is rolled back below, so its held rows are discarded. This has to come
    // before dropKeptStatements(), which would send them.
    dropHeldRows();
    dropKeptStatements();
    ISC_STATUS_ARRAY status{};
    if (tr_) {
        isc_rollback_transaction(status, &tr_);
        tr_ = 0;
        // Results that outlive the connection see by the serial that their transaction is over.
        ++serial_;
    }
    isc_db_handle db = db_;
    isc_detach_database(status, &db);
    db_ = 0;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* FbDriver::createResult() const { return new FbResult(this); }

// From here on exec() answers plain inserts into these tables itself. The rows wait in held_ until
// a block is full, a statement names their table, or the transaction is committed.
void FbDriver::holdInserts(std::vector<QByteArray> tables, HeldLabel label, HeldRefusal refused)
{
    holding_ = true;
    heldTables_ = std::move(tables);
    heldLabel_ = std::move(label);
    heldRefused_ = std::move(refused);
}

bool FbDriver::stopHoldingInserts()
{
    // Sent while the handler is still set, so that refusals of the last rows are reported as well.
    const bool ok = sendHeldRows();
    holding_ = false;
    heldTables_.clear();
    heldLabel_ = {};
    heldRefused_ = {};
    return ok;
}

void FbDriver::holdRow(unsigned int statement, const std::shared_ptr<const StatementShape>& shape, const QByteArray& table,
                       QVariantList values)
{
    // Entries are added at the first row of a table and stay when their rows have gone, so held_
    // keeps the order in which the tables first came up and an index into it remains valid.
    size_t i = 0;
    while (i < held_.size() && held_[i].name != table) ++i;
    if (i == held_.size()) held_.push_back(HeldTable{table, {}});
    HeldTable& t = held_[i];
    if (t.rows.empty()) {
        // The table goes from no held rows to one: statements that had found nothing to send must
        // look again. Further rows of the same block change nothing in that respect.
        ++heldEpoch_;
        t.rows.reserve(kHeldBlock);
    }
    // The label is asked for now, while the caller still stands at the row's owner; by the time
    // the row is sent it may have moved on.
    t.rows.push_back(HeldRow{statement, shape, std::move(values), heldLabel_ ? heldLabel_() : QString()});
    // Counts the rows waiting on a handle; sendTable and takeHeldRow count down and remove the
    // entry at zero.
    ++heldByStatement_[statement];
    ++heldCount_;
    if (int(t.rows.size()) >= kHeldBlock) sendTable(i);
}

// Sends the held rows of one table in the order they came. A refused row does not stop the rest:
// it is reported, the next ones are still sent, and the result is false. The table is addressed by
// index throughout, since a report that holds new rows may make held_ grow and move its entries.
bool FbDriver::sendTable(size_t index)
{
    // Taken out first: a refusal's report may run statements of its own.
    std::vector<HeldRow> rows = std::move(held_[index].rows);
    held_[index].rows.clear();
    heldCount_ -= int(rows.size());
    if (!sender_) sender_ = static_cast<FbResult*>(createResult());
    bool ok = true;
    for (const HeldRow& r : rows) {
        auto it = heldByStatement_.find(r.statement);
        if (it != heldByStatement_.end() && --*it <= 0) heldByStatement_.erase(it);
        if (sender_->sendHeld(r.statement, r.shape, r.values)) continue;
        ok = false;
        const QSqlError error = sender_->lastError();
        // With a handler the refusal is told to it together with the row's label. Without one it
        // becomes the driver's last error, which is what commitTransaction relies on.
        if (heldRefused_) heldRefused_(r.label, error, held_[index].name);
        else setLastError(error);
    }
    return ok;
}

// Sends the tables that appear in the sorted list `names`, or all of them when it is null. Tables
// go in the order in which they first held a row, and a refusal in one does not keep the others
// back.
bool FbDriver::sendHeldNamed(const std::vector<QByteArray>* names)
{
    bool ok = true;
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].rows.empty()) continue;
        if (names && !std::binary_search(names->begin(), names->end(), held_[i].name)) continue;
        if (!sendTable(i)) ok = false;
    }
    return ok;
}

bool FbDriver::sendHeldRows() { return heldCount_ == 0 || sendHeldNamed(nullptr); }

// Looks for the one held row whose key columns hold the given values and hands it over with its
// columns and values side by side. The row then no longer counts as held, so the caller has to
// write it. Column names must be in upper case, as readWords stores them. The outputs are set only
// when a row is returned.
bool FbDriver::takeHeldRow(const QByteArray& table, const std::vector<QByteArray>& keyColumns, const QVariantList& key,
                           std::vector<QByteArray>& columns, QVariantList& values)
{
    if (heldCount_ == 0 || keyColumns.empty() || keyColumns.size() != size_t(key.size())) return false;
    const auto sameKeyValue = [](const QVariant& held, const QVariant& wanted) {
        // Texts as the engine compares CHAR values: trailing blanks do not count.
        if (held.typeId() == QMetaType::QString && wanted.typeId() == QMetaType::QString) {
            QStringView a(*static_cast<const QString*>(held.constData())), b(*static_cast<const QString*>(wanted.constData()));
            while (!a.isEmpty() && a.back() == QLatin1Char(' ')) a.chop(1);
            while (!b.isEmpty() && b.back() == QLatin1Char(' ')) b.chop(1);
            return a == b;
        }
        // A held null matches nothing here, not even another null, as in SQL.
        return !held.isNull() && held == wanted;
    };
    for (HeldTable& t : held_) {
        if (t.name != table) continue;
        size_t found = t.rows.size();
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const HeldRow& row = t.rows[r];
            const std::vector<QByteArray>& cols = row.shape->insertColumns;
            // Without known columns, or with more values than columns, a value cannot be matched
            // to its column by position.
            if (cols.empty() || cols.size() != size_t(row.values.size())) continue;
            bool match = true;
            for (size_t k = 0; match && k < keyColumns.size(); ++k) {
                const auto c = std::find(cols.begin(), cols.end(), keyColumns[k]);
                match = c != cols.end() && sameKeyValue(row.values[c - cols.begin()], key[qsizetype(k)]);
            }
            if (!match) continue;
            if (found != t.rows.size()) return false;   // two rows of one key: each goes as it came
            // The search goes on after a hit to find out whether a second row has the same key.
            found = r;
        }
        if (found == t.rows.size()) return false;
        HeldRow row = std::move(t.rows[found]);
        // Erasing moves the later rows up, so their order stays as they were inserted.
        t.rows.erase(t.rows.begin() + qsizetype(found));
        auto it = heldByStatement_.find(row.statement);
        if (it != heldByStatement_.end() && --*it <= 0) heldByStatement_.erase(it);
        --heldCount_;
        columns = row.shape->insertColumns;
        values = std::move(row.values);
        return true;
    }
    return false;
}

void FbDriver::dropHeldRows()
{
    // The entries of the tables stay, just their rows go; refusals are not reported, because the
    // rows are not sent.
    for (HeldTable& t : held_) t.rows.clear();
    heldByStatement_.clear();
    heldCount_ = 0;
}

// Starts a transaction into the given handle, for the shared one as well as for a statement's own.
// The options are read at this moment, so a changed lock timeout or read-only setting applies from
// the next start.
bool FbDriver::startTransaction(void* trHandle)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(options_.readOnly ? isc_tpb_read : isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    // With record versions a read gets the last committed version of a row that another
    // transaction is changing, instead of meeting its lock.
    tpb.append(char(isc_tpb_rec_version));
    if (options_.lockTimeoutSeconds <= 0) {
        tpb.append(char(isc_tpb_nowait));
    } else {
        tpb.append(char(isc_tpb_wait));
        tpb.append(char(isc_tpb_lock_timeout));
        const qint32 secs = options_.lockTimeoutSeconds;
        // The timeout follows as a length of 4 and then its bytes, lowest first: 10 seconds are
        // 10, 0, 0, 0 and 300 seconds are 44, 1, 0, 0.
        tpb.append(char(4));
        for (int i = 0; i < 4; ++i) tpb.append(char((secs >> (8 * i)) & 0xff));
    }
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = db_;
    if (isc_start_transaction(status, static_cast<isc_tr_handle*>(trHandle), 1, &db, short(tpb.size()), tpb.constData())) {
        setLastError(makeError(QStringLiteral("Could not start transaction"), status, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool FbDriver::beginTransaction()
{
    if (!isOpen() || tr_) return false;
    // A local handle, so that tr_ is set on success alone: a tr_ other than 0 is what commit,
    // rollback and the check above take for an open transaction.
    isc_tr_handle tr = 0;
    if (!startTransaction(&tr)) return false;
    tr_ = tr;
    return true;
}

bool FbDriver::commitTransaction()
{
    if (!isOpen() || !tr_) return false;
    // Held rows go before the commit; one refused fails it (the caller rolls back).
    if (heldCount_ > 0) {
        // The handler is set aside for this one sending, so that a refusal becomes the last error,
        // which the caller of the commit reads. It is put back at once, whatever the outcome.
        const HeldRefusal refused = std::exchange(heldRefused_, {});
        const bool sent = sendHeldRows();
        heldRefused_ = refused;
        if (!sent) return false;
    }
    dropKeptStatements();
    ISC_STATUS_ARRAY status{};
    // The commit works on a copy, so that after a failure tr_ still names the open transaction.
    isc_tr_handle tr = tr_;
    if (isc_commit_transaction(status, &tr)) {
        // The transaction stays open: the caller may roll it back.
        setLastError(makeError(QStringLiteral("Unable to commit transaction"), status, QSqlError::TransactionError));
        return false;
    }
    tr_ = 0;
    // Cursors and handles of the ended transaction are recognised from now on by their older
    // serial.
    ++serial_;
    return true;
}

bool FbDriver::rollbackTransaction()
{
    if (!isOpen() || !tr_) return false;
    // Discarded before dropKeptStatements(), which would otherwise send rows into a transaction
    // about to be undone.
    dropHeldRows();
    dropKeptStatements();
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = tr_;
    const bool ok = !isc_rollback_transaction(status, &tr);
    // Cleared whether or not the engine reported an error: for the driver the transaction is over,
    // and a new one can begin.
    tr_ = 0;
    ++serial_;
    if (!ok) setLastError(makeError(QStringLiteral("Unable to rollback transaction"), status, QSqlError::TransactionError));
    return ok;
}

QString FbDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    QString r = identifier;
    if (!r.isEmpty() && !r.startsWith(QLatin1Char('"'))) {
        // A quote within the name is doubled, so a"b becomes "a""b". A name that already begins
        // with a quote is taken as quoted and returned unchanged.
        r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        r = QLatin1Char('"') + r + QLatin1Char('"');
    }
    return r;
}

QVariant FbDriver::handle() const { return QVariant::fromValue<uint>(db_); }

// ---------------------------------------------------------------------------------------------
// FbRows

namespace {
bool isNullColumn(const XSQLVAR& v) { return v.sqlind && *v.sqlind == -1; }
}

FbRows::FbRows(QSqlQuery& q) : q_(q)
{
    auto* r = dynamic_cast<FbResult*>(const_cast<QSqlResult*>(q.result()));
    // The buffers are read directly just for an active result of this driver that is forward only,
    // has nothing cached and has not been read yet. Otherwise fb_ is not set here and the readers
    // below go through the query.
    if (r && r->isActive() && r->rawReadable() && r->at() == QSql::BeforeFirstRow) fb_ = r;
}

// Moves to the next row; false means the end or a failure. After a failure the reader stays failed
// and does not fetch again, so a loop that ends has to check for one.
bool FbRows::next()
{
    if (failed_) return false;
    if (!fb_) {
        if (q_.next()) return true;
        // QSqlQuery::next() returns false in both cases, so the last error decides; the direct way
        // has -1 for a failure and 0 for the end.
        if (q_.lastError().isValid()) {
            failed_ = true;
            error_ = q_.lastError().text();
        }
        return false;
    }
    const int got = fb_->fetchRaw();
    if (got < 0) {
        failed_ = true;
        error_ = fb_->lastError().text();
    }
    return got > 0;
}

int FbRows::columns() const { return fb_ ? fb_->columnCount() : q_.record().count(); }

bool FbRows::isNull(int col) const
{
    if (!fb_) return q_.isNull(col);
    // A column outside the row counts as null.
    return col < 0 || col >= fb_->columnCount() || isNullColumn(fb_->column(col));
}

// Reads the usual number types from the buffer without making a variant; other types, 64-bit
// numbers and text among them, go through readColumn. Null and a column outside the row give 0, so
// a caller that must tell them from a real 0 asks isNull().
double FbRows::toDouble(int col) const
{
    if (!fb_) return q_.value(col).toDouble();
    if (col < 0 || col >= fb_->columnCount()) return 0;
    const XSQLVAR& v = fb_->column(col);
    if (isNullColumn(v)) return 0;
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double x = rawAt<double>(d);
        return x;
    }
    case SQL_FLOAT: {
        const float x = rawAt<float>(d);
        return double(x);
    }
    case SQL_LONG: {
        const ISC_LONG x = rawAt<ISC_LONG>(d);
        return v.sqlscale < 0 ? double(x) / double(pow10(-v.sqlscale)) : double(int(x));
    }
    case SQL_SHORT: {
        const short x = rawAt<short>(d);
        return v.sqlscale < 0 ? double(x) / double(pow10(-v.sqlscale)) : double(int(x));
    }
    default: return fb_->readColumn(v).toDouble();
    }
}

int FbRows::toInt(int col) const
{
    if (!fb_) return q_.value(col).toInt();
    if (col < 0 || col >= fb_->columnCount()) return 0;
    const XSQLVAR& v = fb_->column(col);
    if (isNullColumn(v)) return 0;
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_LONG:
        // Only unscaled numbers are taken straight from the buffer. A scaled one leaves the switch
        // and is converted by readColumn first, since its stored number (1999 for 19.99) is not
        // its value.
        if (v.sqlscale >= 0) {
            const ISC_LONG x = rawAt<ISC_LONG>(d);
            return int(x);
        }
        break;
    case SQL_SHORT:
        if (v.sqlscale >= 0) {
            const short x = rawAt<short>(d);
            return int(x);
        }
        break;
    default: break;
    }
    return fb_->readColumn(v).toInt();
}

// For text columns the view points into the fetch buffer and holds until the next fetch, which
// overwrites it; a CHAR keeps its padding blanks. Other columns are written into text_, which the
// next such call replaces. A caller that needs the bytes longer has to copy them. Null gives an
// empty view.
QByteArrayView FbRows::bytes(int col) const
{
    if (fb_ && col >= 0 && col < fb_->columnCount()) {
        const XSQLVAR& v = fb_->column(col);
        if (isNullColumn(v)) return {};
        const char* d = v.sqldata;
        switch (v.sqltype & ~1) {
        case SQL_TEXT: return QByteArrayView(d, v.sqllen);
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, d, sizeof len);
            return QByteArrayView(d + sizeof(short), len);
        }
        default: break;
        }
    }
    if (isNull(col)) return {};
    text_ = toString(col).toUtf8();
    return text_;
}

QString FbRows::toString(int col) const
{
    if (!fb_) return q_.value(col).toString();
    if (col < 0 || col >= fb_->columnCount()) return QString();
    return fb_->readColumn(fb_->column(col)).toString();
}

QVariant FbRows::value(int col) const
{
    if (!fb_) return q_.value(col);
    if (col < 0 || col >= fb_->columnCount()) return QVariant();
    return fb_->readColumn(fb_->column(col));
}

// Writes into the caller's variant so that its storage serves row after row. A column outside the
// row leaves an invalid variant.
void FbRows::valueInto(int col, QVariant& cell) const
{
    if (!fb_) {
        cell = q_.value(col);
        return;
    }
    if (col < 0 || col >= fb_->columnCount()) {
        cell = QVariant();
        return;
    }
    fb_->readColumnInto(col, cell);
}

// Tells where bytes() can give the buffer itself instead of a converted copy. Through the query
// the answer is false.
bool FbRows::isRawText(int col) const
{
    if (!fb_ || col < 0 || col >= fb_->columnCount()) return false;
    const int type = fb_->column(col).sqltype & ~1;
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace qv
