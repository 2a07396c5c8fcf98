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

// Where a help-file name is looked for, in this order: the folder that holds
// the program (a build tree, a relocated install), then the installed game's
// data folder seen from it (once, when they are the same). Never the
// current folder: it is whatever folder the game was started in, and
// whoever may put files there could put a help file in front of the game's
// own. None at all when the program's folder is empty or relative (the
// program could not tell where it lies). Without an argument, the folder of
// the running program.
QStringList HelpSearchFolders();
QStringList HelpSearchFolders(const QString& programFolder);

// What the message that no help file was found says of where it was looked
// for: `folders`, one a line, their characters made visible
// (visible_qtext.h); with none, that the game could not tell where it is
// installed.
QString PlacesLookedIn(const QStringList& folders);

// The path of the help file called `name`, or an empty string when there is
// none. A name that is not an absolute path is looked for below each of
// `folders` in turn, an absolute one only where it says. In each folder the
// name as given comes first, then in small letters, then in capitals (so
// "pelq.hlp" also finds "PELQ.HLP"); only then are the first `maxListed`
// entries of the folder looked at, and the first of them in sorted order
// that matches ignoring case is taken.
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
