#include "record/ZoneRuleParse.h"

#include <cstring>

namespace {

constexpr int32_t kSecondsPerDay = 86400;
// A change may fall up to 167:59:59 before or after the midnight of its day,
// as in POSIX rules, and daylight time may differ from standard time by up
// to a day.
constexpr int32_t kMaxChangeSeconds = 168 * 3600 - 1;
constexpr int32_t kMaxShiftSeconds = kSecondsPerDay;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads 1 to maxDigits decimal digits at p into *value and advances p.
// Returns false, p unchanged, when no digit is there.
bool ReadDigits(const char*& p, int maxDigits, int32_t* value)
{
    if (!IsDigit(*p)) return false;
    int32_t v = 0;
    for (int n = 0; n < maxDigits && IsDigit(*p); ++n) v = v * 10 + (*p++ - '0');
    *value = v;
    return true;
}

// Reads an optional sign at p: -1 after '-', 1 after '+' or none.
int ReadSign(const char*& p)
{
    if (*p == '-') return ++p, -1;
    if (*p == '+') ++p;
    return 1;
}

// Reads "h[:mm[:ss]]" at p, hours of 1 to maxHourDigits digits, into *seconds.
// Returns false on a colon without digits or minutes or seconds above 59;
// the caller bounds the hours.
bool ReadClock(const char*& p, int maxHourDigits, int32_t* hours, int32_t* seconds)
{
    int32_t mm = 0, ss = 0;
    if (!ReadDigits(p, maxHourDigits, hours)) return false;
    if (*p == ':') {
        ++p;
        if (!ReadDigits(p, 2, &mm) || mm > 59) return false;
        if (*p == ':') {
            ++p;
            if (!ReadDigits(p, 2, &ss) || ss > 59) return false;
        }
    }
    *seconds = *hours * 3600 + mm * 60 + ss;
    return true;
}

// Reads exactly three letters at p into name. False, p unchanged, otherwise.
bool ReadOs2Name(const char*& p, char (&name)[64])
{
    if (!IsLetter(p[0]) || !IsLetter(p[1]) || !IsLetter(p[2])) return false;
    std::memcpy(name, p, 3);
    name[3] = '\0';
    p += 3;
    return true;
}

// Reads the OS/2 offset "[+|-]h[h][:mm[:ss]]" at p into *westSeconds
// (positive west of Greenwich); no offset at all is 0. False on a sign
// without digits or a field out of range (hours 0–24, minutes, seconds 0–59).
bool ReadOs2Offset(const char*& p, int32_t* westSeconds)
{
    *westSeconds = 0;
    if (*p != '+' && *p != '-' && !IsDigit(*p)) return true;
    const int sign = ReadSign(p);
    int32_t hours = 0, seconds = 0;
    if (!ReadClock(p, 2, &hours, &seconds) || hours > 24) return false;
    *westSeconds = sign * seconds;
    return true;
}

// Reads one ",[blanks][+|-]digits" item at p into *value. False on anything
// else or more than nine digits.
bool ReadOs2Number(const char*& p, int32_t* value)
{
    if (*p != ',') return false;
    ++p;
    while (IsBlank(*p)) ++p;
    const int sign = ReadSign(p);
    if (!ReadDigits(p, 9, value) || IsDigit(*p)) return false;
    *value *= sign;
    return true;
}

bool InRange(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

// One start or end of the nine numbers (month, week, day, seconds) as a
// change; false when a number is out of range.
bool MakeOs2Change(const int32_t* n, ZoneChange* out)
{
    const int32_t month = n[0], week = n[1], day = n[2], seconds = n[3];
    if (!InRange(month, 1, 12) || !InRange(week, -4, 4) || !InRange(seconds, -kMaxChangeSeconds, kMaxChangeSeconds))
        return false;
    if (week == 0 ? !InRange(day, 1, 31) : !InRange(day, 0, 6)) return false;
    out->form = week == 0 ? ZoneChange::DayOfMonth : ZoneChange::Weekday;
    out->month = static_cast<int8_t>(month);
    out->week = static_cast<int8_t>(week);
    out->day = static_cast<int16_t>(day);
    out->standardSeconds = seconds;
    return true;
}

// The nine numbers as the rule's daylight time; false when any is out of range.
bool ApplyOs2Numbers(const int32_t (&n)[9], ZoneRule* rule)
{
    const int32_t shift = n[8];
    if (!InRange(shift, -kMaxShiftSeconds, kMaxShiftSeconds)) return false;
    if (!MakeOs2Change(&n[0], &rule->start) || !MakeOs2Change(&n[4], &rule->end)) return false;
    rule->dstGmtoffSeconds = rule->stdGmtoffSeconds + shift;
    return true;
}

// Reads a POSIX zone name at p: three or more letters, or "<...>" around three
// or more letters, digits, '+' and '-'. False, p unchanged, otherwise.
bool ReadPosixName(const char*& p, char (&name)[64])
{
    const char* q = p;
    const bool quoted = *q == '<';
    if (quoted) ++q;
    const char* begin = q;
    while (IsLetter(*q) || (quoted && (IsDigit(*q) || *q == '+' || *q == '-'))) ++q;
    const size_t n = static_cast<size_t>(q - begin);
    if (n < 3 || n >= sizeof name) return false;
    if (quoted && *q++ != '>') return false;
    std::memcpy(name, begin, n);
    name[n] = '\0';
    p = q;
    return true;
}

// Reads the POSIX offset "[+|-]hh[:mm[:ss]]" at p into *westSeconds; hours
// 0–24. False when it is missing or out of range.
bool ReadPosixOffset(const char*& p, int32_t* westSeconds)
{
    const int sign = ReadSign(p);
    int32_t hours = 0, seconds = 0;
    if (!ReadClock(p, 2, &hours, &seconds) || hours > 24 || IsDigit(*p)) return false;
    *westSeconds = sign * seconds;
    return true;
}

// Reads "/[+|-]h[hh][:mm[:ss]]" at p into *seconds, hours up to 167 either
// way as tzdata's rules use them; without the slash 02:00. False when the
// slash is followed by no valid time.
bool ReadPosixTime(const char*& p, int32_t* seconds)
{
    *seconds = 7200;
    if (*p != '/') return true;
    ++p;
    const int sign = ReadSign(p);
    int32_t hours = 0;
    if (!ReadClock(p, 3, &hours, seconds) || hours > 167 || IsDigit(*p)) return false;
    *seconds *= sign;
    return true;
}

// Reads a POSIX date at p: "Jn" (1–365), "n" (0–365) or "Mm.w.d" (month
// 1–12, week 1–5 with 5 the last, weekday 0–6). False on anything else.
bool ReadPosixDate(const char*& p, ZoneChange* out)
{
    int32_t a = 0, b = 0, c = 0;
    if (*p == 'J') {
        ++p;
        if (!ReadDigits(p, 3, &a) || IsDigit(*p) || !InRange(a, 1, 365)) return false;
        *out = {ZoneChange::JulianNoLeap, 0, 0, static_cast<int16_t>(a), 0};
        return true;
    }
    if (*p == 'M') {
        ++p;
        if (!ReadDigits(p, 2, &a) || *p++ != '.' || !ReadDigits(p, 1, &b) || *p++ != '.' || !ReadDigits(p, 1, &c))
            return false;
        if (IsDigit(*p) || !InRange(a, 1, 12) || !InRange(b, 1, 5) || !InRange(c, 0, 6)) return false;
        *out = {ZoneChange::Weekday, static_cast<int8_t>(a), static_cast<int8_t>(b == 5 ? -1 : b),
                static_cast<int16_t>(c), 0};
        return true;
    }
    if (!ReadDigits(p, 3, &a) || IsDigit(*p) || !InRange(a, 0, 365)) return false;
    *out = {ZoneChange::JulianZero, 0, 0, static_cast<int16_t>(a), 0};
    return true;
}

// Reads "date[/time]" at p into *out with its time of day as given.
bool ReadPosixChange(const char*& p, ZoneChange* out)
{
    return ReadPosixDate(p, out) && ReadPosixTime(p, &out->standardSeconds);
}

// glibc's rule for a POSIX zone that names daylight time but no dates:
// the US rule since 2007.
void SetPosixDefaultDates(ZoneRule* rule)
{
    rule->start = {ZoneChange::Weekday, 3, 2, 0, 7200};
    rule->end = {ZoneChange::Weekday, 11, 1, 0, 7200};
}

}  // namespace

bool ParseOs2Head(const char* text, ZoneRule* out, const char** rest)
{
    const char* p = text;
    int32_t westSeconds = 0;
    *out = ZoneRule{};
    if (!ReadOs2Name(p, out->stdName) || !ReadOs2Offset(p, &westSeconds)) return false;
    out->kind = ZoneKind::Os2;
    out->yearOfStandardTime = true;
    out->stdGmtoffSeconds = -westSeconds;
    out->dstGmtoffSeconds = out->stdGmtoffSeconds;
    if (*p != '\0') {
        if (!ReadOs2Name(p, out->dstName) || (*p != '\0' && *p != ',')) return false;
        out->hasDst = true;
    }
    *rest = p;
    return true;
}

void ParseOs2Numbers(const char* rest, ZoneRule* rule)
{
    const char* p = rest;
    int32_t n[9] = {};
    bool ok = true;
    for (int i = 0; i < 9 && ok; ++i) ok = ReadOs2Number(p, &n[i]);
    ok = ok && *p == '\0' && ApplyOs2Numbers(n, rule);
    rule->defaultRule = !ok;
    if (!ok) {
        int32_t d[9];
        for (int i = 0; i < 9; ++i) d[i] = kOs2DefaultRule[i];
        ApplyOs2Numbers(d, rule);
    }
}

bool IsOs2NumberList(const char* rest)
{
    for (const char* p = rest; *p; ++p) {
        if (*p != ',' && *p != '+' && *p != '-' && !IsBlank(*p) && !IsDigit(*p)) return false;
    }
    return true;
}

bool ParsePosixRule(const char* text, ZoneRule* out)
{
    const char* p = text;
    int32_t stdWest = 0, dstWest = 0;
    *out = ZoneRule{};
    out->kind = ZoneKind::Posix;
    if (!ReadPosixName(p, out->stdName) || !ReadPosixOffset(p, &stdWest)) return false;
    out->stdGmtoffSeconds = out->dstGmtoffSeconds = -stdWest;
    if (*p == '\0') return true;
    if (!ReadPosixName(p, out->dstName)) return false;
    out->hasDst = true;
    dstWest = stdWest - 3600;
    if (*p != ',' && *p != '\0' && !ReadPosixOffset(p, &dstWest)) return false;
    out->dstGmtoffSeconds = -dstWest;
    if (*p == '\0') {
        SetPosixDefaultDates(out);
    } else {
        if (*p++ != ',' || !ReadPosixChange(p, &out->start)) return false;
        if (*p++ != ',' || !ReadPosixChange(p, &out->end) || *p != '\0') return false;
    }
    // The end is given in daylight time; the converter wants standard time.
    out->end.standardSeconds -= out->dstGmtoffSeconds - out->stdGmtoffSeconds;
    return true;
}
