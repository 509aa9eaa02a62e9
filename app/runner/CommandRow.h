// One input-script command, whole in one row: the words that name it, how the rest of its line
// is read and written, and what it does while it plays. The rows live in small units by what
// they drive (raw input, the on-screen hands, walking and looking, expectations and dumps, time
// and scenes); the parser, the player's loop and the recorder only look them up.
//
// A new command: its kind in Op (Script.h), its row in the unit it belongs to, a sample line in
// tests/runner/CommandTableTest.cpp (the table's test asks every row for one) and its line in
// content/scripts/README.md. The recorder needs nothing more to write it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/runner/Script.h"
#include "app/runner/ScriptLine.h"

namespace app {

class Play;

// What a command's step leaves: it is over, it needs more frames, or it failed (the reason is
// with the Play).
enum class Step { Done, Running, Failed };

struct CommandRow {
    Op op;
    // The words that name it, as a script starts its line: "key down", "wait until log". A row
    // whose words are the start of another's ("pad button" before "pad button hold") is chosen
    // when the next word is none of the longer ones'.
    std::string_view words;
    // Reads the rest of the line into `c` (op and line are set); throws LineError.
    void (*parse)(LineParser& p, Command& c);
    // The rest of the line as a script writes it ("" when it has none): parsed back, it gives
    // the same command.
    std::string (*format)(const Command& c);
    // Before the frame the command comes up in.
    Step (*begin)(Play& play, const Command& c);
    // Before each later frame while it runs (null: nothing to do).
    void (*tick)(Play& play, const Command& c) = nullptr;
    // After each frame while it runs.
    Step (*check)(Play& play, const Command& c) = nullptr;
    // Only a wait can play in an engine without input.
    bool needsInput = true;
};

// The units' rows. Within one first word, the order is the order errors list the choices in.
std::span<const CommandRow> RawInputCommands();      // key, pointer, touch, pad
std::span<const CommandRow> ScreenHandsCommands();   // the on-screen stick, ui
std::span<const CommandRow> SteeringCommands();      // teleport, walk to, look at
std::span<const CommandRow> ExpectCommands();        // expect, wait until, dump
std::span<const CommandRow> TimeAndSceneCommands();  // wait, timescale, scene load

// Every row, in the order the parser matches their words.
std::span<const CommandRow* const> CommandRows();
// The row that plays (and writes) a command of this op.
const CommandRow& RowOf(Op op);
// The command as this row writes its line (FormatCommand uses the op's own row).
std::string FormatLine(const CommandRow& row, const Command& c);

}  // namespace app
