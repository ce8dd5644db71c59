/*
 * Turns a number into money text by a culture's rules, and takes those rules from the system's
 * locale. The environment gives a locale name, FromLocale reads its monetary fields from the C
 * library, and FromMonetary fills the gaps and builds the culture. Format then rounds with Digits,
 * groups the integer part, and lets Compose place the symbol and sign. Current returns the pinned
 * culture if there is one, else the environment's, which is read once; one mutex guards both.
 */
#include "Game/CurrencyCulture.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

namespace {

std::mutex& CultureMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<CurrencyCulture>& Pinned()
{
    static std::optional<CurrencyCulture> culture;
    return culture;
}

// Names such as "C.UTF-8" count as well, and so does an empty name, which is what
// EnvironmentLocaleName gives when no variable is set.
bool IsCLocale(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

// Digits of |value| rounded half away from zero: integer part and `decimals` fraction digits.
void Digits(double value, int decimals, std::string& integer, std::string& fraction)
{
    // A float widened to double is exact, and 40 places hold every fraction digit that can
    // matter at two decimals.
    char buffer[400];
    // The largest double has 309 integer digits; with the point and 40 decimals that makes 350
    // characters, so the buffer holds any finite value.
    std::snprintf(buffer, sizeof buffer, "%.40f", std::fabs(value));
    std::string text = buffer;
    const auto dot = text.find('.');
    integer = text.substr(0, dot);
    fraction = text.substr(dot + 1);
    // The first dropped digit alone decides: 0.125 at two decimals drops a 5 and becomes 0.13.
    const bool up = static_cast<std::size_t>(decimals) < fraction.size() && fraction[decimals] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals));
    if (!up)
        return;
    // The carry runs over both parts as one number. 99.5 at no decimals gives "99", then "00", and
    // the loop runs off the front, so a 1 is put there to make "100". The split below counts from
    // the end because the integer part may have grown.
    std::string all = integer + fraction;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[i] == '9') {
            all[i] = '0';
        } else {
            ++all[i];
            break;
        }
    }
    if (i < 0)
        all.insert(all.begin(), '1');
    integer = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(all.size() - fraction.size());
}

// Cuts groups from the right, with the last size repeating. With sizes 3 and 2, 1234567 gives 567,
// then 34, and leaves 12: "12,34,567".
std::string Group(const std::string& integer, const std::vector<int>& sizes, const std::string& separator)
{
    if (sizes.empty() || separator.empty())
        return integer;
    std::vector<std::string> parts;
    std::size_t end = integer.size();
    std::size_t g = 0;
    while (end > 0) {
        const int size = sizes[std::min(g, sizes.size() - 1)];
        // A size of 0 ends the grouping. Stopping while the group would take all remaining digits
        // keeps a separator from leading the number, so 123 stays "123".
        if (size <= 0 || static_cast<std::size_t>(size) >= end)
            break;
        parts.push_back(integer.substr(end - static_cast<std::size_t>(size), static_cast<std::size_t>(size)));
        end -= static_cast<std::size_t>(size);
        ++g;
    }
    std::string out = integer.substr(0, end);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += separator + *it;
    return out;
}

