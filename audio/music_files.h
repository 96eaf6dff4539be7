// Where a program's music file is looked for, and what the user reads when it is nowhere.
#pragma once

#include <QString>

namespace vok::audio {

// The first of these that is a file, as a full path in the system's own spelling, or empty:
// the open program's folder joined with `file` (with no program folder, `file` relative to the
// working folder), `app_folder` (the workbench's own) joined with `file`, and `file` as written.
QString find_music_file(const QString& file, const QString& program_folder,
                        const QString& app_folder);

// The line the output pane shows, in the error tone, when `file` is nowhere.
QString missing_music_message(const QString& file);

}  // namespace vok::audio
