/*
 * Converts numbers to and from text and drives amount entry and import-line reading. A display
 * mask is parsed once into sections, one section is picked by the value's sign, the digits come
 * from an integer route or a decimal one, and formatDigits puts the text together. Reading goes
 * through textToFloat and textToInt, which return empty on bad input, while strToFloat and
 * strToInt throw instead. The amount and field routines pass input and results through vars() and
 * ctx(), so amttext and decimals must be set before c10value, and each field taken off importline
 * moves the next reader on.
 */
#include "common/formatting.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "platform/dialogs.h"

#include <QHash>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// =============================================================================================
// Number texts
// =============================================================================================

namespace {

// The decimal digits of |v| with `significant` digits, correctly rounded: `digits` holds them and
// `pointPos` says how many of them stand before the decimal point (may be <= 0 or > size).
struct DecimalForm {
    bool negative = false;
    std::string digits;
    // 1234.5 has the digits 12345 followed by zeros and pointPos 4; 0.05 has 5 followed by zeros
    // and pointPos -1.
    int pointPos = 0;
};

// The value must be finite. For NaN or infinity std::to_chars writes a text without an exponent
// and std::stoi would throw on it, so both callers deal with those values first.
DecimalForm decimalForm(long double v, int significant)
{
    DecimalForm f;
    f.negative = std::signbit(v);
    char buf[128];
    // The precision counts only the digits after the point, so one less than `significant` gives
    // exactly that many digits in all.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    const std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    for (char c : mant)
        if (c != '.') f.digits += c;
    f.pointPos = exp + 1;
    if (f.digits.find_first_not_of('0') == std::string::npos) {   // zero
        f.digits.assign(std::size_t(1), '0');
        f.pointPos = 1;
    }
    return f;
}

// Rounds the decimal form to `decs` decimals, half away from zero; returns the whole-part digits
// (without leading zeros, possibly empty) and exactly `decs` decimal digits.
void roundDecimalForm(const DecimalForm& f, int decs, std::string& whole, std::string& frac)
{
    std::string d = f.digits;
    int point = f.pointPos;
    if (point <= 0) {   // 0.000ddd: write the zeros out so the point stands after one digit
        // For 0.05 pointPos is -1, so two zeros go in front and the digits read 005 with the point
        // after the first.
        d = std::string(std::size_t(1 - point), '0') + d;
        point = 1;
    }
    // A value such as 10^20 has 21 whole digits but only 18 at hand; the rest are filled with
    // zeros.
    if (int(d.size()) < point) d.resize(std::size_t(point), '0');
    const int keep = point + decs;
    if (keep < int(d.size())) {
        // The first dropped digit alone decides, which is half away from zero because the sign is
        // held apart. 9.995 to two decimals keeps 999 and drops a 5; the carry turns every 9 into
        // 0, a 1 goes in front and the point moves, giving 10 and 00.
        const bool up = d[std::size_t(keep)] >= '5';
        d.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d[std::size_t(i)] == '9') d[std::size_t(i--)] = '0';
            if (i >= 0) {
                ++d[std::size_t(i)];
            } else {
                d.insert(d.begin(), '1');
                ++point;
            }
        }
    }
    // Adds zeros when the digits ran out before `decs` decimals. After a carry in front, text and
    // point have both grown by one, so the length already fits.
    d.resize(std::size_t(point + decs), '0');
    whole = d.substr(0, std::size_t(point));
    frac = d.substr(std::size_t(point));
    const auto nz = whole.find_first_not_of('0');
    // A value below 1 leaves `whole` empty; formatDigits puts back as many zeros as the mask
    // demands, so "#.00" can show ".50".
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

// One mask section after parsing. "#,##0.00" gives minWhole 1, requiredDecs 2, totalDecs 2 and
// thousands on; "########0.##" gives minWhole 1, requiredDecs 0 and totalDecs 2.
struct MaskSection {
    QString prefix, suffix;
    int minWhole = 0;        // digits always shown in the whole part
    int requiredDecs = 0;    // decimals always shown
    int totalDecs = 0;       // decimals shown at most
    bool thousands = false;
    bool anyPlaceholder = false;
};

