// At start-up: the unsaved text an earlier workbench left behind is offered back to the user.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace vok::project {

class ProgramDocument;
class Recovery;
struct RecoveryRecord;

// Asks over `owner` whether to bring `record` back. Yes: its text is shown through `show_code`,
// the document is its file again and counts as changed. No: the record is removed. A record
// whose file already holds its text is removed without asking. True when the text was shown.
bool offer_left_behind(const RecoveryRecord& record, Recovery& recovery, ProgramDocument& document,
                       QWidget& owner, const std::function<void(const QString&)>& show_code);

}  // namespace vok::project
