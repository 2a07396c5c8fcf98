// Finding and reading the help file the help control is given.
#pragma once

#include <QString>
#include <QStringList>

#include "help_budget.h"

// The most of a help file the viewer reads; a larger file is refused unread.
inline constexpr qint64 kMaxHelpFileBytes = quorvel::help::kMaxFileBytes;

// How many entries of one folder are looked at, at most, for a help file
// whose name matches only when case is ignored.
inline constexpr int kMaxListedEntries = 10000;

// Where a bare help-file name is looked for, in this order: the current
// directory, the folder that holds the program, then the installed game's
// data folder beside it (each once, when they are the same).
QStringList HelpSearchFolders();

// The path of the help file called `name`, or an empty string when there is
// none. A bare name is looked for in each of `folders` in turn; a name with a
// directory part only in that directory (relative to the current one). In
// each folder the name as given comes first, then in small letters, then
// in capitals (so "pelq.hlp" also finds "PELQ.HLP"); only then are the
// first `maxListed` entries of the folder looked at, and the first of them
// in sorted order that matches ignoring case is taken.
QString FindHelpFile(const QString& name, const QStringList& folders,
                     int maxListed = kMaxListedEntries);

struct HelpText {
    bool ok = false;
    QString text;   // the file's text when ok
    QString fault;  // why it cannot be shown, in the player's language, when not ok
};

// Reads the file at `path` as UTF-8 text. Refuses, without blocking, anything
// that is not a regular readable file, is empty, is larger than
// kMaxHelpFileBytes, or holds NUL bytes or bytes that are not UTF-8. The
// fault names no path; system error text in it is escaped (visible_qtext.h).
HelpText ReadHelpFile(const QString& path);