// Literal text goes to the prefix until the first placeholder or point is met and to the suffix
// from then on, so a literal between two digits of the mask is shown after the whole number.
MaskSection parseSection(const QString& s)
{
    MaskSection m;
    bool inDecimals = false;
    bool seenZeroInWhole = false;
    int wholeZeros = 0;
    int decPos = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '"' || c == '\'') {
            QString lit;
            // A quote that is not closed takes the rest of the section as literal text, and the
            // outer loop then ends.
            int j = i + 1;
            while (j < s.size() && s[j] != c) lit += s[j++];
            (m.anyPlaceholder ? m.suffix : m.prefix) += lit;
            i = j;
            continue;
        }
        if (c == '0' || c == '#') {
            m.anyPlaceholder = true;
            if (inDecimals) {
                ++decPos;
                m.totalDecs = decPos;
                // The position of the last '0' counts, not the number of zeros: "0.#0" requires
                // two decimals.
                if (c == '0') m.requiredDecs = decPos;
            } else {
                if (c == '0') seenZeroInWhole = true;
                // Counting starts at the first '0' and includes any '#' after it, so "#0##" shows
                // at least three whole digits.
                if (seenZeroInWhole) ++wholeZeros;
            }
        } else if (c == '.' && !inDecimals) {
            inDecimals = true;
            m.anyPlaceholder = true;
        } else if (c == ',') {
            m.thousands = true;
        } else {
            (m.anyPlaceholder ? m.suffix : m.prefix) += c;
        }
    }
    m.minWhole = wholeZeros;
    return m;
}

// The quotes stay in the pieces because parseSection needs them to tell literals from
// placeholders; here they only keep a quoted ';' from splitting. The result has at least one
// piece, even for an empty mask.
QStringList splitSections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// A mask's sections parsed once: reports format every amount of every line with one of a few
// masks.
struct ParsedMask {
    MaskSection positive, negative, zero;
    bool hasNegative = false, hasZero = false;
};

// The reference points into the cache, and a later call on the same thread may clear or regrow it.
// Use the result before asking for another mask. Being thread_local, the cache needs no lock.
const ParsedMask& parsedMask(const QString& mask)
{
    static thread_local QHash<QString, ParsedMask> cache;
    const auto it = cache.constFind(mask);
    if (it != cache.cend()) return it.value();
    // Keeps the cache bounded when masks are built at run time; dropping everything only costs
    // parsing the masks again.
    if (cache.size() >= 256) cache.clear();
    const QStringList sections = splitSections(mask);
    ParsedMask p;
    p.positive = parseSection(sections.value(0));
    // An empty section counts as absent: with "0.00;;-" a negative value uses the first section
    // with a minus sign, and zero shows as "-".
    p.hasNegative = sections.size() >= 2 && !sections[1].isEmpty();
    if (p.hasNegative) p.negative = parseSection(sections[1]);
    p.hasZero = sections.size() >= 3 && !sections[2].isEmpty();
    if (p.hasZero) p.zero = parseSection(sections[2]);
    return cache.insert(mask, p).value();
}

} // namespace