// Sign position 0 means parentheses, 1 the front, 2 the end, 3 and 4 just before and just after
// the symbol. A separatedBySpace of 1 puts the blank between symbol and amount, 2 puts it beside
// the sign.
std::string Compose(const std::string& symbol, const std::string& amount, const CurrencyCulture::Layout& layout)
{
    const std::string& sign = layout.sign;
    const int sep = layout.separatedBySpace;
    const bool precedes = layout.symbolPrecedes;
    // The parentheses replace the sign. The inner call has an empty sign and position 1, so it
    // returns the plain money text and the recursion stops after one level: "($5)".
    if (layout.signPosition == 0) {
        CurrencyCulture::Layout inner = layout;
        inner.signPosition = 1;
        inner.sign.clear();
        return "(" + Compose(symbol, amount, inner) + ")";
    }
    if (sign.empty() || symbol.empty()) {
        // An empty symbol takes its blank with it, so an amount shown without a symbol has no
        // stray space.
        const std::string space = sep == 1 && !symbol.empty() ? " " : "";
        const std::string money = precedes ? symbol + space + amount : amount + space + symbol;
        if (sign.empty())
            return money;
        // No symbol: only the sign's place matters.
        const std::string signSpace = sep == 2 ? " " : "";
        return layout.signPosition == 2 || (layout.signPosition == 4 && !precedes) ? amount + signSpace + sign
                                                                                    : sign + signSpace + amount;
    }
    // Sign and symbol side by side (sign 3 or 4, or 1/2 on the symbol's side).
    const bool adjacent = layout.signPosition >= 3 || (layout.signPosition == 1) == precedes;
    auto signAndSymbol = [&](bool signFirst) {
        const std::string inner = sep == 2 ? " " : "";
        return signFirst ? sign + inner + symbol : symbol + inner + sign;
    };
    if (adjacent) {
        // With a leading symbol, position 1 gives "-$5" and 4 gives "$-5"; with a trailing one,
        // position 2 gives "5$-".
        const bool signFirst = layout.signPosition == 1 || layout.signPosition == 3;
        const std::string group = signAndSymbol(signFirst);
        const std::string space = sep == 1 ? " " : "";
        return precedes ? group + space + amount : amount + space + group;
    }
    // Sign at the far end from the symbol.
    const std::string symbolSpace = sep == 1 ? " " : "";
    // Only positions 1 and 2 get this far: "-5$" with a trailing symbol, "$5-" with a leading one.
    const std::string signSpace = sep == 2 ? " " : "";
    const std::string money = precedes ? symbol + symbolSpace + amount : amount + symbolSpace + symbol;
    return layout.signPosition == 1 ? sign + signSpace + money : money + signSpace + sign;
}

// A locale marks an unset field with CHAR_MAX. That and anything else outside 0..max becomes the
// fallback, so Compose sees only values it has a case for.
int Flag(int value, int fallback, int max)
{
    return value < 0 || value > max || value == CHAR_MAX ? fallback : value;
}

} // namespace

CurrencyCulture CurrencyCulture::Invariant() { return CurrencyCulture{}; }

CurrencyCulture CurrencyCulture::FromMonetary(const MonetaryInfo& info, std::string name)
{
    CurrencyCulture c;
    c.name = std::move(name);
    c.symbol = info.currencySymbol;
    // Without a separator 12.50 would read as 1250, so a point stands in.
    c.decimalSeparator = info.decimalPoint.empty() ? "." : info.decimalPoint;
    c.groupSeparator = info.thousandsSeparator;
    c.groupSizes.clear();
    for (unsigned char g : info.grouping) {
        // CHAR_MAX means no grouping beyond this point and is kept as size 0, where Group stops: 3
        // then CHAR_MAX turns 1234567 into "1234,567". A zero byte only ends the list, and Group
        // repeats the last size.
        if (g == CHAR_MAX) {
            c.groupSizes.push_back(0);
            break;
        }
        if (g == 0)
            break;
        c.groupSizes.push_back(g);
    }
    // Unset fields fall back to a leading symbol, no blank and the sign in front.
    c.positive = {Flag(info.positiveSymbolPrecedes, 1, 1) == 1, Flag(info.positiveSeparatedBySpace, 0, 2),
                  Flag(info.positiveSignPosition, 1, 4), info.positiveSign};
    c.negative = {Flag(info.negativeSymbolPrecedes, 1, 1) == 1, Flag(info.negativeSeparatedBySpace, 0, 2),
                  Flag(info.negativeSignPosition, 1, 4), info.negativeSign};
    // A negative amount must read as negative.
    if (c.negative.sign.empty() && c.negative.signPosition != 0)
        c.negative.sign = "-";
    return c;
}

