/*
 * Turns a filter text into a SQL condition with '?' marks and the list of values for them.
 * tokenize splits the text into tokens closed by an End token, then Parser walks them once by
 * recursive descent, from orExpr through andExpr and notExpr to primary, which either opens a
 * bracket and starts again at orExpr or hands over to comparison. The SQL pieces come back as
 * return values, while the values are appended from left to right to one list passed down by
 * reference, so marks and values stay in step. A FilterParseError raised on the way becomes a
 * DbError in parseFilter.
 */
#include "db/filter.h"

#include "db/database.h"

#include "db/dberror.h"

#include <QList>

namespace qv {

// O'Brien becomes 'O''Brien' and an empty value becomes ''. tokenize undoes exactly this doubling,
// so a value quoted here comes back unchanged from a filter.
QString quoted(const QString& value)
{
    QString v = value;
    v.replace('\'', QStringLiteral("''"));
    return QStringLiteral("'") + v + QStringLiteral("'");
}

namespace {

// Keywords have no kind of their own: and, or, not, is and null arrive as Ident and are told apart
// by isWord. A sign is part of its Number, so there is no arithmetic.
enum class Tok { Ident, String, Number, Op, LParen, RParen, End };

struct Token {
    Tok kind;
    QString text;
    int pos;
};

struct FilterParseError {
    QString why;
};

// Only ASCII letters and digits make names and numbers: a digit of another script is no number.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Digits with at most one point, from s[i] on (which starts a number); i ends after it.
QString readNumber(const QString& s, int& i)
{
    const int n = int(s.size());
    const int start = i;
    bool dot = false;
    while (i < n && (isDigit(s[i]) || (s[i] == '.' && !dot))) {
        if (s[i] == '.') dot = true;
        ++i;
    }
    return s.mid(start, i - start);
}

QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        int start = i;
        if (c == '(') {
            out.push_back({Tok::LParen, QStringLiteral("("), start});
            ++i;
        } else if (c == ')') {
            out.push_back({Tok::RParen, QStringLiteral(")"), start});
            ++i;
        } else if (c == '\'') {
            QString v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote inside the value and does not end it.
                    // For 'a''b' the text becomes a'b, while '' alone closes at once and gives an
                    // empty text.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) throw FilterParseError{QStringLiteral("a quoted value is not closed")};
            out.push_back({Tok::String, v, start});
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            out.push_back({Tok::Number, readNumber(s, i), start});
        } else if (isLetter(c) || c == '_') {
            QString v;
            while (i < n && (isLetter(s[i]) || isDigit(s[i]) || s[i] == '_' || s[i] == '$')) v += s[i++];
            out.push_back({Tok::Ident, v, start});
        } else if (c == '=' ) {
            out.push_back({Tok::Op, QStringLiteral("="), start});
            ++i;
        } else if (c == '<' || c == '>' || c == '!') {
            QString v(c);
            ++i;
            // Only a directly following character joins the operator, so "< =" becomes two
            // operators and the parser refuses it.
            if (i < n && (s[i] == '=' || (c == '<' && s[i] == '>'))) v += s[i++];
            if (v == QStringLiteral("!")) throw FilterParseError{QStringLiteral("unexpected '!'")};
            // One spelling of "not equal" from here on, so comparison needs to know only "<>".
            if (v == QStringLiteral("!=")) v = QStringLiteral("<>");
            out.push_back({Tok::Op, v, start});
        } else if (c == '-' || c == '+') {
            // sign of a number
            ++i;
            while (i < n && s[i].isSpace()) ++i;
            // Blanks between sign and number are allowed: "- 5" becomes the Number "-5". A sign
            // before a name or bracket is refused.
            if (i >= n || !(isDigit(s[i]) || (s[i] == '.' && i + 1 < n && isDigit(s[i + 1]))))
                throw FilterParseError{QStringLiteral("a sign without a number")};
            QString v = readNumber(s, i);
            if (c == '-') v.prepend('-');
            out.push_back({Tok::Number, v, start});
        } else {
            throw FilterParseError{QStringLiteral("unexpected character '%1'").arg(c)};
        }
    }
    // The parser looks at the current token without a bounds check. This works because End is
    // never taken, so the position cannot run past the list.
    out.push_back({Tok::End, QString(), int(n)});
    return out;
}

// One side of a comparison. For a Column the text is SQL supplied by the resolver; for the other
// kinds it is a value that must not be put into the statement itself.
struct Operand {
    enum Kind { Column, Text, Number } kind;
    QString text;        // column sql, or the literal
    bool columnIsText = false;
};