namespace {

// The section of the mask that formats the value, or null when the value is not a number.
const MaskSection& sectionFor(const ParsedMask& parsed, long double value, bool& signFromSection)
{
    signFromSection = false;
    // The choice rests on the value before rounding: -0.001 under "0.00;(0.00)" takes the negative
    // section and reads "(0.00)". Negative zero is not below 0, so it is treated as zero.
    if (value < 0 && parsed.hasNegative) {
        signFromSection = true;
        return parsed.negative;
    }
    if (value == 0 && parsed.hasZero) return parsed.zero;
    return parsed.positive;
}

// The whole and decimal digits of |value| as the general path makes them (its 18 significant
// digits rounded to nearest, ties to even, then rounded half away from zero to `decs` decimals),
// computed in integers for the values reports mostly hold: 0 and 1 <= |value| < 10^15 with at
// most as many decimals as the 18 digits carry. False for any other value.
bool fastDigits(long double value, int decs, std::string& whole, std::string& frac)
{
    static constexpr std::uint64_t pow10[] = {1ULL,
                                              10ULL,
                                              100ULL,
                                              1000ULL,
                                              10000ULL,
                                              100000ULL,
                                              1000000ULL,
                                              10000000ULL,
                                              100000000ULL,
                                              1000000000ULL,
                                              10000000000ULL,
                                              100000000000ULL,
                                              1000000000000ULL,
                                              10000000000000ULL,
                                              100000000000000ULL,
                                              1000000000000000ULL,
                                              10000000000000000ULL,
                                              100000000000000000ULL,
                                              1000000000000000000ULL};
    // The table ends at 10^18, so more decimals would index past it.
    if (decs > 18) return false;
    const long double a = std::fabs(value);
    std::uint64_t n = 0;   // the 18 digits as one integer, scaled by 10^k
    int k = 0;             // decimals the 18 digits carry
    if (a == 0) {
        k = decs;
    } else {
        // Below 1 the leading zeros are not significant digits, so the count of decimals derived
        // from the whole digits would not hold. The upper bound keeps the shift and the 128-bit
        // product in range.
        if (!(a >= 1) || !(a < 1e15L)) return false;
        int wholeDigits = 1;
        while (wholeDigits < 15 && a >= static_cast<long double>(pow10[wholeDigits])) ++wholeDigits;
        k = 18 - wholeDigits;
        // 1234567.5 has seven whole digits and so carries 11 decimals; a mask with 12 goes to the
        // general route, which pads with zeros.
        if (decs > k) return false;
        int e = 0;
        const long double m = std::frexp(a, &e);   // a = m * 2^e, 0.5 <= m < 1, 1 <= e <= 50
        // Exact as long as long double has at most 64 significant bits. With a wider type the cast
        // would cut bits off and the two routes could differ.
        const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
        const int shift = 64 - e;                  // a = mant / 2^shift, 14 <= shift <= 63
        using u128 = unsigned __int128;
        const u128 scaled = u128(mant) * pow10[k];  // below 2^121
        u128 q = scaled >> shift;
        const u128 rest = scaled & ((u128(1) << shift) - 1);
        const u128 half = u128(1) << (shift - 1);
        // Must match the nearest, ties-to-even rounding of std::to_chars, otherwise the two routes
        // would give different texts for the same value. A carry up to 10^18 needs no special
        // case, since the integer simply grows.
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        n = static_cast<std::uint64_t>(q);         // at most 10^18
    }
    const int drop = k - decs;
    if (drop > 0) {
        const std::uint64_t unit = pow10[drop];
        const std::uint64_t r = n % unit;
        n /= unit;
        // The second rounding, half up on the magnitude. For the long double nearest 2.675 with
        // two decimals, n is 267500000000000000 and drop is 15; the quotient is 267, the rest is
        // exactly half a unit, and the result is 268, shown as 2.68.
        if (r >= 5 * pow10[drop - 1]) ++n;
    }
    const std::uint64_t wholePart = n / pow10[decs];
    std::uint64_t fracPart = n % pow10[decs];
    whole = wholePart == 0 ? std::string() : std::to_string(wholePart);
    frac.assign(std::size_t(decs), '0');
    // Filled from the right over zeros, so 1.05 with a fraction of 5 becomes "05" and not "5".
    for (int i = decs - 1; i >= 0 && fracPart != 0; --i) {
        frac[std::size_t(i)] = char('0' + fracPart % 10);
        fracPart /= 10;
    }
    return true;
}

// Alters `whole` and `frac` in place: optional trailing zeros go, required leading zeros come.
// Under "########0.##" 1.50 becomes "1.5" and 2.00 becomes "2", without a point.
QString formatDigits(const MaskSection& m, bool negative, bool signFromSection, std::string& whole, std::string& frac)
{
    while (int(frac.size()) > m.requiredDecs && frac.back() == '0') frac.pop_back();
    if (int(whole.size()) < m.minWhole) whole.insert(0, std::size_t(m.minWhole - int(whole.size())), '0');
    // Tested on the rounded digits, so -0.004 under "0.00" reads "0.00" without a minus.
    const bool isZero = whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    // The digits, separators and point in one buffer, made a text once.
    std::string body;
    body.reserve(whole.size() + whole.size() / 3 + frac.size() + 2);
    // With a prefix the minus is added later, in front of it, so that "$#,##0.00" gives "-$5.00"
    // and not "$-5.00".
    if (negative && !isZero && !signFromSection && m.prefix.isEmpty()) body += '-';
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        // Counts from the right end: with seven digits the comma goes before index 1 and index 4,
        // as in 1,234,567. Leading zeros added for the mask are grouped too.
        if (m.thousands && i > 0 && (n - i) % 3 == 0) body += ',';
        body += whole[std::size_t(i)];
    }
    if (!frac.empty()) {
        body += '.';
        body += frac;
    }
    QString text = QString::fromLatin1(body.data(), qsizetype(body.size()));
    if (!m.prefix.isEmpty()) {
        text.prepend(m.prefix);
        if (negative && !isZero && !signFromSection) text.prepend('-');
    }
    if (!m.suffix.isEmpty()) text += m.suffix;
    return text;
}

} // namespace

