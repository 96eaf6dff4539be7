// The command strings of the music device, one music statement at a time.
//
// The strings are those of the Windows multimedia interface; the one device alias "vok_mus"
// names the current music for the whole workbench. On other systems a Qt device reads the same
// strings, so every platform sends, and tests see, exactly the same commands.
#pragma once

#include <QString>
#include <QStringList>

#include "vok/host.h"

namespace vok::audio {

inline const QString MUSIC_ALIAS = QStringLiteral("vok_mus");

// What the statement sends, in order. `path` is the music file found for a play (its full
// path); a play without a file name or without a path sends nothing. A volume is a whole number
// from 0 to 100 (100 when absent) sent ten times over; a speed (1 when absent) is sent as its
// thousandfold whole part, and not at all when it is 0 or less.
QStringList mci_commands(const MusicCommand& command, const QString& path = {});

}  // namespace vok::audio