// Holds the token list and the resolver by reference, so both must outlive it. One object parses
// one filter: the position is not reset, nor is the depth after an error.
class Parser {
public:
    Parser(const QList<Token>& toks, const ColumnResolver& r) : t_(toks), resolve_(r) {}

    SqlCondition run()
    {
        SqlCondition c;
        c.sql = orExpr(c.binds);
        // Whatever the grammar did not use up is an error: "a = 1 b" stops at b, and "a = 1)" at
        // the bracket without a partner.
        if (peek().kind != Tok::End) throw FilterParseError{QStringLiteral("unexpected '%1'").arg(peek().text)};
        return c;
    }

private:
    const Token& peek() const { return t_[p_]; }
    const Token& take() { return t_[p_++]; }
    // A quoted 'and' is a String token and so never counts as the keyword.
    bool isWord(const char* w) const { return peek().kind == Tok::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }

    // The terms are gathered and joined once, so a long chain of terms costs its length.
    QString orExpr(QVariantList& b)
    {
        // The terms need no brackets of their own: AND binds tighter than OR in SQL as it does
        // here, and a nested OR arrives already bracketed from primary.
        QStringList terms{andExpr(b)};
        while (isWord("or")) {
            take();
            terms << andExpr(b);
        }
        return terms.join(QStringLiteral(" OR "));
    }
    QString andExpr(QVariantList& b)
    {
        QStringList terms{notExpr(b)};
        while (isWord("and")) {
            take();
            terms << notExpr(b);
        }
        return terms.join(QStringLiteral(" AND "));
    }
    QString notExpr(QVariantList& b)
    {
        // A run of NOTs is counted, not recursed into.
        int nots = 0;
        while (isWord("not")) {
            take();
            ++nots;
        }
        // NOT covers one comparison or one bracket only: "not a = 1 and b = 2" becomes "NOT a = ?
        // AND b = ?", where the second term is not negated.
        QString e = primary(b);
        return nots ? QStringLiteral("NOT ").repeated(nots) + e : e;
    }
    QString primary(QVariantList& b)
    {
        if (peek().kind == Tok::LParen) {
            // Checked before the recursion, so the length of a filter cannot drive the call depth:
            // the 64th open bracket passes, the 65th is refused.
            if (depth_ >= kMaxFilterDepth)
                throw FilterParseError{QStringLiteral("brackets are nested more than %1 deep").arg(kMaxFilterDepth)};
            take();
            ++depth_;
            QString inner = orExpr(b);
            --depth_;
            if (peek().kind != Tok::RParen) throw FilterParseError{QStringLiteral("a ')' is missing")};
            take();
            return QStringLiteral("(") + inner + QStringLiteral(")");
        }
        return comparison(b);
    }