namespace {

// A number under a mask: the integer route for the amounts it takes (tryFast), else the
// 18-digit decimal form; both give the same text.
QString formatUnderMask(long double value, const QString& mask, bool tryFast)
{
    // NaN and infinity must leave here, before decimalForm, which cannot take them.
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    bool signFromSection = false;
    const MaskSection& m = sectionFor(parsedMask(mask), value, signFromSection);
    // A section of literals only, such as "-" for zero, is shown as it stands, with neither digits
    // nor a sign.
    if (!m.anyPlaceholder) return m.prefix + m.suffix;
    std::string whole, frac;
    if (!tryFast || !fastDigits(value, m.totalDecs, whole, frac)) {
        const DecimalForm f = decimalForm(value, 18);
        roundDecimalForm(f, m.totalDecs, whole, frac);
    }
    return formatDigits(m, std::signbit(value), signFromSection, whole, frac);
}

} // namespace

QString formatFloat(long double value, const QString& mask)
{
    return formatUnderMask(value, mask, true);
}

QString formatFloatGeneral(long double value, const QString& mask)
{
    return formatUnderMask(value, mask, false);
}

QString floatToStrGeneral(long double value, int precision)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (precision < 1) precision = 1;
    if (value == 0) return QStringLiteral("0");
    DecimalForm f = decimalForm(value, precision);
    while (f.digits.size() > 1 && f.digits.back() == '0') f.digits.pop_back();
    const int exp = f.pointPos - 1;
    QString out = f.negative ? QStringLiteral("-") : QString();
    const int n = int(f.digits.size());
    // With 15 digits, 10^14 is still written out and 10^15 becomes "1E15". At the lower end
    // 0.00001 has exponent -5 and stays fixed.
    if (exp < precision && exp >= -5) {
        if (exp >= 0) {
            // Trailing zeros were dropped above, so the missing ones are put back: 1500000 has the
            // digits 15 and exponent 6.
            for (int i = 0; i <= exp; ++i) out += QChar(i < n ? f.digits[std::size_t(i)] : '0');
            if (n > exp + 1) out += '.' + QString::fromStdString(f.digits.substr(std::size_t(exp + 1)));
        } else {
            out += QStringLiteral("0.") + QString(-exp - 1, '0') + QString::fromStdString(f.digits);
        }
    } else {
        out += QChar(f.digits[0]);
        if (n > 1) out += '.' + QString::fromStdString(f.digits.substr(1));
        out += 'E';
        if (exp < 0) out += '-';
        out += QString::number(std::abs(exp));
    }
    return out;
}

