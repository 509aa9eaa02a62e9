// State that lives for the whole process rather than for one engine: content read once (clip
// and animation libraries), the content folder, fallbacks kept while a service is not running.
// Each piece registers how it goes back to how a fresh process starts, so that every test can
// begin as a new run would.
#pragma once

namespace pf::ProcessState {

bool addReset(void (*reset)());  // at static initialisation, beside the state it resets
void resetAll();                 // no engine may be running

}  // namespace pf::ProcessState

#define PF_PROCESS_RESET2(fn, line) \
    static const bool pfProcessReset_##line = ::pf::ProcessState::addReset(fn)
#define PF_PROCESS_RESET1(fn, line) PF_PROCESS_RESET2(fn, line)
// Registers `fn` (a plain function or captureless lambda) as the reset of this file's state.
#define PF_PROCESS_RESET(fn) PF_PROCESS_RESET1(fn, __LINE__)