    Operand operand()
    {
        const Token& tk = peek();
        if (tk.kind == Tok::String) {
            take();
            return {Operand::Text, tk.text};
        }
        if (tk.kind == Tok::Number) {
            take();
            return {Operand::Number, tk.text};
        }
        if (tk.kind == Tok::Ident) {
            // Tested before the resolver is asked, so "a = and b = 1" reports a missing value and
            // not an unknown field called "and".
            static const char* reserved[] = {"and", "or", "not", "is", "null"};
            for (const char* r : reserved)
                if (tk.text.compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
                    throw FilterParseError{QStringLiteral("a value is missing before '%1'").arg(tk.text)};
            take();
            auto col = resolve_(tk.text);
            if (!col) throw FilterParseError{QStringLiteral("unknown field '%1'").arg(tk.text)};
            // The statement receives the resolver's SQL for the column, not the name as typed in
            // the filter.
            Operand o{Operand::Column, col->sql};
            o.columnIsText = col->isText;
            return o;
        }
        if (tk.kind == Tok::End) throw FilterParseError{QStringLiteral("the filter ends too early")};
        throw FilterParseError{QStringLiteral("unexpected '%1'").arg(tk.text)};
    }

    // Picks the type to bind. Against a text column the digits stay as written, so 007 is bound as
    // "007"; otherwise 12 is bound as an integer and 1.5 as a double. A whole number too large for
    // 64 bits falls back to a double.
    static QVariant literalValue(const Operand& o, bool asText)
    {
        if (o.kind == Operand::Text || asText) return o.text;
        if (o.text.contains('.')) return o.text.toDouble();
        bool ok = false;
        qlonglong v = o.text.toLongLong(&ok);
        if (ok) return v;
        return o.text.toDouble();
    }

    // Gives the SQL for one side. A column is written out and binds nothing; a literal appends its
    // value and yields the '?' that stands for it, so the two must happen together.
    QString side(const Operand& o, const Operand& other, QVariantList& b)
    {
        if (o.kind == Operand::Column) return o.text;
        bool asText = other.kind == Operand::Column && other.columnIsText;
        b.push_back(literalValue(o, asText));
        return QStringLiteral("?");
    }

    // Only the sign of the result counts. Two numbers compare by value, so 10 is above 9; once a
    // quoted text is involved both compare as text, so '10' is below 9.
    static int compareConst(const Operand& l, const Operand& r)
    {
        if (l.kind == Operand::Number && r.kind == Operand::Number) {
            double a = l.text.toDouble(), c = r.text.toDouble();
            return a < c ? -1 : (a > c ? 1 : 0);
        }
        return QString::compare(l.text, r.text);
    }

    QString comparison(QVariantList& b)
    {
        Operand l = operand();
        if (isWord("is")) {
            take();
            bool neg = false;
            if (isWord("not")) {
                take();
                neg = true;
            }
            if (!isWord("null")) throw FilterParseError{QStringLiteral("'null' expected after 'is'")};
            take();
            // Only a column can be tested for null; a constant on the left is refused.
            if (l.kind != Operand::Column) throw FilterParseError{QStringLiteral("'is null' needs a field")};
            return l.text + (neg ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        if (peek().kind != Tok::Op) {
            if (peek().kind == Tok::End) throw FilterParseError{QStringLiteral("a comparison is missing")};
            throw FilterParseError{QStringLiteral("a comparison is expected before '%1'").arg(peek().text)};
        }
        QString op = take().text;
        Operand r = operand();
        if (l.kind != Operand::Column && r.kind != Operand::Column) {
            // Two constants: decided here, since the server cannot type two parameters.
            int c = compareConst(l, r);
            // The last branch is ">=", the one operator left of the six that tokenize can produce.
            bool res = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
            return res ? QStringLiteral("1=1") : QStringLiteral("1=0");
        }
        // At least one side is a column here. If both are, lit points to a column too, and its
        // kind keeps it out of the empty-text case below.
        const Operand* col = l.kind == Operand::Column ? &l : &r;
        const Operand* lit = l.kind == Operand::Column ? &r : &l;
        // An empty text equals a blank or unset field.
        if ((op == "=" || op == "<>") && lit->kind == Operand::Text && lit->text.isEmpty()) {
            // The outer brackets keep the OR together when the result stands beside an AND or
            // after a NOT. No value is bound, as there is no '?' mark.
            return op == "=" ? QStringLiteral("(") + col->text + QStringLiteral(" = '' OR ") + col->text + QStringLiteral(" IS NULL)")
                             : QStringLiteral("(") + col->text + QStringLiteral(" <> '' AND ") + col->text + QStringLiteral(" IS NOT NULL)");
        }
        // The sides keep their order, so the operator need not be turned round: "5 < a" on a
        // numeric column becomes "? < a" with 5 bound.
        QString ls = side(l, r, b);
        QString rs = side(r, l, b);
        return ls + QStringLiteral(" ") + op + QStringLiteral(" ") + rs;
    }

    const QList<Token>& t_;
    const ColumnResolver& resolve_;
    int p_ = 0;
    int depth_ = 0;   // brackets open around the current position
};

} // namespace

SqlCondition parseFilter(const QString& filter, const ColumnResolver& resolve)
{
    // A blank filter gives an empty sql and no values, which callers must treat as no restriction
    // and leave out of their WHERE clause.
    if (filter.trimmed().isEmpty()) return {};
    try {
        QList<Token> toks = tokenize(filter);
        Parser p(toks, resolve);
        return p.run();
    } catch (const FilterParseError& e) {
        // A filter too long to show is shown by its start.
        constexpr qsizetype kShown = 200;
        const QString shown = filter.size() > kShown ? filter.left(kShown) + QStringLiteral("...") : filter;
        throw DbError(QStringLiteral("The filter \"%1\" cannot be read: %2").arg(shown, e.why));
    }
}

SqlCondition parseFilterOn(const TableMeta& meta, const QString& filter)
{
    return parseFilter(filter, [&meta](const QString& name) -> std::optional<FilterColumn> {
        const int i = meta.find(name);
        // A negative index means the table has no such column; the empty answer makes operand
        // report an unknown field.
        if (i < 0) return std::nullopt;
        return FilterColumn{meta.columns[std::size_t(i)].name, meta.columns[std::size_t(i)].isText()};
    });
}

} // namespace qv