std::optional<long double> textToFloat(const QString& text)
{
    const QString t = text.trimmed();
    std::string s;
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        // A leading plus is dropped because std::from_chars does not accept one there; it does
        // accept one in the exponent.
        if (t[i] == '-') s += '-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            s += char(c.unicode());
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
            s += '.';
        } else {
            break;
        }
    }
    // ".5" and "5." pass, while a lone "." or sign does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) s += char(t[i++].unicode());
        int expDigits = 0;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            s += char(t[i].unicode());
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    long double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number outside the range of long double also comes back as empty, not as infinity or zero.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> textToInt(const QString& text)
{
    // Read in place (QString::trimmed() trims the same blanks but makes a copy of the text).
    const QStringView t = QStringView(text).trimmed();
    int i = 0;
    const int n = int(t.size());
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    if (i == n) return std::nullopt;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
        // Stops a long run of digits before it can overflow 64 bits. One more than INT_MAX is let
        // through so that "-2147483648" can be read; the check after the sign is applied refuses
        // the positive 2147483648.
        if (v > std::int64_t(INT_MAX) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}

int strToInt(const QString& text)
{
    const auto v = textToInt(text);
    if (!v) throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *v;
}

long double strToFloat(const QString& text)
{
    const auto v = textToFloat(text);
    if (!v) throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *v;
}

// =============================================================================================
// Amount entry
// =============================================================================================

namespace {
int entryDecimals(int decimals) { return (decimals == 2 || decimals == 4) ? decimals : 3; }
// Must agree with entryDecimals: the divisor has to have as many zeros as there are decimals kept.
long double decimalDivisor(int decimals) { return decimals == 2 ? 100.0L : decimals == 4 ? 10000.0L : 1000.0L; }
} // namespace

// Works on its arguments alone. "1,234.5" with two decimals gives whole 1234 and decimals "50",
// hence the value 1234.5 and the text "1,234.50".
AmountText readAmountText(const QString& input, int decimals, bool showcents)
{
    AmountText r;
    const int decs = entryDecimals(decimals);
    QString text = input;
    text.remove(',');
    text.remove(' ');
    const bool negative = text.contains('-');
    text.remove('-');

    QString whole, decimalsText;
    bool point = false;
    long double value = 0;
    for (QChar c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!point) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c.unicode() - '0');
                whole += c;
            } else {
                r.ok = false;
                // The odd character is kept in the display text while `ok` tells the caller not to
                // use the value.
                whole += c;
            }
        } else if (decimalsText.size() < decs) {
            decimalsText += c;
        }
    }
    if (!point) {
        decimalsText = QString(decs, '0');
    } else {
        // Decimals are filled on the right, so ".5" means 50 hundredths and not 5.
        decimalsText = decimalsText.leftJustified(decs, '0');
        bool allDigits = true;
        for (QChar c : decimalsText)
            if (c < '0' || c > '9') allDigits = false;
        if (!allDigits) {
            r.ok = false;
        } else if (decimalsText != QString(decs, '0')) {
            value += static_cast<long double>(decimalsText.toLongLong()) / decimalDivisor(decimals);
        }
    }

    // display text: the whole part grouped in threes from the right
    QString shown;
    if (whole.isEmpty()) {
        shown = QStringLiteral("0");
    } else {
        const int n = whole.size();
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) shown += ',';
            shown += whole[i];
        }
    }
    // Without showcents the decimals are left out of the text only; the value keeps them.
    if (showcents) shown += '.' + decimalsText;
    if (negative) {
        shown.prepend('-');
        value = -value;
    }
    // Just these two texts are emptied; a zero with three decimals reads "0.000" and stays.
    if (shown == QStringLiteral("0.00") || shown == QStringLiteral("0")) shown.clear();
    r.value = value;
    r.formatted = shown;
    return r;
}

// Runs before c10value because that takes a minus at any place: "5-" is refused here but would be
// read there as -5. On refusal amttext is emptied.
void z05checknumber()
{
    SharedVars& v = vars();
    v.amtok = QStringLiteral("Y");
    const QString& t = v.amttext;
    int points = 0, innerSigns = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == '.') ++points;
        if (i > 0 && (t[i] == '-' || t[i] == '+')) ++innerSigns;
    }
    if (points > 1 || innerSigns > 0) {
        dialogs().message(kTooManyPoints);
        v.amtok = QStringLiteral("N");
        v.amttext.clear();
    }
}

// Sets amtok to "N" on failure but never back to "Y", so the caller has to set "Y" first, as
// c01formatamt does.
void c10value()
{
    SharedVars& v = vars();
    const AmountText r = readAmountText(v.amttext, v.decimals, ctx().showcents == QStringLiteral("Y"));
    v.amtvalue = r.value;
    v.amtformatted = r.formatted;
    if (!r.ok) v.amtok = QStringLiteral("N");
}