CurrencyCulture CurrencyCulture::FromLocale(std::string_view localeName)
{
    const std::string name(localeName);
    if (IsCLocale(name))
        return Invariant();
    // A locale object of its own leaves the process's global locale alone. A name the system does
    // not know gives null, and the invariant culture is used.
    locale_t loc = newlocale(LC_MONETARY_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc)
        return Invariant();
    // The strings belong to loc, so they are copied before freelocale.
    auto text = [&](nl_item item) { return std::string(nl_langinfo_l(item, loc)); };
    // These items are a single byte holding a number, not text. The cast keeps a high byte from
    // turning negative.
    auto number = [&](nl_item item) { return static_cast<int>(static_cast<unsigned char>(*nl_langinfo_l(item, loc))); };
    MonetaryInfo info;
    info.currencySymbol = text(__CURRENCY_SYMBOL);
    info.decimalPoint = text(__MON_DECIMAL_POINT);
    info.thousandsSeparator = text(__MON_THOUSANDS_SEP);
    info.grouping = text(__MON_GROUPING);
    info.positiveSign = text(__POSITIVE_SIGN);
    info.negativeSign = text(__NEGATIVE_SIGN);
    info.positiveSymbolPrecedes = number(__P_CS_PRECEDES);
    info.negativeSymbolPrecedes = number(__N_CS_PRECEDES);
    info.positiveSeparatedBySpace = number(__P_SEP_BY_SPACE);
    info.negativeSeparatedBySpace = number(__N_SEP_BY_SPACE);
    info.positiveSignPosition = number(__P_SIGN_POSN);
    info.negativeSignPosition = number(__N_SIGN_POSN);
    freelocale(loc);
    return FromMonetary(info, name);
}

// The first variable that is set and not empty wins: an empty LC_ALL with LANG set gives LANG's
// value.
std::string CurrencyCulture::EnvironmentLocaleName()
{
    for (const char* var : {"LC_ALL", "LC_MONETARY", "LANG"})
        if (const char* value = std::getenv(var); value && *value)
            return value;
    return {};
}

const CurrencyCulture& CurrencyCulture::Current()
{
    std::lock_guard lock(CultureMutex());
    // Read on the first call only; later changes to the environment are not seen.
    static const CurrencyCulture environment = FromLocale(EnvironmentLocaleName());
    auto& pinned = Pinned();
    // A reference to the pinned culture is good only until the next SetCurrent, which overwrites
    // or removes it.
    return pinned ? *pinned : environment;
}

void CurrencyCulture::SetCurrent(std::optional<CurrencyCulture> culture)
{
    std::lock_guard lock(CultureMutex());
    Pinned() = std::move(culture);
}

// A reset engine follows the system's culture again.
[[maybe_unused]] const bool cultureResets = engine::Engine::JoinReset([] { CurrencyCulture::SetCurrent(std::nullopt); });

std::string CurrencyCulture::Format(double value, int decimals) const { return Format(value, decimals, symbol); }

std::string CurrencyCulture::FormatWithoutGenericSymbol(double value, int decimals) const
{
    return Format(value, decimals, symbol == GenericSymbol ? std::string() : symbol);
}

std::string CurrencyCulture::Format(double value, int decimals, const std::string& shownSymbol) const
{
    // NaN and infinities leave here because Digits needs printed digits and a point.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The upper limit keeps the cut well inside the 40 decimals Digits prints.
    decimals = std::clamp(decimals, 0, 15);
    std::string integer, fraction;
    Digits(value, decimals, integer, fraction);
    // Grouping follows rounding, since a carry can add a digit: 999.5 at no decimals becomes 1000
    // first and only then gets its separator.
    std::string amount = Group(integer, groupSizes, groupSeparator);
    if (decimals > 0)
        amount += decimalSeparator + fraction;
    // Like the platform, an amount that rounds to zero is not negative.
    const bool negativeAmount = value < 0 && (integer.find_first_not_of('0') != std::string::npos ||
                                              fraction.find_first_not_of('0') != std::string::npos);
    // Digits drops the sign, so only the layout chosen here shows it. -0.004 at two decimals has
    // nothing but zeros left and takes the positive layout.
    return Compose(shownSymbol, amount, negativeAmount ? negative : positive);
}
