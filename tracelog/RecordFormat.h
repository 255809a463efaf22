#pragma once
// The fixed parts of a log record: line number and time stamp.

#include <windows.h>

#include <string>

namespace tracelog {

// The deepest indent a record is written with, in tabs (a line number or
// a time stamp adds one).
const int kMaxIndent = 64;

// "0001:": the number with at least four digits.
std::string formatLineNumber(int number);
// "[2003/05/06][12:03:04. 5]": date, time and hundredths of a second
// padded with a space; with a tab in front when a line number precedes it.
std::string formatTimeStamp(const SYSTEMTIME& time, bool afterNumber);
// Whether the text ends in a line feed or carriage return.
bool endsWithLineBreak(const char* text);

}  // namespace tracelog