// `before` and `after` must be different strings, since `after` is overwritten before `before` is
// read. When the entry is refused, `after` keeps its zero text and `value` stays 0.
void c01formatamt(const QString& before, QString& after, long double& value, QString& good, int decshow)
{
    SharedVars& v = vars();
    v.decimals = decshow;
    v.amtok = QStringLiteral("Y");
    if (ctx().showcents == QStringLiteral("Y"))
        after = decshow == 2 ? QStringLiteral("0.00") : decshow == 4 ? QStringLiteral("0.0000") : QStringLiteral("0.000");
    else
        after = QStringLiteral("0");
    value = 0;
    v.amttext = before;
    // No entry and a plain "0" are valid and skip both checks, leaving the zero text prepared
    // above.
    if (v.amttext.isEmpty() || v.amttext == QStringLiteral("0")) {
        good = v.amtok;
        return;
    }
    z05checknumber();
    if (v.amtok != QStringLiteral("Y")) {
        good = v.amtok;
        return;
    }
    c10value();
    if (v.amtok == QStringLiteral("N")) {
        dialogs().message(before + kInvalidAmount);
    } else {
        value = v.amtvalue;
        after = v.amtformatted;
    }
    good = v.amtok;
}

void c05editamt()
{
    vars().amttext.remove(',');
    vars().amttext.remove(' ');
}

void c20showamt() { ctx().showcents = QStringLiteral("Y"); }

void c09madechg()
{
    ctx().foundflag = QStringLiteral("N");
    if (vars().madechange == QStringLiteral("Y") && dialogs().confirm(kSaveChanges)) ctx().foundflag = QStringLiteral("Y");
    // Reset whatever the answer was, so a second call does not ask again until something sets the
    // flag anew.
    vars().madechange = QStringLiteral("N");
}

namespace {
// Writes the 1 back into the shared runrate, so later readers see it as well. A negative rate is
// passed through; the callers then do not divide.
long double usableRunRate()
{
    long double& rate = vars().runrate;
    if (rate == 0) rate = 1;
    return rate;
}

// Nearest whole number (half to even); the amount itself when it cannot be had.
long double nearestWhole(long double v, long double fallback)
{
    // The limit is 2^63. Beyond it, or for NaN and infinity, the operator is told and the caller's
    // unconverted amount is returned.
    if (!std::isfinite(v) || std::fabs(v) >= 9223372036854775808.0L) {
        dialogs().message(kTooHighToModify);
        return fallback;
    }
    return std::nearbyint(v);
}
} // namespace

long double c02dropcents(long double withcents)
{
    const long double rate = usableRunRate();
    const long double base = rate > 0 ? withcents / rate : withcents;
    // Taking off 0.49 before rounding drops the cents: 12.75 becomes 12.26 and then 12, while
    // 12.00 becomes 11.51 and comes back to 12.
    return nearestWhole(base - 0.49L, withcents);
}

long double c03roundamt(long double withcents)
{
    const long double rate = usableRunRate();
    // Divides only for a rate above 1, unlike c02dropcents, which divides for any positive rate.
    const long double base = rate > 1 ? withcents / rate : withcents;
    return nearestWhole(base, withcents);
}

// Callers should look at quitrun afterwards: it is reset here, and "Y" means the operator chose to
// quit. In the overflow case the amount comes back unconverted whichever answer is given.
long double c07multdiv(long double withcents)
{
    vars().quitrun = QStringLiteral("N");
    if (withcents > -0.01L && withcents < 0.01L) return 0;
    const long double rate = usableRunRate();
    long double out = withcents;
    if (rate > 0) {
        out = withcents / rate;
        if (!std::isfinite(out)) {
            if (!dialogs().okCancel(kNewAmountTooHigh)) vars().quitrun = QStringLiteral("Y");
            return withcents;
        }
    }
    out = b10cents(out);
    // Checked again because the division can bring an amount below one cent.
    if (out > -0.01L && out < 0.01L) out = 0;
    return out;
}

// =============================================================================================
// Import-line field readers
// =============================================================================================

namespace {
// Removes leading and trailing blanks and control characters.
QString trimControls(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ') ++b;
    while (e > b && s[e - 1].unicode() <= ' ') --e;
    return s.mid(b, e - b);
}
} // namespace

// Trimming comes before the quotes are removed, so blanks inside quotes survive. Quotes do not
// protect a separator: the first one found ends the field. A last field without a separator after
// it is not taken.
QString takeField(QString& line, QChar sep)
{
    const int at = line.indexOf(sep);
    if (at < 0) return QString();
    QString field = trimControls(line.left(at));
    field.remove('"');
    line.remove(0, at + 1);
    return field;
}

