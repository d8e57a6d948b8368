#include "common/amounts.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/formatting.h"
#include "platform/dialogs.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace qv {

namespace {

// Sets the x87 control word to round-to-nearest with 64-bit precision for the life of the object
// and restores the caller's word afterwards, so that no other code's settings change a cent.
class ExtendedNearest {
public:
    ExtendedNearest()
    {
#if defined(__i386__) || defined(__x86_64__)
        _FPU_GETCW(saved_);
        fpu_control_t cw = fpu_control_t((saved_ & ~fpu_control_t(_FPU_RC_ZERO)) | _FPU_RC_NEAREST | _FPU_EXTENDED);
        if (cw != saved_) {
            _FPU_SETCW(cw);
            restore_ = true;
        }
#endif
        savedRound_ = std::fegetround();
        if (savedRound_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    }
    ~ExtendedNearest()
    {
        if (savedRound_ != FE_TONEAREST) std::fesetround(savedRound_);
#if defined(__i386__) || defined(__x86_64__)
        if (restore_) _FPU_SETCW(saved_);
#endif
    }
    ExtendedNearest(const ExtendedNearest&) = delete;
    ExtendedNearest& operator=(const ExtendedNearest&) = delete;

private:
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t saved_ = 0;
    bool restore_ = false;
#endif
    int savedRound_ = FE_TONEAREST;
};

constexpr long double kTwo63 = 9223372036854775808.0L;   // 2^63

// Round-to-nearest (half to even) of v as a signed 64-bit integer; false when v is not a number
// or lies outside the 64-bit range. Callers hold the rounding mode at nearest (ExtendedNearest), so
// rint gives what nearbyint would, without saving and restoring the whole floating-point
// environment on every call (nearbyint's only difference is not raising "inexact", which nothing
// here reads).
bool roundToInt64(long double v, std::int64_t& out)
{
    if (!std::isfinite(v)) return false;
    const long double r = std::rint(v);
    if (!(r >= -kTwo63 && r < kTwo63)) return false;
    out = std::int64_t(r);
    return true;
}

void setLastRounded(long double v) { vars().lastrounded = v; }

// Shared body of b09fourdec and b11threedec.
long double roundDecimals(long double invalue, long double threshold, long double factor)
{
    if (invalue > threshold) return invalue;
    setLastRounded(invalue);
    ExtendedNearest mode;
    volatile long double s = invalue * factor;
    volatile long double t = s - 0.1L;
    std::int64_t r = 0;
    if (!roundToInt64(t, r)) {
        dialogs().message(kTooHighToModify);
        return invalue;
    }
    return static_cast<long double>(r) / factor;
}

} // namespace

long double b10cents(long double invalue)
{
    setLastRounded(invalue);
    ExtendedNearest mode;
    volatile long double c = invalue * 100.0L;
    c = c - 0.01L;
    const long double r = std::rint(static_cast<long double>(c));   // mode held at nearest above
    const long double out = r / 100.0L;
    if (!std::isfinite(invalue) || !std::isfinite(out)) {
        dialogs().message(kTooHighToModify);
        return invalue;
    }
    return out;
}

long double b09fourdec(long double invalue) { return roundDecimals(invalue, 1.0e9L, 10000.0L); }

long double b11threedec(long double invalue) { return roundDecimals(invalue, 1.0e10L, 1000.0L); }

long double b08twodown(long double invalue)
{
    setLastRounded(invalue);
    volatile long double c = invalue * 100.0L;
    const long double t = std::trunc(static_cast<long double>(c));
    if (!std::isfinite(t) || !(t >= -kTwo63 && t < kTwo63)) {
        dialogs().message(kIssueWithModifying + floatToStrGeneral(invalue));
        return invalue;
    }
    return static_cast<long double>(std::int64_t(t)) / 100.0L;
}

long double roundEven(long double invalue)
{
    ExtendedNearest mode;
    std::int64_t r = 0;
    if (!roundToInt64(invalue, r)) return invalue;
    return static_cast<long double>(r);
}

long double pcentOf(long double base, long double percent)
{
    long double product = 0;
    {
        ExtendedNearest mode;
        product = base * percent;
    }
    return roundEven(product) / 100.0L;
}

long double b04nstamt(long double invalue, long double rate)
{
    long double out = invalue;
    if (rate > 0 && rate != 1) {
        ExtendedNearest mode;
        out = invalue * rate;
    }
    return b10cents(out);
}

long double b05frate(long double invalue, long double rate)
{
    long double out = invalue;
    if (rate > 0 && rate != 1) {
        ExtendedNearest mode;
        out = invalue / rate;
    }
    return b10cents(out);
}

long double periodRate(std::span<const double> periodrates, int period)
{
    if (period < 0 || std::size_t(period) >= periodrates.size()) return 1.0L;
    return periodrates[std::size_t(period)];
}

long double b04nstamt(long double invalue)
{
    const auto& rates = ctx().periodrate;
    return b04nstamt(invalue, periodRate(std::span<const double>(rates), ctx().viewperiod));
}

long double b05frate(long double invalue)
{
    const auto& rates = ctx().periodrate;
    return b05frate(invalue, periodRate(std::span<const double>(rates), ctx().viewperiod));
}

QString e300showfloat(long double invalue) { return formatFloat(invalue, QStringLiteral("########0.##")); }

bool divideAmounts(std::span<long double> amounts, long double divider)
{
    if (!(divider != 0) || std::isnan(divider)) {
        dialogs().message(QStringLiteral("The report divider is 0, so the amounts are printed as they are"));
        return false;
    }
    ExtendedNearest mode;
    for (long double& a : amounts) a = a / divider;
    return true;
}

bool f35millions(std::span<long double> workamounts) { return divideAmounts(workamounts, ctx().dividerrate); }

} // namespace qv
