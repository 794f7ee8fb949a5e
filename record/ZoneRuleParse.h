// The two rule grammars the zone converter reads; ZoneRule.cpp decides which
// one a text is.
#pragma once

#include "record/ZoneRule.h"

// Reads the names and offset of an OS/2 rule, "SSS[+|-]h[h][:mm[:ss]][DDD]",
// into *out (kind Os2, no daylight time yet). Returns false when they do not
// follow that form or when anything but "," or the end follows; else *rest
// is "" or the text from the comma on.
bool ParseOs2Head(const char* text, ZoneRule* out, const char** rest);

// Reads ",sm,sw,sd,st,em,ew,ed,et,shift" (blanks allowed after each comma)
// into the daylight rule of *rule, whose head ParseOs2Head read with a DDD
// name. A missing list, a number out of range or anything after shift sets
// the default rule instead.
void ParseOs2Numbers(const char* rest, ZoneRule* rule);

// True when rest holds only commas, blanks, signs and digits: an OS/2 number
// list, well formed or not.
bool IsOs2NumberList(const char* rest);

// Reads a complete POSIX TZ rule into *out (kind Posix). Returns false on
// anything else, trailing text included; *out then holds no usable rule.
bool ParsePosixRule(const char* text, ZoneRule* out);