int fieldToInt(const QString& field)
{
    QString kept;
    for (QChar c : field)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == QChar(8)) kept += c;
    if (kept.isEmpty()) return 0;
    // Kept characters that form no number, such as "12-" or a text with a backspace, give 0 and no
    // error.
    return textToInt(kept).value_or(0);
}

// With a blank as separator, two blanks in a row yield an empty field, because one separator is
// taken off at a time.
void c12field(QString& after)
{
    SharedVars& v = vars();
    v.fieldsep = ctx().p7flag109 == QStringLiteral("B") ? QStringLiteral(" ") : QStringLiteral(",");
    after = takeField(v.importline, v.fieldsep[0]);
}

void c13field(QString& after) { after = takeField(vars().importline, QLatin1Char(';')); }

void c17convertinteger() { vars().intresult = fieldToInt(vars().intfield); }

// Leaves the field text in `before` and intfield, and the number in intresult too; c15integer
// returns the number without touching those two.
void c11int(QString& before, int& value)
{
    c12field(before);
    vars().intfield = before;
    c17convertinteger();
    value = vars().intresult;
}

void c15integer(int& value)
{
    QString field;
    c12field(field);
    value = field.isEmpty() ? 0 : fieldToInt(field);
}

void c14amt(QString& before, long double& value)
{
    c12field(before);
    QString kept;
    bool numeric = true;
    for (QChar c : before) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == QChar(8))
            kept += c;
        else if (c != ' ')
            numeric = false;
    }
    // False when the field holds anything but digits, signs, points, blanks or backspaces. The
    // amount is still read from what was kept: "$12.50" gives 12.5 with fieldnumeric false, and an
    // empty field gives 0 with it true.
    vars().fieldnumeric = numeric;
    value = 0;
    if (!kept.isEmpty() && kept != QStringLiteral("-")) value = textToFloat(kept).value_or(0);
}

// Reads importline without taking anything off it.
void c16lastamt(const QString& /*before*/, long double& value)
{
    const QString& line = vars().importline;
    // Leaves `value` as the caller had it, so the caller must give it a starting amount.
    if (!line.isEmpty() && line[0] == '0') return;
    QString text;
    int i = 0;
    for (; i < line.size() && i < 10; ++i) {
        const QChar c = line[i];
        if (c >= '0' && c <= '9') {
            text += c;
        } else if (c == '.') {
            // Takes the point and the two characters after it, so "123.456" is read as 123.45.
            text += line.mid(i, 3);
            break;
        } else {
            break;
        }
    }
    value = 0;
    if (!text.isEmpty() && text != QStringLiteral("-")) value = textToFloat(text).value_or(0);
}

void c26rdascii(int iPosn, int iWidth, QString& sAmt3)
{
    // Positions count from 1. A position below 1 is taken as 1, a negative width as 0, and a start
    // past the end of the line gives an empty text. The line is not consumed.
    const QString part = vars().importline.mid(std::max(iPosn, 1) - 1, std::max(iWidth, 0)).trimmed();
    sAmt3 = a22rightjustify(part, iWidth);
}

// The last two characters of the field are the minutes and those before them the hours, with no
// separator: "0830" works, "08:30" throws because "08:" is not a number. A blank part throws as
// well, and clockhours then keeps its old value.
void c27rdtime(int iPosn, int iWidth)
{
    const QString& line = vars().importline;
    const int start = std::max(iPosn, 1) - 1;
    const long double hours = strToFloat(line.mid(start, std::max(iWidth - 2, 0)));
    const long double minutes = strToFloat(line.mid(start + std::max(iWidth - 2, 0), 2));
    // Minutes are raised to the next quarter hour: 1 to 15 count as 0.25, 30 as 0.5, and 46 or
    // more as a full hour, so "0830" gives 8.5 and "0846" gives 9.
    long double fraction = 0;
    if (minutes == 0)
        fraction = 0;
    else if (minutes < 16)
        fraction = 0.25L;
    else if (minutes < 31)
        fraction = 0.5L;
    else if (minutes < 46)
        fraction = 0.75L;
    else
        fraction = 1;
    vars().clockhours = hours + fraction;
}

} // namespace qv
