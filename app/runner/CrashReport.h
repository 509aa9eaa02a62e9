// A crash (a fatal signal) leaves a short report in the state folder, beside the log: the
// version, the signal, the scene, the frame and a backtrace; standard error says where. The
// next start says once that the last run crashed and keeps the report as last-crash.txt.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app::crash {

// crash.txt in the state folder (see StateFolder); "" when no folder is known.
std::string ReportPath(const std::function<const char*(const char*)>& env);

// When the last run left a report at `path`: one line that says so (the signal, scene and
// frame it names, and where the report is now kept), the report moved aside to
// last-crash.txt so that the start after this one is quiet. "" when the last run did not crash.
std::string TakeLastReport(const std::string& path);
// What TakeLastReport said in this process, for the run's log; "" when nothing.
const std::string& LastRunNotice();

// Arms the handlers of the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): the report
// goes to `path` (its folders made as needed; "" or unwritable: to standard error), headed by
// `version`. Everything the handler needs is made now; it only formats into fixed buffers and
// writes. A handler that was there before (a sanitizer's) still runs after the report.
void Arm(const std::string& path, const std::string& version);
// False when Arm has not run or this platform has no such handlers (the browser).
bool Armed();

// What the report says of the game's state. Allocation-free: called every frame.
void NoteScene(std::string_view name, std::string_view more = {});
void NoteFrame(long frame);

}  // namespace app::crash
